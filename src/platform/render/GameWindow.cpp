#include "platform/render/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/input/InputSystem.h"
#include "platform/log/StartupTrace.h"
#include "platform/render/GlesDevice.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet the headers above.
#include <SDL_syswm.h>

namespace canopy {

struct GameWindow::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // On X11 the window's real size, as the X server reports it in its configure events. SDL's own
    // idea of the size is what it asked for: without a window manager a full-screen request changes
    // nothing on the screen, yet SDL reports the display's size from then on.
    bool x11 = false;
    unsigned long x11Window = 0;
    int realWidth = 0;
    int realHeight = 0;
    bool fullscreen = false;  // asked for with ToggleFullscreen
};

namespace {

// Video started by DisplayAvailable on a display it found, kept for the desktop window that
// usually follows: connecting to the display server is a good part of a window's start.
// process-lifetime: the display connection, once made, is kept for the process
bool displayKept = false;

// On X11 the GL ES context comes through EGL: through GLX, SDL first makes a throwaway window and
// context to read GLX's extensions, a good part of a window's start on a software renderer. SDL
// reads the choice when video starts; SDL_VIDEO_X11_FORCE_EGL=0 in the environment keeps GLX.
void PreferEgl() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
}

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Which display the environment names. Left to itself SDL tries Wayland first, and libwayland
// complains on stderr about XDG_RUNTIME_DIR wherever no Wayland session was meant; so with only
// DISPLAY set the window goes to X11 straight away, and with nothing named nothing is tried.
enum class NamedDisplay { Nothing, X11, SdlChooses };

NamedDisplay NamedByEnvironment() {
    if (Named("SDL_VIDEODRIVER") || Named("WAYLAND_DISPLAY")) {
        return NamedDisplay::SdlChooses;
    }
    return Named("DISPLAY") ? NamedDisplay::X11 : NamedDisplay::Nothing;
}

void UseNamedDisplay(NamedDisplay named) {
    if (named == NamedDisplay::X11) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
}

}  // namespace

bool GameWindow::CanQuit() {
    return true;
}

bool GameWindow::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::string(driver) == "offscreen") {
        return false;
    }
    if (displayKept) {
        return true;
    }
    const NamedDisplay named = NamedByEnvironment();
    if (named == NamedDisplay::Nothing) {
        return false;
    }
    UseNamedDisplay(named);
    PreferEgl();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const bool ok = std::string(SDL_GetCurrentVideoDriver()) != "offscreen" && SDL_GetNumVideoDisplays() > 0;
    if (ok) {
        displayKept = true;
    } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return ok;
}

