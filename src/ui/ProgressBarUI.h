#pragma once
// Shows a number moving towards a target as a bar's horizontal scale (value / MaxNum) and as an
// integer text. A move adds changeRate of the way per frame (20 frames with the default), then the
// component switches itself off until the next SetTargetNum.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace canopy {

class ProgressBarUI final : public Behaviour {
public:
    ProgressBarUI() = default;
    ProgressBarUI(const ProgressBarUI&) = default;

    Ref<Text> numText;    // optional
    Ref<Image> barImage;  // optional
    float MaxNum = 1;
    float changeRate = 0.05f;
    float NumNow = 1;
    float TargetNum = 1;
    float TargetStartNum = 1;
    float flushRate = 0;

    void SetMaxNum(float vMaxNum);
    void SetNum(float Num);
    void SetTargetNum(float Num);
    void FlushRender();

protected:
    void Update() override;
};

}  // namespace canopy
