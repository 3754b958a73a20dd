// What a test's reset puts back: every piece of process state the game and the framework keep across
// engines, changed the way a run changes it, must read again as a program start finds it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/BGMPlayer.h"
#include "audio/SoundPlayer.h"
#include "config/app/AppConfig.h"
#include "events/EventDispacher.h"
#include "events/GameHandler.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "platform/core/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/render/Screen.h"
#include "scene/log/Trace.h"
#include "testing/EngineFixture.h"
#include "testing/ProcessState.h"

namespace canopy::testing {
namespace {

// One row of the table below. The two functions must pair up: atStart has to turn false once
// change has run, or the row proves nothing about the reset.
struct Piece {
    const char* name;
    std::function<void()> change;   // as a run leaves it
    std::function<bool()> atStart;  // as a program start finds it
};

// An empty listener is enough, since the event bus row only counts registrations and no event is
// raised here.
void Hear() {}

using ProcessResetTest = EngineTest;

TEST_F(ProcessResetTest, EveryPieceOfProcessStateReadsAsAtProgramStartAfterTheReset) {
    // Made before the table because the duel branches row captures it by reference, and that row
    // needs a real object: its check can only tell null from not null.
    GameObject& branch = GameObject::Create("branch");
    const std::vector<Piece> pieces = {
        {"duel level", [] { GameManageScript::Level = 7; }, [] { return GameManageScript::Level == 1; }},
        {"duel branches",
         [&branch] {
             GameManageScript::LeadingBranch = &branch;
             GameManageScript::TargetBranch = &branch;
             GameManageScript::LastBranch = &branch;
         },
         [] {
             // All three must be null, so a single pointer left behind fails the row.
             return GameManageScript::LeadingBranch == nullptr && GameManageScript::TargetBranch == nullptr &&
                    GameManageScript::LastBranch == nullptr;
         }},
        {"event bus", [] { EventCenter::AddListener(EventName::ShootHead, CallBack<>::From(&Hear)); },
         [] { return EventCenter::ListenerCount(EventName::ShootHead) == 0; }},
        {"haptics backend", [] { Haptics::SetBackend(std::make_unique<RecordingHapticsBackend>()); },
         [] { return Haptics::backend() == nullptr; }},
        {"sound switches",
         [] {
             // Each switch goes to the opposite of its start value: sound effects start off and
             // music starts on.
             SoundPlayer::IsSoundEffectOn = true;
             BGMPlayer::IsMusicOn = false;
         },
         [] { return !SoundPlayer::IsSoundEffectOn && BGMPlayer::IsMusicOn; }},
        {"settings",
         [] {
             AppConfig::DEBUGGING = true;
             AppConfig::CameraSize = 3.2f;
         },
         [] { return !AppConfig::DEBUGGING && AppConfig::CameraSize == 6.4f; }},
        {"screen", [] { Screen::SetSize(300, 200); },
         [] { return Screen::width() == 720 && Screen::height() == 1280; }},
        {"trace channels", [] { Trace::ACTIVE_CHANNEL.clear(); },
         [] { return Trace::ACTIVE_CHANNEL.size() == 7; }},
        {"dispatcher",
         [] {
             // The handler wraps an empty function because the row only looks up the key and
             // dispatches nothing.
             EventDispacher::GetInstance().addListener(
                 "k", std::make_shared<GameHandler>(std::function<void()>{}));
         },
         [] { return !EventDispacher::GetInstance().hasKey("k"); }},
    };
    // Guards against rows that pass for nothing: with Level set to 7, a check for 1 must fail
    // here, otherwise its success after the reset would mean little. EXPECT rather than ASSERT
    // lets the remaining rows run.
    for (const Piece& piece : pieces) {
        piece.change();
        EXPECT_FALSE(piece.atStart()) << piece.name << ": the change took";
    }
    // Called once while every row is changed, so the next loop also catches a reset that restores
    // one piece but disturbs another.
    ProcessState::Reset();
    for (const Piece& piece : pieces) {
        EXPECT_TRUE(piece.atStart()) << piece.name;
    }
}

}  // namespace
}  // namespace canopy::testing
