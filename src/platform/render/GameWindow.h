#pragma once
// The surface the game draws on: a desktop window or, headless, an offscreen context.
//
// Desktop: an SDL2 window for the portrait design size (720 x 1280), scaled down to fit the
// display's usable area, resizable and high-DPI aware: the frame is drawn at the drawable's real
// pixel size, Screen reports that size, and the camera follows its aspect ratio.
//
// Headless: SDL's "offscreen" video driver, which makes a GL ES context through EGL on Mesa's
// software rasteriser (llvmpipe) with no display server, at exactly the requested size. The frame
// is real pixels: read it with RenderSystem::ReadFrame after the engine's tick and before Present.
//
// Browser (the web build): the page's canvas with a WebGL 2 context through emscripten's html5 API,
// sized to the canvas's CSS box times the device pixel ratio and refreshed on resize and rotation;
// touches, mouse and keys go into the same input system as the desktop's SDL events.
//
// Attach(engine) points the engine's render system at this window's device and its input system
// at this window's events. SDL and html5 types stay inside this class.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace canopy {

class Engine;
class GlesDevice;
class RenderDevice;

// How a window is made: title, size in pixels, headless (offscreen, no display needed) and vsync.
struct WindowOptions {
    std::string title = "Canopy Duel";
    int width = 720;
    int height = 1280;
    bool headless = false;
    bool vsync = true;
};

// What GameWindow::RunFrames calls.
struct FrameLoop {
    std::function<bool(float dt, float real)> frame;  // one frame; false ends the loop
    std::function<void(bool paused)> paused;          // the window was minimised (true) or is back
    std::function<void()> finished;                   // after the last frame
};

// No window or GL ES 3 context could be made; what() gives SDL's reason.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameWindow {
public:
    // Throws WindowError (with SDL's reason) when no window or GL ES 3 context can be made.
    explicit GameWindow(const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // True when a desktop window can be opened here: a display server is named (DISPLAY,
    // WAYLAND_DISPLAY, or a driver chosen by SDL_VIDEODRIVER) and reachable. Nothing is probed
    // that the environment does not name.
    [[nodiscard]] static bool DisplayAvailable();
    // True where the program may end itself when the player asks (a desktop window); a browser
    // page cannot close itself, and a game that stopped there would leave its last frame standing.
    [[nodiscard]] static bool CanQuit();

    void Attach(Engine& engine);
    // Hands pending window events to the attached engine's input and refreshes the drawable size;
    // false once the user asked to close the window.
    bool PumpEvents();
    // Shows the drawn frame (swaps buffers; in the browser the page shows it after the frame).
    void Present();
    // The frame loop: pumps events, calls loop.frame with the game time of the frame (the seconds
    // since the last one, a long stall counted as one slow frame) and those real seconds, presents,
    // until the window is closed or loop.frame returns false; then calls loop.finished. A minimised
    // (or hidden) window gets no frames, and loop.paused hears when it goes and comes back; where
    // vsync does not hold the loop to the display's rate, a FramePacer does. On the desktop this
    // returns after loop.finished; in the browser it returns at once and the page's animation
    // frames drive the loop (so what the callables use must outlive the call).
    void RunFrames(FrameLoop loop);
    // Switches between the window and desktop full screen (no effect headless). The frame follows the
    // size the window really has afterwards (on X11 from the X server's own events): where nothing
    // resizes it (no window manager), it keeps its size, and so does the frame.
    void ToggleFullscreen();
    [[nodiscard]] bool fullscreen() const;
    // True while the window is minimised (the game pauses then).
    [[nodiscard]] bool minimised() const;
    // The refresh rate of the display the window is on, frames a second; 0 when unknown (headless).
    [[nodiscard]] int refreshRate() const;

    // The window's size in points when it opened, and whether that is smaller than asked for (the
    // asked size did not fit the display's usable area and was scaled down, keeping its shape).
    [[nodiscard]] int openedWidth() const { return openedWidth_; }
    [[nodiscard]] int openedHeight() const { return openedHeight_; }
    [[nodiscard]] bool shrunkToFit() const { return shrunk_; }

    [[nodiscard]] RenderDevice& device();
    [[nodiscard]] int drawableWidth() const { return drawableWidth_; }
    [[nodiscard]] int drawableHeight() const { return drawableHeight_; }
    [[nodiscard]] bool headless() const { return headless_; }
    [[nodiscard]] std::string renderer() const;

private:
    // Frames longer than this (a dragged window, a background tab, a debugger) count as one slow
    // frame of this length rather than a jump in game time.
    static constexpr float kLongestFrame = 0.05f;

    // Reads the drawable's size from the platform (both backends).
    void RefreshSize();
    // Takes a new drawable size and the drawable pixels per window point, and reports it.
    void SetDrawableSize(int width, int height, float pixelsPerPointX, float pixelsPerPointY);
    // Tells Screen and the attached engine's input the current drawable size.
    void ReportSize() const;
    // Points an engine still drawing on this window's device back at the null device.
    void DetachFromEngine();

    struct Native;
    std::unique_ptr<Native> native_;
    std::unique_ptr<GlesDevice> device_;
    Engine* engine_ = nullptr;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    float pointsToPixelsX_ = 1;
    float pointsToPixelsY_ = 1;
    bool headless_ = false;
    int openedWidth_ = 0;
    int openedHeight_ = 0;
    bool shrunk_ = false;
};

}  // namespace canopy
