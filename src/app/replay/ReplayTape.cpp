/*
 * Turns a live run into frames on a tape plus one digest per ended duel, and feeds such a run back
 * into an engine. The recorder gathers input through a hook on the input system while a frame is
 * open, and learns of duels through the game controller's signals, stamping both with frame
 * numbers taken from the tape's length. The player owns a second recorder that records the
 * playback itself, so both sets of digests come from the same code and can be compared field by
 * field. BeforeFrame must precede the engine's tick and AfterFrame follow it, since events
 * arriving while no frame is open are dropped.
 */
#include "app/replay/ReplayTape.h"

#include <algorithm>
#include <cmath>

#include "content/SceneLookup.h"
#include "game/duel/GameManageScript.h"
#include "game/duel/TargetManageScript.h"
#include "game/flow/GameSettings.h"
#include "game/flow/LocalData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Version.h"
#include "platform/render/Screen.h"

namespace canopy {

namespace {

// Only the keys the game acts on go into a replay: the pause (Esc, P). The rest (full screen, a
// screenshot) change nothing of play.
bool KeyActs(KeyCode key) {
    // A key added here also counts as a pause key in DescribeInput, which counts each KeyDown it
    // finds.
    return key == KeyCode::Escape || key == KeyCode::P;
}

// Rounding to hundredths lets digests be compared as integers: a position of 3.14159 becomes 314.
// A missing object gives (0, 0).
ReplayPoint Rounded(const Ref<GameObject>& object) {
    if (object == nullptr) {
        return {};
    }
    const Vector3 p = object->transform().position();
    return {static_cast<int>(std::lround(static_cast<double>(p.x) * 100)),
            static_cast<int>(std::lround(static_cast<double>(p.y) * 100))};
}

// The codes are those Ended stores; 2 and any other value read as "left".
const char* EndName(int end) {
    return end == 0 ? "won" : end == 1 ? "lost" : "left";
}

}  // namespace

// Reads the stored progress as it stands at the call, so call it before the run changes the store.
// RestoreReplayStart writes the same fields back; a field added to one belongs in the other.
Replay ReplayHeader(std::uint32_t seed, int width, int height, bool bot, float skill, bool repeatLevel) {
    Replay r;
    r.version = std::string(Version::Text());
    r.seed = seed;
    r.width = width;
    r.height = height;
    r.bot = bot;
    // Without the bot the skill is kept as 0, whatever was passed in.
    r.skill = bot ? skill : 0;
    r.repeatLevel = repeatLevel;
    LocalData& data = LocalData::instance();
    r.start.achieveLevel = data.GetAchieveLevel();
    r.start.score = data.GetScore();
    r.start.maxScore = data.GetMaxScore();
    r.start.headRun = data.GetShootHeadNum();
    r.start.tipsSeen = data.GetTipsSeen();
    r.start.reducedMotion = GameSettings::ReducedMotion();
    return r;
}

void RestoreReplayStart(const ReplayStart& start) {
    LocalData& data = LocalData::instance();
    data.SetAchieveLevel(start.achieveLevel);
    data.SetScore(start.score);
    data.SetMaxScore(start.maxScore);
    data.SetShootHeadNum(start.headRun);
    data.SetTipsSeen(start.tipsSeen);
    GameSettings::SetReducedMotion(start.reducedMotion);
}

std::string DescribeInput(const Replay& replay) {
    int presses = 0;
    int pauses = 0;
    int focus = 0;
    int sizes = 0;
    double seconds = 0;
    for (const ReplayFrame& f : replay.frames) {
        // Summed as double, because a float total would lose the small frame times over a long
        // run.
        seconds += static_cast<double>(f.dt);
        sizes += f.width > 0 ? 1 : 0;
        for (const InputEvent& e : f.events) {
            presses +=
                e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::TouchDown ? 1 : 0;
            pauses += e.kind == InputEvent::Kind::KeyDown ? 1 : 0;
            focus += e.kind == InputEvent::Kind::FocusLost ? 1 : 0;
        }
    }
    char text[192];
    std::snprintf(text, sizeof text,
                  "%zu frames (%.1f s), %d presses, %d pause keys, %d focus losses, %d screen size changes, "
                  "%zu duels",
                  replay.frames.size(), seconds, presses, pauses, focus, sizes, replay.digests.size());
    return text;
}

std::string DescribeDigest(const ReplayDigest& d) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "level %d %s in frames %d to %d: score %d, kills %d, boss damage %d, head-shot run %d%s%s, hero "
        "(%.2f, %.2f), enemy (%.2f, %.2f), world (%.2f, %.2f)",
        d.level, EndName(d.end), d.started, d.frame, d.score, d.kills, d.bossDamage, d.headRun,
        d.boss ? ", boss" : "", d.newBest ? ", new best" : "", d.hero.x / 100.0, d.hero.y / 100.0,
        d.enemy.x / 100.0, d.enemy.y / 100.0, d.world.x / 100.0, d.world.y / 100.0);
    return text;
}

