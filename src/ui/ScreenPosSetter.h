#pragma once
// Lays an object out again when the screen differs from the 720 x 1280 design screen (9:16):
// centred, or tied to one screen edge, scaled by how much wider than 9:16 the screen is, within
// [MinScaleRate, MaxScaleRate]. Positions are local, in world units. The layout runs before the
// first frame and again after each frame's steps whenever the screen size has changed.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/process/ResetRegistry.h"
#include "platform/ui/Canvas.h"

namespace canopy {

// What the layout ties the object to: the screen's centre or one of its edges.
enum class ScreenPosType {
    ScreenPosType_Mid = 0,
    ScreenPosType_Top = 1,
    ScreenPosType_Bottom = 2,
    ScreenPosType_Left = 3,
    ScreenPosType_Right = 4,
};

class ScreenPosSetter final : public Behaviour {
public:
    ScreenPosSetter() = default;
    ScreenPosSetter(const ScreenPosSetter&) = default;

    ScreenPosType PosType = ScreenPosType::ScreenPosType_Mid;
    Vector3 StartPos;    // local position at the first layout
    Vector3 StartScale;  // local scale at the first layout
    float MaxScaleRate = 2;
    float MinScaleRate = 0.6f;
    static inline Ref<Canvas> _canvas;  // not used by the layout
    static inline const bool canvasReset_ = ResetRegistry::Add("ScreenPosSetter", [] { _canvas = nullptr; });
    bool IsInited = false;
    float lastwidth = 0;
    float lastheight = 0;

    void Flush();
    void SetPosTypeMid();
    void Init();

protected:
    void Start() override { Check(); }
    void LateUpdate() override { Check(); }

private:
    void Check();
    [[nodiscard]] static float AspectFactor();
};

}  // namespace canopy
