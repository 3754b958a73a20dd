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

CameraController::Shot CameraController::CloseShot(float width, float heroX, float enemyX, float reach) {
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    const float left = std::min(heroX, enemyX) - reach;
    const float right = std::max(heroX, enemyX) + reach;
    Shot shot;
    shot.size = std::max(FitFor(width) - 2.0f, (right - left) / (2.0f * aspect));
    // The slides that keep [left, right] inside the view's half width either side of the middle.
    const float half = shot.size * aspect;
    const float least = -half - left;
    const float most = half - right;
    shot.shift = least <= most ? std::clamp(-heroX, least, most) : -(left + right) / 2;
    return shot;
}

CameraController::Shot CameraController::FrameClose(float width, float heroX, float enemyX, float reach) {
    const Shot shot = CloseShot(width, heroX, enemyX, reach);
    if (Camera* cam = Cam()) {
        cam->SetOrthographicSize(shot.size);
    }
    return shot;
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
