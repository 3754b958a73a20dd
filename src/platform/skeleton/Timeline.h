#pragma once
// Keys of one animated property with up to four values (a translation's x and y, a rotation, a
// colour's four channels, a display index). Between two keys the value moves as the earlier key's
// curve says: linearly, not at all until the next key (stepped), or along a cubic Bezier easing
// curve through (0, 0), (x1, y1), (x2, y2), (1, 1) that maps the fraction of time between the keys
// to the fraction of the change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace canopy {

// How the value moves from one key to the next (see above).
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
    [[nodiscard]] float Ease(float t) const {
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
    // Fills the sample table; animations sample every bone every frame, and solving the cubic
    // each time costs more than all the rest of the pose.
    void Prepare();
    [[nodiscard]] float Solve(float t) const;

private:
    std::array<float, kSamples + 1> table_{};
    bool prepared_ = false;
};

// One key: the property's values at `time`, as many as the timeline has (the rest unused).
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
    bool Sample(float time, float* out) const {
        std::uint32_t cursor = 0;
        return SampleSearch(time, out, cursor);
    }
    // The same, starting the search for the key before `time` at `cursor` (the key found there last
    // time) and leaving the key found in it. A player sampling a rising time finds its key in a step
    // or two; a time before the cursor's key (a loop starting over) is searched afresh.
    bool Sample(float time, float* out, std::uint32_t& cursor) const {
        // Inline for the common path (a key pair found from the cursor), which players run for every
        // timeline of every bone each frame.
        const TimelineKey* first = keys_.data();
        const TimelineKey* last = first + keys_.size();  // no division by the key size
        const std::size_t i = cursor;
        if (first != last && first + i + 1 < last) {  // no keys: data() may be null, not to be offset
            const TimelineKey& a = first[i];
            const TimelineKey& b = first[i + 1];
            if (a.time <= time && time < b.time && time > first->time) {
                const float span = b.time - a.time;
                const float f = a.curve.Ease((time - a.time) / span);
                auto lerp = [&](std::size_t k) { out[k] = a.values[k] + (b.values[k] - a.values[k]) * f; };
                if (valueCount_ == 1) {  // rotations and displays
                    lerp(0);
                } else if (valueCount_ == 2) {  // translations and scales
                    lerp(0);
                    lerp(1);
                } else {
                    for (std::size_t k = 0; k < static_cast<std::size_t>(valueCount_); ++k) {
                        lerp(k);
                    }
                }
                return true;
            }
        }
        return SampleSearch(time, out, cursor);
    }

private:
    bool SampleSearch(float time, float* out, std::uint32_t& cursor) const;

    std::vector<TimelineKey> keys_;
    int valueCount_ = 1;
};

}  // namespace canopy