GameWindow::GameWindow(const WindowOptions& options)
    : native_(std::make_unique<Native>()), headless_(options.headless) {
    if (headless_ && displayKept) {
        // The offscreen driver needs video started afresh.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        displayKept = false;
    }
    if (headless_) {
        // Software rendering keeps headless pixels the same on every machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (!displayKept) {
        UseNamedDisplay(NamedByEnvironment());
    }
    if (displayKept) {
        displayKept = false;  // this window takes over the video DisplayAvailable started
    } else if (PreferEgl(); SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw WindowError(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    StartupTrace::Mark("window: SDL video started");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int width = options.width;
    int height = options.height;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (headless_) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Keep the portrait shape and leave room for the window's frame.
            const float scale =
                std::min({1.0f, 0.92f * static_cast<float>(usable.h) / static_cast<float>(height),
                          0.92f * static_cast<float>(usable.w) / static_cast<float>(width)});
            width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
            height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        }
    }
    openedWidth_ = width;
    openedHeight_ = height;
    shrunk_ = width != options.width || height != options.height;
    // Where EGL gives no window or context on X11, GLX is tried: video starts again without EGL.
    const bool retry = std::string(SDL_GetCurrentVideoDriver()) == "x11" &&
                       SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) == SDL_TRUE;
    std::string reason;
    for (int attempt = 0; attempt < (retry ? 2 : 1) && native_->context == nullptr; ++attempt) {
        if (attempt == 1) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                throw WindowError(std::string("cannot start SDL video: ") + SDL_GetError());
            }
        }
        native_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (native_->window == nullptr) {
            reason = "cannot open a window: " + std::string(SDL_GetError());
            continue;
        }
        StartupTrace::Mark("window: opened");
        native_->context = SDL_GL_CreateContext(native_->window);
        if (native_->context == nullptr) {
            reason = "cannot make a GL ES 3.0 context: " + std::string(SDL_GetError());
            SDL_DestroyWindow(native_->window);
            native_->window = nullptr;
        }
    }
    if (native_->context == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(reason);
    }
    SDL_GL_MakeCurrent(native_->window, native_->context);
    if (!headless_) {
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(native_->window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
            native_->x11 = true;
            native_->x11Window = info.info.x11.window;
            SDL_GetWindowSize(native_->window, &native_->realWidth, &native_->realHeight);
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        }
    }
    StartupTrace::Mark("window: GL ES context");
    try {
        device_ = std::make_unique<GlesDevice>();
    } catch (...) {
        SDL_GL_DeleteContext(native_->context);
        SDL_DestroyWindow(native_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    RefreshSize();
    StartupTrace::Mark("window: render device");
}

GameWindow::~GameWindow() {
    DetachFromEngine();
    SDL_GL_MakeCurrent(native_->window, native_->context);
    device_.reset();
    SDL_GL_DeleteContext(native_->context);
    SDL_DestroyWindow(native_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::RefreshSize() {
    if (native_->x11) {
        // X11 windows have no separate point size: the drawable is the window, pixel for pixel.
        if (native_->realWidth > 0 && native_->realHeight > 0) {
            SetDrawableSize(native_->realWidth, native_->realHeight, 1.0f, 1.0f);
        }
        return;
    }
    int pw = 0;
    int ph = 0;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(native_->window, &pw, &ph);
    SDL_GetWindowSize(native_->window, &w, &h);
    if (pw <= 0 || ph <= 0) {
        return;  // minimised: keep the last size
    }
    SetDrawableSize(pw, ph, w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f,
                    h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.0f);
}

bool GameWindow::PumpEvents() {
    bool open = true;
    RefreshSize();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            open = false;
            continue;
        }
        if (event.type == SDL_SYSWMEVENT) {
            const SDL_SysWMmsg* msg = event.syswm.msg;
            if (native_->x11 && msg != nullptr && msg->subsystem == SDL_SYSWM_X11 &&
                msg->msg.x11.event.type == ConfigureNotify &&
                msg->msg.x11.event.xconfigure.window == native_->x11Window) {
                native_->realWidth = msg->msg.x11.event.xconfigure.width;
                native_->realHeight = msg->msg.x11.event.xconfigure.height;
                RefreshSize();
            }
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            // Sizes are ours to report, in drawable pixels rather than the event's window points;
            // the window losing focus goes on to the input (held buttons let go, a duel pauses).
            RefreshSize();
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) {
                continue;
            }
        }
        // Mouse coordinates come in window points; the game works in drawable pixels.
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
            event.button.x =
                static_cast<Sint32>(std::lround(static_cast<float>(event.button.x) * pointsToPixelsX_));
            event.button.y =
                static_cast<Sint32>(std::lround(static_cast<float>(event.button.y) * pointsToPixelsY_));
        } else if (event.type == SDL_MOUSEMOTION) {
            event.motion.x =
                static_cast<Sint32>(std::lround(static_cast<float>(event.motion.x) * pointsToPixelsX_));
            event.motion.y =
                static_cast<Sint32>(std::lround(static_cast<float>(event.motion.y) * pointsToPixelsY_));
        }
        if (engine_ != nullptr && Engine::CurrentOrNull() == engine_) {
            engine_->GetSystem<InputSystem>().HandleSdlEvent(event);
        }
    }
    return open;
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(native_->window);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): by value as the browser's loop, which keeps it
void GameWindow::RunFrames(FrameLoop loop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Vsync holds the loop to the display where it is in force; the pacer where it is not.
    FramePacer pacer(refreshRate());
    bool paused = false;
    bool shown = false;
    while (PumpEvents()) {
        const auto now = Clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        const float dt = std::min(real, kLongestFrame);
        last = now;
        if (minimised()) {
            // Paused: no frames while nobody can see them, and no jump in time afterwards.
            if (!paused && loop.paused) {
                loop.paused(true);
            }
            paused = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            pacer.Restart();
            continue;
        }
        if (paused && loop.paused) {
            loop.paused(false);
        }
        paused = false;
        // The frame that ends the loop is shown as well: it has been drawn.
        const bool more = loop.frame(dt, real);
        Present();
        if (!shown) {
            shown = true;
            StartupTrace::Mark("first frame shown");
        }
        if (!more) {
            break;
        }
        pacer.EndFrame();
    }
    if (loop.finished) {
        loop.finished();
    }
}

void GameWindow::ToggleFullscreen() {
    if (headless_) {
        return;
    }
    // The state asked for is kept here: SDL's flag follows what the window manager does, and
    // without one it can read back either way, so a second F11 would not bring the window back.
    native_->fullscreen = !native_->fullscreen;
    SDL_SetWindowFullscreen(native_->window, native_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

bool GameWindow::fullscreen() const {
    return native_->fullscreen;
}

bool GameWindow::minimised() const {
    return !headless_ && (SDL_GetWindowFlags(native_->window) & SDL_WINDOW_MINIMIZED) != 0;
}

int GameWindow::refreshRate() const {
    if (headless_) {
        return 0;
    }
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(native_->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

}  // namespace canopy
