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

float TimelineCurve::Ease(float t) const {
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            return 0;
        case Type::Bezier:
            break;
    }
    if (!prepared_) {
        return Solve(t);
    }
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    const float f = t * kSamples;
    const auto i = static_cast<std::size_t>(f);
    const float frac = f - static_cast<float>(i);
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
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

bool Timeline::Sample(float time, float* out) const {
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
    // The last key at or before `time`.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const TimelineKey& k) { return t < k.time; });
    const TimelineKey& b = *next;
    const TimelineKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? a.curve.Ease((time - a.time) / span) : 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = a.values[i] + (b.values[i] - a.values[i]) * f;
    }
    return true;
}

}  // namespace canopy
