/*
 * Runs the MD5 file digest against files with known contents written to a scratch folder, then
 * against two paths that cannot be digested. The fixture makes the folder before each test and
 * deletes it afterwards, and Write turns a name and content into the path the digest function
 * takes.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scene/log/MD5.h"

namespace canopy {
namespace {
namespace fs = std::filesystem;

class MD5Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("canopy-md5-test-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& content) {
        const fs::path file = dir_ / name;
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the path is returned. Binary mode keeps the bytes unchanged.
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    fs::path dir_;
};

TEST_F(MD5Test, DigestsMatchThePublishedValues) {
    struct Case {
        std::string content;
        std::string digest;
    };
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // A million "a": many reads of the file, digest from the published test suite.
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
        // A zero byte is content like any other.
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(MD5::GetMD5HashFromFile(Write("f" + std::to_string(i), cases[i].content)), cases[i].digest)
            << i;
    }
}

TEST_F(MD5Test, AMissingFileGivesEmptyTextAndAnUnreadableOneRaises) {
    EXPECT_EQ(MD5::GetMD5HashFromFile((dir_ / "absent").string()), "");
    try {
        (void)MD5::GetMD5HashFromFile(dir_.string());  // a folder exists but cannot be read as a file
        ADD_FAILURE() << "reading a folder must fail";
    } catch (const std::runtime_error& e) {
        // rfind from position 0 can match only at the start, so this checks the prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(std::string(e.what()).rfind("GetMD5HashFromFile() fail,error:", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace canopy
