#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each sorted by time, blended linearly;
// before the first key the first value holds, after the last key the last. No keys: white, opaque.
#include <vector>

#include "platform/core/Color.h"

namespace canopy {

class Gradient {
public:
    struct ColorKey {
        Color color;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };

    Gradient() = default;
    // A two-key gradient from `start` to `end`, colour and alpha.
    Gradient(Color start, Color end);
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

    [[nodiscard]] Color Evaluate(float t) const;

private:
    std::vector<ColorKey> colors_;
    std::vector<AlphaKey> alphas_;
};

}  // namespace canopy
