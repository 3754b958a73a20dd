#include "game/flow/views/SettleViewScript.h"

#include "game/flow/EventCenter.h"
#include "game/flow/LocalData.h"
#include "game/flow/views/ViewTexts.h"
#include "platform/core/GameObject.h"

namespace canopy {

void SettleViewScript::InitSettleView() {
    gameObject().SetActive(true);
    LocalData& data = LocalData::instance();
    ViewTexts::SetNumber(gameObject(), kLevelChild, data.GetAchieveLevel());
    ViewTexts::SetNumber(gameObject(), kBestChild, data.GetMaxScore());
}

void SettleViewScript::CloseSettleView() {
    gameObject().SetActive(false);
}

void SettleViewScript::OnClickMainBtn() {
    EventCenter::Broadcast(EventName::SettleViewToMainView);
}

}  // namespace canopy
