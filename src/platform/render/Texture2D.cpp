/*
 * Decodes image files into RGBA8 pixels, keeps the results in a cache by resource path, and reads,
 * writes and encodes those pixels. Load looks in the cache first, then finds the file, decodes it
 * with LoadFile and files the result with Adopt. The stored source file name decides whether
 * pixels may be freed after an upload: while it is set they can be decoded again, and a write
 * clears it. Code that touches the pixels calls EnsurePixels first, since the vector may be empty.
 * LoadFile leaves the cache alone, so it may run off the main thread.
 */
#include "platform/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>

#include "platform/log/Debug.h"
#include "platform/render/AssetFiles.h"
#include "platform/resources/Resources.h"

namespace canopy {
namespace {

// Atomic because LoadFile may build textures on several threads at once. Counting starts at 1, so
// no texture gets id 0 unless the 64-bit counter wraps.
std::uint64_t NextTextureId() {
    // process-lifetime: ids stay unique across engines, as the devices key their textures by them
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The transparent comparator std::less<> lets find take a string_view without building a string.
// There is no lock, so everything that reaches the map belongs on one thread.
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Cache() {
    // process-lifetime: textures loaded from the packaged files, the same for every run
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    return cache;
}

// Rounds to the nearest byte after clamping: 0.5 gives 127.5 and so 128, while 1.7 gives 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Negative sides count as 0 here, because cast straight to size_t they would ask for a huge
// buffer. The constructor delegated to then throws for them, as it does for 0.
Texture2D::Texture2D(int width, int height)
    : Texture2D(width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(width, 0)) *
                                              static_cast<std::size_t>(std::max(height, 0)) * 4,
                                          0)) {}

// A 2 x 3 texture needs exactly 24 bytes. The sides are tested before the product, so a negative
// one is never cast.
Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(NextTextureId()) {
    if (width <= 0 || height <= 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("texture size and pixel data do not match");
    }
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& file, std::string* why) {
    const auto refuse = [&](const std::string& what) -> std::shared_ptr<Texture2D> {
        if (why != nullptr) {
            *why = what;
        }
        return nullptr;
    };
    std::string unread;
    const auto bytes = Resources::ReadFile(file, &unread);
    if (!bytes) {
        return refuse(unread);
    }
    // stb_image takes the length as an int, so a larger file could not be described to it.
    if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return refuse("image " + file + " is too large");
    }
    const int length = static_cast<int>(bytes->size());
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reads only the size from the header, so an oversized image is refused before memory for its
    // pixels is allocated.
    if (stbi_info_from_memory(bytes->data(), length, &w, &h, &channels) == 0) {
        return refuse("cannot decode the image " + file + ": " + stbi_failure_reason());
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        return refuse("image " + file + " is " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels, more than the " + std::to_string(kMaxSide) + " a side may have");
    }
    // The final 4 makes stb_image convert whatever the file holds to RGBA; `channels` still
    // receives the file's own count, which is not used.
    stbi_uc* data = stbi_load_from_memory(bytes->data(), length, &w, &h, &channels, 4);
    if (data == nullptr) {
        return refuse("cannot decode the image " + file + ": " + stbi_failure_reason());
    }
    std::vector<std::uint8_t> rgba(data,
                                   data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    auto texture = std::make_shared<Texture2D>(w, h, std::move(rgba));
    // Set only here, which makes file textures the only ones whose pixels can be released.
    texture->sourceFile_ = file;
    return texture;
}

void Texture2D::ReleasePixelsAfterUpload() const {
    if (!sourceFile_.empty() && !released_) {
        std::vector<std::uint8_t>().swap(pixels_);  // frees the storage (`= {}` would keep it)
        released_ = true;
    }
}

// Rebuilds the freed pixels at the size the texture already has, since width_ and height_ do not
// change after construction. A file that now decodes to another size is treated like a missing
// one.
void Texture2D::ReloadPixels() const {
    released_ = false;
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(sourceFile_.c_str(), &w, &h, &channels, 4);
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    if (data != nullptr && w == width_ && h == height_) {
        pixels_.assign(data, data + size);
    } else {
        // The file went away or changed under us: transparent rather than someone else's picture.
        Debug::LogError("texture " + name + ": cannot decode " + sourceFile_ + " again");
        pixels_.assign(size, 0);
    }
    if (data != nullptr) {
        stbi_image_free(data);
    }
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<Texture2D> texture;
    // A failure is not remembered: the next Load of the same path searches and decodes again. The
    // reason is dropped too, as no `why` is passed.
    if (auto file = detail::FindAssetFile(path, ".png")) {
        texture = LoadFile(*file);
    }
    if (texture) {
        Adopt(path, texture);
    }
    return texture;
}

void Texture2D::Adopt(std::string_view path, std::shared_ptr<Texture2D> texture) {
    if (texture == nullptr || Cached(path)) {
        return;
    }
    // The name is the last part of the path: "Image/ui/jindu" becomes "jindu". It is set after the
    // check above, so a texture that comes too late keeps its own name.
    const auto slash = path.rfind('/');
    texture->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    Cache().emplace(std::string(path), std::move(texture));
}

bool Texture2D::Cached(std::string_view path) {
    return Cache().find(path) != Cache().end();
}

// Textures still held elsewhere live on; a later Load makes a separate texture with a new id.
void Texture2D::ClearCache() {
    Cache().clear();
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
        t->name = "white";
        return t;
    }();
    return white;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::clear();
    }
    EnsurePixels();
    // Rows are stored top first while y counts from the bottom, so the row is flipped. In a 4 x 3
    // texture, pixel (1, 0) lies in stored row 2 and starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    return Color::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    EnsurePixels();
    // Must follow EnsurePixels, which needs the file name to bring freed pixels back. From here on
    // the file no longer matches the pixels, so they must not be released.
    sourceFile_.clear();
    const std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<std::uint8_t> out;
    // stb may hand over the PNG in several pieces, so each is appended. The lambda captures
    // nothing, as it has to convert to a plain function pointer; the vector travels as `context`.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    EnsurePixels();
    if (stbi_write_png_to_func(sink, &out, width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        // An empty result stands for failure, and WritePng relies on that.
        out.clear();
    }
    return out;
}

bool Texture2D::WritePng(const std::string& file) const {
    const std::vector<std::uint8_t> png = EncodeToPNG();
    std::ofstream stream(file, std::ios::binary);
    if (png.empty() || !stream) {
        Debug::LogError("cannot write PNG " + file);
        return false;
    }
    stream.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!stream) {
        Debug::LogError("cannot write PNG " + file);
        return false;
    }
    return true;
}

}  // namespace canopy
