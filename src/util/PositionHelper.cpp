/*
 * Scales positions between world units and design pixels, and answers distance, area and bounds
 * questions about them. Reading an object's position multiplies by WorldToScreenRate; the setters
 * multiply by the inverse before writing to the transform. Device pixels take a separate path
 * through the main camera. All these units travel as plain floats, so callers must keep track of
 * which one a method expects.
 */
#include "util/PositionHelper.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "util/RotationHelper.h"

namespace canopy {

Vector2 PositionHelper::GetPos(const GameObject& obj) {
    return GetPos(obj.transform());
}

Vector2 PositionHelper::GetPos(const Transform& t) {
    const Vector3 p = t.position();
    return GetPos(p.x, p.y);
}

Vector2 PositionHelper::GetPos(float x, float y) {
    return ConvertToPos(x, y);
}

Vector2 PositionHelper::ConvertToPos(float x, float y) {
    const float r = WorldToScreenRate();
    return {x * r, y * r};
}

float PositionHelper::GetScreenPosX(const GameObject& obj) {
    return obj.transform().position().x * WorldToScreenRate();
}

float PositionHelper::GetScreenPosY(const GameObject& obj) {
    return obj.transform().position().y * WorldToScreenRate();
}

Vector3 PositionHelper::GetWorldPos(float x, float y) {
    const float s = ScreenToWorldToRate();
    return {x * s, y * s, 0};
}

Vector3 PositionHelper::GetGameMapPos(float x, float y) {
    const float s = ScreenToWorldToRate();
    return {x / s, y / s, 0};
}

void PositionHelper::SetPosX(GameObject& obj, float x) {
    Vector3 p = obj.transform().position();
    p.x = GetWorldPosX(x);
    // The whole position is read, changed in one coordinate and written back, which is what
    // preserves y and z.
    obj.transform().SetPosition(p);
}

void PositionHelper::SetPosY(GameObject& obj, float y) {
    Vector3 p = obj.transform().position();
    p.y = GetWorldPosY(y);
    obj.transform().SetPosition(p);
}

void PositionHelper::SetPos(GameObject& obj, float x, float y) {
    // Unlike SetPosX and SetPosY, this also resets z to 0. At 100 pixels per unit, (250, 100) puts
    // the object at (2.5, 1, 0).
    obj.transform().SetPosition(GetWorldPos(x, y));
}

void PositionHelper::SetPosValue(GameObject& obj, float x, float y) {
    SetPos(obj, x, y);
}

Vector3 PositionHelper::ConvertToWorldPosVec3(float x, float y) {
    const Camera* camera = Camera::main();
    // The camera is looked up on each call, so the check has to be repeated here before it is
    // dereferenced.
    if (camera == nullptr) {
        throw std::logic_error("PositionHelper: no main camera to convert screen points with");
    }
    return camera->ScreenToWorldPoint({x, y, 10});
}

Vector2 PositionHelper::ConvertToWorldPos(float x, float y) {
    const Vector3 p = ConvertToWorldPosVec3(x, y);
    return {p.x, p.y};
}

Vector2 PositionHelper::GetClickWorldPos() {
    const Vector3 pointer = Input::mousePosition();
    return ConvertToWorldPos(pointer.x, pointer.y);
}

Vector2 PositionHelper::GetScreenRatePos(float x, float y) const {
    // On a 1920 x 1080 device the point (960, 540) becomes (640, 360). Each axis scales on its
    // own, so another aspect ratio stretches the result.
    return {x * 1280.0f / static_cast<float>(Screen::width()),
            y * 720.0f / static_cast<float>(Screen::height())};
}

Vector2 PositionHelper::GetPosByScreenPos(Vector2 /*screenPos*/) {
    return {0, 0};
}

Vector2 PositionHelper::GetScreenPos(Vector2 /*pos*/) {
    return {0, 0};
}

Vector2 PositionHelper::GetScreenPos(const GameObject& /*obj*/) {
    return {0, 0};
}

float PositionHelper::GetDistance(Vector2 a, Vector2 b) {
    return Vector2::Distance(a, b);
}

float PositionHelper::GetDistance(const GameObject& a, const GameObject& b) {
    // Both positions are converted first, so objects one world unit apart at 100 pixels per unit
    // are 100 apart here.
    return GetDistance(GetPos(a), GetPos(b));
}

float PositionHelper::GetXYAbsDistance(const GameObject& a, const GameObject& b) {
    return GetXYAbsDistanceByPos(GetPos(a), GetPos(b));
}

float PositionHelper::GetXYAbsDistanceByPos(Vector2 a, Vector2 b) {
    const float dx = std::fabs(a.x - b.x);
    const float dy = std::fabs(a.y - b.y);
    // For offsets of 3 and 4 this gives 4, where GetDistance would give 5.
    return dx > dy ? dx : dy;
}

bool PositionHelper::IsMinAndMaxAreaContainPos(Vector2 pos, Vector2 min, Vector2 max) {
    return min.x <= pos.x && pos.x <= max.x && min.y <= pos.y && pos.y <= max.y;
}

bool PositionHelper::IsAreaContainPos(Vector2 pos, Vector2 centre, Vector2 size) {
    // Size is the full width and height: centre (0, 0) with size (4, 2) covers x -2..2 and y
    // -1..1.
    const Vector2 half = size * 0.5f;
    return IsMinAndMaxAreaContainPos(pos, centre - half, centre + half);
}

Vector2 PositionHelper::GetMaxPos(Vector2 a, Vector2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}

Vector2 PositionHelper::GetMinPos(Vector2 a, Vector2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}

Vector2 PositionHelper::GetFaceDir(const GameObject& obj) {
    // Uses the local angle, so a parent's rotation is not included.
    return RotationHelper::RotateVec2(Vector2::up(), obj.transform().localEulerAngles().z);
}

bool PositionHelper::IsPosOutOfScreen(float x, float y) {
    // The comparisons are strict, so a point exactly on a bound, such as x = 660, still counts as
    // on screen.
    return x > 660 || x < -560 || y < -840 || y > 940;
}

void PositionHelper::checkOutScreenDelete(GameObject& obj) {
    const Vector3 p = obj.transform().position();
    // These limits are compared with the raw transform position, in world units, unlike the
    // design-pixel box of IsPosOutOfScreen.
    if (p.y < -30 || p.y > 30 || p.x > 18 || p.x < -18) {
        Object::Destroy(obj);
    }
}

}  // namespace canopy
