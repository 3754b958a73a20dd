#pragma once
// Holds a frame loop to a rate where nothing else does. A desktop loop is held back by the buffer
// swap while vsync is in force; without it (vsync refused, a virtual display, a driver that ignores
// the swap interval) the loop runs as fast as the CPU allows, at hundreds of frames a second, and
// burns a core for frames nobody sees. EndFrame sleeps what is left of the frame's period, so the
// loop never runs faster than the display's rate; a frame that already took its period (the swap
// waited for the display, or the frame was slow) is not held at all.
#include <chrono>

namespace canopy {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kDefaultHz = 60.0;
    // Shorter waits than this are not made: a frame that close to its period has been held by vsync.
    static constexpr double kSlack = 0.0005;

    // `hz`: the display's refresh rate; 0 or less (unknown) means kDefaultHz.
    explicit FramePacer(double hz = kDefaultHz);

    [[nodiscard]] double period() const { return period_; }
    // Seconds EndFrame waits after a frame that took `frameSeconds` since the previous EndFrame.
    [[nodiscard]] double WaitAfter(double frameSeconds) const;
    // Call once per frame, after it is shown: waits what is left of the period.
    void EndFrame();
    // Starts the next frame's period now (after a pause in the loop).
    void Restart() { start_ = Clock::now(); }

private:
    double period_;
    Clock::time_point start_;
};

}  // namespace canopy
