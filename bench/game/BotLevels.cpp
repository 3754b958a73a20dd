#include "BotLevels.h"

#include <filesystem>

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

BotLevels::BotLevels(const std::string& prefsFileName)
    : prefs_(prefsFileName.empty() ? std::string()
                                   : (std::filesystem::temp_directory_path() / prefsFileName).string()) {
    Debug::SetConsoleEnabled(false);
    Haptics::SetBackend(std::make_unique<RecordingHapticsBackend>());
    Screen::SetSize(720, 1280);
    if (prefs_.empty()) {
        PlayerPrefs::OpenThrowaway();
    } else {
        std::filesystem::remove(prefs_);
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
        std::filesystem::remove(prefs_);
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
