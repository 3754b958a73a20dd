#pragma once
// One per scene: finds the world objects under the primary pointer in the frames it goes down and
// up and tells their WorldTouchAble components, unless the pointer is over the user interface
// (the first touch, or the mouse when there are no touches: a mouse behaves as a finger does).
//
// Objects are found by their 2D colliders containing the pointer's world point. Is3D asks the
// camera's ray through the pointer instead; with no 3D physics here, that ray meets exactly the 2D
// colliders at the pointer's world point (the camera looks straight along z), so both ways find
// the same objects.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace canopy {

class Collider2D;

class WorldTouchEvent final : public Behaviour {
public:
    WorldTouchEvent() = default;
    WorldTouchEvent(const WorldTouchEvent&) = default;

    bool Is3D = false;
    // The component that started last and still lives; nullptr when none.
    static WorldTouchEvent* instance();

    void CheckTouchDown();
    void CheckTouchUp();
    void CheckTouchDrag() {}
    void SetButtonsToNormal();

    [[nodiscard]] static std::vector<Collider2D*> GetRayCastArray3D();
    [[nodiscard]] static std::vector<Collider2D*> GetOverLapPointAll();

protected:
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    [[nodiscard]] std::vector<Collider2D*> Touched() const;
};

}  // namespace canopy
