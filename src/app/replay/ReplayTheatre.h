#pragma once
// Replays inside the running game: WATCH on the game-over view plays the run just lost again, WATCH
// BEST RUN on the main view the best run kept, and either gives the player back the game where it
// stood.
//
// The game is recorded from the moment it goes live: the first frame played on the game scene,
// after the splash has loaded it in the background (or at once). That moment is made the start of a
// new engine's clock (Engine::RestartClock), so the recording is an ordinary replay of a fresh
// engine with the game scene loaded at once: the game's random source has then made the same draws
// (the splash draws none, and the scene is built by the same steps either way), and time, frame
// counts and the fixed steps owed all begin at 0 as they do in a new engine. The progress and the
// settings the recording starts from are read before any scene, as the program's own --record does.
//
// Only one engine may exist at a time, and the game keeps some of its state in statics, so a replay
// cannot play beside the running game: watching puts the running engine away, plays the replay on a
// new engine over a throwaway store (the player's own store is closed meanwhile and untouched; the
// sound and vibration settings are copied over), and afterwards builds the running game again by
// playing its own recording through at full speed, unseen and unheard, on another throwaway store,
// before the player's store is opened again. A second or so of simulation per hour of play.
//
// The part before the watched run is played through the same way, so a replay starts where its run
// began. While watching, device input is held back from the replayed game; a press or Esc leaves.
//
// The best run: when a run ends on a new best score, the recording up to its loss is written to the
// kept-run file (one file, beside the store; a temporary file renamed over it). It is offered on the
// main view while it reads back as a replay of this format. A file that cannot be read (missing,
// damaged, of another format) is logged and not offered. Before it is watched it is played through
// once unseen: if its duels no longer end as recorded (the rules changed since), it is not played,
// a toast says so, and the file is moved aside (renamed with ".diverged") rather than deleted.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayTape.h"
#include "platform/core/Engine.h"

namespace canopy {

struct TheatreSettings {
    std::uint32_t seed = 1;
    bool bot = false;  // the bot plays the running game (its recording says so)
    float skill = 0;
    bool repeatLevel = false;
    std::string keptRun;  // the file the best run is kept in; "" keeps none
};

class ReplayTheatre {
public:
    struct Hooks {
        // A new engine was made, its scene not yet loaded (the window attaches to it).
        std::function<void(Engine&)> made;
        // The game scene of the engine in use is live: the running game, or a replay to watch.
        std::function<void(Engine&)> ready;
    };
    // Frames shown after a watched run's last duel ended: the game-over card for a moment (played on
    // without input past the end of a kept run, which ends with that duel).
    static constexpr int kTailFrames = 120;

    // Takes over `engine` (made, its first scene not yet loaded: the store holds the progress the
    // game starts from) and the ones that replace it.
    ReplayTheatre(std::optional<Engine>& engine, TheatreSettings settings, Hooks hooks);
    ~ReplayTheatre();
    ReplayTheatre(const ReplayTheatre&) = delete;
    ReplayTheatre& operator=(const ReplayTheatre&) = delete;

    // Before each tick of the engine in use: the frame time to tick with (while watching, the one
    // recorded). A press or Esc while watching, or the replay's end, gives the running game back
    // here first.
    float BeforeFrame(float dt);
    // After the tick: what the frame asked for (WATCH pressed) is carried out.
    void AfterFrame();

    [[nodiscard]] bool watching() const { return player_ != nullptr; }
    // While watching: the recorded time of the next frame (for keeping its pace).
    [[nodiscard]] float nextDt() const;
    // The running game's recording (none before the game is live).
    [[nodiscard]] const ReplayRecorder* recording() const { return tape_.get(); }
    // The replay being watched (none when not watching).
    [[nodiscard]] const ReplayPlayer* playing() const { return player_.get(); }
    // True when the kept run reads back and is offered.
    [[nodiscard]] bool HasKeptRun() const { return kept_.has_value(); }

    // The kept-run file that goes with the store file `storePath`: its name with ".best-run.cdr" in
    // place of its extension ("" for "").
    [[nodiscard]] static std::string KeptRunPath(const std::string& storePath);
    // The frame a replay's last run (the duels from the loss before its last one) began in.
    [[nodiscard]] static int LastRunStart(const Replay& replay);

private:
    void StartRecording();
    void CheckKeep();
    void ReadKept();
    void Watch(Replay replay, int from);
    void WatchKept();
    void GiveBack();
    // A new engine in `engine_` with the game scene loaded, playing `replay` (the store already
    // holds its start).
    Engine& Fresh(const Replay& replay);
    void PlayOnThrowaway(const ReplayStart& start);
    void BackToOwnStore();

    std::optional<Engine>& engine_;
    TheatreSettings settings_;
    Hooks hooks_;
    Replay header_;  // the running game's start, read before its first scene
    std::unique_ptr<ReplayRecorder> tape_;
    std::size_t digestsSeen_ = 0;
    std::optional<Replay> kept_;
    // While watching.
    std::unique_ptr<ReplayPlayer> player_;
    std::optional<Replay> session_;  // the running game's recording, to build it again from
    int end_ = 0;                    // the frame watching ends at
    int extra_ = 0;                  // frames played past the recording's end
    // The store to go back to.
    std::string storePath_;
    bool storeThrowaway_ = false;
    bool storeHeld_ = false;  // a throwaway store stands in for the player's meanwhile
};

}  // namespace canopy
