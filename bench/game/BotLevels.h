#pragma once
// The game scene in a fresh headless engine (drawing off, 720 x 1280) at level 1, on progress of
// its own, played by the bot frame by frame: what the game's benchmarks run. The progress file
// sits in the temporary folder under the given name (after the process id) and is removed again,
// with its write-ahead log, when the run ends; an empty name plays on the throwaway store in
// memory, as a headless run or a replay without --prefs does. Haptics are recorded. One run at a
// time: the duel's statics are the process's.
#include <memory>
#include <string>

#include "app/bot/AutoplayBot.h"
#include "app/bot/RunRecorder.h"
#include "platform/core/Engine.h"

namespace canopy {

class BotLevels {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit BotLevels(const std::string& prefsFileName);
    ~BotLevels();
    BotLevels(const BotLevels&) = delete;
    BotLevels& operator=(const BotLevels&) = delete;

    // One frame: the bot looks and queues its input, the engine ticks (Play), the recorder writes
    // down (Observe). The parts are for a caller with work of its own between them.
    void Step();
    void Play();
    void Observe();

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] const RunRecorder& recorder() const { return *recorder_; }

private:
    std::string prefs_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AutoplayBot> bot_;
    std::unique_ptr<RunRecorder> recorder_;
};

}  // namespace canopy
