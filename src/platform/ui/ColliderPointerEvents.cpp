/*
 * Turns presses and releases of mouse button 0 into calls on the handler components of the world
 * object under the pointer. A frame in which the button does not change costs no collider query.
 * On a press the object found is kept in pressed_, and on a release it is compared with the object
 * then under the pointer to tell a click from a plain release.
 */
#include "platform/ui/ColliderPointerEvents.h"

#include <exception>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace canopy {
namespace {

template <class F>
void Notify(GameObject& object, const char* step, F call) {
    // Collect first: a handler may add or remove components.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object.components()) {
        if (dynamic_cast<ColliderPointerHandler*>(c.get()) != nullptr && c->enabled()) {
            handlers.emplace_back(c.get());
        }
    }
    // Enabled state was read while collecting, so a handler disabled by an earlier one is still
    // called; one that is gone reads as null and is skipped.
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (c == nullptr) {
            continue;
        }
        try {
            call(*dynamic_cast<ColliderPointerHandler*>(c));
        } catch (...) {
            Engine::ReportStepError(*c, step, std::current_exception());
        }
    }
}

}  // namespace

ColliderPointerEvents::ColliderPointerEvents() : EngineSystem({FramePhase::BeginFrame}) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<InputSystem>();
    }
}

bool ColliderPointerEvents::PointerWorldPoint(Vector2& world) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        return false;
    }
    const Vector3 w = camera->ScreenToWorldPoint(Input::mousePosition());
    world = {w.x, w.y};
    return true;
}

Collider2D* ColliderPointerEvents::ColliderUnderPointer() {
    Vector2 world;
    if (!PointerWorldPoint(world)) {
        return nullptr;
    }
    Collider2D* best = nullptr;
    for (Collider2D* c : Physics2D::OverlapPointAll(world)) {
        // The strict comparison keeps the earlier collider on a tie: for z values 0, -1, -1 the
        // second one wins.
        if (best == nullptr || c->transform().position().z < best->transform().position().z) {
            best = c;
        }
    }
    return best;
}

void ColliderPointerEvents::BeginFrame() {
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    if (!down && !up) {
        return;
    }
    Collider2D* under = ColliderUnderPointer();
    GameObject* hit = under != nullptr ? &under->gameObject() : nullptr;
    if (down) {
        // A press on empty space stores null, so its release notifies nobody, even over an object.
        pressed_ = hit;
        if (hit != nullptr) {
            Notify(*hit, "OnMouseDown", [](ColliderPointerHandler& h) { h.OnMouseDown(); });
        }
    }
    // Handled after the press, so a press and release within one frame give all three
    // notifications, in order.
    if (up) {
        GameObject* pressed = pressed_.get();
        // Cleared before the handlers run, so the press is already over when they are called.
        pressed_ = nullptr;
        if (pressed != nullptr) {
            Notify(*pressed, "OnMouseUp", [](ColliderPointerHandler& h) { h.OnMouseUp(); });
            if (pressed == hit) {
                Notify(*pressed, "OnMouseUpAsButton",
                       [](ColliderPointerHandler& h) { h.OnMouseUpAsButton(); });
            }
        }
    }
}

}  // namespace canopy