// The replay passed in serves as a header only: frames and digests it already holds are dropped.
// The sizes start from the header, so the first frame tells a size only when the screen differs
// from it.
ReplayRecorder::ReplayRecorder(Engine& engine, Replay replay) : engine_(engine), replay_(std::move(replay)) {
    replay_.frames.clear();
    replay_.digests.clear();
    width_ = replay_.width;
    height_ = replay_.height;
    // The hook holds this object's address, so the recorder must stay where it was made, and the
    // destructor clears the hook.
    engine_.GetSystem<InputSystem>().onFrameEvents = [this](const std::vector<InputEvent>& events) {
        if (!open_) {
            return;  // a tick outside BeforeFrame and AfterFrame
        }
        std::vector<InputEvent>& into = frame_.events;
        for (const InputEvent& e : events) {
            const bool key = e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
            if ((!key || KeyActs(e.key)) && static_cast<int>(into.size()) < Replay::kMaxEventsPerFrame) {
                into.push_back(e);
            }
        }
    };
}

ReplayRecorder::~ReplayRecorder() {
    // Unsubscribes while the object is still whole, as the signals hold callbacks bound to it.
    Listen(false);
    engine_.GetSystem<InputSystem>().onFrameEvents = nullptr;
}

void ReplayRecorder::BeforeFrame(float dt) {
    // Checked before the frame is opened, so a full recording ignores that tick's events and adds
    // nothing after it. The byte bound is three quarters of 8 MiB, which is 6 MiB.
    if (tape_.size() >= Replay::kMaxFrames || tape_.bytes() >= kMaxFrameBytes) {
        full_ = true;
        return;  // hours past any run; the recording keeps its first part
    }
    frame_.dt = dt;
    frame_.width = 0;
    frame_.height = 0;
    frame_.events.clear();  // keeps its room: a frame's events cost no allocation once warmed up
    if (Screen::width() != width_ || Screen::height() != height_) {
        width_ = Screen::width();
        height_ = Screen::height();
        frame_.width = width_;
        frame_.height = height_;
    }
    open_ = true;
}

Replay ReplayRecorder::replay() const {
    Replay r = replay_;
    r.frames = tape_.Frames();
    return r;
}

std::string ReplayRecorder::Encoded() const {
    return EncodeReplay(replay_, tape_);
}

void ReplayRecorder::AfterFrame() {
    // Closing after adding keeps Current() steady: with 40 frames on the tape the open frame is
    // number 40, and once added the size is 41 and Current() still gives 40.
    if (open_) {
        tape_.Add(frame_);
        open_ = false;
    }
    // Looked for after each tick until the controller is found; from then on the signals stay
    // subscribed and this is skipped.
    if (game_ == nullptr) {
        game_ = SceneLookup::Find().game;
        Listen(true);
    }
}

void ReplayRecorder::Listen(bool on) {
    GameManageScript* game = game_.get();
    if (game == nullptr) {
        return;
    }
    // Built the same way for both branches, so that Remove is given a callback bound to the same
    // object and method as Add was.
    const auto ended = Callback<const DuelDigest&, DuelEnd>::Bind(this, &ReplayRecorder::Ended);
    const auto started = Callback<const DuelDigest&>::Bind(this, &ReplayRecorder::Started);
    if (on) {
        game->Signals.DuelEnded.Add(ended);
        game->Signals.DuelStarted.Add(started);
    } else {
        game->Signals.DuelEnded.Remove(ended);
        game->Signals.DuelStarted.Remove(started);
    }
}

void ReplayRecorder::Started(const DuelDigest& digest) {
    (void)digest;
    duelStart_ = Current();
    // A run begins with the first duel after a loss (or the program's start).
    if (runOver_) {
        runStart_ = Current();
        runOver_ = false;
    }
}

