/*
 * Points the CANOPY_PREFS environment variable at a file in a new folder before each test, then
 * closes the store, restores the variable and deletes the folder.
 */
#pragma once
// A fresh folder per test for store files, with the default store pointed into it so no test ever
// touches the real preferences of the machine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/prefs/PlayerPrefs.h"

namespace canopy::testing {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and tmpl then
        // holds the real folder name.
        std::string tmpl = (std::filesystem::temp_directory_path() / "canopy-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        savedSetting_ = Get("CANOPY_PREFS");
        setenv("CANOPY_PREFS", File("default.sqlite").c_str(), 1);
    }

    void TearDown() override {
        PlayerPrefs::Close();
        if (savedSetting_.has) {
            setenv("CANOPY_PREFS", savedSetting_.value.c_str(), 1);
        } else {
            unsetenv("CANOPY_PREFS");
        }
        std::error_code ec;
        // A test may have taken rights away from the folder; without them its entries could not be
        // deleted.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    [[nodiscard]] std::string File(const std::string& name) const { return (dir_ / name).string(); }

public:
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteAll(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

protected:
    // The flag tells a variable that was unset from one set to empty text, so TearDown knows
    // whether to unset it or write it back.
    struct SavedVar {
        bool has = false;
        std::string value;
    };
    static SavedVar Get(const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr ? SavedVar{true, v} : SavedVar{};
    }

    std::filesystem::path dir_;
    SavedVar savedSetting_;
};

}  // namespace canopy::testing
