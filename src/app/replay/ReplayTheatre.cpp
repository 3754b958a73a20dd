#include "app/replay/ReplayTheatre.h"

#include <filesystem>

#include "app/replay/KeptRun.h"
#include "audio/SoundClipManager.h"
#include "config/GameDataSave.h"
#include "content/GameScene.h"
#include "content/SceneLookup.h"
#include "game/flow/GameSettings.h"
#include "game/flow/ReplayOffer.h"
#include "game/flow/views/MainManageScript.h"
#include "game/flow/views/SettleViewScript.h"
#include "platform/audio/AudioDevice.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace canopy {

namespace {

constexpr float kTailFrame = 1.0f / 60.0f;

// The settings that change nothing of play but how it sounds and feels, carried onto a throwaway
// store so that a replay sounds as the player set the game.
struct Feel {
    int music = 100;
    int effects = 100;
    bool vibration = true;
    bool imageEffects = true;
    bool muted = false;

    static Feel Read() {
        return {GameSettings::MusicVolume(), GameSettings::EffectsVolume(), GameSettings::Vibration(),
                GameSettings::ImageEffects(), GameDataSave::GetBool(SoundClipManager::kMuteKey)};
    }
    void Write() const {
        GameSettings::SetMusicVolume(music);
        GameSettings::SetEffectsVolume(effects);
        GameSettings::SetVibration(vibration);
        GameSettings::SetImageEffects(imageEffects);
        GameDataSave::SetBool(SoundClipManager::kMuteKey, muted);
    }
};

// Plays `player` up to the frame `until` (to its end when below 0) as fast as it goes: nothing
// drawn, no effect heard, no hit felt.
void PlayThrough(Engine& engine, ReplayPlayer& player, int until) {
    RenderSystem& render = engine.GetSystem<RenderSystem>();
    const bool drawing = render.drawing();
    render.SetDrawing(false);
    AudioDevice::HoldEffects(true);
    Haptics::SetEnabled(false);
    while (!player.done() && (until < 0 || player.frame() < until)) {
        const float dt = player.BeforeFrame();
        engine.Tick(dt);
        player.AfterFrame();
    }
    Haptics::SetEnabled(GameSettings::Vibration());
    AudioDevice::HoldEffects(false);
    render.SetDrawing(drawing);
}

// The views showing read the store again: they were opened while the game was built again on a
// throwaway store, which tells that progress is not being saved.
void RefreshViews() {
    const SceneLookup scene = SceneLookup::Find();
    if (GameObject* main = scene.mainView.get(); main != nullptr && main->activeSelf()) {
        if (auto* view = main->GetComponent<MainManageScript>()) {
            view->InitMainView();
        }
    }
    if (GameObject* settle = scene.settleView.get(); settle != nullptr && settle->activeSelf()) {
        if (auto* view = settle->GetComponent<SettleViewScript>()) {
            view->InitSettleView();
        }
    }
}

}  // namespace

ReplayTheatre::ReplayTheatre(std::optional<Engine>& engine, TheatreSettings settings, Hooks hooks)
    : engine_(engine), settings_(std::move(settings)), hooks_(std::move(hooks)) {
    header_ = ReplayHeader(settings_.seed, Screen::width(), Screen::height(), settings_.bot, settings_.skill,
                           settings_.repeatLevel);
    ReadKept();
}

ReplayTheatre::~ReplayTheatre() {
    ReplayOffer::Offer(ReplayOffer::Run::Last, false);
    ReplayOffer::Offer(ReplayOffer::Run::Best, false);
    player_.reset();
    tape_.reset();
    if (storeHeld_) {
        BackToOwnStore();
    }
}

std::string ReplayTheatre::KeptRunPath(const std::string& storePath) {
    if (storePath.empty()) {
        return "";
    }
    return std::filesystem::path(storePath).replace_extension(".best-run.cdr").string();
}

int ReplayTheatre::LastRunStart(const Replay& replay) {
    const auto& d = replay.digests;
    std::size_t last = d.size();
    while (last > 0 && d[last - 1].end != 1) {
        --last;
    }
    if (last == 0) {
        return d.empty() ? 0 : d.front().started;  // no loss: the whole recording is one run
    }
    std::size_t first = last - 1;
    while (first > 0 && d[first - 1].end != 1) {
        --first;
    }
    return d[first].started;
}

