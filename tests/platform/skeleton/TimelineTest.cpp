#include <gtest/gtest.h>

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

}  // namespace
}  // namespace canopy
