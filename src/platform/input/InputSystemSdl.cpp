// The desktop's event source: SDL's mouse, finger, keyboard and window events turned into
// InputEvents.
#include <SDL.h>

#include "platform/input/InputSystem.h"

namespace canopy {
namespace {

// SDL numbers buttons from 1 (left, middle, right); ours are 0 left, 1 right, 2 middle.
int ButtonFromSdl(Uint8 button) {
    // The result is a plain int so that -1 can stand for a button with no number of ours.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Side buttons and others beyond the first three end here; HandleSdlEvent drops the
            // event when it sees the negative number.
            return -1;
    }
}

// Letters, digits and function keys are mapped by their distance from the first of their run, so
// KeyCode must keep A to Z, Alpha0 to Alpha9 and F1 to F12 consecutive and in this order. The rest
// go one by one, and an unmapped key gives KeyCode::None, which HandleSdlEvent drops.
KeyCode KeyFromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // SDLK_c lies two past SDLK_a, so it becomes the KeyCode two past A.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    }
    // Only the digits of the main row fall in this run; the keypad's have other codes and end as
    // None.
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    }
    switch (sym) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        // Both Enter keys become Return, so nothing after this point can tell them apart.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

}  // namespace

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    // SDL's window coordinates have y down from the top row; ours have y up from the bottom row.
    const auto fromWindow = [this](Sint32 x, Sint32 y) {
        // Rows are whole pixels counted from 0, hence the -1: with a height of 600, row 0 becomes
        // 599 and row 599 becomes 0.
        return Vector2{static_cast<float>(x), static_cast<float>(height_ - 1 - y)};
    };
    const auto fromNormalised = [this](float x, float y) {
        // SDL gives finger positions as fractions of the window, so they are scaled by its size:
        // in an 800 x 600 window (0.25, 0.25) becomes (200, 450).
        return Vector2{x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
    };
    // One SDL event gives at most one InputEvent: a `break` in the switch leads to the post at the
    // end, a `return` drops the event.
    InputEvent out;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as a synthetic mouse; the touches themselves drive the
            // pointer here, so the copy would press it twice.
            if (event.button.which == SDL_TOUCH_MOUSEID)
                return;
            out.button = ButtonFromSdl(event.button.button);
            if (out.button < 0)
                return;
            out.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                         : InputEvent::Kind::PointerUp;
            out.position = fromWindow(event.button.x, event.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return;
            out.kind = InputEvent::Kind::PointerMove;
            out.position = fromWindow(event.motion.x, event.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                       : event.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                                    : InputEvent::Kind::TouchMove;
            out.fingerId = static_cast<int>(event.tfinger.fingerId);
            out.position = fromNormalised(event.tfinger.x, event.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys repeat; a key goes down once per press.
            if (event.key.repeat != 0)
                return;
            // The keycode follows the keyboard layout, not the key's place on the board, so
            // KeyCode::A is the key that types an a.
            out.key = KeyFromSdl(event.key.keysym.sym);
            if (out.key == KeyCode::None)
                return;
            out.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            break;
        case SDL_WINDOWEVENT:
            // A resize is taken in here and ends at the return below; losing focus is the one
            // window event passed on to listeners.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetScreenSize(event.window.data1, event.window.data2);
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.kind = InputEvent::Kind::FocusLost;
                break;
            }
            return;
        default:
            return;
    }
    PostFromDevice(out);
}

}  // namespace canopy