float ReplayTheatre::nextDt() const {
    if (player_ == nullptr) {
        return 0;
    }
    return player_->done() ? kTailFrame : player_->nextDt();
}

void ReplayTheatre::ReadKept() {
    std::string why;
    kept_ = ReadKeptRun(settings_.keptRun, why);
    if (!why.empty()) {
        Debug::LogWarning("replays: the best run kept is not offered: " + why);
    } else if (kept_ && kept_->digests.empty()) {
        Debug::LogWarning("replays: the best run kept in " + settings_.keptRun + " holds no duel");
        kept_.reset();
    }
    ReplayOffer::Offer(ReplayOffer::Run::Best, kept_.has_value());
}

void ReplayTheatre::StartRecording() {
    // The game scene went live at the end of the last tick: from here on the engine is in the state
    // a new one with the scene loaded at once is in, once its clock starts again.
    Engine& engine = *engine_;
    if (engine.frameCount() > 0) {
        engine.RestartClock();
    }
    Replay header = header_;
    header.width = Screen::width();
    header.height = Screen::height();
    tape_ = std::make_unique<ReplayRecorder>(engine, std::move(header));
    digestsSeen_ = 0;
    ReplayOffer::Offer(ReplayOffer::Run::Last, true);
}

float ReplayTheatre::BeforeFrame(float dt) {
    if (player_ != nullptr) {
        InputSystem& input = engine_->GetSystem<InputSystem>();
        const bool key = input.TakeHeldKeyDown(KeyCode::Escape);
        const bool press = input.TakeHeldPress();
        const bool leave = key || press;
        if (!leave && player_->frame() + extra_ < end_) {
            if (player_->done()) {
                ++extra_;  // on past the recording's end, without input
                return kTailFrame;
            }
            return player_->BeforeFrame();
        }
        GiveBack();
    }
    if (tape_ == nullptr) {
        if (engine_->activeScene().name() != GameScene::kName) {
            return dt;  // the splash
        }
        StartRecording();
    }
    // Whole microseconds: what a replay keeps (see QuantizeFrameTime).
    dt = QuantizeFrameTime(dt);
    tape_->BeforeFrame(dt);
    if (tape_->full()) {
        ReplayOffer::Offer(ReplayOffer::Run::Last, false);
    }
    return dt;
}

void ReplayTheatre::AfterFrame() {
    if (player_ != nullptr) {
        player_->AfterFrame();
        (void)ReplayOffer::TakeAsked();  // the replayed game's own presses ask for nothing
        return;
    }
    if (tape_ == nullptr) {
        return;
    }
    tape_->AfterFrame();
    CheckKeep();
    const ReplayOffer::Run asked = ReplayOffer::TakeAsked();
    if (tape_->full()) {
        return;  // the running game could not be built again from its recording
    }
    if (asked == ReplayOffer::Run::Last) {
        Replay run = tape_->replay();
        const int from = tape_->lastRunStart();
        Watch(std::move(run), from);
    } else if (asked == ReplayOffer::Run::Best && kept_) {
        WatchKept();
    }
}

void ReplayTheatre::CheckKeep() {
    const std::vector<ReplayDigest>& digests = tape_->digests();
    bool beaten = false;
    for (; digestsSeen_ < digests.size(); ++digestsSeen_) {
        const ReplayDigest& d = digests[digestsSeen_];
        beaten = beaten || (d.end == 1 && d.newBest);
    }
    if (!beaten || settings_.keptRun.empty() || tape_->full()) {
        return;
    }
    std::string why;
    if (!WriteKeptRun(settings_.keptRun, tape_->Encoded(), why)) {
        Debug::LogWarning("replays: the best run could not be kept: " + why);
        return;
    }
    Debug::Log("replays: the best run is kept in " + settings_.keptRun);
    ReadKept();
}

void ReplayTheatre::PlayOnThrowaway(const ReplayStart& start) {
    const Feel feel = Feel::Read();
    if (!storeHeld_) {
        storePath_ = PlayerPrefs::IsThrowaway() ? "" : PlayerPrefs::CurrentPath();
        storeThrowaway_ = PlayerPrefs::IsThrowaway();
        storeHeld_ = true;
    }
    PlayerPrefs::OpenThrowaway();
    feel.Write();
    RestoreReplayStart(start);
}

