/*
 * Turns queued input events into one state snapshot per frame. BeginFrame clears last frame's
 * edges, ages the touches, applies the queue in arrival order, then derives the held flags and the
 * touch list. Edges in state_ last one frame, while buttonIsDown_, keyIsDown_ and fingers_ carry
 * over and decide whether an event is a real change. The first finger down also drives button 0,
 * so touch and mouse share one press and release path.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

namespace canopy {
namespace {

constexpr int kPrimaryButton = 0;

std::size_t KeyIndex(KeyCode key) {
    return static_cast<std::size_t>(key);
}

// Must hold before KeyIndex is used on a bitset, whose set, test and reset throw on an index of
// kKeys or more.
bool ValidKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}

}  // namespace

void InputSystem::SetScreenSize(int width, int height) {
    // A size with a zero or negative side is ignored and the last good one stays.
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

void InputSystem::Post(const InputEvent& event) {
    queue_.push_back(event);
}

void InputSystem::PostFromDevice(const InputEvent& event) {
    if (!deviceHeld_) {
        Post(event);
    } else if (event.kind == InputEvent::Kind::KeyDown && ValidKey(event.key)) {
        // A flag, not a count: three presses before the next take read as one. Moves and releases
        // leave no trace while held.
        heldKeyDown_.set(KeyIndex(event.key));
    } else if (event.kind == InputEvent::Kind::PointerDown || event.kind == InputEvent::Kind::TouchDown) {
        heldPress_ = true;
    }
}

bool InputSystem::TakeHeldPress() {
    const bool pressed = heldPress_;
    heldPress_ = false;
    return pressed;
}

bool InputSystem::TakeHeldKeyDown(KeyCode key) {
    if (!ValidKey(key) || !heldKeyDown_.test(KeyIndex(key))) {
        return false;
    }
    heldKeyDown_.reset(KeyIndex(key));
    return true;
}

void InputSystem::BeginFrame() {
    if (onFrameEvents) {
        onFrameEvents(queue_);
    }
    state_.buttonDown.fill(false);
    state_.buttonUp.fill(false);
    state_.keyDown.reset();
    state_.keyUp.reset();
    state_.focusLost = false;

    // Touches reported as ended last frame are gone; the rest stand still unless an event moves them.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) {
                                      return !f.endPending && (f.phase == TouchPhase::Ended ||
                                                               f.phase == TouchPhase::Canceled);
                                  }),
                   fingers_.end());
    for (Finger& f : fingers_) {
        // A finger down and up in frame 10 is listed as Began in 10, turns Ended here in 11 and is
        // erased in 12.
        if (f.endPending) {
            f.phase = f.endPhase;
            f.endPending = false;
        } else {
            f.phase = TouchPhase::Stationary;
        }
    }

    // Events posted while applying (none today) wait for the next frame.
    std::vector<InputEvent> batch;
    batch.swap(queue_);
    for (const InputEvent& e : batch) {
        Apply(e);
    }

    // Held: down when the frame's events are done, or went down during them, so a press and a
    // release within one frame still read as held for that frame.
    for (std::size_t b = 0; b < state_.buttonHeld.size(); ++b) {
        state_.buttonHeld[b] = buttonIsDown_[b] || state_.buttonDown[b];
    }
    state_.keyHeld = keyIsDown_ | state_.keyDown;

    state_.touches.clear();
    state_.touches.reserve(fingers_.size());
    // New fingers are appended and the erase above keeps their order, so the list runs oldest
    // first.
    for (const Finger& f : fingers_) {
        state_.touches.push_back(Touch{f.id, f.position, f.phase});
    }
}

void InputSystem::PressButton(int button, Vector2 position) {
    state_.pointer = Vector3(position);
    // A repeated press moves the pointer but gives no second down edge.
    if (!buttonIsDown_[static_cast<std::size_t>(button)]) {
        buttonIsDown_[static_cast<std::size_t>(button)] = true;
        state_.buttonDown[static_cast<std::size_t>(button)] = true;
    }
}

void InputSystem::ReleaseButton(int button, Vector2 position) {
    state_.pointer = Vector3(position);
    // A release without a press, as after a focus loss, gives no up edge.
    if (buttonIsDown_[static_cast<std::size_t>(button)]) {
        buttonIsDown_[static_cast<std::size_t>(button)] = false;
        state_.buttonUp[static_cast<std::size_t>(button)] = true;
    }
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (Finger& f : fingers_) {
        // Ended fingers stay listed until reported, so they are skipped here. A down, up and down
        // of one id within a frame thus makes two entries.
        const bool live = !f.endPending && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled;
        if (live && f.id == id)
            return &f;
    }
    return nullptr;
}

void InputSystem::EndFinger(Finger& finger, TouchPhase endPhase, Vector2 position) {
    finger.position = position;
    // The phase stays Began for this frame and the end waits for the next BeginFrame. The button
    // release below does not wait.
    if (finger.phase == TouchPhase::Began) {
        finger.endPending = true;
        finger.endPhase = endPhase;
    } else {
        finger.phase = endPhase;
    }
    // Fingers still down do not take over the pointer; the next new touch does.
    if (hasPrimaryFinger_ && primaryFinger_ == finger.id) {
        hasPrimaryFinger_ = false;
        ReleaseButton(kPrimaryButton, position);
    }
}

void InputSystem::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            // Guards the button arrays; an event for another button is dropped whole, its position
            // included.
            if (e.button >= 0 && e.button < InputFrameState::kButtons)
                PressButton(e.button, e.position);
            break;
        case Kind::PointerUp:
            if (e.button >= 0 && e.button < InputFrameState::kButtons)
                ReleaseButton(e.button, e.position);
            break;
        case Kind::PointerMove:
            state_.pointer = Vector3(e.position);
            break;
        case Kind::TouchDown:
            if (Finger* f = FindFinger(e.fingerId)) {
                f->position = e.position;  // a repeated down for a live finger only moves it
                break;
            }
            fingers_.push_back(Finger{e.fingerId, e.position, TouchPhase::Began, false, TouchPhase::Ended});
            if (!hasPrimaryFinger_) {
                hasPrimaryFinger_ = true;
                primaryFinger_ = e.fingerId;
                PressButton(kPrimaryButton, e.position);
            }
            break;
        case Kind::TouchMove:
            if (Finger* f = FindFinger(e.fingerId)) {
                f->position = e.position;
                // Began outranks Moved, so a finger that lands and moves in one frame still shows
                // its start, at its latest position.
                if (f->phase != TouchPhase::Began)
                    f->phase = TouchPhase::Moved;
                if (hasPrimaryFinger_ && primaryFinger_ == e.fingerId)
                    state_.pointer = Vector3(e.position);
            }
            break;
        case Kind::TouchUp:
        case Kind::TouchCancel:
            if (Finger* f = FindFinger(e.fingerId)) {
                EndFinger(*f, e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled, e.position);
            }
            break;
        case Kind::KeyDown:
            // Key repeats stop here, so a key held down gives one down edge.
            if (ValidKey(e.key) && !keyIsDown_.test(KeyIndex(e.key))) {
                keyIsDown_.set(KeyIndex(e.key));
                state_.keyDown.set(KeyIndex(e.key));
            }
            break;
        case Kind::KeyUp:
            if (ValidKey(e.key) && keyIsDown_.test(KeyIndex(e.key))) {
                keyIsDown_.reset(KeyIndex(e.key));
                state_.keyUp.set(KeyIndex(e.key));
            }
            break;
        case Kind::FocusLost:
            // The releases of whatever was held go to another window: let go of it here without a
            // release edge, so the next press reads as a press again.
            state_.focusLost = true;
            // Edges set earlier in the batch stay: a press just before the focus loss still reads
            // as down and held this frame.
            buttonIsDown_.fill(false);
            keyIsDown_.reset();
            break;
    }
}

}  // namespace canopy
