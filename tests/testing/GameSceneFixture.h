#pragma once
// The real game scene in a fresh engine, with a fresh preferences file and haptics recorded; the
// bus and the duel's statics start empty. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/SceneLookup.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "testing/ProcessState.h"

namespace canopy::testing {

class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        state_.Begin({.prefs = true, .haptics = true});
        Start(1);
    }
    void TearDown() override {
        engine_.reset();
        state_.End();
    }

    // A new program start on the same preferences file and screen, with a new haptics recorder.
    void Start(std::uint32_t seed) {
        engine_.reset();
        const int width = Screen::width();
        const int height = Screen::height();
        state_.Restart();
        haptics_ = state_.haptics();
        Screen::SetSize(width, height);
        engine_ = std::make_unique<Engine>(EngineSettings{seed});
        GameScene::Register(*engine_);
        engine_->LoadSceneNow(GameScene::kName);
        Tick();
        scene_ = SceneLookup::Find();
        ASSERT_NE(scene_.game, nullptr);
    }

    void Tick(int frames = 1) { engine_->Run(frames, kFrame); }
    // A tap through the real input path at the centre of a UI element.
    void Tap(const GameObject& element) {
        const Vector2 at = SceneLookup::ScreenCentreOf(element);
        Input::InjectPointerDown(at);
        Tick();
        Input::InjectPointerUp(at);
        Tick();
    }

    GameManageScript& game() { return *scene_.game; }

    std::unique_ptr<Engine> engine_;
    SceneLookup scene_;
    RecordingHapticsBackend* haptics_ = nullptr;
    ProcessState state_;
};

}  // namespace canopy::testing
