#pragma once
// Three event lists for a world object touched through WorldTouchEvent: touched down, clicked
// (released after a touch down on it), and back to normal, which every WorldTouchAble raises after
// the per-frame steps of any frame in which the primary pointer was released. A copy's events reach
// the copies of listeners inside the copied tree, and listeners outside it as before.
#include "platform/core/Behaviour.h"
#include "platform/core/Delegate.h"

namespace canopy {

class WorldTouchAble final : public Behaviour {
public:
    WorldTouchAble() = default;
    WorldTouchAble(const WorldTouchAble&) = default;

    MulticastDelegate<> onClick;
    MulticastDelegate<> onDown;
    MulticastDelegate<> onBackToNormal;
    bool _IsTouchDown = false;  // NOLINT(bugprone-reserved-identifier): the name the game's API gives it

    void OnTouchDown();
    void OnTouchUp();
    void BackToNormal();

protected:
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;
};

}  // namespace canopy
