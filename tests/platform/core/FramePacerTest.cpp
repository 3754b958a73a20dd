// The frame pacer holds a loop that nothing else holds to the display's rate, and leaves alone a
// loop that vsync or its own work already holds.
#include "platform/core/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace canopy {
namespace {

TEST(FramePacerTest, AFastFrameWaitsOutItsPeriodAndAHeldOneDoesNot) {
    struct Case {
        double hz;
        double frame;  // seconds the frame took
        double wait;   // seconds to wait after it
    };
    const Case cases[] = {
        {60, 0.002, 1.0 / 60 - 0.002},  // no vsync: held to 60 a second
        {60, 1.0 / 60 - 0.0001, 0},     // vsync held it already
        {60, 0.030, 0},                 // a slow frame
        {0, 0.001, 1.0 / 60 - 0.001},   // rate unknown: 60
        {-5, 0.001, 1.0 / 60 - 0.001},
        {144, 0.001, 1.0 / 144 - 0.001},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FramePacer(c.hz).WaitAfter(c.frame), c.wait, 1e-9) << c.hz << " Hz, " << c.frame << " s";
    }
}

TEST(FramePacerTest, ALoopOfEmptyFramesRunsNoFasterThanTheRate) {
    FramePacer pacer(120);
    const auto start = FramePacer::Clock::now();
    for (int i = 0; i < 24; ++i) {
        pacer.EndFrame();
    }
    const double took = std::chrono::duration<double>(FramePacer::Clock::now() - start).count();
    EXPECT_GE(took, 24 / 120.0 - 24 * FramePacer::kSlack);
}

}  // namespace
}  // namespace canopy
