#include "BotLevels.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "content/GameScene.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/EventCenter.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"

namespace canopy {

namespace {

// The progress file of this process under `name`: two benchmark programs running at once must not
// share one, or the second finds the first's write-ahead log beside it and refuses the file.
std::string PrefsPath(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)).string();
}

// The file and what SQLite keeps beside it: a log left by a run that was killed would make the next
// one refuse the file and play in memory.
void RemoveStore(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        std::filesystem::remove(path + suffix, ignored);
    }
}

}  // namespace

BotLevels::BotLevels(const std::string& prefsFileName) : prefs_(PrefsPath(prefsFileName)) {
    Debug::SetConsoleEnabled(false);
    Haptics::SetBackend(std::make_unique<RecordingHapticsBackend>());
    Screen::SetSize(720, 1280);
    if (prefs_.empty()) {
        PlayerPrefs::OpenThrowaway();
    } else {
        RemoveStore(prefs_);
        PlayerPrefs::Open(prefs_);
    }
    EventCenter::Reset();
    Resources::ClearTemplates();
    GameManageScript::Level = 1;
    engine_ = std::make_unique<Engine>(EngineSettings{3});
    engine_->GetSystem<RenderSystem>().SetDrawing(false);
    GameScene::Register(*engine_);
    engine_->LoadSceneNow(GameScene::kName);
    bot_ = std::make_unique<AutoplayBot>(BotSettings{1.0f, 3});
    recorder_ = std::make_unique<RunRecorder>();
}

BotLevels::~BotLevels() {
    engine_.reset();
    GameManageScript::LeadingBranch = nullptr;
    GameManageScript::TargetBranch = nullptr;
    GameManageScript::LastBranch = nullptr;
    PlayerPrefs::Close();
    if (!prefs_.empty()) {
        RemoveStore(prefs_);
    }
    Haptics::SetBackend(nullptr);
}

void BotLevels::Step() {
    Play();
    Observe();
}

void BotLevels::Play() {
    bot_->Step();
    engine_->Tick(kFrame);
}

void BotLevels::Observe() {
    recorder_->Observe();
}

}  // namespace canopy
