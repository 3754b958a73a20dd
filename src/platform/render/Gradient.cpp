/*
 * Keeps colour and alpha as two separate tracks, sorted when set; Evaluate samples each by finding
 * the first key later than t and blending from the one before it.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace canopy {

Gradient::Gradient(Color start, Color end) {
    SetKeys({{start, 0}, {end, 1}}, {{start.a, 0}, {end.a, 1}});
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    colors_ = std::move(colorKeys);
    alphas_ = std::move(alphaKeys);
    // The sort is stable so that keys with equal times keep the order given, which makes a hard
    // step possible.
    std::stable_sort(colors_.begin(), colors_.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphas_.begin(), alphas_.end(),
                     [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    Color rgb = Color::white();
    if (!colors_.empty()) {
        rgb = colors_.front().color;
        if (t >= colors_.back().time) {
            rgb = colors_.back().color;
        } else {
            for (std::size_t i = 1; i < colors_.size(); ++i) {
                // With keys at 0, 0.5, 0.5 and 1, t = 0.5 passes both middle keys and takes the
                // second one's colour.
                if (t < colors_[i].time) {
                    const ColorKey& a = colors_[i - 1];
                    const ColorKey& b = colors_[i];
                    const float span = b.time - a.time;
                    rgb = t <= a.time ? a.color
                                      : Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
                    break;
                }
            }
        }
    }
    float alpha = 1;
    if (!alphas_.empty()) {
        alpha = alphas_.front().alpha;
        if (t >= alphas_.back().time) {
            alpha = alphas_.back().alpha;
        } else {
            for (std::size_t i = 1; i < alphas_.size(); ++i) {
                if (t < alphas_[i].time) {
                    const AlphaKey& a = alphas_[i - 1];
                    const AlphaKey& b = alphas_[i];
                    const float span = b.time - a.time;
                    // Between keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
                    const float f = t <= a.time ? 0.0f : (span > 0 ? (t - a.time) / span : 1.0f);
                    alpha = a.alpha + (b.alpha - a.alpha) * f;
                    break;
                }
            }
        }
    }
    // Alpha comes from its own track; the alpha inside a colour key is dropped.
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace canopy
