/*
 * Freezes scaled time while the view shows and restores the earlier scale on closing. The object's
 * own active state is the open flag, so OpenPause and ClosePause test it before they change it;
 * otherwise a second call would repeat the sound, and a second opening would lose the saved scale.
 */
#include "game/flow/views/PauseViewScript.h"

#include "audio/SoundConfig.h"
#include "game/duel/GameSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace canopy {

void PauseViewScript::ShowChild(const char* name, bool active) {
    if (Transform* child = transform().Find(name)) {
        child->gameObject().SetActive(active);
    }
}

void PauseViewScript::OpenPause() {
    if (!IsOpen()) {
        // A slowed scale such as 0.3 is kept as it is; a 0 is replaced by 1, or closing would
        // leave time stopped.
        timeScaleBefore_ = Time::timeScale > 0 ? Time::timeScale : 1.0f;
        SoundConfig::Play(GameSound::Pause);
    }
    Time::timeScale = 0;
    gameObject().SetActive(true);
    // ClosePause does not switch the children back, so a view closed on the question must return
    // to its buttons here.
    ShowChild(kButtonsChild, true);
    ShowChild(kConfirmChild, false);
}

void PauseViewScript::ClosePause() {
    if (IsOpen()) {
        Time::timeScale = timeScaleBefore_;
        SoundConfig::Play(GameSound::Resume);
    }
    gameObject().SetActive(false);
}

void PauseViewScript::AskQuit() {
    ShowChild(kButtonsChild, false);
    ShowChild(kConfirmChild, true);
}

void PauseViewScript::CancelQuit() {
    ShowChild(kButtonsChild, true);
    ShowChild(kConfirmChild, false);
}

bool PauseViewScript::IsOpen() const {
    return gameObject().activeSelf();
}

bool PauseViewScript::IsAsking() const {
    const Transform* confirm = transform().Find(kConfirmChild);
    // The question's own flag can stay set while the view is hidden, hence the test of IsOpen.
    return IsOpen() && confirm != nullptr && confirm->gameObject().activeSelf();
}

}  // namespace canopy
