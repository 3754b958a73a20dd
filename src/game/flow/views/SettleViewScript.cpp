/*
 * Fills and shows the settlement view, and turns its buttons into requests for other code.
 * ViewManageScript calls InitSettleView, then ShowRun: the first switches the view on and writes
 * the stored progress, the second adds the lost run's score and plays its sound. The buttons
 * change no view themselves; they broadcast transitions or ask ReplayOffer.
 */
#include "game/flow/views/SettleViewScript.h"

#include "audio/SoundConfig.h"
#include "game/duel/GameSound.h"
#include "game/flow/EventCenter.h"
#include "game/flow/LocalData.h"
#include "game/flow/ReplayOffer.h"
#include "game/flow/views/ViewTexts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace canopy {

void SettleViewScript::InitSettleView() {
    gameObject().SetActive(true);
    LocalData& data = LocalData::instance();
    ViewTexts::SetNumber(gameObject(), kLevelChild, data.GetAchieveLevel());
    ViewTexts::SetNumber(gameObject(), kBestChild, data.GetMaxScore());
    if (Transform* watch = transform().Find(kWatchChild)) {
        watch->gameObject().SetActive(ReplayOffer::Offered(ReplayOffer::Run::Last));
    }
}

void SettleViewScript::OnClickWatchBtn() {
    ReplayOffer::Ask(ReplayOffer::Run::Last);
}

void SettleViewScript::ShowRun(int score, bool newBest) {
    ViewTexts::SetNumber(gameObject(), kRunScoreChild, score);
    if (Transform* mark = transform().Find(kNewBestChild)) {
        mark->gameObject().SetActive(newBest);
    }
    // The card's falling sting, or a fanfare when the run set a new best.
    SoundConfig::Play(newBest ? GameSound::NewBest : GameSound::GameOver);
}

void SettleViewScript::CloseSettleView() {
    gameObject().SetActive(false);
}

void SettleViewScript::OnClickMainBtn() {
    EventCenter::Broadcast(EventName::SettleViewToMainView);
}

void SettleViewScript::OnClickRetryBtn() {
    // The order matters: the first event's transition builds the new duel with InitGame and the
    // second enters it. Reversed, the main view would end up on top of the duel.
    EventCenter::Broadcast(EventName::SettleViewToMainView);
    EventCenter::Broadcast(EventName::MainViewToGameView);
}

}  // namespace canopy
