#include "platform/skeleton/Timeline.h"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {
float Cubic(float a, float b, float t) {
    // One coordinate of the cubic through 0, a, b, 1.
    const float u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}
}  // namespace

TimelineCurve TimelineCurve::Bezier(float cx1, float cy1, float cx2, float cy2) {
    TimelineCurve c;
    c.type = Type::Bezier;
    c.x1 = std::clamp(cx1, 0.0f, 1.0f);
    c.y1 = cy1;
    c.x2 = std::clamp(cx2, 0.0f, 1.0f);
    c.y2 = cy2;
    c.Prepare();
    return c;
}

void TimelineCurve::Prepare() {
    if (type != Type::Bezier) {
        return;
    }
    for (int i = 0; i <= kSamples; ++i) {
        table_[static_cast<std::size_t>(i)] = Solve(static_cast<float>(i) / kSamples);
    }
    prepared_ = true;
}

float TimelineCurve::Solve(float t) const {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    // x(s) is monotonic for control points with x in 0..1 (the loader clamps them), so bisection
    // finds the parameter whose x is t; 20 halvings are well below a frame's worth of error.
    float lo = 0;
    float hi = 1;
    float s = t;
    for (int i = 0; i < 20; ++i) {
        s = (lo + hi) * 0.5f;
        if (Cubic(x1, x2, s) < t) {
            lo = s;
        } else {
            hi = s;
        }
    }
    return Cubic(y1, y2, (lo + hi) * 0.5f);
}

bool Timeline::SampleSearch(float time, float* out, std::uint32_t& cursor) const {
    if (keys_.empty()) {
        return false;
    }
    const auto n = static_cast<std::size_t>(valueCount_);
    if (time <= keys_.front().time || keys_.size() == 1) {
        std::copy_n(keys_.front().values.begin(), n, out);
        return true;
    }
    if (time >= keys_.back().time) {
        std::copy_n(keys_.back().values.begin(), n, out);
        return true;
    }
    // The last key at or before `time`: it exists (the first key lies before `time`) and is not the
    // last key (that lies after it).
    std::size_t i = cursor;
    if (i + 1 >= keys_.size() || keys_[i].time > time) {
        const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                           [](float t, const TimelineKey& k) { return t < k.time; });
        i = static_cast<std::size_t>(next - keys_.begin()) - 1;
    } else {
        while (keys_[i + 1].time <= time) {
            ++i;
        }
    }
    cursor = static_cast<std::uint32_t>(i);
    const TimelineKey& a = keys_[i];
    const TimelineKey& b = keys_[i + 1];
    const float span = b.time - a.time;
    const float f = span > 0 ? a.curve.Ease((time - a.time) / span) : 1.0f;
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = a.values[k] + (b.values[k] - a.values[k]) * f;
    }
    return true;
}

}  // namespace canopy
