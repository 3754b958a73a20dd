/*
 * Runs the sound bridge against a Java plug-in object and judges it twice: by the calls the
 * plug-in noted and by the tones that reach the mixed output. The bridge loads the manager's file
 * list on its first frame and keeps a static table from base name to sound id, which playSound
 * consults before it calls the plug-in. When the bridge reports failure, the manager plays the
 * clip on a player of its own, which shows as a step of FreePlayerIndex. The table and the plug-in
 * object are static, so they outlive a single bridge until they are reset.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "config/app/AppConfig.h"
#include "platform/android/AudioCenterAndroid.h"
#include "platform/log/LogCapture.h"
#include "platform/process/ResetRegistry.h"
#include "scene/log/Assert.h"

namespace canopy {
namespace {

using testing::kHeard;
using testing::ToneLevel;

class AndroidSoundCenterTest : public testing::AudioFrameworkTest {
protected:
    void SetUp() override {
        AudioFrameworkTest::SetUp();
        // The two clips have different pitches so that a mix shows which one sounded. They are
        // written as .wav although the tests list .mp3 and .ogg names, so loading here goes by the
        // name and not by the extension.
        WriteTone("Click1", 600, 0.5f);
        WriteTone("water1", 720, 0.5f);
    }
    // A manager whose bridge starts with the frame, as in a scene.
    AndroidSoundCenter& StartBridge(std::vector<std::string> files) {
        // The list is filled in while the manager's object is still inactive, so it is complete
        // before the bridge starts and loads from it.
        auto& manager = MakeManager([&](SoundClipManager& m) { m.andriodAudioArray = std::move(files); });
        auto* center = manager.GetComponent<AndroidSoundCenter>();
        manager.androidSound = Ref<AndroidSoundCenter>(center);
        Tick();
        return *center;
    }
};

TEST_F(AndroidSoundCenterTest, TheBridgeLoadsEachFileOnceAndPlaysItByName) {
    // The list holds a repeat, an empty name and a file that does not exist. The repeat and the
    // empty name cause no load call; the missing file is asked for, gets -1 and stays out of the
    // table.
    auto& center = StartBridge({"Click1.mp3", "Click1.mp3", "", "water1.ogg", "gone.mp3"});
    EXPECT_TRUE(center.isAndroid);
    const auto plugin = AudioCenterAndroid::Latest();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->maxStreams(), 5);
    const std::vector<std::string> loads{"loadSound(Click1.mp3) -> 1", "loadSound(water1.ogg) -> 2",
                                         "loadSound(gone.mp3) -> -1"};
    EXPECT_EQ(plugin->calls(), loads);
    ASSERT_TRUE(AndroidSoundCenter::_SoundIDDic.has_value());
    const std::map<std::string, int, std::less<>> table{{"Click1", 1}, {"water1", 2}};
    EXPECT_EQ(*AndroidSoundCenter::_SoundIDDic, table);

    EXPECT_TRUE(AndroidSoundCenter::playSound("Click1", 1));
    EXPECT_EQ(plugin->calls().back(), "playSound(1, 1)");
    EXPECT_GT(ToneLevel(testing::MixFrame(), 600), kHeard);

    EXPECT_FALSE(AndroidSoundCenter::playSound("gone", 1));
    EXPECT_FALSE(AndroidSoundCenter::playSound("Click1.mp3", 1)) << "the table holds base names";
    // Three loads and the one successful playSound make four calls.
    EXPECT_EQ(plugin->calls().size(), 4u) << "no plug-in call for a name it never loaded";

    // play and IsCanPlay take the name with or without its extension.
    for (const char* name : {"water1", "water1.mp3"}) {
        EXPECT_TRUE(center.IsCanPlay(name)) << name;
        EXPECT_TRUE(center.play(name)) << name;
    }
    EXPECT_FALSE(center.IsCanPlay("gone"));
    EXPECT_GT(ToneLevel(testing::MixFrame(), 720), kHeard);

    // Unloading keeps the table entry; the plug-in then has nothing to play.
    AndroidSoundCenter::unloadSound(1);
    // The result is still true because it follows the table lookup, not whether anything is heard.
    EXPECT_TRUE(AndroidSoundCenter::playSound("Click1", 1));
    (void)testing::MixFrame();
    // Forty frames of 1/60 s are about 0.67 s, longer than the half-second tones, so sounds begun
    // earlier have ended before silence is checked.
    for (int f = 0; f < 40; ++f) {
        (void)testing::MixFrame();
    }
    AndroidSoundCenter::playSound("Click1", 1);
    EXPECT_LT(ToneLevel(testing::MixFrame(), 600), kHeard);
}

TEST_F(AndroidSoundCenterTest, TheManagerAsksTheBridgeFirstAndPlaysItselfWhenItFails) {
    StartBridge({"Click1.mp3"});
    auto& manager = *SoundClipManager::instance();
    manager.playGameSoundEffect("Click1", true);
    EXPECT_EQ(manager.FreePlayerIndex, 0) << "played by the plug-in";
    EXPECT_GT(ToneLevel(testing::MixFrame(), 600), kHeard);

    // The asset exists but was not in the bridge's list, so the manager falls back to its own
    // player and the index moves from 0 to 1.
    manager.playGameSoundEffect("water1", true);  // not loaded there
    EXPECT_EQ(manager.FreePlayerIndex, 1);
    // With false the manager uses its own player even though the plug-in has this clip loaded.
    manager.playGameSoundEffect("Click1", false);
    EXPECT_EQ(manager.FreePlayerIndex, 2);
    const auto mix = testing::MixFrame();
    // Only 720 Hz is checked: the plug-in's Click1 from a few lines above may still be sounding at
    // 600 Hz and would prove nothing about the manager.
    EXPECT_GT(ToneLevel(mix, 720), kHeard);
}

TEST_F(AndroidSoundCenterTest, BeforeItsStartOrWithoutThePluginTheBridgeReportsFailure) {
    EXPECT_FALSE(AndroidSoundCenter::playSound("Click1", 1)) << "no table before InitAndroid";
    AndroidSoundCenter bridge;
    EXPECT_FALSE(bridge.play("Click1"));
    EXPECT_FALSE(bridge.IsCanPlay("Click1"));

    // A null registration leaves the class name without a plug-in, so the bridge's start cannot
    // get one.
    AndroidJava::RegisterClass(AndroidSoundCenter::kPluginClass, nullptr);
    LogCapture log;
    auto& center = StartBridge({"Click1.mp3"});
    EXPECT_TRUE(log.Contains("the sound plug-in is not available", LogLevel::Warning));
    // The flag stays true after the failed start, so it does not tell whether the plug-in can
    // play; the result of play does.
    EXPECT_TRUE(center.isAndroid);
    EXPECT_FALSE(center.play("Click1"));
    SoundClipManager::instance()->playGameSoundEffect("Click1", true);
    EXPECT_EQ(SoundClipManager::instance()->FreePlayerIndex, 1);
    EXPECT_GT(ToneLevel(testing::MixFrame(), 600), kHeard);
}

// A plug-in that numbers its sounds from 0, as the plug-in's contract allows.
class FromZeroPlugin final : public JavaInstance, public JavaClassDef {
public:
    // One object serves as both class and instance, so the test can read the calls made on the
    // very instance the bridge was given.
    std::shared_ptr<JavaInstance> Construct(const std::vector<JavaValue>&) override { return self.lock(); }
    [[nodiscard]] std::string className() const override { return AndroidSoundCenter::kPluginClass; }
    JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override {
        // Only playSound has its first argument read as an int; std::get throws when the variant
        // holds another type, so the other calls are noted with a fixed -9.
        calls.push_back(std::string(method) + "(" +
                        std::to_string(method == "playSound" ? std::get<int>(args[0]) : -9) + ")");
        return method == "loadSound" ? JavaValue(next++) : JavaValue();
    }
    // Weak, since a shared pointer to itself would keep the object alive for ever. It has to be
    // set before the bridge constructs the plug-in, or lock() yields null.
    std::weak_ptr<FromZeroPlugin> self;
    std::vector<std::string> calls;
    int next = 0;
};

TEST_F(AndroidSoundCenterTest, ASoundIdOfZeroIsAValidSound) {
    auto plugin = std::make_shared<FromZeroPlugin>();
    plugin->self = plugin;
    AndroidJava::RegisterClass(AndroidSoundCenter::kPluginClass, plugin);
    StartBridge({"Click1.mp3", "water1.ogg"});
    const std::map<std::string, int, std::less<>> table{{"Click1", 0}, {"water1", 1}};
    // Ids 0 and 1 both enter the table, so a check for failure must not treat 0 as "not loaded".
    EXPECT_EQ(*AndroidSoundCenter::_SoundIDDic, table);
    EXPECT_TRUE(AndroidSoundCenter::playSound("Click1", 1));
    EXPECT_EQ(plugin->calls.back(), "playSound(0)");
}

TEST_F(AndroidSoundCenterTest, AProcessResetForgetsThePluginAndItsTable) {
    StartBridge({"Click1.mp3"});
    ASSERT_TRUE(AndroidSoundCenter::playSound("Click1", 1));
    // Both statics are cleared, so the same call that succeeded above now finds no table and
    // returns false.
    ResetRegistry::ResetAll();
    EXPECT_TRUE(AndroidSoundCenter::soundObj.isNull());
    EXPECT_FALSE(AndroidSoundCenter::_SoundIDDic.has_value());
    EXPECT_FALSE(AndroidSoundCenter::playSound("Click1", 1));
}

TEST_F(AndroidSoundCenterTest, FileNamesSplitAtTheirFirstDot) {
    struct Case {
        const char* file;
        const char* name;
        const char* type;
    };
    // For "a.b.ogg" the name is "a" and the type is "b.ogg". A leading dot gives an empty name,
    // and no dot gives an empty type.
    for (const Case c : {Case{"Click1.mp3", "Click1", "mp3"}, Case{"a.b.ogg", "a", "b.ogg"},
                         Case{".mp3", "", "mp3"}, Case{"plain", "plain", ""}}) {
        EXPECT_EQ(AndroidSoundCenter::GetName(c.file), c.name) << c.file;
        EXPECT_EQ(AndroidSoundCenter::GetFileTypeName(c.file), c.type) << c.file;
    }
    // With this flag on, an empty name or a missing dot raises an assertion instead of returning
    // an empty string.
    AppConfig::DEBUGGING = true;
    EXPECT_THROW((void)AndroidSoundCenter::GetName(".mp3"), AssertionError);
    EXPECT_THROW((void)AndroidSoundCenter::GetFileTypeName("plain"), AssertionError);
    EXPECT_NO_THROW((void)AndroidSoundCenter::GetName("ok.mp3"));
    EXPECT_NO_THROW((void)AndroidSoundCenter::GetFileTypeName("a.mp3")) << "one character before the dot";
    // The flag is static and would otherwise stay on for later tests in the same process.
    AppConfig::DEBUGGING = false;
}

}  // namespace
}  // namespace canopy
