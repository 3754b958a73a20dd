#pragma once
// The engine system behind Input: device and injected events go into one queue; BeginFrame applies
// the queue to the state of the new frame, which Input reads until the next BeginFrame.
//
// The desktop window code hands every SDL event to HandleSdlEvent (SDL types stay inside platform/;
// callers outside include this header without SDL) and tells the system the window's size in pixels
// so SDL's top-left coordinates can be turned into ours (bottom-left).
#include <array>
#include <bitset>
#include <functional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"

union SDL_Event;

namespace canopy {

// One raw event, from a device or injected. Pointer events act on a mouse button; touch events on a
// finger.
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        FocusLost
    };
    Kind kind = Kind::PointerMove;
    Vector2 position;  // pixels, origin bottom-left
    int button = 0;    // pointer events
    int fingerId = 0;  // touch events
    KeyCode key = KeyCode::None;
};

// Everything Input answers for one frame; comparable so two event sources can be checked alike.
struct InputFrameState {
    static constexpr int kButtons = 3;
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);

    std::array<bool, kButtons> buttonDown{};
    std::array<bool, kButtons> buttonHeld{};
    std::array<bool, kButtons> buttonUp{};
    Vector3 pointer;
    std::vector<Touch> touches;
    std::bitset<kKeys> keyDown;
    std::bitset<kKeys> keyHeld;
    std::bitset<kKeys> keyUp;
    bool focusLost = false;

    bool operator==(const InputFrameState&) const = default;
};

class InputSystem final : public EngineSystem {
public:
    InputSystem() : EngineSystem({FramePhase::BeginFrame}) {}
    void BeginFrame();
    void Tick(FramePhase phase, float deltaTime) override {
        (void)phase;
        (void)deltaTime;
        BeginFrame();
    }

    // Queues an event for the next frame.
    void Post(const InputEvent& event);
    // Queues an event from a device (the window's mouse, touches, keys, focus), unless device events
    // are held (see HoldDeviceEvents).
    void PostFromDevice(const InputEvent& event);
    // Translates one SDL event (mouse, finger, keyboard) and queues it; other kinds are ignored.
    void HandleSdlEvent(const SDL_Event& event);
    // Window size in pixels, for flipping y and for SDL's normalised finger positions. 720 x 1280
    // until told otherwise.
    void SetScreenSize(int width, int height);

    [[nodiscard]] const InputFrameState& state() const { return state_; }

    // Called at every BeginFrame with the events about to be applied, oldest first (a recording of
    // play taps here, so whoever posted them, a device or the bot, is recorded alike).
    std::function<void(const std::vector<InputEvent>&)> onFrameEvents;
    // While held, device events (HandleSdlEvent) are dropped and only posted ones reach the game: a
    // replay feeds the frames. A key pressed on the device meanwhile is counted for whoever runs the
    // replay (Esc ends watching), and does not reach the game.
    void HoldDeviceEvents(bool held) { deviceHeld_ = held; }
    // True once since the last call when `key` went down on the device while its events were held.
    bool TakeHeldKeyDown(KeyCode key);
    // True once since the last call when a button or a finger went down on the device while its
    // events were held (a tap ends watching a replay in the game).
    bool TakeHeldPress();

private:
    struct Finger {
        int id;
        Vector2 position;
        TouchPhase phase;
        bool endPending;  // lifted in the frame it began; reported as Ended next frame
        TouchPhase endPhase;
    };

    void Apply(const InputEvent& event);
    void PressButton(int button, Vector2 position);
    void ReleaseButton(int button, Vector2 position);
    Finger* FindFinger(int id);
    void EndFinger(Finger& finger, TouchPhase endPhase, Vector2 position);

    std::vector<InputEvent> queue_;
    InputFrameState state_;
    std::array<bool, InputFrameState::kButtons> buttonIsDown_{};  // state after the last applied event
    std::bitset<InputFrameState::kKeys> keyIsDown_;
    std::vector<Finger> fingers_;
    int primaryFinger_ = -1;  // finger driving button 0, or -1
    bool hasPrimaryFinger_ = false;
    bool deviceHeld_ = false;
    std::bitset<InputFrameState::kKeys> heldKeyDown_;
    bool heldPress_ = false;
    int width_ = 720;
    int height_ = 1280;
};

}  // namespace canopy
