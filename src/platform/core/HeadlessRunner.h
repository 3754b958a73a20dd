#pragma once
// The application loop without a window: fixed frame length, so a run with the same seed replays
// exactly, and a frame limit.
#include <functional>

#include "platform/core/Engine.h"

namespace canopy {

// How HeadlessRunner::Run drives the engine: fixed-length frames, a limit, and hooks.
struct HeadlessRunSettings {
    float frameLength = 1.0f / 60.0f;           // seconds per frame
    int frameLimit = 600;                       // frames to run; < 0 runs until `stop` says so
    std::function<bool()> stop;                 // checked after every frame; may be empty
    std::function<void(int frame)> afterFrame;  // e.g. screenshots or progress lines
};

class HeadlessRunner {
public:
    // Runs frames until the limit or `stop`; returns the number of frames run.
    static int Run(Engine& engine, const HeadlessRunSettings& settings);
};

}  // namespace canopy
