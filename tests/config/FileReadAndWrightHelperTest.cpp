/*
 * Runs the file helper against real files in a temporary folder: cutting a name out of a path,
 * appending and replacing text, reading, failing writes and the choice of data folder. What was
 * written is checked through a separate raw read, so a fault in the helper's reader cannot hide
 * one in its writer. The folder name holds the process id, which keeps test processes running side
 * by side apart.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/FileReadAndWrightHelper.h"

namespace canopy {
namespace {
namespace fs = std::filesystem;

class FileHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("canopy-filehelper-test-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, since WriteFileByLine
        // would append to an old file.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Returns the bytes as they are, with any byte order mark, which fsReadFileByLine strips.
    static std::string RawContent(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
};

TEST(FileNameInPathTest, TakesTheTextBetweenTheLastMarks) {
    struct Case {
        const char* path;
        const char* find1;
        const char* find2;
        const char* name;
    };
    // The name lies between the last find1 and the last find2. Without find1 it starts at the
    // beginning, as in "level.json". It is empty without find2, or when the last find2 comes
    // before the last find1: in "a.b/c" the dot precedes the slash.
    for (const Case& c :
         {Case{"a/b/level.json", "/", ".", "level"}, Case{"level.json", "/", ".", "level"},
          Case{"x/y.z/file.tar.gz", "/", ".", "file.tar"}, Case{"k_one-two_x", "-", "_", "two"},
          Case{"dir/noext", "/", ".", ""}, Case{"a.b/c", "/", ".", ""}}) {
        EXPECT_EQ(FileReadAndWrightHelper::GetFileNameInPath(c.path, c.find1, c.find2), c.name) << c.path;
    }
    EXPECT_EQ(FileReadAndWrightHelper::GetFileNameInPath("a/b/level.json"), "level");
}

TEST_F(FileHelperTest, LinesAppendAndAWholeWriteReplaces) {
    const std::string file = Path("log.txt");
    EXPECT_FALSE(FileReadAndWrightHelper::IsHaveFile(file));
    FileReadAndWrightHelper::WriteFileByLine(file, "one");
    FileReadAndWrightHelper::WriteFileByLine(file, "twö");
    EXPECT_TRUE(FileReadAndWrightHelper::IsHaveFile(file));
    EXPECT_EQ(RawContent(file), "one\ntwö\n");
    EXPECT_EQ(FileReadAndWrightHelper::fsReadFileByLine(file, "unused"), "one\ntwö\n");

    FileReadAndWrightHelper::fsWriteFileByLine(file, "only");
    FileReadAndWrightHelper::fsWriteFileByLine(file, "last");
    EXPECT_EQ(RawContent(file), "last");  // no mark, no line end
}

TEST_F(FileHelperTest, ReadingAMissingFileGivesEmptyTextAndCreatesNothing) {
    const std::string file = Path("absent.txt");
    // A missing file reads like an empty one, so only IsHaveFile tells them apart.
    EXPECT_EQ(FileReadAndWrightHelper::fsReadFileByLine(file), "");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(FileReadAndWrightHelper::IsHaveFile(dir_.string()));  // a folder is not a file

    std::ofstream(Path("marked.txt"), std::ios::binary) << "\xEF\xBB\xBFtext";
    EXPECT_EQ(FileReadAndWrightHelper::fsReadFileByLine(Path("marked.txt")), "text");
}

TEST_F(FileHelperTest, WriteFailuresReachTheCaller) {
    // The writers do not create parent folders; they raise, unlike a read of a missing file.
    const std::string inMissingFolder = Path("no/such/folder/file.txt");
    EXPECT_THROW(FileReadAndWrightHelper::WriteFileByLine(inMissingFolder, "x"), std::runtime_error);
    EXPECT_THROW(FileReadAndWrightHelper::fsWriteFileByLine(inMissingFolder, "x"), std::runtime_error);
}

TEST(DataPathTest, TheOverrideWinsOverTheDefault) {
    const char* saved = std::getenv("CANOPY_DATA_DIR");
    // Copied before setenv, which may invalidate the text getenv points to. Afterwards the old
    // pointer is only compared with null.
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("CANOPY_DATA_DIR", "some/data/folder", 1);
    EXPECT_EQ(FileReadAndWrightHelper::GetDataPath(), "some/data/folder");
    ::unsetenv("CANOPY_DATA_DIR");
    EXPECT_NE(FileReadAndWrightHelper::GetDataPath().find("canopy-duel"), std::string::npos);
    // The environment belongs to the whole process, so later tests would see the change. If the
    // variable was not set before, it simply stays unset.
    if (saved != nullptr) {
        ::setenv("CANOPY_DATA_DIR", keep.c_str(), 1);
    }
}

}  // namespace
}  // namespace canopy
