/*
 * Converts between screen pixels, world units and clip space. Position, orthographicSize and the
 * Screen size are read afresh on each call, so nothing is cached to go stale after a move or
 * resize. The three conversions share the same half extents and must change together.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace canopy {

// Also nullptr when the named object has no Camera component.
Camera* Camera::main() {
    GameObject* object = GameObject::Find(kMainCameraName);
    return object ? object->GetComponent<Camera>() : nullptr;
}

void Camera::Awake() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->GetSystem<RenderSystem>();
    }
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    // Cast before dividing: in integers 720 / 1280 would be 0.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform().position();
    const float halfH = orthographicSize_;
    const float halfW = orthographicSize_ * aspect();
    // At size 6.4 on 720 x 1280, halfW is 3.6: x = 0 gives eye.x - 3.6, x = 720 gives eye.x + 3.6.
    return {eye.x + (screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f) * halfW,
            eye.y + (screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f) * halfH, eye.z + screen.z};
}

// Inverse of ScreenToWorldPoint; it divides by the half extents, so orthographicSize must not be
// zero.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    const float halfH = orthographicSize_;
    const float halfW = orthographicSize_ * aspect();
    return {((world.x - eye.x) / halfW + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            ((world.y - eye.y) / halfH + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), world.z - eye.z};
}

Affine2D Camera::worldToClipMatrix() const {
    const Vector3 eye = transform().position();
    const float sx = 1.0f / (orthographicSize_ * aspect());
    const float sy = 1.0f / orthographicSize_;
    // The offsets are scaled too, so the camera's position lands on clip (0, 0).
    return {sx, 0, 0, sy, -eye.x * sx, -eye.y * sy, 0};
}

}  // namespace canopy
