// The parts of GameWindow that are the same on the desktop and in the browser: the device, the
// engine it is attached to and the size it reports. Each backend (GameWindow.cpp, web/GameWindow.cpp)
// makes the context, reads the drawable's size and runs the frames.
#include <GLES3/gl3.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlesDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace canopy {

RenderDevice& GameWindow::device() {
    return *device_;
}

std::string GameWindow::renderer() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text ? text : "";
}

void GameWindow::Attach(Engine& engine) {
    engine_ = &engine;
    engine.GetSystem<InputSystem>();  // created before rendering so input latches first
    engine.GetSystem<RenderSystem>().AttachDevice(device_.get());
    RefreshSize();
    ReportSize();  // also when the size is the one this window already had
}

void GameWindow::SetDrawableSize(int width, int height, float pixelsPerPointX, float pixelsPerPointY) {
    drawableWidth_ = width;
    drawableHeight_ = height;
    pointsToPixelsX_ = pixelsPerPointX;
    pointsToPixelsY_ = pixelsPerPointY;
    ReportSize();
}

void GameWindow::ReportSize() const {
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        return;  // not known yet (a window made minimised, a hidden canvas)
    }
    Screen::SetSize(drawableWidth_, drawableHeight_);
    Screen::SetPixelsPerPoint(pointsToPixelsX_);
    if (engine_ != nullptr) {
        engine_->GetSystem<InputSystem>().SetScreenSize(drawableWidth_, drawableHeight_);
    }
}

void GameWindow::DetachFromEngine() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        if (auto* render = engine->FindSystem<RenderSystem>(); render && &render->device() == device_.get()) {
            render->AttachDevice(nullptr);
        }
    }
}

}  // namespace canopy
