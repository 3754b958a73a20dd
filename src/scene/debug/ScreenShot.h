#pragma once
// Saves a rectangle of the screen as a PNG file when the key A goes down: after the frame has been
// drawn, the rectangle at (capx, capy) of capwidth x capheight pixels (origin bottom-left, clipped
// to the screen) is written, opaque, into the application's data folder under the game time in
// seconds, "12.5.png", or with nameByDateAndTime under the local date and time,
// "screenshot-2027-01-03-172501.png" (with "-2", "-3"... after it for more in the same second). Each
// saved file is said on standard error ("screenshot: saved PATH") and handed to onSaved, for a toast.
// A device that keeps no pixels (headless without drawing) saves nothing.
#include <ctime>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Delegate.h"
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
    bool nameByDateAndTime = false;
    MulticastDelegate<const std::string&> onSaved;

    void Update() override;

    // The file a capture at game time `seconds` goes to.
    [[nodiscard]] static std::string PathFor(double seconds);
    // The file a capture at local time `when` goes to: the first of its names not taken yet.
    [[nodiscard]] static std::string PathForDateAndTime(std::time_t when);

private:
    Routine Capture();
};

}  // namespace canopy
