#pragma once
// A fresh engine and a private asset root for each test, so resource lookups see only the small
// files a test writes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/Resources.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {

class AssetRootTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("canopy-config-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        saved_ = Resources::AssetRoots();
        Resources::SetAssetRoots({root_.string()});
    }
    void TearDown() override {
        Resources::SetAssetRoots(saved_);
        Resources::ClearTemplates();
        std::filesystem::remove_all(root_);
        EngineTest::TearDown();
    }
    // Writes an asset file (path relative to the root, with its extension) and re-indexes.
    void WriteAsset(const std::string& relative, const std::string& content) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        Resources::Rescan();
    }

    std::filesystem::path root_;
    std::vector<std::string> saved_;
};

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace canopy::testing
