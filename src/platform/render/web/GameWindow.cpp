// The browser's GameWindow: the page's canvas (#canvas) with a WebGL 2 context. The canvas's backing
// store follows its CSS box times the device pixel ratio, checked every frame (a resize or a
// rotation shows at the next frame). Touches, mouse buttons and keys from html5 events are posted
// to the input system in drawable pixels with y up from the bottom row, like the desktop's.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlesDevice.h"
#include "platform/render/Screen.h"

// clang-format off
EM_JS(void, canopy_frame_shown, (double workMs), {
    if (Module["onFrame"]) Module["onFrame"](workMs);
});
// The parts of the canvas that the page's safe-area insets cover (the element #safe has them as its
// padding, from env(safe-area-inset-*)), in CSS pixels: left, right, top, bottom.
EM_JS(void, canopy_safe_insets, (float* out), {
    var probe = document.getElementById("safe");
    var canvas = document.getElementById("canvas");
    var sides = [0, 0, 0, 0];
    if (probe && canvas) {
        // The computed style gives the padding in pixels with env() already resolved: "44px"
        // parses to 44, and a value that is no number becomes 0.
        var style = getComputedStyle(probe);
        var page = probe.getBoundingClientRect();
        var box = canvas.getBoundingClientRect();
        var inset = function(name) { return parseFloat(style[name]) || 0; };
        // Each side is how far the inset's inner edge reaches into the canvas. With the page at 0,
        // a left padding of 44 and the canvas starting at 10, 34 CSS pixels are covered; a canvas
        // starting at 60 is clear of it and gets 0.
        sides = [Math.max(0, page.left + inset("paddingLeft") - box.left),
                 Math.max(0, box.right - (page.right - inset("paddingRight"))),
                 Math.max(0, page.top + inset("paddingTop") - box.top),
                 Math.max(0, box.bottom - (page.bottom - inset("paddingBottom")))];
    }
    for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = sides[i];
});
// clang-format on

namespace canopy {
namespace {

// A CSS selector, by which the html5 calls look the element up. It must name the same element as
// the id used in canopy_safe_insets.
constexpr const char* kCanvas = "#canvas";

// DOM mouse buttons are 0 left, 1 middle, 2 right; ours are 0 left, 1 right, 2 middle.
int ButtonFromDom(unsigned short button) {
    switch (button) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 1;
        // Any further button gives -1, which OnMouse takes as a sign to leave the event to the
        // browser.
        default:
            return -1;
    }
}

// `key` is what the keyboard layout produced, so letters follow the layout, and both cases of a
// letter give the same code. The arithmetic needs the letters, digits and function keys to be
// consecutive in KeyCode. `code`, the physical key, is consulted last.
KeyCode KeyFromDom(const char* key, const char* code) {
    const std::string k = key;
    if (k.size() == 1) {
        const char c = k[0];
        if (c >= 'a' && c <= 'z') {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        }
        if (c >= 'A' && c <= 'Z') {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        }
        if (c >= '0' && c <= '9') {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        }
        if (c == ' ') {
            return KeyCode::Space;
        }
    }
    // "F5" gives 5 and so F1 + 4. Longer names that begin with F fail the length test, and "Fn"
    // fails the range test because atoi returns 0 for it.
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F') {
        const int n = std::atoi(k.c_str() + 1);
        if (n >= 1 && n <= 12) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
        }
    }
    struct Named {
        const char* name;
        KeyCode key;
    };
    static constexpr Named kNamed[] = {
        {"Escape", KeyCode::Escape},       {"Enter", KeyCode::Return},
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
        {"ArrowUp", KeyCode::UpArrow},     {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow},
    };
    for (const Named& n : kNamed) {
        if (k == n.name) {
            return n.key;
        }
    }
    // Modifiers tell their side only in the physical code.
    static constexpr Named kCodes[] = {
        {"ShiftLeft", KeyCode::LeftShift},     {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl}, {"ControlRight", KeyCode::RightControl},
        {"AltLeft", KeyCode::LeftAlt},         {"AltRight", KeyCode::RightAlt},
    };
    for (const Named& n : kCodes) {
        if (std::strcmp(code, n.name) == 0) {
            return n.key;
        }
    }
    return KeyCode::None;
}

}  // namespace

