// An image file is held to limits before it is decoded: a picture wider or taller than any the game
// draws is refused, as is a file that is not an image, each with one line naming the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace canopy {
namespace {

namespace fs = std::filesystem;

TEST(ImageLimitsTest, AnImagePastTheSideLimitOrNotAnImageIsRefusedNamingTheFile) {
    const fs::path dir = fs::temp_directory_path() / ("canopy-image-limits-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto png = [&](const char* name, int w, int h) {
        const std::string file = (dir / name).string();
        const Texture2D picture(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 200));
        EXPECT_TRUE(picture.WritePng(file));
        return file;
    };
    struct Case {
        std::string file;
        std::string why;  // "" for an image that loads
    };
    const std::string wide = png("wide.png", Texture2D::kMaxSide + 1, 1);
    const std::string tall = png("tall.png", 2, Texture2D::kMaxSide + 1);
    const std::string fine = png("fine.png", Texture2D::kMaxSide, 2);
    const std::string text = (dir / "text.png").string();
    std::ofstream(text) << "not an image";
    const Case cases[] = {
        {wide, "image " + wide + " is 8193 x 1 pixels, more than the 8192 a side may have"},
        {tall, "image " + tall + " is 2 x 8193 pixels, more than the 8192 a side may have"},
        {text, "cannot decode the image " + text + ": "},
        {(dir / "none.png").string(), "cannot read resource file " + (dir / "none.png").string()},
        {fine, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string why;
        const auto texture = Texture2D::LoadFile(c.file, &why);
        if (c.why.empty()) {
            ASSERT_NE(texture, nullptr) << why;
            EXPECT_EQ(texture->width(), Texture2D::kMaxSide);
        } else {
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace canopy
