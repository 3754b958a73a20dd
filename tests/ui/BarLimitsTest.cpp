// A progress bar given a maximum of nothing, or a value past any integer, still draws a bar between
// empty and full and a number as it is.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "testing/EngineFixture.h"
#include "ui/ProgressBarUI.h"

namespace canopy {
namespace {

// Adds nothing to the engine fixture; the name only groups the test.
class BarLimitsTest : public testing::EngineTest {};

// The bar is drawn by scaling the fill along x, so the scale is value / max held between 0 and 1.
TEST_F(BarLimitsTest, TheBarStaysBetweenEmptyAndFullAndTheTextShowsTheValue) {
    GameObject& root = GameObject::Create("bar");
    auto& bar = root.AddComponent<ProgressBarUI>();
    GameObject& fill = GameObject::Create("fill", &root.transform());
    fill.AddComponent<RectTransform>();
    bar.barImage = fill.AddComponent<Image>();
    GameObject& label = GameObject::Create("label", &root.transform());
    label.AddComponent<RectTransform>();
    bar.numText = label.AddComponent<Text>();

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float max, value;
        float scale;
        const char* text;
    };
    // 50 / 200 is 0.25. A maximum of zero, below zero or nan gives an empty bar, and so does an
    // infinite value, while 1e30 fills it. The text rounds down, so -0.5 reads "-1", and large
    // values print every digit of the nearest float. A nan value reads "0".
    const Case cases[] = {
        {200, 50, 0.25f, "50"},
        {200, 99.9f, 0.4995f, "99"},
        {0, 0, 0, "0"},
        {0, 5, 0, "5"},
        {-10, 5, 0, "5"},
        {nan, 5, 0, "5"},
        {100, 1e30f, 1, "1000000015047466219876688855040"},
        {100, -1e30f, 0, "-1000000015047466219876688855040"},
        {100, nan, 0, "0"},
        {100, inf, 0, "inf"},
        {100, -0.5f, 0, "-1"},
    };
    // All cases share one bar, so each sets the maximum first and then the value, and no earlier
    // nan or zero is left over.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.max) + " " + std::to_string(c.value));
        bar.SetMaxNum(c.max);
        bar.SetNum(c.value);
        EXPECT_FLOAT_EQ(fill.transform().localScale().x, c.scale);
        EXPECT_EQ(bar.numText->text(), c.text);
    }
}

}  // namespace
}  // namespace canopy
