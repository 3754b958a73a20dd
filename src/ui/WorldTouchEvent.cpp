/*
 * Polls the primary pointer each frame and passes presses and releases on to the touchable objects
 * beneath it. Both checks take their colliders from Touched, which applies the interface test and
 * picks the lookup. The current component is kept in a shared LiveInstance, which Start replaces
 * and OnDestroy releases.
 */
#include "ui/WorldTouchEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/LiveInstance.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/ColliderPointerEvents.h"
#include "platform/ui/EventSystem.h"
#include "ui/WorldTouchAble.h"

namespace canopy {

WorldTouchEvent* WorldTouchEvent::instance() {
    return LiveInstance<WorldTouchEvent>::Shared().Hold().get();
}

void WorldTouchEvent::Start() {
    LiveInstance<WorldTouchEvent>::Shared().Replace(*this);
}

void WorldTouchEvent::OnDestroy() {
    LiveInstance<WorldTouchEvent>::Shared().Release(*this);
}

void WorldTouchEvent::Update() {
    // Press comes before release, so a frame that reports both delivers OnTouchDown ahead of
    // OnTouchUp.
    CheckTouchDown();
    CheckTouchUp();
}

std::vector<Collider2D*> WorldTouchEvent::GetOverLapPointAll() {
    Vector2 world;
    if (!ColliderPointerEvents::PointerWorldPoint(world)) {
        return {};
    }
    return Physics2D::OverlapPointAll(world);
}

std::vector<Collider2D*> WorldTouchEvent::GetRayCastArray3D() {
    return GetOverLapPointAll();
}

std::vector<Collider2D*> WorldTouchEvent::Touched() const {
    // An empty list makes the callers' loops do nothing, so a release over the interface sends no
    // OnTouchUp even if the press landed on an object.
    if (EventSystem::current().IsPointerOverGameObject()) {
        return {};
    }
    return Is3D ? GetRayCastArray3D() : GetOverLapPointAll();
}

void WorldTouchEvent::CheckTouchDown() {
    if (!Input::GetMouseButtonDown(0)) {
        return;
    }
    // Every collider in the list is handled, not just the front one, so overlapping objects all
    // get the touch; those without a WorldTouchAble are skipped.
    for (Collider2D* c : Touched()) {
        if (auto* touch = c->gameObject().GetComponent<WorldTouchAble>()) {
            touch->OnTouchDown();
        }
    }
}

void WorldTouchEvent::CheckTouchUp() {
    if (!Input::GetMouseButtonUp(0)) {
        return;
    }
    for (Collider2D* c : Touched()) {
        if (auto* touch = c->gameObject().GetComponent<WorldTouchAble>()) {
            touch->OnTouchUp();
        }
    }
}

// Asks for the colliders directly, bypassing Touched, so it works over the interface too, but it
// resets only objects under the pointer now.
void WorldTouchEvent::SetButtonsToNormal() {
    for (Collider2D* c : GetOverLapPointAll()) {
        if (auto* touch = c->gameObject().GetComponent<WorldTouchAble>()) {
            touch->BackToNormal();
        }
    }
}

}  // namespace canopy
