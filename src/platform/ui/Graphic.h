#pragma once
// The base of drawn user-interface elements (Image, Text): a colour, whether pointer hits stop at
// it (raycastTarget), and a tint a Button multiplies in while pressed. Populate hands the element's
// quads to the UI batch in screen pixels; the UI system calls it in hierarchy order.
//
// Under a RectMask2D the UI system sets a clip rectangle (screen pixels) before Populate: quads
// go through SubmitClipped, which cuts axis-aligned quads to it (texture coordinates cut with
// them) and drops rotated quads that lie wholly outside; pointer hits outside it miss.
#include <cstdint>
#include <optional>

#include "platform/core/Rect.h"

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/LookupCache.h"

namespace canopy {

class RectTransform;
class SpriteBatch;
struct QuadDraw;

class Graphic : public Component {
public:
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    [[nodiscard]] Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // The colour vertices get: colour times tint.
    [[nodiscard]] Color drawColor() const { return color_ * tint_; }

    bool raycastTarget = true;

    // The RectTransform on this object (nullptr: the element draws nothing and is never hit).
    [[nodiscard]] RectTransform* rectTransform() const;

    virtual void Populate(SpriteBatch& batch, std::uint32_t group) = 0;

    // The clip rectangle in screen pixels, none when no mask is above the element. Set by the UI
    // system for each layout pass.
    [[nodiscard]] const std::optional<Rect>& clipRect() const { return clipRect_; }
    void SetClipRect(std::optional<Rect> clip) { clipRect_ = clip; }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    // Submits `quad` cut to the clip rectangle; nothing when it lies wholly outside.
    void SubmitClipped(SpriteBatch& batch, const QuadDraw& quad, std::uint32_t group) const;

    // What every element's drawing is made from, to the bit: the transform's world stamp, the
    // rectangle `rect`, the draw colour and the clip. An element keeping what it drew last hands
    // it on only while this and its own inputs are the same.
    struct DrawnLook {
        std::uint64_t world = 0;
        std::uint32_t rect[4] = {};
        std::uint32_t color[4] = {};
        std::uint32_t clip[4] = {};
        bool clipped = false;
        bool operator==(const DrawnLook&) const = default;
    };
    [[nodiscard]] DrawnLook LookNow(const Rect& rect) const;

private:
    std::optional<Rect> clipRect_;
    LookupCache<RectTransform*> rectTransform_;
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

}  // namespace canopy
