// Packs PNG images into one atlas image and its description, for the build's art pipeline.
//
//   canopy_atlas_pack --config <folder>/atlas.json --out <build>/assets/<folder> a.png b.png ...
//
// writes <out>.png and <out>.atlas.json. The sprite name is the input file name without extension.
// The configuration may set "padding" (pixels kept free around every sprite, default 2) and
// "pivots" ({"name": [px, py]}, 0..1 of the sprite, default the centre). Rectangles in the
// description count rows from the image's top-left corner.
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    int x = 0;
    int y = 0;
};

int Fail(const std::string& message) {
    std::cerr << "canopy_atlas_pack: " << message << "\n";
    return 1;
}

// Packs every image into width x height; false when they do not fit.
bool Pack(std::vector<Image>& images, int width, int height, int padding) {
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = images[i].width + 2 * padding;
        rects[i].h = images[i].height + 2 * padding;
    }
    if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 0) {
        return false;
    }
    for (const stbrp_rect& r : rects) {
        images[static_cast<std::size_t>(r.id)].x = r.x + padding;
        images[static_cast<std::size_t>(r.id)].y = r.y + padding;
    }
    return true;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception no step handles ends the program with its message
int main(int argc, char** argv) {
    std::string configPath;
    std::string out;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--config" && i + 1 < argc) {
            configPath = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            inputs.push_back(arg);
        }
    }
    if (out.empty() || inputs.empty()) {
        return Fail("usage: canopy_atlas_pack [--config atlas.json] --out <base> <png>...");
    }

    nlohmann::json config = nlohmann::json::object();
    if (!configPath.empty()) {
        std::ifstream stream(configPath);
        if (!stream) {
            return Fail("cannot read " + configPath);
        }
        try {
            config = nlohmann::json::parse(stream);
        } catch (const std::exception& e) {
            return Fail(configPath + " is not valid JSON: " + e.what());
        }
    }
    const int padding = config.value("padding", 2);
    if (padding < 0 || padding > 64) {
        return Fail("padding must be 0..64");
    }

    std::sort(inputs.begin(), inputs.end());
    std::vector<Image> images;
    long long area = 0;
    int widest = 0;
    int tallest = 0;
    for (const std::string& file : inputs) {
        Image image;
        image.name = std::filesystem::path(file).stem().string();
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
        if (data == nullptr) {
            return Fail("cannot decode " + file);
        }
        image.rgba.assign(
            data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
        stbi_image_free(data);
        area += static_cast<long long>(image.width + 2 * padding) * (image.height + 2 * padding);
        widest = std::max(widest, image.width + 2 * padding);
        tallest = std::max(tallest, image.height + 2 * padding);
        images.push_back(std::move(image));
    }

    // The smallest power-of-two page (square, then twice as wide) that holds everything.
    int width = 16;
    int height = 16;
    bool packed = false;
    while (!packed && width <= 8192) {
        if (static_cast<long long>(width) * height >= area && width >= widest && height >= tallest) {
            packed = Pack(images, width, height, padding);
        }
        if (!packed) {
            if (width == height) {
                width *= 2;
            } else {
                height = width;
            }
        }
    }
    if (!packed) {
        return Fail("the images do not fit into an 8192 px atlas");
    }

    std::vector<unsigned char> page(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                    0);
    nlohmann::ordered_json doc;
    doc["width"] = width;
    doc["height"] = height;
    doc["sprites"] = nlohmann::ordered_json::object();
    const auto pivots = config.value("pivots", nlohmann::json::object());
    for (const Image& image : images) {
        // The sprite and, around it, its edge pixels repeated across the padding: a sprite drawn at a
        // fractional position samples a little past its edge, and tiles that meet (trunk pieces) must
        // find their own colour there, not the page's transparent background, or a seam shows.
        for (int row = -padding; row < image.height + padding; ++row) {
            const int sy = std::clamp(row, 0, image.height - 1);
            for (int col = -padding; col < image.width + padding; ++col) {
                const int sx = std::clamp(col, 0, image.width - 1);
                const auto from =
                    image.rgba.begin() + (static_cast<std::ptrdiff_t>(sy) * image.width + sx) * 4;
                const auto to =
                    page.begin() + (static_cast<std::ptrdiff_t>(image.y + row) * width + image.x + col) * 4;
                std::copy_n(from, 4, to);
            }
        }
        nlohmann::ordered_json entry;
        entry["x"] = image.x;
        entry["y"] = image.y;
        entry["w"] = image.width;
        entry["h"] = image.height;
        entry["pivot"] = {0.5, 0.5};
        if (pivots.contains(image.name)) {
            entry["pivot"] = pivots[image.name];
        }
        doc["sprites"][image.name] = entry;
    }
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    if (stbi_write_png((out + ".png").c_str(), width, height, 4, page.data(), width * 4) == 0) {
        return Fail("cannot write " + out + ".png");
    }
    std::ofstream json(out + ".atlas.json");
    json << doc.dump(2) << "\n";
    if (!json) {
        return Fail("cannot write " + out + ".atlas.json");
    }
    return 0;
}
