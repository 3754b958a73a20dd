// No asset file is read past Resources::kMaxFileBytes: one that is larger is refused before it is
// read, with one line naming it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/resources/Resources.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;

TEST(FileCapTest, AFilePastTheCapIsRefusedNamingItAndOneAtTheCapIsRead) {
    const fs::path dir = fs::temp_directory_path() / ("canopy-file-cap-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string over = (dir / "over.json").string();
    const std::string at = (dir / "at.json").string();
    std::ofstream(over).close();
    std::ofstream(at).close();
    // Sparse: the sizes cost no disk.
    fs::resize_file(over, Resources::kMaxFileBytes + 1);
    fs::resize_file(at, Resources::kMaxFileBytes);

    std::string why;
    EXPECT_FALSE(Resources::ReadFile(over, &why).has_value());
    EXPECT_EQ(why, "resource file " + over + " holds more than the 67108864 bytes an asset may have");
    const auto read = Resources::ReadFile(at, &why);
    ASSERT_TRUE(read.has_value()) << why;
    EXPECT_EQ(read->size(), Resources::kMaxFileBytes);
    EXPECT_FALSE(Resources::ReadFile((dir / "none").string(), &why).has_value());
    EXPECT_EQ(why, "cannot read resource file " + (dir / "none").string());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace canopy
