#pragma once
// The press, drag and release of an aim, in screen pixels. A press accepted as an aim is held; it
// becomes a drag once it has been further than kDragPixels from where it went down (exactly that far
// is not yet one), and its release shoots only when it was dragged and is let go further than that
// from the press: a pull slid back to the press point is a cancel, whatever it did on the way.
#include "platform/core/Vector3.h"

namespace canopy {

struct AimGesture {
    static constexpr float kDragPixels = 20.0f;

    bool down = false;  // a press accepted as an aim is held
    bool drag = false;  // the held press has moved further than kDragPixels
    Vector3 pressAt;    // where the last press went down

    // The press at pressAt is accepted as an aim.
    void Hold() {
        drag = false;
        down = true;
    }
    // The held press is at `p` now.
    void Follow(Vector3 p) {
        if (down && !drag && Far(p)) {
            drag = true;
        }
    }
    // Lets the held press go at `p`: true when that shoots. The press is over either way; a shot
    // leaves `drag` as it was, for the record.
    bool LetGo(Vector3 p) {
        const bool shoots = drag && Far(p);
        down = false;
        if (!shoots) {
            drag = false;
        }
        return shoots;
    }
    // Drops the press without a shot; false when none was held.
    bool Drop() {
        const bool held = down;
        down = false;
        drag = false;
        return held;
    }
    [[nodiscard]] bool Far(Vector3 p) const;
};

}  // namespace canopy