void ReplayTheatre::BackToOwnStore() {
    storeHeld_ = false;
    if (storePath_.empty()) {
        // The game ran on a throwaway store (a bot's run, or a store that could not be written):
        // the one the running game was built again on holds what it held.
        return;
    }
    const PlayerPrefs::OpenStatus opened = PlayerPrefs::Open(storePath_);
    if (opened != PlayerPrefs::OpenStatus::Opened) {
        Debug::LogError("replays: the store " + storePath_ +
                        " could not be opened again after a replay: " + PlayerPrefs::OpenProblem());
    }
}

Engine& ReplayTheatre::Fresh(const Replay& replay) {
    engine_.reset();
    engine_.emplace(EngineSettings{replay.seed});
    Engine& engine = *engine_;
    if (hooks_.made) {
        hooks_.made(engine);
    }
    Screen::SetSize(replay.width, replay.height);
    engine.GetSystem<InputSystem>().SetScreenSize(replay.width, replay.height);
    GameScene::Register(engine);
    engine.LoadSceneNow(GameScene::kName);
    return engine;
}

void ReplayTheatre::Watch(Replay replay, int from) {
    // To the game-over card and a moment of it: however long the player looked at the card before
    // pressing WATCH, and a kept run that ends as its last duel does.
    end_ = (replay.digests.empty() ? static_cast<int>(replay.frames.size()) : replay.digests.back().frame) +
           kTailFrames;
    extra_ = 0;
    if (!session_) {
        session_ = tape_->replay();
    }
    tape_.reset();
    PlayOnThrowaway(replay.start);
    Engine& engine = Fresh(replay);
    player_ = std::make_unique<ReplayPlayer>(engine, std::move(replay));
    PlayThrough(engine, *player_, from);
    (void)ReplayOffer::TakeAsked();
    GameScene::AddReplayBadge();
    Debug::Log("replays: watching a run of " + std::to_string(player_->replay().digests.size()) +
               " duels from frame " + std::to_string(player_->frame()));
    if (hooks_.ready) {
        hooks_.ready(engine);
    }
}

void ReplayTheatre::WatchKept() {
    session_ = tape_->replay();
    tape_.reset();
    // Played through once unseen first: a run that no longer ends as it did is not shown.
    PlayOnThrowaway(kept_->start);
    std::string mismatch;
    {
        Engine& engine = Fresh(*kept_);
        ReplayPlayer check(engine, *kept_);
        PlayThrough(engine, check, -1);
        mismatch = check.Mismatch();
    }
    if (!mismatch.empty()) {
        Debug::LogWarning("replays: the best run kept in " + settings_.keptRun +
                          " (recorded by canopy-duel " + kept_->version +
                          ") does not play the same in this version: " + mismatch);
        SetKeptRunAside(settings_.keptRun);
        kept_.reset();
        ReplayOffer::Offer(ReplayOffer::Run::Best, false);
        GiveBack();
        GameScene::ShowToast("The best run plays differently in this version; it was set aside");
        return;
    }
    Replay best = *kept_;
    const int from = LastRunStart(best);
    Watch(std::move(best), from);
}

void ReplayTheatre::GiveBack() {
    player_.reset();
    if (!session_) {
        return;
    }
    Replay session = std::move(*session_);
    session_.reset();
    PlayOnThrowaway(session.start);
    Engine& engine = Fresh(session);
    auto rebuild = std::make_unique<ReplayPlayer>(engine, session);
    PlayThrough(engine, *rebuild, -1);
    if (const std::string mismatch = rebuild->Mismatch(); !mismatch.empty()) {
        Debug::LogError("replays: the game was not built again exactly as it stood: " + mismatch);
    } else {
        Debug::Log("replays: back in the game, built again from its " + std::to_string(rebuild->frame()) +
                   " frames");
    }
    tape_ = rebuild->TakeRecording();
    rebuild.reset();  // the devices reach the game again
    digestsSeen_ = tape_->digests().size();
    (void)ReplayOffer::TakeAsked();
    BackToOwnStore();
    RefreshViews();
    // The window's own size again (a replay plays at the size it was recorded at).
    if (hooks_.made) {
        hooks_.made(engine);
    }
    if (hooks_.ready) {
        hooks_.ready(engine);
    }
}

}  // namespace canopy