void ReplayRecorder::Ended(const DuelDigest& digest, DuelEnd end) {
    // A duel that ends before any frame exists has no frame to point to, and a full recording
    // takes no more digests, so its digests never outrun its frames.
    if ((!open_ && tape_.size() == 0) || full_ ||
        static_cast<int>(replay_.digests.size()) >= Replay::kMaxDigests) {
        return;
    }
    ReplayDigest d;
    d.frame = Current();
    d.started = std::min(duelStart_, d.frame);
    d.end = end == DuelEnd::Won ? 0 : end == DuelEnd::Lost ? 1 : 2;
    d.level = digest.level;
    d.score = digest.score;
    d.kills = digest.kills;
    d.bossDamage = digest.bossDamage;
    d.headRun = digest.headRun;
    d.boss = digest.boss;
    d.newBest = digest.newBest;
    // If the controller is gone, the three positions stay at (0, 0).
    if (const GameManageScript* game = game_.get()) {
        d.hero = Rounded(game->Leading);
        // The enemy standing on the target branch (the container moves with the world).
        const auto* targets =
            game->Target != nullptr ? game->Target->GetComponent<TargetManageScript>() : nullptr;
        d.enemy = Rounded(targets != nullptr && targets->HasTarget() ? targets->Target : game->Target);
        d.world = Rounded(game->MoveGroup);
    }
    replay_.digests.push_back(d);
    // Stays set until the next duel starts, which then marks a new run.
    runOver_ = runOver_ || end == DuelEnd::Lost;
}

ReplayPlayer::ReplayPlayer(Engine& engine, Replay replay) : engine_(engine), replay_(std::move(replay)) {
    width_ = replay_.width;
    height_ = replay_.height;
    Replay header = replay_;
    header.frames.clear();
    header.digests.clear();
    // Made from the header alone, it records the playback afresh, and its digests are what
    // Mismatch compares.
    check_ = std::make_unique<ReplayRecorder>(engine_, std::move(header));
    engine_.GetSystem<InputSystem>().HoldDeviceEvents(true);
}

ReplayPlayer::~ReplayPlayer() {
    check_.reset();
    engine_.GetSystem<InputSystem>().HoldDeviceEvents(false);
}

float ReplayPlayer::BeforeFrame() {
    if (done()) {
        return 0;
    }
    // Advanced before the tick, so frame() counts the frames begun, the current one included.
    const ReplayFrame& f = replay_.frames[next_++];
    if (f.width > 0) {
        width_ = f.width;
        height_ = f.height;
    }
    // Every frame: a window being watched in may have been resized meanwhile.
    Screen::SetSize(width_, height_);
    InputSystem& input = engine_.GetSystem<InputSystem>();
    input.SetScreenSize(width_, height_);
    for (const InputEvent& e : f.events) {
        input.Post(e);
    }
    if (check_ != nullptr) {
        // Must come after the screen size is set, because the recorder finds size changes by
        // reading Screen, and before the tick, so that its frame is open when the posted events
        // are applied.
        check_->BeforeFrame(f.dt);
    }
    return f.dt;
}

void ReplayPlayer::AfterFrame() {
    if (check_ != nullptr) {
        check_->AfterFrame();
    }
}

const std::vector<ReplayDigest>& ReplayPlayer::played() const {
    // Once the recording is handed over it may go on growing elsewhere, so the copy taken at that
    // moment answers instead.
    return check_ != nullptr ? check_->digests() : taken_;
}

std::unique_ptr<ReplayRecorder> ReplayPlayer::TakeRecording() {
    if (check_ != nullptr) {
        taken_ = check_->digests();
    }
    // Moving the pointer keeps the recorder at its address, so its hook and signal callbacks still
    // hold. It leaves check_ null, which stops the player's own recording calls; a second call
    // returns null and keeps the digests taken.
    return std::move(check_);
}

std::string ReplayPlayer::Mismatch() const {
    const std::vector<ReplayDigest>& got = played();
    const std::vector<ReplayDigest>& want = replay_.digests;
    // Compares only the duels both sides have, so this also works midway through a playback. Duels
    // are told counted from 1.
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (!(got[i] == want[i])) {
            return "duel " + std::to_string(i + 1) + " differs:\n  recorded " + DescribeDigest(want[i]) +
                   "\n  played   " + DescribeDigest(got[i]);
        }
    }
    if (got.size() > want.size()) {
        return "duel " + std::to_string(want.size() + 1) +
               " ended in the playback but not in the recording: " + DescribeDigest(got[want.size()]);
    }
    // Fewer duels than recorded is normal until the last frame has begun. With 2 played of 3
    // recorded, this names duel 3 and describes want[2].
    if (done() && got.size() < want.size()) {
        return "duel " + std::to_string(got.size() + 1) + " did not end in the playback; recorded " +
               DescribeDigest(want[got.size()]);
    }
    return "";
}

}  // namespace canopy
