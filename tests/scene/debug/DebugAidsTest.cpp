/*
 * Exercises two debugging aids that write files: one saves a rectangle of the screen as a PNG when
 * A is pressed, the other collects texts by number and writes them out on a timer. Each fixture
 * sends the output to a temporary folder, the pictures through an environment variable and the
 * records through the working directory. Both settings belong to the whole process, so TearDown
 * undoes them. Time is stepped by hand, by frames of 0.25 s for the pictures and by direct Update
 * calls for the recorder, which makes file names and write moments exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Texture2D.h"
#include "scene/debug/JsonRecordHelper.h"
#include "scene/debug/ScreenShot.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
struct TempFolder {
    fs::path path;
    // The process id keeps test processes running side by side out of each other's folders.
    explicit TempFolder(const char* name)
        : path(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
        // An earlier process may have had the same id and left files behind, which would upset the
        // tests that count files.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        // The overload with an error code does not report failure by throwing, which from a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Each test opens its own window, since the sizes differ and one test needs none. The folder is a
// member, so it exists before SetUp and outlasts TearDown.
class ScreenShotTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("CANOPY_DATA_DIR", data_.path.c_str(), 1);
    }
    void TearDown() override {
        // The window is attached to the engine, so it is released first. Resetting is harmless in
        // tests that never opened one.
        window_.reset();
        EngineTest::TearDown();
        ::unsetenv("CANOPY_DATA_DIR");
    }
    // Takes two frames, 0.5 s in all. The key must come up again, or the next call would not be a
    // new press.
    void PressA() {
        Input::InjectKeyDown(KeyCode::A);
        Tick(1, 0.25f);
        Input::InjectKeyUp(KeyCode::A);
        Tick(1, 0.25f);
    }
    TempFolder data_{"canopy-shots"};
    std::unique_ptr<GameWindow> window_;
};

TEST_F(ScreenShotTest, EachPressOfASavesTheRectangleNamedByTheGameTime) {
    try {
        window_ = std::make_unique<GameWindow>(WindowOptions{"shots", 720, 1280, true, false});
    } catch (const WindowError& e) {
        // Skipping leaves the test body at once; machines without a graphics context report a
        // skip, not a failure.
        GTEST_SKIP() << "no offscreen GL ES context: " << e.what();
    }
    window_->Attach(engine());
    auto& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
    camera.SetBackgroundColor(Color(0.2f, 0.6f, 0.4f, 1));
    auto& shot = GameObject::Create("Shot").AddComponent<ScreenShot>();
    shot.capx = 20;
    // The default height of 500 would end at row 1400, so only 1280 - 900 = 380 rows remain. In
    // width, 20 + 700 just fits 720.
    shot.capy = 900;  // reaches past the top: clipped to the screen
    Tick(1, 0.25f);
    PressA();  // down in the frame at 0.5 s
    // The first press ends at 0.75 s and three frames lead to 1.5 s, so the next key-down frame is
    // at 1.75 s. Multiples of 0.25 are exact in binary, which keeps the names short.
    Tick(3, 0.25f);
    PressA();  // at 1.75 s
    EXPECT_EQ(ScreenShot::PathFor(0.5), (data_.path / "0.5.png").string());
    EXPECT_EQ(ScreenShot::PathFor(11.918673515319824), (data_.path / "11.9186735.png").string())
        << "a time that needs all nine digits";

    for (const char* name : {"0.5.png", "1.75.png"}) {
        const auto image = Texture2D::LoadFile((data_.path / name).string());
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->width(), 700);
        EXPECT_EQ(image->height(), 1280 - 900);
        // The middle of the 700 by 380 picture, where only the background colour can be seen.
        const Color c = image->GetPixel(350, 190);
        EXPECT_NEAR(c.g, 0.6f, 0.02f);
        EXPECT_EQ(c.a, 1.0f);
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(data_.path)) {
        (void)entry;
        ++files;
    }
    // Exactly one file per press: the frames with the key released and the idle ones saved
    // nothing.
    EXPECT_EQ(files, 2);
}

// Named by the date and time instead, each press saves a file of its own, even two in one second,
// and says where: a line on standard error and the path handed to onSaved.
TEST_F(ScreenShotTest, NamedByDateAndTimeEachPressSaysWhereItsFileWent) {
    try {
        window_ = std::make_unique<GameWindow>(WindowOptions{"shots", 144, 256, true, false});
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no offscreen GL ES context: " << e.what();
    }
    window_->Attach(engine());
    GameObject::Create("Main Camera").AddComponent<Camera>();
    auto& shot = GameObject::Create("Shot").AddComponent<ScreenShot>();
    shot.nameByDateAndTime = true;
    std::vector<std::string> saved;
    // The lambda holds a reference to the local list, so it may only be called while this test
    // runs.
    shot.onSaved +=
        Callback<const std::string&>::FromLambda([&](const std::string& path) { saved.push_back(path); });
    ::testing::internal::CaptureStderr();
    PressA();
    PressA();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Must stop here on a wrong count, since the next lines index both entries.
    ASSERT_EQ(saved.size(), 2u) << err;
    EXPECT_NE(saved[0], saved[1]);
    // The optional number at the end allows for two presses within the same second.
    const std::regex name(R"(screenshot-\d{4}-\d{2}-\d{2}-\d{6}(-\d+)?\.png)");
    for (const std::string& path : saved) {
        EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(fs::path(path).parent_path(), data_.path);
        EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), name)) << path;
        // Including the line break means that the path must end the line, with nothing after it.
        EXPECT_NE(err.find("screenshot: saved " + path + "\n"), std::string::npos) << err;
    }
    // A second taken in the same second as an earlier file gets the next free number.
    const std::time_t when = 1'800'000'000;
    const std::string first = ScreenShot::PathForDateAndTime(when);
    // The temporary stream closes at the end of the statement, so the name is taken on disk before
    // the next call looks for a free one.
    std::ofstream(first) << "taken";
    const std::string second = ScreenShot::PathForDateAndTime(when);
    // Cuts the four characters of ".png" and puts the number before the extension.
    EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.png");
}

TEST_F(ScreenShotTest, TheDefaultRectangleIsSavedWholeAndOneOffTheScreenIsNot) {
    try {
        window_ = std::make_unique<GameWindow>(WindowOptions{"shots", 720, 1280, true, false});
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no offscreen GL ES context: " << e.what();
    }
    window_->Attach(engine());
    GameObject::Create("Main Camera").AddComponent<Camera>();
    auto& shot = GameObject::Create("Shot").AddComponent<ScreenShot>();
    Tick(1, 0.25f);
    PressA();  // at 0.5 s
    const auto image = Texture2D::LoadFile((data_.path / "0.5.png").string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 700);
    EXPECT_EQ(image->height(), 500);

    struct Case {
        int x, y;
    };
    // Columns run from 0 to 719 and rows from 0 to 1279, so each case starts exactly one past the
    // end on one axis.
    for (const Case c : {Case{720, 0}, Case{0, 1280}}) {  // past the right edge; no rows left above
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // A fresh capture per case, so the first warning cannot satisfy the second check.
        LogCapture log;
        shot.capx = c.x;
        shot.capy = c.y;
        PressA();
        EXPECT_TRUE(log.Contains("ScreenShot: the rectangle lies outside the screen", LogLevel::Warning));
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(data_.path)) {
        (void)entry;
        ++files;
    }
    // Only the first press, with the default rectangle, left a file; the two rejected ones did not
    // even create an empty one.
    EXPECT_EQ(files, 1);
}

// No window is attached here, so there is no picture to read: the press must end in a warning and
// leave the folder empty.
TEST_F(ScreenShotTest, WithoutPixelsNothingIsSaved) {
    GameObject::Create("Shot").AddComponent<ScreenShot>();
    LogCapture log;
    PressA();
    EXPECT_TRUE(log.Contains("keeps no pixels", LogLevel::Warning));
    EXPECT_TRUE(fs::is_empty(data_.path));
}

class JsonRecordHelperTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previous_ = fs::current_path();
        // The recorder's file name is used as it stands, relative to the working directory, so
        // moving there keeps the file inside the temporary folder.
        fs::current_path(work_.path);
    }
    void TearDown() override {
        // The live recorder is static state and would otherwise carry over into the next test.
        JsonRecordHelper::Register(nullptr);
        // Leaves the folder before the destructor of work_ removes it.
        fs::current_path(previous_);
        EngineTest::TearDown();
    }
    // Reads the whole file in binary mode, so tabs, line ends and UTF-8 bytes compare exactly as
    // written. A file that does not exist reads as an empty string.
    static std::string File() {
        std::ifstream in(JsonRecordHelper::kFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempFolder work_{"canopy-record"};
    fs::path previous_;
};

TEST_F(JsonRecordHelperTest, TheGamesRecorderRemovesItselfSoNothingIsRecorded) {
    const Ref<GameObject> object = GameObject::Create("Record");
    object->AddComponent<JsonRecordHelper>();
    Tick();
    // The reference turns null once its object is destroyed, so the whole game object is gone and
    // not just the component.
    EXPECT_EQ(object, nullptr);
    // With no live recorder, Save drops the text quietly.
    JsonRecordHelper::Save(1, "{}");
    EXPECT_EQ(JsonRecordHelper::instance(), nullptr);
    EXPECT_FALSE(fs::exists(JsonRecordHelper::kFile));
}

TEST_F(JsonRecordHelperTest, ALiveRecorderKeepsTheFirstTextPerCodeAndWritesAtMostEveryThreeSeconds) {
    // Registered by hand, on an object that never goes live (so it does not remove itself).
    GameObject& holder = GameObject::Create("Holder");
    // Switched off before the component is added, so the recorder never gets a moment of being
    // active.
    holder.SetActive(false);
    auto& recorder = holder.AddComponent<JsonRecordHelper>();
    JsonRecordHelper::Register(&recorder);
    JsonRecordHelper::Save(7, R"({"a":1})");
    JsonRecordHelper::Save(3, R"({"b":"ü"})");
    // Code 7 is already present, so this text is ignored and {"a":1} stays.
    JsonRecordHelper::Save(7, R"({"a":2})");
    ASSERT_EQ(recorder.dic.size(), 2u);
    EXPECT_TRUE(recorder.IsNeedSave);

    // Update is called directly, without Tick, so every call below counts as exactly one second.
    Time::deltaTime = 1.0f;
    recorder.Update();
    recorder.Update();
    EXPECT_FALSE(fs::exists(JsonRecordHelper::kFile)) << "2 s: not yet";
    recorder.Update();
    // One line per record, code and text parted by a tab. Code 7 comes before 3: the order is that
    // of arrival, not of number.
    EXPECT_EQ(File(), "7\t{\"a\":1}\n3\t{\"b\":\"ü\"}\n");
    EXPECT_FALSE(recorder.IsNeedSave);
    EXPECT_EQ(recorder.cd.GetLeftTime(), 0.0f) << "the next save waits another 3 s";

    // Nothing new: no write; something new: one write 3 s later with every record.
    recorder.Update();
    JsonRecordHelper::Save(9, "[]");
    recorder.Update();
    recorder.Update();
    // Three updates have passed since the last write, but the first had nothing to save and did
    // not count towards the wait. Only two seconds are on the clock, so the file is unchanged.
    EXPECT_EQ(File(), "7\t{\"a\":1}\n3\t{\"b\":\"ü\"}\n");
    recorder.Update();
    // The file is written anew with all records, the old ones included.
    EXPECT_EQ(File(), "7\t{\"a\":1}\n3\t{\"b\":\"ü\"}\n9\t[]\n");

    // Destroyed, it is no longer the live recorder.
    Object::DestroyImmediate(&recorder);
    EXPECT_EQ(JsonRecordHelper::instance(), nullptr);
    // Must be harmless although the recorder is gone; getting past this call is the whole check.
    JsonRecordHelper::Save(11, "{}");
}

}  // namespace
}  // namespace canopy
