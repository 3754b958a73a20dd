#pragma once
// The per-frame input state the game reads: the primary pointer (mouse button 0 or the first touch)
// went down / is held / went up this frame and its screen position, the touches, and the keys.
//
// Everything here reads the state latched by the InputSystem at the start of the current frame, so
// every component sees the same answers for the whole frame. Device events (SDL) and injected events
// (tests, the autoplay bot) are queued the same way and latched by the same code, so an injected drag
// drives exactly the path a player's drag does. A press and a release that both arrive within one
// frame report down, held and up in that frame.
//
// Screen positions are pixels with the origin at the bottom-left corner. Without a running engine
// the readers answer "nothing pressed" and injected events are dropped. Main thread only.
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace canopy {

// Where a touch is in its life during the frame read.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as latched for the current frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;  // pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;

    constexpr bool operator==(const Touch&) const = default;
};

// The keys the engine reports, named by what the key types on the keyboard's own layout (A is
// the key that types a).
enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count  // number of codes; not a key
};

class Input {
public:
    // Mouse buttons: 0 left (the primary pointer, also driven by the first touch), 1 right,
    // 2 middle. Other numbers read false. Held means down once this frame's events are applied, or
    // went down during them (so a press released within the same frame still reads as held).
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    // Last known pointer position in pixels (origin bottom-left), z 0.
    [[nodiscard]] static Vector3 mousePosition();

    // Touches of this frame, oldest first. A touch that ended this frame is still listed, with phase
    // Ended or Canceled; a touch that began and ended within one frame is listed as Began in that
    // frame and as Ended in the next, so neither phase is lost.
    [[nodiscard]] static int touchCount();
    // The i-th touch of this frame; an index out of range gives a default Touch.
    [[nodiscard]] static Touch GetTouch(int index);

    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool GetKey(KeyCode key);
    [[nodiscard]] static bool GetKeyUp(KeyCode key);

    // True in the frame after the window lost the keyboard and pointer focus (another window came
    // to the front, the app went to the background): a press held then will never see its release.
    [[nodiscard]] static bool focusLost();

    // Injected events, seen from the next frame on (like device events arriving between frames).
    // The pointer ones act as mouse button 0 at a screen point in pixels (origin bottom-left).
    static void InjectPointerDown(Vector2 px);
    static void InjectPointerMove(Vector2 px);
    static void InjectPointerUp(Vector2 px);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectFocusLost();
    // Touches by finger id, for tests of multi-touch; the first active finger drives the pointer.
    static void InjectTouchDown(int fingerId, Vector2 px);
    static void InjectTouchMove(int fingerId, Vector2 px);
    static void InjectTouchUp(int fingerId, Vector2 px);
};

}  // namespace canopy
