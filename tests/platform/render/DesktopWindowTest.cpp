// The desktop window on a virtual X display with no window manager (Xvfb alone), where a full-screen
// request changes nothing on the screen: the frame must keep following the window's real size, as
// the X server tells it, and a press must land where it is on that frame. Skipped where there is no
// Xvfb.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/input/Input.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Screen.h"
#include "testing/EngineFixture.h"
#include "testing/VirtualDisplay.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not meet the headers above.
#include <X11/Xlib.h>

namespace canopy {
namespace {

// An environment variable set (or unset) for the scope, then put back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DesktopWindowTest : public testing::EngineTest {
protected:
    // The window's size as the X server has it: the one top-level window there is.
    bool RealSize(Display* x, int& width, int& height) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
        bool found = false;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(x, children[i], &a) != 0 && a.map_state == IsViewable) {
                width = a.width;
                height = a.height;
                window_ = children[i];
                found = true;
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }
    // Lets the window take what the X server sent for a while.
    static void Pump(GameWindow& window) {
        for (int i = 0; i < 30; ++i) {
            window.PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::Window window_ = 0;
};

TEST_F(DesktopWindowTest, FullScreenWithoutAWindowManagerKeepsTheFrameToTheWindowsRealSize) {
    VirtualDisplay display("1280x1400x24");
    if (display.name().empty()) {
        GTEST_SKIP() << "no Xvfb here";
    }
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv named("DISPLAY", display.name().c_str());
    std::unique_ptr<GameWindow> window;
    try {
        window = std::make_unique<GameWindow>(WindowOptions{"test", 360, 640, false, false});
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no window on the virtual display: " << e.what();
    }
    window->Attach(engine());
    Display* x = XOpenDisplay(display.name().c_str());
    ASSERT_NE(x, nullptr);
    Pump(*window);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(RealSize(x, width, height));
    ASSERT_EQ(width, 360);
    ASSERT_EQ(height, 640);

    struct Step {
        const char* what;
        bool toggle;
        int resizeTo[2];  // {0, 0}: none; else another client (a window manager, say) resizes it
        bool fullscreen;
    };
    const Step steps[] = {
        {"at the start", false, {0, 0}, false},
        {"after F11", true, {0, 0}, true},
        {"after a second F11", true, {0, 0}, false},
        {"resized by another client", false, {300, 500}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.toggle) {
            window->ToggleFullscreen();
        }
        if (s.resizeTo[0] > 0) {
            XResizeWindow(x, window_, static_cast<unsigned>(s.resizeTo[0]),
                          static_cast<unsigned>(s.resizeTo[1]));
            XSync(x, False);
        }
        Pump(*window);
        ASSERT_TRUE(RealSize(x, width, height));
        EXPECT_EQ(window->fullscreen(), s.fullscreen);
        EXPECT_EQ(window->drawableWidth(), width);
        EXPECT_EQ(window->drawableHeight(), height);
        EXPECT_EQ(Screen::width(), width);
        EXPECT_EQ(Screen::height(), height);
    }

    // A press at a window point lands at that point of the frame (rows counted up from the bottom).
    window->ToggleFullscreen();
    Pump(*window);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 150;
    press.button.y = 100;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    window->PumpEvents();
    Tick();
    ASSERT_TRUE(RealSize(x, width, height));
    EXPECT_EQ(Input::mousePosition().x, 150.0f);
    EXPECT_EQ(Input::mousePosition().y, static_cast<float>(height - 1 - 100));
    XCloseDisplay(x);
    window.reset();
}

}  // namespace
}  // namespace canopy
