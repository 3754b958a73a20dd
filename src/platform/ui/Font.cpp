/*
 * Finds font files on disk, opens them with FreeType and draws glyphs on demand into a shared
 * square texture. GetGlyph looks in the glyph table first, then asks Rasterise to place the glyph
 * with the primary face and, failing that, the fallback face. Glyphs fill the atlas in rows from a
 * pen position; when no room is left, ResetAtlas starts a new texture, empties the table and
 * raises the generation. Both faces share that pen and atlas, while each remembers the pixel size
 * it was last set to.
 */
#include "platform/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/log/Debug.h"

namespace canopy {
namespace {
constexpr int kAtlasSize = 1024;
}  // namespace

// Holds a FreeType handle but does not release it: ~Font calls FT_Done_Face itself. A size of 0
// means none has been set, so the first SetSize with a real size reaches FreeType.
struct Font::Face {
    FT_Face face = nullptr;
    int size = 0;
};

// Tries the file directly inside each root before walking any tree, so a direct hit in a late root
// beats a nested one in an early root. Folders from CANOPY_FONT_DIRS come first in both passes.
std::string Font::Locate(std::string_view fileName, std::string_view debianPackage) {
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv("CANOPY_FONT_DIRS")) {
        std::string_view list(env);
        while (!list.empty()) {
            const auto colon = list.find(':');
            roots.emplace_back(std::string(list.substr(0, colon)));
            // Drops the entry just read and its colon: "/a:/b" leaves "/b", and the last entry
            // leaves an empty view, which ends the loop.
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    roots.emplace_back("/usr/share/fonts/truetype/dejavu");
    roots.emplace_back("/usr/share/fonts/truetype/droid");
    roots.emplace_back("/usr/share/fonts");
    roots.emplace_back("/usr/local/share/fonts");
    std::error_code ec;
    for (const auto& root : roots) {
        const auto direct = root / std::string(fileName);
        if (std::filesystem::is_regular_file(direct, ec)) {
            return direct.string();
        }
    }
    // Distributions move fonts between sub-folders; look deeper before giving up.
    for (const auto& root : roots) {
        if (!std::filesystem::is_directory(root, ec)) {
            continue;
        }
        // The error_code forms keep an unreadable folder from throwing; an error ends the walk of
        // this root and the search goes on with the next.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == fileName) {
                return it->path().string();
            }
        }
    }
#ifdef __EMSCRIPTEN__
    // The page's bundle is the only place there is: no package can be installed into it.
    (void)debianPackage;
    throw FontNotFoundError("font " + std::string(fileName) + " is not in the page's bundle");
#else
    throw FontNotFoundError("font " + std::string(fileName) + " not found; install the Debian package " +
                            std::string(debianPackage));
#endif
}

std::shared_ptr<Font> Font::Default() {
    // process-lifetime: the default face, loaded once from the system's fonts
    static std::shared_ptr<Font> font;
    // The pointer is set only once the font is built, so a call that throws leaves it null and the
    // next call searches again.
    if (!font) {
        const std::string latin = Locate("DejaVuSans.ttf", "fonts-dejavu-core");
        std::string cjk;
#ifdef __EMSCRIPTEN__
        // The browser build carries DejaVu Sans alone, to keep the download small.
        Debug::Log(
            "fonts: the page's bundle carries DejaVu Sans and no CJK font; CJK characters do not show");
#else
        // A missing fallback is survivable: cjk stays empty and the constructor then opens no
        // second face.
        try {
            cjk = Locate("DroidSansFallbackFull.ttf", "fonts-droid-fallback");
        } catch (const FontNotFoundError& e) {
            Debug::LogWarning(std::string(e.what()) + " (CJK characters will not show)");
        }
#endif
        font = std::make_shared<Font>(latin, cjk);
    }
    return font;
}

Font::Font(const std::string& path, const std::string& fallbackPath) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        throw std::runtime_error("FreeType does not start");
    }
    library_ = library;
    primary_ = std::make_unique<Face>();
    if (FT_New_Face(library, path.c_str(), 0, &primary_->face) != 0) {
        // The destructor does not run when a constructor throws, so the library has to be released
        // here.
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open font " + path);
    }
    if (!fallbackPath.empty()) {
        fallback_ = std::make_unique<Face>();
        if (FT_New_Face(library, fallbackPath.c_str(), 0, &fallback_->face) != 0) {
            Debug::LogWarning("cannot open fallback font " + fallbackPath);
            fallback_.reset();
        }
    }
    ResetAtlas();
}

