/*
 * Holds no input state itself: each reader looks up the current engine's InputSystem and reads its
 * frame state, while the injectors go through Post, which builds an event for that system's queue.
 * Buttons, keys and touch indices are range-checked here, so the arrays and bitsets behind are
 * only indexed within bounds.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace canopy {
namespace {

// Looked up on every call rather than cached, so no stored pointer can outlive its engine. Callers
// have to test for null.
InputSystem* System() {
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr ? &engine->GetSystem<InputSystem>() : nullptr;
}

// Has to be tested before Index, whose cast would turn a negative button into a huge array index.
// With kButtons at 3, buttons 0 to 2 pass.
bool ValidButton(int button) {
    return button >= 0 && button < InputFrameState::kButtons;
}

std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}

// Both ends are excluded: None stands for no key, and Count equals the bitset's size, a position
// for which test would throw.
bool KeyBit(const std::bitset<InputFrameState::kKeys>& bits, KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count && bits.test(static_cast<std::size_t>(key));
}

// The event's button keeps its default of 0, so injected pointer events act on the primary button.
// Finger id and key are filled in for every kind, but Apply reads them only for touch and key
// events.
void Post(InputEvent::Kind kind, Vector2 px, int fingerId = 0, KeyCode key = KeyCode::None) {
    if (InputSystem* system = System()) {
        InputEvent e;
        e.kind = kind;
        e.position = px;
        e.fingerId = fingerId;
        e.key = key;
        system->Post(e);
    }
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = System();
    return s != nullptr && ValidButton(button) && s->state().buttonDown[Index(button)];
}

bool Input::GetMouseButton(int button) {
    const InputSystem* s = System();
    return s != nullptr && ValidButton(button) && s->state().buttonHeld[Index(button)];
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = System();
    return s != nullptr && ValidButton(button) && s->state().buttonUp[Index(button)];
}

Vector3 Input::mousePosition() {
    const InputSystem* s = System();
    return s != nullptr ? s->state().pointer : Vector3{};
}

int Input::touchCount() {
    const InputSystem* s = System();
    return s != nullptr ? static_cast<int>(s->state().touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* s = System();
    // The size is cast to int so that the comparison stays signed; a negative index is rejected
    // before Index casts it.
    if (s == nullptr || index < 0 || index >= static_cast<int>(s->state().touches.size()))
        return Touch{};
    return s->state().touches[Index(index)];
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = System();
    return s != nullptr && KeyBit(s->state().keyDown, key);
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = System();
    return s != nullptr && KeyBit(s->state().keyHeld, key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = System();
    return s != nullptr && KeyBit(s->state().keyUp, key);
}

bool Input::focusLost() {
    const InputSystem* s = System();
    return s != nullptr && s->state().focusLost;
}

void Input::InjectPointerDown(Vector2 px) {
    Post(InputEvent::Kind::PointerDown, px);
}
void Input::InjectPointerMove(Vector2 px) {
    Post(InputEvent::Kind::PointerMove, px);
}
void Input::InjectPointerUp(Vector2 px) {
    Post(InputEvent::Kind::PointerUp, px);
}
void Input::InjectKeyDown(KeyCode key) {
    Post(InputEvent::Kind::KeyDown, {}, 0, key);
}
void Input::InjectKeyUp(KeyCode key) {
    Post(InputEvent::Kind::KeyUp, {}, 0, key);
}
void Input::InjectFocusLost() {
    Post(InputEvent::Kind::FocusLost, {});
}
void Input::InjectTouchDown(int fingerId, Vector2 px) {
    Post(InputEvent::Kind::TouchDown, px, fingerId);
}
void Input::InjectTouchMove(int fingerId, Vector2 px) {
    Post(InputEvent::Kind::TouchMove, px, fingerId);
}
void Input::InjectTouchUp(int fingerId, Vector2 px) {
    Post(InputEvent::Kind::TouchUp, px, fingerId);
}

}  // namespace canopy
