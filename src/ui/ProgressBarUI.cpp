/*
 * Keeps a shown number, NumNow, and redraws bar and text from it through FlushRender. SetNum jumps
 * to a value, while SetTargetNum records the start of a move that Update then carries out frame by
 * frame.
 */
#include "ui/ProgressBarUI.h"

#include <cmath>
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

// MaxNum must not be zero, as it divides here. The text rounds down: 2.7 shows as 2.
void ProgressBarUI::FlushRender() {
    if (Image* bar = barImage.get()) {
        bar->transform().SetLocalScale({NumNow / MaxNum, 1, 1});
    }
    if (Text* text = numText.get()) {
        text->SetText(std::to_string(static_cast<long long>(std::floor(NumNow))));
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
