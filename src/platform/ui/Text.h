#pragma once
// A line or lines of text ("\n" breaks lines) in its rectangle: UTF-8 string, size in canvas units,
// colour, alignment of the block inside the rectangle. Text does not wrap; lines longer than the
// rectangle run past it. Glyphs are rasterised at the size the text appears on screen, so they
// stay sharp at every canvas scale. Without a font set it uses Font::Default(); if that font is
// missing the text draws nothing and the error (naming the package) is logged once.
#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace canopy {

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

class Text final : public Graphic {
public:
    Text();
    Text(const Text&) = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize = 28;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::shared_ptr<Font> font;

    // Width of the longest line, in canvas units, at the current screen scale.
    [[nodiscard]] float preferredWidth();

    void Populate(SpriteBatch& batch, std::uint32_t group) override;

private:
    Font* ResolveFont();
    std::string text_;
    bool reportedMissingFont_ = false;
};

}  // namespace canopy
