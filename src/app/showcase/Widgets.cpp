// canopy-widgets: the widgets showcase. With a display it opens a window to play with; headless
// (or with --screenshot-dir) it runs a scripted session per screen size — the list dragged and
// flung, a cell tapped, the knob pressed and released, the target tapped — and writes PNGs of the
// key moments:
//
//   canopy-widgets --headless --screenshot-dir shots --size 720x1280 --size 1920x1080
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WidgetsScene.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/GameWindow.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"

using namespace canopy;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Session {
    Engine& engine;
    std::string dir;
    std::string size;
    int shots = 0;

    void Run(int frames) { engine.Run(frames, kFrame); }
    void Shot(const std::string& moment) {
        if (dir.empty()) {
            return;
        }
        const auto frame = engine.GetSystem<RenderSystem>().ReadFrame();
        const std::string file =
            (std::filesystem::path(dir) / ("widgets_" + size + "_" + moment + ".png")).string();
        if (frame && frame->WritePng(file)) {
            ++shots;
            std::printf("  %s\n", file.c_str());
        }
    }
    // Press, move in `steps` frames, release: a drag, or with few steps a fling.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Input::InjectPointerDown(from);
        Run(1);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Input::InjectPointerMove(from + (to - from) * t);
            Run(1);
        }
        Input::InjectPointerUp(to);
        Run(1);
    }
    void Tap(Vector2 at) {
        Input::InjectPointerMove(at);
        Input::InjectPointerDown(at);
        Run(1);
        Input::InjectPointerUp(at);
        Run(1);
    }
};

int Scripted(const std::string& dir, int width, int height, bool headless) {
    GameWindow window(WindowOptions{"Canopy Duel widgets", width, height, headless, false});
    Engine engine;
    window.Attach(engine);
    engine.ResetScene("Widgets");
    WidgetsScene::Build();
    Session s{engine, dir, std::to_string(width) + "x" + std::to_string(height)};
    std::printf("widgets %s (%s)\n", s.size.c_str(), window.renderer().c_str());
    s.Run(100);  // fades under way, bars easing
    s.Shot("start");
    float x = 0, y = 0;
    if (WidgetsScene::ListCentre(x, y)) {
        s.Drag({x, y - 150}, {x, y + 150}, 12);  // a slow drag up: the list follows the finger
        s.Run(10);
        s.Shot("dragged");
        s.Drag({x, y - 120}, {x, y + 180}, 4);  // a fling
        s.Run(12);
        s.Shot("fling");
        s.Run(200);
        s.Shot("coasted");
        s.Drag({x, y + 200}, {x, y - 900}, 6);  // flung past the top end: springs back
        s.Run(8);
        s.Shot("stretched");
        s.Run(120);
        s.Tap({x - 40, y});
        s.Run(30);
        s.Shot("selected");
    }
    if (WidgetsScene::KnobCentre(x, y)) {
        Input::InjectPointerMove({x, y});
        Input::InjectPointerDown({x, y});
        s.Run(2);
        s.Shot("knob_pressed");
        Input::InjectPointerUp({x, y});
        s.Run(2);
    }
    if (WidgetsScene::TargetCentre(x, y)) {
        s.Tap({x, y});
    }
    s.Run(150);
    s.Shot("end");
    std::printf("  %s\n", WidgetsScene::Summary().c_str());
    return s.shots;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): an exception no step handles ends the program with its message
int main(int argc, char** argv) {
    CLI::App app{"The framework's widgets, live: a scrolling list, bars, fades, touches and layout"};
    bool headless = false;
    std::string dir;
    std::vector<std::string> sizes;
    app.add_flag("--headless", headless, "run without a window (offscreen rendering), scripted");
    app.add_option("--screenshot-dir", dir, "write PNGs of the scripted session here");
    app.add_option("--size", sizes, "screen size WxH in pixels; repeat for several (default 720x1280)");
    CLI11_PARSE(app, argc, argv);
    if (sizes.empty()) {
        sizes.emplace_back("720x1280");
    }
    try {
        if (!dir.empty()) {
            std::filesystem::create_directories(dir);
        }
        for (const std::string& size : sizes) {
            int w = 0, h = 0;
            if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                std::fprintf(stderr, "widgets: bad size %s (want WxH)\n", size.c_str());
                return 2;
            }
            if (!headless && dir.empty() && !GameWindow::DisplayAvailable()) {
                std::printf("widgets: no display found; running the scripted session headless instead.\n");
                headless = true;
            }
            if (headless || !dir.empty()) {
                Scripted(dir, w, h, headless);
                continue;
            }
            GameWindow window(WindowOptions{"Canopy Duel widgets", w, h, false, true});
            Engine engine;
            window.Attach(engine);
            engine.ResetScene("Widgets");
            WidgetsScene::Build();
            auto last = std::chrono::steady_clock::now();
            while (window.PumpEvents()) {
                const auto now = std::chrono::steady_clock::now();
                engine.Tick(std::min(std::chrono::duration<float>(now - last).count(), 0.05f));
                last = now;
                window.Present();
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "widgets: %s\n", e.what());
        return 1;
    }
}
