#pragma once
// A fresh engine per test, with an empty live scene; Tick advances whole frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"

namespace canopy::testing {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { engine_ = std::make_unique<Engine>(); }
    void TearDown() override { engine_.reset(); }

    Engine& engine() { return *engine_; }
    void Tick(int frames = 1, float dt = kFrame) { engine_->Run(frames, dt); }

    std::unique_ptr<Engine> engine_;
};

}  // namespace canopy::testing
