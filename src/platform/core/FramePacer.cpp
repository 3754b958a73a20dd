/*
 * Turns a refresh rate into a period and sleeps off what a frame leaves of it: at 60 Hz, a 10 ms
 * frame waits about 6.7 ms.
 */
#include "platform/core/FramePacer.h"

#include <thread>

namespace canopy {

FramePacer::FramePacer(double hz) : period_(1.0 / (hz > 0.0 ? hz : kDefaultHz)), start_(Clock::now()) {}

double FramePacer::WaitAfter(double frameSeconds) const {
    const double left = period_ - frameSeconds;
    return left > kSlack ? left : 0.0;
}

void FramePacer::EndFrame() {
    const double took = std::chrono::duration<double>(Clock::now() - start_).count();
    const double wait = WaitAfter(took);
    if (wait > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // Read again after the sleep, so oversleeping is not charged to the next frame.
    start_ = Clock::now();
}

}  // namespace canopy
