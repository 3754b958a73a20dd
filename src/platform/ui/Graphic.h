#pragma once
// The base of drawn user-interface elements (Image, Text): a colour, whether pointer hits stop at
// it (raycastTarget), and a tint a Button multiplies in while pressed. Populate hands the element's
// quads to the UI batch in screen pixels; the UI system calls it in hierarchy order.
#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace canopy {

class RectTransform;
class SpriteBatch;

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

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

}  // namespace canopy