// Faces go before the library, because FT_Done_FreeType also destroys the faces still open in it
// and their handles would then dangle.
Font::~Font() {
    if (fallback_) {
        FT_Done_Face(fallback_->face);
    }
    FT_Done_Face(primary_->face);
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Font::ResetAtlas() {
    if (atlas_) {
        constexpr std::size_t kKeptAtlases = 3;
        retired_.push_back(std::move(atlas_));
        if (retired_.size() > kKeptAtlases) {
            retired_.erase(retired_.begin());
        }
    }
    atlas_ = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize);
    atlas_->name = "glyphs";
    // Every glyph is white; coverage lives in alpha, so text takes any colour by tint.
    auto& px = atlas_->pixelsForWrite();
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = px[i + 1] = px[i + 2] = 255;
    }
    // The table's positions refer to the old texture, so it is emptied along with it; this also
    // ends the life of references GetGlyph handed out.
    glyphs_.clear();
    ++generation_;
    // The pen starts at 1, leaving a one-pixel margin at the top and left edges.
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
}

// FreeType keeps one current size per face, so this must run before metrics are read or a glyph is
// loaded. A width of 0 means the same as the height.
void Font::SetSize(Face& face, int pixelSize) {
    if (face.size != pixelSize) {
        FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize));
        face.size = pixelSize;
    }
}

float Font::LineHeight(int pixelSize) {
    SetSize(*primary_, pixelSize);
    // FreeType gives these metrics in 64ths of a pixel: 1216 becomes 19.
    return static_cast<float>(primary_->face->size->metrics.height) / 64.0f;
}

float Font::Ascender(int pixelSize) {
    SetSize(*primary_, pixelSize);
    return static_cast<float>(primary_->face->size->metrics.ascender) / 64.0f;
}

// Returns false when the face lacks the character, when loading fails and when the atlas has no
// room; GetGlyph tells a missing character apart by asking for the index again. A glyph without
// pixels, such as a space, still succeeds and carries its advance.
bool Font::Rasterise(Face& face, char32_t codepoint, int pixelSize, Glyph& out) {
    const FT_UInt index = FT_Get_Char_Index(face.face, codepoint);
    if (index == 0) {
        return false;
    }
    SetSize(face, pixelSize);
    if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    const int w = static_cast<int>(bmp.width);
    const int h = static_cast<int>(bmp.rows);
    // Starts a new row when the glyph and its one-pixel gap would cross the right edge: at penX_
    // 1000 a width of 30 gives 1031, over 1024. The new row starts below the tallest glyph of the
    // old one.
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) {
        return false;  // the caller resets the atlas and tries again
    }
    auto& px = atlas_->pixelsForWrite();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(penY_ + y) * kAtlasSize + static_cast<std::size_t>(penX_ + x)) * 4;
            // Only the alpha byte is written: atlas pixel (3, 2) starts at byte (2 * 1024 + 3) * 4
            // = 8204, so its coverage goes to 8207. Source rows are stepped by pitch, which may
            // exceed the width.
            px[at + 3] = bmp.buffer[y * bmp.pitch + x];
        }
    }
    out.present = true;
    out.atlasX = penX_;
    out.atlasY = penY_;
    out.width = w;
    out.height = h;
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    atlas_->Apply();
    return true;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    // Size in the high half and character in the low half, so one character at two sizes gets two
    // entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    Glyph glyph;
    // The second attempt is for a glyph that found the atlas full and can be placed after the
    // reset.
    for (int attempt = 0; attempt < 2 && !glyph.present; ++attempt) {
        if (Rasterise(*primary_, codepoint, pixelSize, glyph)) {
            break;
        }
        if (fallback_ && Rasterise(*fallback_, codepoint, pixelSize, glyph)) {
            break;
        }
        const bool known = FT_Get_Char_Index(primary_->face, codepoint) != 0 ||
                           (fallback_ && FT_Get_Char_Index(fallback_->face, codepoint) != 0);
        if (!known) {
            break;
        }
        // The atlas is full: start a fresh one (texts re-request their glyphs every frame).
        ResetAtlas();
    }
    // Stored only after the loop, since a reset inside it clears the table. A character no face
    // has is stored too, with present false, which spares later lookups until the next reset.
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace canopy
