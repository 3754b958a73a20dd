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
    const float wanted = SizeForWidth(width);
    // On a very wide screen the design's height would show more world across than the background
    // and the forest fill: hold the view to kMaxHalfWidth across instead, though never narrower than
    // the width wanted for the two characters.
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float height = std::min(kDesignSize, kMaxHalfWidth / aspect);
    return std::max(wanted, height);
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
