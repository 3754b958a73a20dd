#pragma once
// An RGBA8 image kept in memory, straight (not premultiplied) alpha, rows stored top row first as
// image files store them. The GPU copy belongs to the render device, which uploads a texture the
// first time it draws it and again whenever `version()` changes (SetPixel + Apply), so a texture
// outlives any one GL context.
//
// A texture decoded from a file lets go of its pixels once the render device has uploaded them (the
// GPU holds them then) and decodes the file again when they are wanted later: a read, or an upload
// to another context. A texture that has been written to keeps its pixels from then on.
//
// GetPixel/SetPixel address pixels with y counted from the bottom row, as screen reads do.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace canopy {

// How a texture is sampled between its pixels: nearest pixel (Point) or blended (Bilinear).
enum class FilterMode { Point, Bilinear };

class Texture2D {
public:
    // A texture of `width` x `height` transparent black pixels.
    Texture2D(int width, int height);
    // Takes `rgba` (width * height * 4 bytes, top row first).
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // The texture at resource path `path` ("Image/ui/jindu" finds "Image/ui/jindu.png" under the
    // asset roots); cached by path. nullptr when there is no such image or it cannot be decoded.
    [[nodiscard]] static std::shared_ptr<Texture2D> Load(std::string_view path);
    // Decodes an image file (PNG and the other formats stb_image reads); nullptr on failure, and
    // `why`, when given, says what failed naming the file. A file past Resources::kMaxFileBytes or an
    // image wider or taller than kMaxSide is refused before it is decoded.
    [[nodiscard]] static std::shared_ptr<Texture2D> LoadFile(const std::string& file,
                                                             std::string* why = nullptr);
    static constexpr int kMaxSide = 8192;
    // Drops the path cache (tests that rewrite files).
    static void ClearCache();
    // Decoding ahead of need: LoadFile works on any thread and touches no cache; back on the main
    // thread Adopt files the texture under its resource path, where Load finds it (a texture
    // already there is kept). Cached says whether Load would decode `path` afresh.
    static void Adopt(std::string_view path, std::shared_ptr<Texture2D> texture);
    [[nodiscard]] static bool Cached(std::string_view path);
    // A 1 x 1 white texture: untextured quads (plain rectangles, trails) draw with it.
    [[nodiscard]] static const std::shared_ptr<Texture2D>& whiteTexture();

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const {
        EnsurePixels();
        return pixels_;
    }
    // Direct access for bulk writers (the glyph atlas); call Apply afterwards.
    [[nodiscard]] std::vector<std::uint8_t>& pixelsForWrite() {
        EnsurePixels();
        sourceFile_.clear();
        return pixels_;
    }
    // For the render device, when its copy of the pixels is current: a texture that can decode them
    // again from its file frees them.
    void ReleasePixelsAfterUpload() const;
    // False while a file texture's pixels live only on the GPU (their memory is freed).
    [[nodiscard]] bool holdsPixels() const { return pixels_.capacity() != 0; }

    // x from the left, y from the bottom row; out of range reads clear and writes nothing.
    [[nodiscard]] Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Publishes SetPixel changes to the GPU copy.
    void Apply() { ++version_; }

    [[nodiscard]] std::vector<std::uint8_t> EncodeToPNG() const;
    // Writes a PNG file; false (and an error in the log) when it cannot.
    bool WritePng(const std::string& file) const;

    // Identity for the render device's upload cache; unique per texture for the process's life.
    [[nodiscard]] std::uint64_t id() const { return id_; }
    [[nodiscard]] std::uint32_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    std::string name;

private:
    void EnsurePixels() const {
        if (released_) {
            ReloadPixels();
        }
    }
    void ReloadPixels() const;

    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    std::string sourceFile_;  // the file the pixels can be decoded from again; empty once written
    mutable bool released_ = false;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
};

}  // namespace canopy
