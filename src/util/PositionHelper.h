#pragma once
// Conversions between world units and the framework's design pixels, distances, area tests and
// screen bounds. Design pixels are world units times WorldToScreenRate, measured from the world
// origin (the camera centre while the camera sits there), not from a screen corner.
#include "config/app/AppConfig.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace canopy {

class GameObject;
class Transform;

class PositionHelper {
public:
    // Design pixels per world unit (100 at the design size), and its inverse, from the design screen
    // height and the camera's half height in AppConfig.
    static float WorldToScreenRate() {
        return static_cast<float>(AppConfig::SCREEN_HEIGHT) / (AppConfig::CameraSize * 2.0f);
    }
    static float ScreenToWorldToRate() {
        return AppConfig::CameraSize * 2.0f / static_cast<float>(AppConfig::SCREEN_HEIGHT);
    }
    // Stands for "nowhere".
    static constexpr Vector3 FarAwayPos{-999999.0f, -999999.0f, -999999.0f};

    // World -> design pixels.
    static Vector2 GetPos(const GameObject& obj);
    static Vector2 GetPos(const Transform& t);
    static Vector2 GetPos(float x, float y);
    static Vector2 ConvertToPos(float x, float y);
    static float GetScreenPosX(const GameObject& obj);
    static float GetScreenPosY(const GameObject& obj);

    // Design pixels -> world.
    static float GetWorldPosX(float x) { return x * ScreenToWorldToRate(); }
    static float GetWorldPosY(float y) { return y * ScreenToWorldToRate(); }
    static Vector3 GetWorldPos(float x, float y);
    static Vector3 GetGameMapPos(float x, float y);
    // Setters take design pixels and write the object's world position; the other coordinates stay.
    static void SetPosX(GameObject& obj, float x);
    static void SetPosY(GameObject& obj, float y);
    // The world position becomes (x, y, 0) in world units.
    static void SetPos(GameObject& obj, float x, float y);
    static void SetPosValue(GameObject& obj, float x, float y);

    // Device pixels (origin bottom-left) to the world through the main camera, at depth 10. Throws
    // std::logic_error when the scene has no main camera.
    static Vector2 ConvertToWorldPos(float x, float y);
    static Vector3 ConvertToWorldPosVec3(float x, float y);
    // The world point under the pointer.
    static Vector2 GetClickWorldPos();
    // (x * 1280 / device width, y * 720 / device height), the pairing the older layout code expects.
    [[nodiscard]] Vector2 GetScreenRatePos(float x, float y) const;

    // Kept for callers of the older screen API; they always answer (0, 0).
    static Vector2 GetPosByScreenPos(Vector2 screenPos);
    static Vector2 GetScreenPos(Vector2 pos);
    static Vector2 GetScreenPos(const GameObject& obj);

    static float GetDistance(Vector2 a, Vector2 b);
    // Distance of the two objects' design-pixel positions.
    static float GetDistance(const GameObject& a, const GameObject& b);
    // The larger of |dx| and |dy|.
    static float GetXYAbsDistance(const GameObject& a, const GameObject& b);
    static float GetXYAbsDistanceByPos(Vector2 a, Vector2 b);
    // Closed boxes: a point on the border is inside.
    static bool IsMinAndMaxAreaContainPos(Vector2 pos, Vector2 min, Vector2 max);
    static bool IsAreaContainPos(Vector2 pos, Vector2 centre, Vector2 size);
    static Vector2 GetMaxPos(Vector2 a, Vector2 b);
    static Vector2 GetMinPos(Vector2 a, Vector2 b);
    static Vector2 CloneVector2(Vector2 v) { return v; }
    // Up turned by the object's local z rotation.
    static Vector2 GetFaceDir(const GameObject& obj);

    // True outside the design-pixel box x -560..660, y -840..940 (deliberately not symmetric).
    static bool IsPosOutOfScreen(float x, float y);
    // Destroys the object (at the end of the frame) once its world position leaves x -18..18 or
    // y -30..30; the bounds themselves are inside.
    static void checkOutScreenDelete(GameObject& obj);
};

}  // namespace canopy
