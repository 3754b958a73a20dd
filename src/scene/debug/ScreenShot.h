#pragma once
// Saves a rectangle of the screen as a PNG file when the key A goes down: after the frame has been
// drawn, the rectangle at (capx, capy) of capwidth x capheight pixels (origin bottom-left, clipped
// to the screen) is written, opaque, into the application's data folder under the game time in
// seconds, "12.5.png". A device that keeps no pixels (headless without drawing) saves nothing.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace canopy {

class ScreenShot : public Behaviour {
public:
    ScreenShot() = default;
    ScreenShot(const ScreenShot&) = default;

    int capx = 0;
    int capy = 0;
    int capwidth = 700;
    int capheight = 500;

    void Update() override;

    // The file a capture at game time `seconds` goes to.
    [[nodiscard]] static std::string PathFor(double seconds);

private:
    Routine Capture();
};

}  // namespace canopy