// The state behind the browser callbacks. Each receives a pointer to it as its user data, so it
// must stay at one address while they are registered; the window holds it on the heap through
// native_.
struct GameWindow::Native {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GameWindow* owner = nullptr;
    // The canvas's size in CSS pixels as RefreshSize last saw it, 0 until a first reading
    // succeeds. ToDrawable then uses a scale of 1.
    double cssWidth = 0;
    double cssHeight = 0;
    FrameLoop loop;
    // The previous frame's timestamp in milliseconds; -1 means there is none to measure from.
    double lastTime = -1;
    // True from RunFrames until the frame callback asks to stop.
    bool running = false;

    // CSS pixels inside the canvas to drawable pixels, y up from the bottom row.
    [[nodiscard]] Vector2 ToDrawable(double x, double y) const {
        // The scale comes from the sizes in use and not from the pixel ratio, so it includes their
        // rounding. On a 400 x 300 canvas with 800 x 600 drawable pixels, the point (10, 20)
        // becomes x = 20 and y = 600 - 1 - 40 = 559.
        const double sx = cssWidth > 0 ? owner->drawableWidth_ / cssWidth : 1.0;
        const double sy = cssHeight > 0 ? owner->drawableHeight_ / cssHeight : 1.0;
        return Vector2{static_cast<float>(x * sx), static_cast<float>(owner->drawableHeight_ - 1 - y * sy)};
    }

    void Post(const InputEvent& event) const {
        Engine* engine = owner->engine_;
        // Input that arrives while no engine is attached, or while another one is current, is
        // dropped and not queued for later.
        if (engine != nullptr && Engine::CurrentOrNull() == engine) {
            engine->GetSystem<InputSystem>().PostFromDevice(event);
        }
    }

