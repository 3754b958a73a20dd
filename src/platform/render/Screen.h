#pragma once
// The size of the surface the frame is drawn on, in pixels. The desktop window and the offscreen
// context set it (drawable pixels, so a high-DPI display reports its real resolution); tests set it
// directly. 720 x 1280, the design screen, until someone says otherwise.
#include "platform/process/ResetRegistry.h"

namespace canopy {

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

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
    static inline const bool sizeReset_ = ResetRegistry::Add("Screen", [] {
        width_ = 720;
        height_ = 1280;
    });
};

}  // namespace canopy
