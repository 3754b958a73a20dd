/*
 * Saves a rectangle of the screen as a PNG when the A key goes down. Update starts the Capture
 * coroutine, which waits for the end of the frame, reads the pixels back, cuts out the rectangle
 * and writes the file. Only a successful write reaches onSaved; each failure before it prints a
 * message and ends the coroutine.
 */
#include "scene/debug/ScreenShot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "config/FileReadAndWrightHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"

namespace canopy {
namespace {

// The game time in its shortest decimal form: 2 s gives "2", 12.5 s "12.5".
std::string ShortSeconds(double seconds) {
    const auto value = static_cast<float>(seconds);
    char buffer[48];
    // Adds digits until the text reads back as the same float: 12.5 gives "1e+01", "12", then
    // "12.5". Nine digits are enough for any float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

}  // namespace

std::string ScreenShot::PathFor(double seconds) {
    return (std::filesystem::path(FileReadAndWrightHelper::GetDataPath()) / (ShortSeconds(seconds) + ".png"))
        .string();
}

std::string ScreenShot::PathForDateAndTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "screenshot-%Y-%m-%d-%H%M%S", &local);
    const std::filesystem::path dir(FileReadAndWrightHelper::GetDataPath());
    std::filesystem::path path = dir / (std::string(stamp) + ".png");
    std::error_code ignored;
    // Shots within one second get "-2", "-3" and so on. If the check itself fails, exists returns
    // false and the loop ends.
    for (int n = 2; std::filesystem::exists(path, ignored); ++n) {
        path = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    }
    return path.string();
}

void ScreenShot::Update() {
    if (Input::GetKeyDown(KeyCode::A)) {
        StartCoroutine(Capture());
    }
}

Routine ScreenShot::Capture() {
    // Taken before the wait, so the name carries the time at which the capture began.
    const double seconds = Time::timeAsDouble;
    co_await WaitForEndOfFrame{};
    const std::shared_ptr<Texture2D> frame = Engine::Current().GetSystem<RenderSystem>().ReadFrame();
    if (frame == nullptr) {
        Debug::LogWarning("ScreenShot: the screen keeps no pixels to save");
        co_return;
    }
    // Cuts the rectangle to the frame: capx = -10 with capwidth = 100 gives 0 to 90. Using x0 and
    // y0 as lower bounds below keeps the size from going negative.
    const int x0 = std::clamp(capx, 0, frame->width());
    const int y0 = std::clamp(capy, 0, frame->height());
    const int x1 = std::clamp(capx + capwidth, x0, frame->width());
    const int y1 = std::clamp(capy + capheight, y0, frame->height());
    if (x1 <= x0 || y1 <= y0) {
        Debug::LogWarning("ScreenShot: the rectangle lies outside the screen");
        co_return;
    }
    Texture2D shot(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Color c = frame->GetPixel(x, y);
            // Makes the saved picture opaque whatever alpha the frame holds.
            c.a = 1;
            shot.SetPixel(x - x0, y - y0, c);
        }
    }
    std::error_code ignored;
    std::filesystem::create_directories(FileReadAndWrightHelper::GetDataPath(), ignored);
    const std::string path = nameByDateAndTime ? PathForDateAndTime(std::time(nullptr)) : PathFor(seconds);
    if (!shot.WritePng(path)) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", path.c_str());
        co_return;
    }
    std::fprintf(stderr, "screenshot: saved %s\n", path.c_str());
    onSaved.Invoke(path);
}

}  // namespace canopy
