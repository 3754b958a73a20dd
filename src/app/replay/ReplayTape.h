#pragma once
// Records a run as a Replay and plays one back. Both work at the seam where the game reads its
// input: the recorder takes the events the input system applies at the start of each frame, however
// they came (a device, the bot), with the frame's time and the screen's size; the player holds the
// devices back and posts the recorded events in their place, frame by frame, at the recorded size,
// and hands out the recorded frame times. Each ended duel adds a digest of its state, taken from the
// controller's DuelEnded signal, so a playback can be checked duel by duel against its recording.
//
// Per frame, around the engine's tick: BeforeFrame, then Tick, then AfterFrame.
#include <optional>
#include <string>

#include "app/replay/ReplayFile.h"
#include "game/duel/DuelSignals.h"
#include "platform/core/Ref.h"

namespace canopy {

class Engine;
class GameManageScript;

// Everything in a replay that is not its frames: made from the run's settings and the stored
// progress it starts from.
Replay ReplayHeader(std::uint32_t seed, int width, int height, bool bot, float skill, bool repeatLevel);
// Sets the stored progress to what the replay started from (call on a store in memory).
void RestoreReplayStart(const ReplayStart& start);

class ReplayRecorder {
public:
    // Starts recording the input of `engine` into `replay` (its header filled in already).
    ReplayRecorder(Engine& engine, Replay replay);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void BeforeFrame(float dt);
    void AfterFrame();

    [[nodiscard]] const Replay& replay() const { return replay_; }
    // The index of the frame in which the most recent duel started (0 before any).
    [[nodiscard]] int lastRunStart() const { return runStart_; }

private:
    void Listen(bool on);
    void Ended(const DuelDigest& digest, DuelEnd end);
    void Started(const DuelDigest& digest);

    Engine& engine_;
    Replay replay_;
    Ref<GameManageScript> game_;
    int width_ = 0;
    int height_ = 0;
    int runStart_ = 0;
    int duelStart_ = 0;
    bool runOver_ = true;
};

class ReplayPlayer {
public:
    // Plays `replay` into `engine` (made with the replay's seed, its game scene loaded, its store set
    // to the replay's start): the engine's devices are held back until the player is gone.
    ReplayPlayer(Engine& engine, Replay replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    [[nodiscard]] bool done() const { return next_ >= replay_.frames.size(); }
    // The time the next frame lasted (0 once done).
    [[nodiscard]] float nextDt() const { return done() ? 0.0f : replay_.frames[next_].dt; }
    // Posts the next frame's events and sets its screen size; the frame's time.
    float BeforeFrame();
    void AfterFrame();
    [[nodiscard]] int frame() const { return static_cast<int>(next_); }
    [[nodiscard]] const Replay& replay() const { return replay_; }
    // The digests played so far.
    [[nodiscard]] const std::vector<ReplayDigest>& played() const;
    // "" when every digest played matches the recorded one (all of them once done); else which duel
    // differs first and how.
    [[nodiscard]] std::string Mismatch() const;

private:
    Engine& engine_;
    Replay replay_;
    std::optional<ReplayRecorder> check_;
    std::size_t next_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// What a replay's input holds, told as a line ("212 presses, 2 pause keys, 0 focus losses, ...").
std::string DescribeInput(const Replay& replay);
// A digest told as a line ("level 3 won: score 120, kills 4, boss damage 0, ...").
std::string DescribeDigest(const ReplayDigest& d);

}  // namespace canopy
