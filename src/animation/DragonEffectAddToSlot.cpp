/*
 * Connects each effect record to the host player at start. Start settles which player is the host,
 * then AddEffectToSlot gives every record the host and placeholder and registers its two handlers
 * under the record's event names. From then on the player's frame events drive the records
 * directly, and this component only keeps them alive.
 */
#include "animation/DragonEffectAddToSlot.h"

#include "animation/DragonBoneAni.h"
#include "platform/core/GameObject.h"

namespace canopy {

// Records are copied deeply because each holds the instances of one host; sharing them would let
// two components overwrite each other's ObjectAdded. Null entries keep their place in the list.
DragonEffectAddToSlot::DragonEffectAddToSlot(const DragonEffectAddToSlot& other)
    : Behaviour(other), DragonBoneAnimation(other.DragonBoneAnimation), kong(other.kong) {
    EffectList.reserve(other.EffectList.size());
    for (const auto& record : other.EffectList) {
        if (record == nullptr) {
            EffectList.push_back(nullptr);
            continue;
        }
        auto copy = std::make_shared<DragonBoneEffectData>();
        copy->EffectPrefab = record->EffectPrefab;
        copy->SlotName = record->SlotName;
        copy->StartEvent = record->StartEvent;
        copy->EndEvent = record->EndEvent;
        EffectList.push_back(std::move(copy));
    }
}

void DragonEffectAddToSlot::Start() {
    if (DragonBoneAnimation == nullptr) {
        DragonBoneAnimation = GetComponent<DragonBoneAni>();
        if (DragonBoneAnimation == nullptr) {
            Object::Destroy(this);
            return;
        }
    }
    if (EffectList.empty()) {
        Object::Destroy(this);
        return;
    }
    for (const auto& record : EffectList) {
        if (record != nullptr) {
            AddEffectToSlot(record);
        }
    }
}

// Needs a non-null DragonBoneAnimation, which Start ensures. The start event is registered first,
// so if the end event's name is already taken, the start callback stays registered when the error
// leaves here.
void DragonEffectAddToSlot::AddEffectToSlot(const std::shared_ptr<DragonBoneEffectData>& e) {
    e->SetKong(kong);
    e->SetDragonBoneAnimation(DragonBoneAnimation);
    e->SetKongChildArmature();
    // A strong pointer in the callbacks would keep the record alive as long as the player.
    const std::weak_ptr<DragonBoneEffectData> record = e;
    DragonBoneAni& host = *DragonBoneAnimation;
    host.AddEventCallBack(e->StartEvent, EventCallBackFuction::FromLambda([record](const EventObject& event) {
                              if (const auto r = record.lock()) {
                                  r->OnAddEffect(event);
                              }
                          }));
    host.AddEventCallBack(e->EndEvent, EventCallBackFuction::FromLambda([record](const EventObject& event) {
                              if (const auto r = record.lock()) {
                                  r->OnDeleteEffect(event);
                              }
                          }));
}

}  // namespace canopy
