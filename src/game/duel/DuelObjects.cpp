/*
 * Looks up the live objects behind the duel's references and acts on them only when they and the
 * components needed are there, so callers can pass empty references.
 */
#include "game/duel/DuelObjects.h"

#include "game/world/OneTreeSide.h"
#include "platform/core/Transform.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace canopy::duel {

Vector3 StandOf(const Ref<GameObject>& branch) {
    const auto* side = ComponentOn<OneTreeSide>(branch);
    return side != nullptr ? side->GetStandPos() : Vector3{};
}

Vector3 Midpoint(Vector3 a, Vector3 b) {
    // Depth is dropped, so the result lies in the plane z = 0: (1, 2) and (5, 4) give (3, 3).
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, 0.0f};
}

void PlayOn(const Ref<GameObject>& object, const char* animation, int playTimes) {
    const GameObject* o = object.get();
    auto* display = o != nullptr ? o->GetComponentInChildren<ArmatureComponent>(true) : nullptr;
    if (Armature* armature = display != nullptr ? display->armature() : nullptr) {
        armature->animation().Play(animation, playTimes);
    }
}

Ref<GameObject> CopyOf(const Ref<GameObject>& prototype) {
    const GameObject* p = prototype.get();
    if (p == nullptr) {
        return nullptr;
    }
    return &Object::Instantiate(*p, p->transform().parent());
}

Text* TextIn(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr ? o->GetComponentInChildren<Text>(true) : nullptr;
}

Image* ImageIn(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr ? o->GetComponentInChildren<Image>(true) : nullptr;
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->SetActive(active);
    }
}

void DestroyKept(Ref<GameObject>& kept) {
    if (GameObject* o = kept.get()) {
        Object::Destroy(o);
    }
    // Clearing the reference at once lets callers test it for null straight away, as ShootFail
    // does with GestureRender, without relying on when the object itself goes.
    kept.Reset();
}

}  // namespace canopy::duel