    // Serves all four touch events; a type not named in the switch is a move.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
        const auto* self = static_cast<const Native*>(data);
        InputEvent::Kind kind = InputEvent::Kind::TouchMove;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                kind = InputEvent::Kind::TouchDown;
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                kind = InputEvent::Kind::TouchUp;
                break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                kind = InputEvent::Kind::TouchCancel;
                break;
            default:
                break;
        }
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that merely rest on the screen. With two down and one
            // moving, only the moving one is posted.
            if (t.isChanged == 0) {
                continue;
            }
            InputEvent out;
            out.kind = kind;
            out.fingerId = static_cast<int>(t.identifier);
            out.position = self->ToDrawable(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            self->Post(out);
        }
        return EM_TRUE;  // no scrolling, zooming or synthetic mouse events from a touch
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
        const auto* self = static_cast<const Native*>(data);
        InputEvent out;
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            out.kind = InputEvent::Kind::PointerMove;
        } else {
            // The button means something only for presses and releases, which is why moves skip
            // this branch.
            out.button = ButtonFromDom(e->button);
            if (out.button < 0) {
                return EM_FALSE;
            }
            out.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::Kind::PointerDown
                                                          : InputEvent::Kind::PointerUp;
        }
        out.position = self->ToDrawable(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
        self->Post(out);
        return EM_TRUE;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
        const auto* self = static_cast<const Native*>(data);
        const KeyCode key = KeyFromDom(e->key, e->code);
        if (key == KeyCode::None) {
            return EM_FALSE;  // the browser's own keys (reload, zoom, ...) keep working
        }
        // Held keys repeat in the browser; only the first press is posted, but the repeats are
        // still consumed below so that they do not scroll the page, for instance.
        if (e->repeat == 0) {
            InputEvent out;
            out.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.key = key;
            self->Post(out);
        }
        // F11 reaches the game and the browser alike, so the browser's own fullscreen key keeps
        // working.
        return key != KeyCode::F11 ? EM_TRUE : EM_FALSE;
    }

    // The page losing focus (another tab, an app switch) lets go of what was held, as a desktop
    // window losing focus does.
    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
        InputEvent out;
        out.kind = InputEvent::Kind::FocusLost;
        static_cast<const Native*>(data)->Post(out);
        return EM_FALSE;
    }

    // A hidden page gets no animation frames; its sound pauses with it.
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        auto* self = static_cast<Native*>(data);
        // `paused` is optional, and it is told about both hiding and showing, but only while a
        // loop is running.
        if (self->running && self->loop.paused) {
            self->loop.paused(e->hidden != 0);
        }
        self->lastTime = -1;  // no jump in time when it shows again
        return EM_FALSE;
    }

    // Runs one frame; the browser calls it again as long as it returns EM_TRUE. `time` is in
    // milliseconds, while the loop's callbacks get seconds.
    static EM_BOOL OnAnimationFrame(double time, void* data) {
        auto* self = static_cast<Native*>(data);
        GameWindow& window = *self->owner;
        // Comes first so that the frame draws at the canvas's present size.
        window.PumpEvents();
        const float real =
            self->lastTime < 0 ? 1.0f / 60.0f : static_cast<float>((time - self->lastTime) / 1000.0);
        // The loop gets both figures: dt is capped so that one long stall does not become one huge
        // step, and real keeps the measured time. With no earlier frame both start from 1/60 of a
        // second.
        const float dt = std::fmin(real, kLongestFrame);
        self->lastTime = time;
        // Times the frame callback alone, without the size check above, and hands the milliseconds
        // to the page's onFrame hook if it has one.
        const double start = emscripten_get_now();
        const bool more = self->loop.frame(dt, real);
        canopy_frame_shown(emscripten_get_now() - start);
        if (!more) {
            // Cleared before `finished` runs, so a visibility change no longer calls `paused` for
            // a loop that has ended.
            self->running = false;
            if (self->loop.finished) {
                self->loop.finished();
            }
            return EM_FALSE;
        }
        return EM_TRUE;
    }
};

bool GameWindow::DisplayAvailable() {
    return true;
}

bool GameWindow::CanQuit() {
    return false;
}

