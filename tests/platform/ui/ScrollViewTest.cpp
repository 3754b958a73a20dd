// The scroll view through the real input path: drags that follow the pointer, flings that coast
// and slow down, ends that clamp or spring back, presses that stop a coasting list, and a drag that
// cancels the button it started on. Also the viewport mask, on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

// A 400 x 600 viewport at the centre of a 720 x 1280 screen (pixels 160..560 x 340..940) holding
// a 400 x 2000 content anchored at its top: content y 0 shows the top end, 1400 the bottom end.
class ScrollViewTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(720, 1280);
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        GameObject& view = GameObject::Create("view", &canvas.transform());
        auto& viewRect = view.AddComponent<RectTransform>();
        viewRect.SetSizeDelta({400, 600});
        view.AddComponent<Image>();
        view.AddComponent<RectMask2D>();
        scroll_ = &view.AddComponent<ScrollRect>();
        GameObject& content = GameObject::Create("content", &view.transform());
        content_ = &content.AddComponent<RectTransform>();
        content_->SetAnchorMin({0, 1});
        content_->SetAnchorMax({1, 1});
        content_->SetPivot({0.5f, 1});
        content_->SetSizeDelta({0, 2000});
        content_->SetAnchoredPosition({0, 0});
        scroll_->content = content_;
        scroll_->horizontal = false;
        Tick();
    }
    float ContentY() const { return content_->anchoredPosition().y; }
    // Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(Vector2 from, Vector2 to, int steps, bool release = true) {
        Input::InjectPointerDown(from);
        Tick();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Input::InjectPointerMove(from + (to - from) * t);
            Tick();
        }
        if (release) {
            Input::InjectPointerUp(to);
            Tick();
        }
    }
    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
};

TEST_F(ScrollViewTest, DragFollowsThePointerAndASlowReleaseStaysPut) {
    scroll_->inertia = false;
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1, 1e-4f);  // top end shown
    Drag({360, 500}, {360, 800}, 10);
    EXPECT_NEAR(ContentY(), 300, 0.01f);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1 - 300.0f / 1400.0f, 1e-4f);
    Tick(30);
    EXPECT_NEAR(ContentY(), 300, 0.01f);
    // Under the threshold it is no drag at all.
    Drag({360, 500}, {360, 506}, 3);
    EXPECT_NEAR(ContentY(), 300, 0.01f);
}

TEST_F(ScrollViewTest, AFlingCoastsSlowsDownAndStopsAtTheEnd) {
    Drag({360, 400}, {360, 700}, 5);  // 60 px a frame, 3600 px/s
    const float released = ContentY();
    EXPECT_GT(scroll_->velocity().y, 1000);
    Tick(5);
    const float coasted = ContentY() - released;
    EXPECT_GT(coasted, 100);
    const float speedBefore = scroll_->velocity().y;
    Tick(5);
    EXPECT_LT(scroll_->velocity().y, speedBefore);  // decelerating
    // Coasting a long way runs into the bottom end; the elastic spring settles it there.
    scroll_->SetVelocity({0, 20000});
    Tick(240);
    EXPECT_NEAR(ContentY(), 1400, 1.0f);
    EXPECT_EQ(scroll_->velocity().y, 0);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0, 1e-3f);
}

TEST_F(ScrollViewTest, ElasticEndsGiveLessThanThePointerAndSpringBackClampedOnesHold) {
    // Pulling the top end down by 300 px moves the content less than that, then it springs back.
    Drag({360, 800}, {360, 500}, 6, false);
    const float pulled = ContentY();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -300);
    Input::InjectPointerUp({360, 500});
    Tick(120);
    EXPECT_NEAR(ContentY(), 0, 0.5f);

    scroll_->movementType = ScrollRect::MovementType::Clamped;
    Drag({360, 800}, {360, 500}, 6);
    EXPECT_NEAR(ContentY(), 0, 0.01f);
    scroll_->SetVelocity({0, 50000});
    Tick(60);
    EXPECT_NEAR(ContentY(), 1400, 0.01f);

    scroll_->movementType = ScrollRect::MovementType::Unrestricted;
    scroll_->inertia = false;
    Drag({360, 500}, {360, 900}, 4);
    EXPECT_NEAR(ContentY(), 1800, 0.01f);
}

