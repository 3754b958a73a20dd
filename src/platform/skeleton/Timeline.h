#pragma once
// Keys of one animated property with up to four values (a translation's x and y, a rotation, a
// colour's four channels, a display index). Between two keys the value moves as the earlier key's
// curve says: linearly, not at all until the next key (stepped), or along a cubic Bezier easing
// curve through (0, 0), (x1, y1), (x2, y2), (1, 1) that maps the fraction of time between the keys
// to the fraction of the change.
#include <array>
#include <vector>

namespace canopy {

struct TimelineCurve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    // Fraction of the change reached at fraction `t` of the time between two keys (t in 0..1).
    [[nodiscard]] float Ease(float t) const;
};

struct TimelineKey {
    float time = 0;  // seconds from the animation's start
    std::array<float, 4> values{};
    TimelineCurve curve;  // from this key to the next
};

class Timeline {
public:
    Timeline() = default;
    explicit Timeline(int valueCount) : valueCount_(valueCount) {}

    // Keys must be added in increasing time.
    void AddKey(const TimelineKey& key) { keys_.push_back(key); }
    [[nodiscard]] bool empty() const { return keys_.empty(); }
    [[nodiscard]] const std::vector<TimelineKey>& keys() const { return keys_; }
    [[nodiscard]] int valueCount() const { return valueCount_; }

    // The values at `time`: the first key's before it, the last key's after it. False (and `out`
    // untouched) for a timeline without keys.
    bool Sample(float time, float* out) const;

private:
    std::vector<TimelineKey> keys_;
    int valueCount_ = 1;
};

}  // namespace canopy
