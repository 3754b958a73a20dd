#pragma once
// The size of the surface the frame is drawn on, in pixels. The desktop window and the offscreen
// context set it (drawable pixels, so a high-DPI display reports its real resolution); tests set it
// directly. 720 x 1280, the design screen, until someone says otherwise.
#include "platform/process/ResetRegistry.h"

namespace canopy {

// The edges of the screen that a notch, rounded corners or a home bar may cover, in drawable pixels
// from each side; controls and lines of text stay inside. All 0 where nothing covers.
struct ScreenInsets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class Screen {
public:
    [[nodiscard]] static int width() { return width_; }
    [[nodiscard]] static int height() { return height_; }
    // Ignores sizes below one pixel: a minimised window keeps the last real size.
    static void SetSize(int width, int height) {
        if (width > 0 && height > 0) {
            width_ = width;
            height_ = height;
        }
    }

    // Drawable pixels per point (a CSS pixel in a browser, a window coordinate on a desktop): what
    // sizes meant for a finger are measured in. 1 until the window says otherwise.
    [[nodiscard]] static float pixelsPerPoint() { return pixelsPerPoint_; }
    static void SetPixelsPerPoint(float ratio) {
        if (ratio > 0) {
            pixelsPerPoint_ = ratio;
        }
    }

    using Insets = ScreenInsets;
    [[nodiscard]] static Insets safeInsets() { return safeInsets_; }
    // Negative sides count as 0.
    static void SetSafeInsets(Insets insets) {
        const auto clamp = [](float v) { return v > 0 ? v : 0.0f; };
        safeInsets_ = {clamp(insets.left), clamp(insets.right), clamp(insets.top), clamp(insets.bottom)};
    }

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
    static inline float pixelsPerPoint_ = 1;
    static inline Insets safeInsets_{};
    static inline const bool sizeReset_ = ResetRegistry::Add("Screen", [] {
        width_ = 720;
        height_ = 1280;
        pixelsPerPoint_ = 1;
        safeInsets_ = {};
    });
};

}  // namespace canopy
