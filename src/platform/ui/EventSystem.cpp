/*
 * Finds the graphic under the pointer and turns mouse button 0 into button tints, clicks and
 * scroll drags. BeginFrame raycasts only when the button goes down or up; while it is held in
 * between, the position just goes to UpdateDrag. One press can arm both a button (pressed_) and a
 * scroll view (dragTarget_). Once the pointer has moved far enough, the drag takes over and drops
 * the button, so that release no longer clicks.
 */
#include "platform/ui/EventSystem.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Debug.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"

namespace canopy {
namespace {

// Only the button that the parent lookup returns is considered: when it is disabled or not
// interactable the result is null, not a button further up. A null hit is accepted, so a raycast
// miss can be passed straight in.
Button* ButtonAt(Graphic* hit) {
    if (hit == nullptr) {
        return nullptr;
    }
    Button* b = hit->gameObject().GetComponentInParent<Button>();
    return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}

ScrollRect* ScrollRectAt(Graphic* hit) {
    if (hit == nullptr) {
        return nullptr;
    }
    ScrollRect* s = hit->gameObject().GetComponentInParent<ScrollRect>();
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

}  // namespace

EventSystem::EventSystem() : EngineSystem({FramePhase::BeginFrame}) {
    // Systems tick in creation order: input must latch the frame before we read it.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<InputSystem>();
        engine->GetSystem<UISystem>();
    }
}

EventSystem& EventSystem::current() {
    return Engine::Current().GetSystem<EventSystem>();
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) const {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return nullptr;
    }
    UISystem& ui = engine->GetSystem<UISystem>();
    // The tests below read the graphics' rectangles, so the layout is brought up to date first.
    ui.UpdateLayout();
    // The topmost element under the point itself, and the nearest button drawn above it whose
    // fingertip-sized area holds the point (a dimmed backdrop under a small button does not take
    // the presses just beside it).
    const float minPx = kMinTouchPoints * Screen::pixelsPerPoint();
    Graphic* top = nullptr;
    Graphic* near = nullptr;
    float nearest = 0;
    ui.ForEachGraphic([&](Graphic& g) {
        if (!g.raycastTarget) {
            return;
        }
        const RectTransform* rt = g.rectTransform();
        if (rt == nullptr || (g.clipRect() && !g.clipRect()->Contains(screenPoint))) {
            return;  // masked away
        }
        if (rt->ContainsScreenPoint(screenPoint)) {
            top = &g;  // later graphics draw on top
            // Candidates found so far are drawn below this graphic, so it covers them; only
            // buttons drawn after it can still count as near.
            near = nullptr;
            return;
        }
        float distance = 0;
        // On equal distances the later graphic wins, being the one drawn on top.
        if (ButtonAt(&g) != nullptr && rt->ContainsScreenPoint(screenPoint, {minPx, minPx}, &distance) &&
            (near == nullptr || distance <= nearest)) {
            near = &g;
            nearest = distance;
        }
    });
    // A direct hit that belongs to a usable button beats a near miss; a plain graphic or nothing
    // at all gives way to it.
    if (near != nullptr && ButtonAt(top) == nullptr) {
        return near;
    }
    return top;
}

bool EventSystem::IsPointerOverGameObject() const {
    if (Input::touchCount() > 0) {
        return Raycast(Input::GetTouch(0).position) != nullptr;
    }
    return Raycast(Input::mousePosition()) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) {
            return Raycast(t.position) != nullptr;
        }
    }
    // A finger that is not among the current touches counts as over nothing.
    return false;
}

void EventSystem::BeginFrame() {
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const Vector3 pointer = Input::mousePosition();
    const Vector2 at{pointer.x, pointer.y};
    if (!down && !up) {
        if (Input::GetMouseButton(0)) {
            UpdateDrag(at);
        }
        return;
    }
    Graphic* top = Raycast(at);
    Button* hit = ButtonAt(top);
    if (down) {
        // A button still held from an earlier press is released first, and its drag ended while
        // dragTarget_ still names the old scroll view.
        if (Button* old = pressed_.get()) {
            old->SetPressed(false);
        }
        EndDrag(at);
        pressed_ = hit;
        if (hit != nullptr) {
            hit->SetPressed(true);
        }
        pressPosition_ = at;
        dragTarget_ = ScrollRectAt(top);
        if (ScrollRect* scroll = dragTarget_.get()) {
            scroll->OnInitializePotentialDrag();
        }
    }
    if (up) {
        // The last movement counts before the release is judged: a quick swipe that passes the
        // threshold only in this frame becomes a drag, not a click. After a press in the same
        // frame there is no movement to count.
        if (!down) {
            UpdateDrag(at);
        }
        EndDrag(at);
        dragTarget_ = nullptr;
        // Read only after UpdateDrag, which clears pressed_ when a drag begins.
        Button* pressed = pressed_.get();
        pressed_ = nullptr;
        if (pressed != nullptr) {
            pressed->SetPressed(false);
            if (pressed == hit) {
                try {
                    pressed->Click();
                } catch (const std::exception& e) {
                    Debug::LogError("button " + pressed->gameObject().name +
                                    " click handler failed: " + e.what());
                }
            }
        }
    }
}

void EventSystem::UpdateDrag(Vector2 at) {
    ScrollRect* scroll = dragTarget_.get();
    if (scroll == nullptr) {
        return;
    }
    if (!dragging_) {
        // Measured in a straight line from the press, not along the path; a distance equal to the
        // threshold already starts the drag.
        if (Vector2::Distance(at, pressPosition_) < pixelDragThreshold) {
            return;
        }
        if (Button* pressed = pressed_.get()) {
            pressed->SetPressed(false);
        }
        pressed_ = nullptr;
        dragging_ = true;
        // The drag begins at the press position and OnDrag follows at once with the current one,
        // so the scroll view also learns of the distance covered before the threshold.
        scroll->OnBeginDrag(pressPosition_);
    }
    scroll->OnDrag(at);
}

void EventSystem::EndDrag(Vector2 at) {
    if (dragging_) {
        if (ScrollRect* scroll = dragTarget_.get()) {
            scroll->OnEndDrag(at);
        }
    }
    // Reset even when the scroll view is gone, so the next press starts without a drag.
    // dragTarget_ is left for the caller to replace.
    dragging_ = false;
}

}  // namespace canopy
