#pragma once
// Fonts from the system's Debian font packages, rasterised by FreeType into one glyph atlas per
// font. The default font is DejaVu Sans (fonts-dejavu-core) for Latin text, with Droid Sans
// Fallback (fonts-droid-fallback) for characters DejaVu lacks (CJK log lines). Font files are found
// at run time: the folders in CANOPY_FONT_DIRS (":"-separated) first, then the system font folders.
// A missing Latin font is an error that names the package to install; a missing fallback only costs
// the characters it would have drawn (logged once).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture2D.h"

namespace canopy {

// A font file is on none of the font folders; what() names the Debian package that has it.
class FontNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Font {
public:
    struct Glyph {
        bool present = false;  // false: no face has this character
        int atlasX = 0;        // top-left of the bitmap in the atlas, pixels
        int atlasY = 0;
        int width = 0;  // bitmap size in pixels
        int height = 0;
        int bearingX = 0;   // from the pen to the bitmap's left edge
        int bearingY = 0;   // from the baseline up to the bitmap's top edge
        float advance = 0;  // pen advance in pixels
    };

    // The full path of `fileName` in the font folders; throws FontNotFoundError naming
    // `debianPackage` when it is nowhere.
    [[nodiscard]] static std::string Locate(std::string_view fileName, std::string_view debianPackage);
    // DejaVu Sans with the CJK fallback, made on first use; throws FontNotFoundError.
    [[nodiscard]] static std::shared_ptr<Font> Default();

    // A font of the face at `path` (and optional fallback face); throws std::runtime_error when
    // FreeType cannot open it.
    explicit Font(const std::string& path, const std::string& fallbackPath = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph of `codepoint` at `pixelSize`, rasterised into the atlas on first request. The
    // reference stays good until the atlas is next started afresh (atlasGeneration() changes).
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // Goes up each time a full atlas is replaced by an empty one.
    [[nodiscard]] std::uint64_t atlasGeneration() const { return generation_; }
    [[nodiscard]] float LineHeight(int pixelSize);
    [[nodiscard]] float Ascender(int pixelSize);
    [[nodiscard]] bool hasFallback() const { return fallback_ != nullptr; }
    // The atlas texture; Apply has been called for every glyph returned so far.
    [[nodiscard]] const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }

private:
    struct Face;
    bool Rasterise(Face& face, char32_t codepoint, int pixelSize, Glyph& out);
    void SetSize(Face& face, int pixelSize);
    void ResetAtlas();

    std::unique_ptr<Face> primary_;
    std::unique_ptr<Face> fallback_;
    void* library_ = nullptr;
    std::shared_ptr<Texture2D> atlas_;
    // Atlases replaced by a reset. Quads already batched this frame still point at them, so they
    // live on until a few more resets have happened (one frame resets at most once in practice).
    std::vector<std::shared_ptr<Texture2D>> retired_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint64_t generation_ = 0;
    int penX_ = 1;
    int penY_ = 1;
    int rowHeight_ = 0;
};

}  // namespace canopy
