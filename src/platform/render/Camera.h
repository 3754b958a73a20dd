#pragma once
// An orthographic 2D camera looking along +z. The frame shows `orthographicSize` world units above
// and below the camera's position; the width follows the screen's real aspect ratio, so a wider
// screen sees more of the world sideways and never a stretched picture. The scene is drawn through
// the camera on the object named "Main Camera". Rotation of the camera object is not applied.
//
// Screen points are pixels with the origin at the bottom-left corner; a screen point's z is the
// depth in front of the camera, so ScreenToWorldPoint({x, y, d}).z is the camera's z plus d.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace canopy {

class Camera final : public Component {
public:
    static constexpr const char* kMainCameraName = "Main Camera";

    Camera() = default;
    Camera(const Camera&) = default;

    // The camera on the active object named "Main Camera"; nullptr when there is none.
    [[nodiscard]] static Camera* main();

    [[nodiscard]] float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // The vertical field of view in degrees, for a perspective camera (orthographic false). Our
    // renderer draws every camera orthographically; the field of view is kept for layout code that
    // adapts it to the screen.
    [[nodiscard]] bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    [[nodiscard]] float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    [[nodiscard]] float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    [[nodiscard]] float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    [[nodiscard]] Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // The size of the surface it renders to (the screen).
    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    [[nodiscard]] float aspect() const;

    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    // World units to clip space [-1, 1].
    [[nodiscard]] Affine2D worldToClipMatrix() const;

protected:
    // A camera makes sure the engine renders.
    void Awake() override;

private:
    float orthographicSize_ = 6.4f;
    bool orthographic_ = true;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Color background_ = Color::FromBytes(34, 51, 40);
};

}  // namespace canopy
