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
    static constexpr int kSamples = 16;

    static TimelineCurve Stepped() {
        TimelineCurve c;
        c.type = Type::Stepped;
        return c;
    }
    // Control x values are clamped into 0..1, so the curve never folds back in time.
    static TimelineCurve Bezier(float cx1, float cy1, float cx2, float cy2);

    Type type = Type::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

    // Fraction of the change reached at fraction `t` of the time between two keys (t in 0..1).
    // A Bezier curve is read from a table of samples once Prepare has run (timelines prepare their
    // keys), and solved exactly otherwise.
    [[nodiscard]] float Ease(float t) const;
    // Fills the sample table; animations sample every bone every frame, and solving the cubic
    // each time costs more than all the rest of the pose.
    void Prepare();
    [[nodiscard]] float Solve(float t) const;

private:
    std::array<float, kSamples + 1> table_{};
    bool prepared_ = false;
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
    void AddKey(const TimelineKey& key) {
        keys_.push_back(key);
        keys_.back().curve.Prepare();
    }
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
