#pragma once
// A line or lines of text ("\n" breaks lines) in its rectangle: UTF-8 string, size in canvas units,
// colour, alignment of the block inside the rectangle. With horizontalOverflow Wrap, lines break
// to fit the rectangle's width: at spaces (which the break swallows), before or after CJK
// characters, and inside a word only when the word alone is wider than the rectangle. With
// Overflow (the default) lines run past the rectangle. Glyphs are rasterised at the size the text appears on
// screen, so they stay sharp at every canvas scale. While the text's scale changes from frame to frame
// (a tween), that size moves in steps of a twelfth of an octave of its scale on the canvas (about 6 %,
// with the canvas's own scale on a step), so an animation asks the font for a few sizes rather than
// one per frame; once the scale holds still the glyphs are made at the exact size again. Without a font set
// it uses Font::Default(); if that font is missing the text draws nothing and the error (naming the package)
// is logged once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/NotCopied.h"
#include "platform/render/SpriteBatch.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LookupCache.h"

namespace canopy {

class Canvas;

// Where the block of lines sits in the text's rectangle, vertically then horizontally.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Whether lines break to fit the rectangle's width or run past it (see above).
enum class HorizontalWrapMode { Wrap, Overflow };

class Text final : public Graphic {
public:
    Text();
    Text(const Text&) = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize = 28;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Overflow;
    std::shared_ptr<Font> font;
    // When set, a text whose longest line would run past its rectangle (without wrapping) is drawn
    // smaller, just as much as it takes to fit the width: numbers of any length in a fixed panel.
    bool shrinkToFit = false;

    // Width of the longest line, in canvas units, at the current screen scale.
    [[nodiscard]] float preferredWidth();
    // The lines as drawn (after wrapping), UTF-8, at the current screen scale.
    [[nodiscard]] std::vector<std::string> DrawnLines();
    // The size the text is drawn at: fontSize, or less when shrinkToFit makes it fit.
    [[nodiscard]] float drawnFontSize();

    void Populate(SpriteBatch& batch, std::uint32_t group) override;

private:
    struct Layout;
    bool BuildLayout(Layout& out, Font* f, float scale);
    // The layout for the text as it stands, from the last one when nothing it depends on changed;
    // nullptr when the text cannot be laid out.
    const Layout* CurrentLayout();
    [[nodiscard]] float FittedSize(Font& f, float scale, float room);
    // The scale glyphs are sized for: the world scale, or a step near it while the scale animates.
    [[nodiscard]] float GlyphScale();
    Font* ResolveFont();
    std::string text_;
    std::vector<char32_t> decoded_;  // text_ decoded, for text_ as decodedFrom_
    std::string decodedFrom_;
    const std::vector<char32_t>& Decoded();
    // The world scale seen in the latest frame and in the frame before it.
    float seenScale_ = 0;
    float previousScale_ = 0;
    int seenFrame_ = -1;
    bool hasPrevious_ = false;
    LookupCache<const Canvas*> canvas_;
    bool reportedMissingFont_ = false;
    std::shared_ptr<const Layout> layout_;  // immutable once made, so copies may share it
    std::uint64_t layoutStamp_ = 0;         // moves on with every layout made

    // The glyph quads last drawn, finished vertices (cut to the clip, tinted), with everything
    // they were made from; a text that neither changed nor moved hands them on as they are. A copy
    // starts without: its transform is another one.
    struct DrawnFrom {
        std::uint64_t layout = 0;
        DrawnLook look;
        std::uint32_t lineSpacing = 0;
        int alignment = 0;
        const void* atlas = nullptr;
        std::uint64_t atlasGeneration = 0;
        int atlasWidth = 0;
        int atlasHeight = 0;
        bool operator==(const DrawnFrom&) const = default;
    };
    struct KeptGlyphs {
        DrawnFrom from;
        std::vector<SpriteVertex> vertices;  // four a glyph
        bool valid = false;
    };
    NotCopied<KeptGlyphs> kept_;
};

}  // namespace canopy
