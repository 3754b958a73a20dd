#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/skeleton/Timeline.h"

namespace canopy {
namespace {

Timeline TwoKeys(TimelineCurve curve) {
    Timeline t(1);
    TimelineKey a;
    a.time = 1;
    a.values[0] = 10;
    a.curve = curve;
    TimelineKey b;
    b.time = 3;
    b.values[0] = 30;
    t.AddKey(a);
    t.AddKey(b);
    return t;
}

TEST(Timeline, SamplesBetweenAndOutsideKeys) {
    const TimelineCurve linear;
    const TimelineCurve stepped = TimelineCurve::Stepped();
    const TimelineCurve easeInOut = TimelineCurve::Bezier(0.42f, 0, 0.58f, 1);
    struct Case {
        const char* what;
        TimelineCurve curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"before the first key holds it", linear, 0.0f, 10},
        {"after the last key holds it", linear, 9.0f, 30},
        {"linear halfway", linear, 2.0f, 20},
        {"linear a quarter", linear, 1.5f, 15},
        {"stepped holds until the next key", stepped, 2.9f, 10},
        {"stepped reaches the next key", stepped, 3.0f, 30},
        {"symmetric ease is halfway at half time", easeInOut, 2.0f, 20},
    };
    for (const Case& c : cases) {
        float v = -1;
        ASSERT_TRUE(TwoKeys(c.curve).Sample(c.time, &v)) << c.what;
        EXPECT_NEAR(v, c.expected, 1e-3f) << c.what;
    }
}

TEST(Timeline, EasedCurveLagsThenCatchesUp) {
    const Timeline eased = TwoKeys(TimelineCurve::Bezier(0.42f, 0, 0.58f, 1));
    float early = 0;
    float late = 0;
    eased.Sample(1.5f, &early);
    eased.Sample(2.5f, &late);
    // Slow start: less than the linear 15 a quarter in; symmetric, so as far above 25 at three quarters.
    EXPECT_LT(early, 14.0f);
    EXPECT_GT(early, 10.0f);
    EXPECT_NEAR(late - 20.0f, 20.0f - early, 1e-2f);
}

TEST(Timeline, EmptyTimelineLeavesTheOutputAlone) {
    const Timeline empty(2);
    float v[2] = {7, 8};
    EXPECT_FALSE(empty.Sample(0.5f, v));
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(v[1], 8);
}

Timeline LinearKeys(const std::vector<std::pair<float, float>>& keys) {
    Timeline t(1);
    for (const auto& [time, value] : keys) {
        TimelineKey k;
        k.time = time;
        k.values[0] = value;
        t.AddKey(k);
    }
    return t;
}

TEST(Timeline, ACursorCarriedAcrossSamplesInAnyOrderFindsTheRightKeys) {
    // One cursor through rising, falling and repeated times: each sample must come from the key
    // pair around its own time, not from where the previous sample left the cursor.
    struct Step {
        float time;
        float expected;
    };
    const Timeline rising = LinearKeys({{0, 0}, {1, 10}, {2, 30}, {3, 60}, {4, 100}});
    const Step risingSteps[] = {{0.5f, 5},     {3.5f, 80},  {1.5f, 20},  {1.75f, 25},
                                {0.25f, 2.5f}, {4.5f, 100}, {2.5f, 45},  {-1, 0},
                                {2.0f, 30},    {3.0f, 60},  {3.25f, 70}, {0.75f, 7.5f}};
    // Two keys at the first key's time: at that time the first one holds, later the second leads.
    const Timeline doubledStart = LinearKeys({{1, 0}, {1, 5}, {2, 10}});
    const Step doubledSteps[] = {{1.5f, 7.5f}, {1.0f, 0}, {1.25f, 6.25f}, {0.5f, 0}, {2.5f, 10}};
    const std::pair<const Timeline*, std::vector<Step>> runs[] = {
        {&rising, {std::begin(risingSteps), std::end(risingSteps)}},
        {&doubledStart, {std::begin(doubledSteps), std::end(doubledSteps)}},
    };
    for (const auto& [timeline, steps] : runs) {
        std::uint32_t cursor = 0;
        for (const Step& step : steps) {
            float v[4] = {-1, -1, -1, -1};
            ASSERT_TRUE(timeline->Sample(step.time, v, cursor));
            EXPECT_NEAR(v[0], step.expected, 1e-5f) << "at " << step.time;
        }
    }
}

}  // namespace
}  // namespace canopy