GameWindow::GameWindow(const WindowOptions& options)
    : native_(std::make_unique<Native>()), headless_(options.headless) {
    // Set before any callback is registered, as ToDrawable and Post go through it without a null
    // check.
    native_->owner = this;
    if (headless_) {
        throw WindowError("the browser has no offscreen GL ES context");
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // With no alpha channel the canvas is opaque, so alpha left in the frame does not let the page
    // show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    native_->context = emscripten_webgl_create_context(kCanvas, &attributes);
    // Emscripten reports failure as zero or a negative error code, which goes into the message.
    if (native_->context <= 0) {
        throw WindowError("cannot make a WebGL 2 context on the page's canvas (error " +
                          std::to_string(native_->context) + ")");
    }
    // GL calls act on the current context, so this has to precede building the device.
    emscripten_webgl_make_context_current(native_->context);
    device_ = std::make_unique<GlesDevice>();

    Native* n = native_.get();
    emscripten_set_touchstart_callback(kCanvas, n, EM_TRUE, &Native::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, n, EM_TRUE, &Native::OnTouch);
    emscripten_set_touchend_callback(kCanvas, n, EM_TRUE, &Native::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, n, EM_TRUE, &Native::OnTouch);
    emscripten_set_mousedown_callback(kCanvas, n, EM_TRUE, &Native::OnMouse);
    emscripten_set_mousemove_callback(kCanvas, n, EM_TRUE, &Native::OnMouse);
    emscripten_set_mouseup_callback(kCanvas, n, EM_TRUE, &Native::OnMouse);
    // Keys are listened for on the window and not on the canvas, which would have to hold the
    // focus to receive them.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, n, EM_TRUE, &Native::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, n, EM_TRUE, &Native::OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, n, EM_TRUE, &Native::OnBlur);
    emscripten_set_visibilitychange_callback(n, EM_TRUE, &Native::OnVisibility);
    // Gives the window its size before the first frame runs.
    RefreshSize();
}

// The order matters: the listeners hold a pointer to native_, so they go before it does, and the
// device goes while the context its GL objects belong to still exists. The removal covers every
// html5 listener registered through Emscripten, not just this window's.
GameWindow::~GameWindow() {
    DetachFromEngine();
    emscripten_html5_remove_all_event_listeners();
    device_.reset();
    if (native_->context > 0) {
        emscripten_webgl_destroy_context(native_->context);
    }
}

void GameWindow::RefreshSize() {
    double cssW = 0;
    double cssH = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW <= 0 ||
        cssH <= 0) {
        return;  // hidden: keep the last size
    }
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels: 412 x 800 CSS pixels at a ratio of 2.625 make 1081.5 x 2100, so
    // 1082 x 2100.
    const int pw = static_cast<int>(std::lround(cssW * ratio));
    const int ph = static_cast<int>(std::lround(cssH * ratio));
    // Stored ahead of the early return below, because page zoom can change the CSS size and the
    // ratio while the pixel size stays: 400 at 2 and 800 at 1 are both 800. Pointer positions
    // would be scaled wrongly otherwise.
    native_->cssWidth = cssW;
    native_->cssHeight = cssH;
    float insets[4] = {0, 0, 0, 0};
    canopy_safe_insets(insets);
    const auto px = [ratio](float css) { return static_cast<float>(css * ratio); };
    // The insets are refreshed even when the size is unchanged, as they can change by themselves.
    // They go from CSS to drawable pixels: 44 at a ratio of 2 is 88.
    Screen::SetSafeInsets({px(insets[0]), px(insets[1]), px(insets[2]), px(insets[3])});
    if (pw == drawableWidth_ && ph == drawableHeight_) {
        return;
    }
    // Reached only on a real change, because setting a canvas's size clears it even when the
    // numbers are the same.
    emscripten_set_canvas_element_size(kCanvas, pw, ph);
    SetDrawableSize(pw, ph, static_cast<float>(ratio), static_cast<float>(ratio));
}

bool GameWindow::PumpEvents() {
    // The browser delivers events between frames, straight into the input queue.
    RefreshSize();
    return true;
}

// Nothing to swap: the browser shows what was drawn once the animation callback returns.
void GameWindow::Present() {}

// Returns at once instead of running until the game ends; the frames come later from the browser.
// The callback keeps a plain pointer to native_, so the window has to outlive the loop.
void GameWindow::RunFrames(FrameLoop loop) {
    native_->loop = std::move(loop);
    native_->lastTime = -1;
    native_->running = true;
    emscripten_request_animation_frame_loop(&Native::OnAnimationFrame, native_.get());
}

void GameWindow::ToggleFullscreen() {
    if (fullscreen()) {
        emscripten_exit_fullscreen();
    } else {
        // Browsers grant fullscreen only in response to a user's action. EM_FALSE means the
        // request is not put off until the next such event, and a refusal is not reported to the
        // caller.
        emscripten_request_fullscreen(kCanvas, EM_FALSE);
    }
}

// Asks the browser each time and keeps no flag, since the user can leave fullscreen without going
// through ToggleFullscreen, with Escape for example.
bool GameWindow::fullscreen() const {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen != 0;
}

int GameWindow::refreshRate() const {
    return 0;  // the browser calls the frames at the display's rate itself
}

// A hidden page, such as a tab in the background, counts as minimised; if the query fails the
// answer is false.
bool GameWindow::minimised() const {
    EmscriptenVisibilityChangeEvent status;
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden != 0;
}

}  // namespace canopy