TEST_F(ScrollViewTest, APressStopsACoastingListAndNormalisedPositionsMoveTheContent) {
    scroll_->SetVelocity({0, 3000});
    Tick(2);
    Input::InjectPointerDown({360, 600});
    Tick();
    EXPECT_EQ(scroll_->velocity().y, 0);
    const float held = ContentY();
    Tick(10);
    EXPECT_FLOAT_EQ(ContentY(), held);
    Input::InjectPointerUp({360, 600});
    Tick();

    scroll_->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(ContentY(), 1050, 0.01f);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.25f, 1e-4f);
    // Content smaller than the view has nowhere to go.
    content_->SetSizeDelta({0, 300});
    scroll_->SetVerticalNormalizedPosition(0.5f);
    Tick(120);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

// Writes down the positions it is told.
class PositionLog final : public Behaviour {
public:
    std::vector<Vector2> seen;
    void Moved(Vector2 p) { seen.push_back(p); }
};

// A copy of a view caught mid-fling works its own content from rest, while the original's drag and
// speed stay with the original; the copy's moves reach the copy of a listener copied with it and a
// listener outside, never the original's listener.
TEST_F(ScrollViewTest, ACopyWorksItsOwnContentFromRestAndReportsWithinItsCopy) {
    GameObject& view = scroll_->gameObject();
    scroll_->viewport = view.GetComponent<RectTransform>();
    auto& inside = view.AddComponent<PositionLog>();
    auto& outside = GameObject::Create("outside").AddComponent<PositionLog>();
    for (PositionLog* log : {&inside, &outside}) {
        scroll_->onValueChanged += Callback<Vector2>::Bind(log, &PositionLog::Moved);
    }
    Drag({360, 500}, {360, 800}, 5, false);
    ASSERT_TRUE(scroll_->isDragging());
    ASSERT_GT(scroll_->velocity().y, 1000);

    GameObject& copyObject = Object::Instantiate(view, view.transform().parent());
    auto* copy = copyObject.GetComponent<ScrollRect>();
    auto* copiedInside = copyObject.GetComponent<PositionLog>();
    ASSERT_NE(copy, nullptr);
    RectTransform* copiedContent =
        copyObject.transform().Find("content")->gameObject().GetComponent<RectTransform>();
    EXPECT_EQ(copy->content.get(), copiedContent);
    EXPECT_EQ(copy->viewport.get(), copyObject.GetComponent<RectTransform>());
    EXPECT_FALSE(copy->isDragging());
    EXPECT_EQ(copy->velocity(), Vector2{});
    const float copiedAt = copiedContent->anchoredPosition().y;
    EXPECT_NEAR(copiedAt, 300, 0.01f);

    // The release ends the original's drag, which coasts on; the copy stays where it was made.
    Input::InjectPointerUp({360, 800});
    Tick(10);
    EXPECT_GT(ContentY(), copiedAt + 100);
    EXPECT_FLOAT_EQ(copiedContent->anchoredPosition().y, copiedAt);
    scroll_->StopMovement();
    Tick(120);
    const float originalAt = ContentY();
    for (PositionLog* log : {&inside, copiedInside, &outside}) {
        log->seen.clear();
    }

    copy->SetVerticalNormalizedPosition(0.25f);
    Tick();
    EXPECT_NEAR(copiedContent->anchoredPosition().y, 1050, 0.01f);
    EXPECT_FLOAT_EQ(ContentY(), originalAt);
    ASSERT_EQ(copiedInside->seen.size(), 1u);
    EXPECT_NEAR(copiedInside->seen[0].y, 0.25f, 1e-4f);
    EXPECT_TRUE(inside.seen.empty()) << "the original's listener hears nothing of the copy";
    ASSERT_EQ(outside.seen.size(), 1u);
    EXPECT_NEAR(outside.seen[0].y, 0.25f, 1e-4f);

    scroll_->SetVerticalNormalizedPosition(0.5f);
    Tick();
    ASSERT_EQ(inside.seen.size(), 1u);
    EXPECT_NEAR(inside.seen[0].y, 0.5f, 1e-4f);
    EXPECT_EQ(copiedInside->seen.size(), 1u);
    ASSERT_EQ(outside.seen.size(), 2u);
    EXPECT_NEAR(outside.seen[1].y, 0.5f, 1e-4f);
}

