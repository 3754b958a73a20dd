#include "game/duel/CameraController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace canopy {

Camera* CameraController::Cam() const {
    return GetComponent<Camera>();
}

float CameraController::SizeForWidth(float width) {
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    return width / (2.0f * aspect);
}

void CameraController::RecoverSize() {
    if (Camera* cam = Cam()) {
        cam->SetOrthographicSize(kDesignSize);
    }
}

void CameraController::ChangeSize(float width) {
    if (Camera* cam = Cam()) {
        cam->SetOrthographicSize(SizeForWidth(width));
    }
}

float CameraController::FitFor(float width) {
    return std::max(kDesignSize, SizeForWidth(width));
}

void CameraController::MagnifySize(float width) {
    if (Camera* cam = Cam()) {
        cam->SetOrthographicSize(FitFor(width) - 2.0f);
    }
}

void CameraController::FitSize(float width) {
    if (Camera* cam = Cam()) {
        cam->SetOrthographicSize(FitFor(width));
    }
}

}  // namespace canopy
