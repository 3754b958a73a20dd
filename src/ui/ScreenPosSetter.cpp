/*
 * Recomputes an object's local position and scale from the values it had at the first layout.
 * Check runs at the start and after each frame, and goes on to Init and Flush only when the screen
 * size differs from the last one seen. Flush then handles the edge types itself and leaves the
 * centred type to SetPosTypeMid.
 */
#include "ui/ScreenPosSetter.h"

#include <algorithm>
#include <string>

#include "config/app/AppConfig.h"
#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/Screen.h"
#include "util/PositionHelper.h"

namespace canopy {

// 1 at 9:16, above 1 on wider screens: 1440 x 1920 gives 0.75 / 0.5625, about 1.33.
float ScreenPosSetter::AspectFactor() {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return (w / h) / 0.5625f;
}

void ScreenPosSetter::Init() {
    // Captured once only, so that repeated layouts start from the original values and do not build
    // on each other.
    if (IsInited) {
        return;
    }
    IsInited = true;
    StartPos = transform().localPosition();
    StartScale = transform().localScale();
}

void ScreenPosSetter::Check() {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    // The last size starts at 0 x 0, so the first call goes on to the layout.
    if (w == lastwidth && h == lastheight) {
        return;
    }
    Init();
    lastwidth = w;
    lastheight = h;
    Debug::Log("Resolution :" + std::to_string(Screen::width()) + " X" + std::to_string(Screen::height()));
    Flush();
}

// Needs StartPos and StartScale, so Init has to come first, as it does in Check.
void ScreenPosSetter::Flush() {
    if (PosType == ScreenPosType::ScreenPosType_Mid) {
        SetPosTypeMid();
        return;
    }
    const float a = AspectFactor();
    if (a == 1) {
        return;
    }
    // std::clamp requires MinScaleRate to be no greater than MaxScaleRate.
    const float s = std::clamp(a, MinScaleRate, MaxScaleRate);
    if (s != 1) {
        transform().SetLocalScale({s * StartScale.x, s * StartScale.y, StartScale.z});
    }
    const float W = static_cast<float>(Screen::width());
    const float H = static_cast<float>(Screen::height());
    const float r = PositionHelper::WorldToScreenRate();
    // Turns pixels into world units: the view's height, 2 * CameraSize, spread over H pixels.
    const float k = 2 * AppConfig::CameraSize / H;
    float x = StartPos.x;
    float y = StartPos.y;
    switch (PosType) {
        case ScreenPosType::ScreenPosType_Top:
            // 640 is half the design height, as 360 below is half the design width. The other axis
            // is just multiplied by the unclamped factor.
            y = k * (a * (StartPos.y * r + 640) - 0.5f * H);
            x = a * StartPos.x;
            break;
        case ScreenPosType::ScreenPosType_Bottom:
            y = k * (a * (StartPos.y * r - 640) + 0.5f * H);
            x = a * StartPos.x;
            break;
        case ScreenPosType::ScreenPosType_Left:
            x = k * (a * (StartPos.x * r - 360) + 0.5f * W);
            y = a * StartPos.y;
            break;
        case ScreenPosType::ScreenPosType_Right:
            x = k * (a * (StartPos.x * r + 360) - 0.5f * W);
            y = a * StartPos.y;
            break;
        case ScreenPosType::ScreenPosType_Mid:
            break;
    }
    transform().SetLocalPosition({x, y, StartPos.z});
}

void ScreenPosSetter::SetPosTypeMid() {
    const float a = AspectFactor();
    // The position has only the lower limit, the scale both: with the default limits a factor of
    // 2.5 spreads positions by 2.5 but enlarges by 2, and 0.5 gives 0.6 for both.
    const float p = std::max(a, MinScaleRate);
    transform().SetLocalPosition({p * StartPos.x, p * StartPos.y, StartPos.z});
    const float s = std::clamp(a, MinScaleRate, MaxScaleRate);
    transform().SetLocalScale({s * StartScale.x, s * StartScale.y, StartScale.z});
}

}  // namespace canopy
