#include "ui/ProgressBarUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace canopy {

void ProgressBarUI::SetMaxNum(float vMaxNum) {
    NumNow = 0;
    MaxNum = vMaxNum;
    FlushRender();
}

void ProgressBarUI::SetNum(float Num) {
    Debug::Log("SetNum");
    NumNow = Num;
    TargetNum = Num;
    FlushRender();
}

void ProgressBarUI::SetTargetNum(float Num) {
    TargetNum = Num;
    // A move begun during another starts from the value now shown, so the display does not jump.
    TargetStartNum = NumNow;
    flushRate = 0;
    SetEnabled(true);
}

void ProgressBarUI::FlushRender() {
    if (Image* bar = barImage.get()) {
        // Empty without a maximum to measure by (0, below 0, not a number); never past full.
        const float rate = MaxNum > 0 && std::isfinite(MaxNum) && std::isfinite(NumNow)
                               ? std::clamp(NumNow / MaxNum, 0.0f, 1.0f)
                               : 0.0f;
        bar->transform().SetLocalScale({rate, 1, 1});
    }
    if (Text* text = numText.get()) {
        // Printed from the float itself: a value past any integer type (1e30) is shown as it is,
        // not through an undefined conversion; one that is not a number shows as 0.
        const double shown = std::isnan(NumNow) ? 0.0 : std::floor(static_cast<double>(NumNow));
        char digits[64];
        if (std::isinf(shown)) {
            std::snprintf(digits, sizeof digits, "%s", shown > 0 ? "inf" : "-inf");
        } else {
            std::snprintf(digits, sizeof digits, "%.0f", shown == 0.0 ? 0.0 : shown);
        }
        text->SetText(digits);
    }
}

void ProgressBarUI::Update() {
    if (TargetNum != NumNow) {
        flushRate += changeRate;
        if (flushRate < 1) {
            NumNow = TargetStartNum + (TargetNum - TargetStartNum) * flushRate;
            FlushRender();
            return;
        }
        // Assigning the target itself ends the move on the exact value, whatever rounding
        // flushRate has gathered.
        NumNow = TargetNum;
        FlushRender();
    }
    SetEnabled(false);
}

}  // namespace canopy