TEST_F(ScrollViewTest, ADragCancelsTheButtonItStartedOnATapClicksIt) {
    GameObject& cell = GameObject::Create("cell", &content_->transform());
    auto& rt = cell.AddComponent<RectTransform>();
    rt.SetAnchorMin({0.5f, 1});
    rt.SetAnchorMax({0.5f, 1});
    rt.SetSizeDelta({300, 100});
    rt.SetAnchoredPosition({0, -100});  // centre 100 below the view's top: pixel y 840
    cell.AddComponent<Image>();
    auto& button = cell.AddComponent<Button>();
    int clicks = 0;
    button.onClick += Callback<>::FromLambda([&] { ++clicks; });
    Tick();
    Drag({360, 840}, {360, 845}, 2);
    EXPECT_EQ(clicks, 1);
    Drag({360, 840}, {360, 700}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPressed());
    // Scrolled up past the view's top edge (pixel 940) the cell lies at 950..1050, still on the
    // screen but masked: a tap there misses it.
    scroll_->inertia = false;
    scroll_->movementType = ScrollRect::MovementType::Unrestricted;
    content_->SetAnchoredPosition({0, 160});
    Tick();
    Drag({360, 1000}, {360, 1000}, 0);
    EXPECT_EQ(clicks, 1);
    Drag({360, 930}, {360, 930}, 0);         // no cell below the top edge either: it moved away
    content_->SetAnchoredPosition({0, 60});  // 850..950: its lower part shows
    Tick();
    Drag({360, 900}, {360, 900}, 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollViewTest, TheViewportMaskCutsQuadsAndTheirTextureCoordinates) {
    GameObject& cell = GameObject::Create("cell", &content_->transform());
    auto& rt = cell.AddComponent<RectTransform>();
    rt.SetAnchorMin({0.5f, 1});
    rt.SetAnchorMax({0.5f, 1});
    rt.SetSizeDelta({200, 100});
    // Straddles the view's top edge (pixel 940): from 910 to 1010.
    rt.SetAnchoredPosition({0, 20});
    cell.AddComponent<Image>();
    GameObject& gone = GameObject::Create("gone", &content_->transform());
    auto& goneRect = gone.AddComponent<RectTransform>();
    goneRect.SetAnchorMin({0.5f, 1});
    goneRect.SetAnchorMax({0.5f, 1});
    goneRect.SetAnchoredPosition({0, 400});  // wholly above the view
    gone.AddComponent<Image>();
    Tick();
    const auto& draws = engine().GetSystem<RenderSystem>().nullDevice().draws();
    std::size_t quads = 0;
    for (const auto& d : draws) {
        quads += d.quadCount;
    }
    EXPECT_EQ(quads, 2u);  // the viewport's own image and the cut cell
    const auto& v = draws.back().vertices;
    float top = 0, bottom = 1e9f, vTop = 0, vBottom = 0;
    for (int i = 4; i < 8; ++i) {
        if (v[static_cast<std::size_t>(i)].y > top) {
            top = v[static_cast<std::size_t>(i)].y;
            vTop = v[static_cast<std::size_t>(i)].v;
        }
        if (v[static_cast<std::size_t>(i)].y < bottom) {
            bottom = v[static_cast<std::size_t>(i)].y;
            vBottom = v[static_cast<std::size_t>(i)].v;
        }
    }
    EXPECT_FLOAT_EQ(top, 940);
    EXPECT_FLOAT_EQ(bottom, 910);
    // 30 of the 100 pixels remain: the lower 30 % of the picture (v runs 1 at the bottom to 0.7).
    EXPECT_NEAR(vBottom, 1.0f, 1e-5f);
    EXPECT_NEAR(vTop, 0.7f, 1e-5f);
}

}  // namespace
}  // namespace canopy
