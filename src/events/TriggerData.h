#pragma once
// The generic parameters of a configured level trigger (their meaning belongs to the trigger's user).
// Setting Removed makes the component destroy its object on its next frame.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace canopy {

class TriggerData : public Behaviour {
public:
    void Update() override;

    [[nodiscard]] bool Removed() const { return _Removed; }
    void SetRemoved(bool removed) { _Removed = removed; }
    // True only while not removed and switched on.
    [[nodiscard]] bool IsEnable() const { return !_Removed && _IsEnable; }
    void SetIsEnable(bool enable) { _IsEnable = enable; }

    int Type = 0;
    int ConfigID = 0;
    int UnitonType = 0;
    int Parmiter1 = 0;
    int Parmiter2 = 0;
    float Parmiter3 = 0;
    float Parmiter4 = 0;
    Ref<GameObject> ParObject;
    Ref<GameObject> Par2Object;

private:
    bool _Removed = false;  // NOLINT(bugprone-reserved-identifier): the name the game's API gives it
    bool _IsEnable = true;  // NOLINT(bugprone-reserved-identifier): the name the game's API gives it
};

}  // namespace canopy
