#pragma once
// Records a run as a Replay and plays one back. Both work at the seam where the game reads its
// input: the recorder takes the events the input system applies at the start of each frame, however
// they came (a device, the bot), with the frame's time and the screen's size; the player holds the
// devices back and posts the recorded events in their place, frame by frame, at the recorded size,
// and hands out the recorded frame times. Each ended duel adds a digest of its state, taken from the
// controller's DuelEnded signal, so a playback can be checked duel by duel against its recording.
//
// Per frame, around the engine's tick: BeforeFrame, then Tick, then AfterFrame.
#include <algorithm>
#include <memory>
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

    // The recording so far, its frames read back from the tape (for the whole of it, Encoded is
    // cheaper).
    [[nodiscard]] Replay replay() const;
    [[nodiscard]] std::string Encoded() const;
    [[nodiscard]] const std::vector<ReplayDigest>& digests() const { return replay_.digests; }
    [[nodiscard]] int frames() const { return tape_.size(); }
    // The frame in which the current run (the duels since the last loss) began, 0 before any.
    [[nodiscard]] int lastRunStart() const { return runStart_; }
    // True once the recording has stopped taking frames, at the bound a replay file keeps.
    [[nodiscard]] bool full() const { return full_; }
    // The most frame bytes a recording keeps: room is left for the digests within a file's bound.
    static constexpr std::size_t kMaxFrameBytes = Replay::kMaxBytes / 4 * 3;

private:
    void Listen(bool on);
    void Ended(const DuelDigest& digest, DuelEnd end);
    void Started(const DuelDigest& digest);
    // The frame being played now (counted from 0).
    [[nodiscard]] int Current() const { return open_ ? tape_.size() : std::max(tape_.size() - 1, 0); }

    Engine& engine_;
    Replay replay_;  // the header and the digests; the frames are on the tape
    ReplayFrameTape tape_;
    ReplayFrame frame_;  // the frame being played, added to the tape once it is over
    bool open_ = false;
    bool full_ = false;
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
    // Hands over the recording the playback made of itself, to go on recording the same run from
    // where the playback stands (the player checks nothing from then on).
    [[nodiscard]] std::unique_ptr<ReplayRecorder> TakeRecording();
    // "" when every digest played matches the recorded one (all of them once done); else which duel
    // differs first and how.
    [[nodiscard]] std::string Mismatch() const;

private:
    Engine& engine_;
    Replay replay_;
    std::unique_ptr<ReplayRecorder> check_;
    std::vector<ReplayDigest> taken_;  // the digests played when the recording was handed over
    std::size_t next_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// What a replay's input holds, told as a line ("212 presses, 2 pause keys, 0 focus losses, ...").
std::string DescribeInput(const Replay& replay);
// A digest told as a line ("level 3 won: score 120, kills 4, boss damage 0, ...").
std::string DescribeDigest(const ReplayDigest& d);

}  // namespace canopy
