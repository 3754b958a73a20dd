/*
 * Fills the title view from LocalData and ReplayOffer, and turns its button presses into a bus
 * broadcast or a replay request. The stored values and the offer are read only in InitMainView, so
 * a change made while the view is up shows at the next call.
 */
#include "game/flow/views/MainManageScript.h"

#include "game/flow/EventCenter.h"
#include "game/flow/LocalData.h"
#include "game/flow/ReplayOffer.h"
#include "game/flow/views/ViewTexts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace canopy {

void MainManageScript::InitMainView() {
    gameObject().SetActive(true);
    LocalData& data = LocalData::instance();
    ViewTexts::SetNumber(gameObject(), kLevelChild, data.GetAchieveLevel());
    ViewTexts::SetNumber(gameObject(), kBestChild, data.GetMaxScore());
    // The warning is optional: a view without this child still opens.
    if (Transform* warning = transform().Find(kSaveWarningChild)) {
        warning->gameObject().SetActive(!data.IsSaving());
    }
    if (Transform* watch = transform().Find(kWatchBestChild)) {
        watch->gameObject().SetActive(ReplayOffer::Offered(ReplayOffer::Run::Best));
    }
}

void MainManageScript::OnClickWatchBestBtn() {
    ReplayOffer::Ask(ReplayOffer::Run::Best);
}

void MainManageScript::CloseMianView() {
    gameObject().SetActive(false);
}

void MainManageScript::OnClickGameBtn() {
    // Runs the listeners before returning; with none subscribed the press does nothing.
    EventCenter::Broadcast(EventName::MainViewToGameView);
}

}  // namespace canopy
