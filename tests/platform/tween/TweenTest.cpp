// Tweens through the real frame loop: kinds, eases, completion, kill, lost targets, chains, time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/LogCapture.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

// Frames of an exactly representable length, so elapsed times add up without rounding.
constexpr float kEighth = 0.125f;

// Compares axis by axis, so a failure names the axis that is off. The tolerance is for values in
// mid-tween; end values are checked with EXPECT_EQ, because a tween has to land on its target
// exactly.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public EngineTest {
protected:
    // A child at local (1, 2, 0) under a parent at (10, 0, 0) scaled 2: world (12, 4, 0).
    Transform& MakeChild() {
        // The parent's offset and scale keep world and local values apart, so a kind that wrote in
        // the wrong space would miss: local x 1 is world x 10 + 2 * 1 = 12.
        GameObject& parent = GameObject::Create("parent");
        parent.transform().SetLocalPosition({10, 0, 0});
        parent.transform().SetLocalScale({2, 2, 1});
        GameObject& child = GameObject::Create("child", &parent.transform());
        child.transform().SetLocalPosition({1, 2, 0});
        return child.transform();
    }
};

// One row per tween kind. The expected values hold all three axes, so an axis the kind must not
// touch is checked too: MoveX goes from (12, 4, 0) to (20, 4, 0).
struct KindCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<Tween(Transform&)> make;  // a linear tween over 1 s
    std::function<Vector3(Transform&)> read;
    Vector3 halfway;
    Vector3 end;
};

class TweenKindTest : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKindTest, ReachesHalfwayThenExactlyTheTargetAndLeavesOtherAxesAlone) {
    const KindCase& c = GetParam();
    Transform& t = MakeChild();
    // The rows leave the ease at its default, but their halfway values hold only for a linear one,
    // so it is set here before the first frame.
    c.make(t).SetEase(Ease::Linear);
    Tick(4, kEighth);
    ExpectNear(c.read(t), c.halfway);
    Tick(4, kEighth);
    EXPECT_EQ(c.read(t), c.end);
    // Half a second past the end: a finished tween must neither overshoot nor write anything else.
    Tick(4, kEighth);
    EXPECT_EQ(c.read(t), c.end);
}

Vector3 World(Transform& t) {
    return t.position();
}
Vector3 Local(Transform& t) {
    return t.localPosition();
}
// The child's own scale, which starts at (1, 1, 1); the parent's factor of 2 is not in it.
Vector3 LocalScale(Transform& t) {
    return t.localScale();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenKindTest,
    ::testing::Values(
        KindCase{"Move",
                 [](Transform& tr) {
                     // From world (12, 4, 0), halfway to (20, 10, 0) is (12 + 8 / 2, 4 + 6 / 2, 0)
                     // = (16, 7, 0).
                     return Tween::Move(tr, {20, 10, 0}, 1);
                 },
                 World,
                 {16, 7, 0},
                 {20, 10, 0}},
        KindCase{
            "MoveX", [](Transform& tr) { return Tween::MoveX(tr, 20, 1); }, World, {16, 4, 0}, {20, 4, 0}},
        KindCase{
            "MoveY", [](Transform& tr) { return Tween::MoveY(tr, 10, 1); }, World, {12, 7, 0}, {12, 10, 0}},
        KindCase{"LocalMove",
                 [](Transform& tr) {
                     // From local (1, 2, 0), halfway is (2, 3, 0); the parent's offset and scale
                     // play no part.
                     return Tween::LocalMove(tr, {3, 4, 0}, 1);
                 },
                 Local,
                 {2, 3, 0},
                 {3, 4, 0}},
        KindCase{"LocalMoveX",
                 [](Transform& tr) { return Tween::LocalMoveX(tr, 3, 1); },
                 Local,
                 {2, 2, 0},
                 {3, 2, 0}},
        KindCase{"LocalMoveY",
                 [](Transform& tr) { return Tween::LocalMoveY(tr, 4, 1); },
                 Local,
                 {1, 3, 0},
                 {1, 4, 0}},
        KindCase{"Scale",
                 [](Transform& tr) {
                     return Tween::Scale(tr, Vector3{3, 5, 1}, 1);
                 },
                 LocalScale,
                 {2, 3, 1},
                 {3, 5, 1}},
        KindCase{"ScaleUniform",
                 [](Transform& tr) { return Tween::Scale(tr, 3.0f, 1); },
                 LocalScale,
                 {2, 2, 2},
                 {3, 3, 3}},
        KindCase{"ScaleX",
                 [](Transform& tr) { return Tween::ScaleX(tr, 3, 1); },
                 LocalScale,
                 {2, 1, 1},
                 {3, 1, 1}}),
    [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

// x runs from 0 to 1 over 1 s, so the position is the eased progress itself and can be compared
// with the table directly.
TEST_F(TweenTest, EasesShapeTheProgressAndOutQuadIsTheDefault) {
    struct EaseCase {
        const char* name;
        // Empty means SetEase is not called, so that row tests the default.
        std::optional<Ease> ease;
        float quarter;  // progress at t = 0.25
        float half;     // progress at t = 0.5
    };
    // OutQuad is 1 - (1 - t)^2, which at 0.25 gives 1 - 0.5625 = 0.4375. InCirc is 1 - sqrt(1 -
    // t^2), about 0.032 and 0.134 at the two times.
    const EaseCase cases[] = {
        {"Linear", Ease::Linear, 0.25f, 0.5f},
        {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f},
        {"InCirc", Ease::InCirc, 1.0f - std::sqrt(1.0f - 0.0625f), 1.0f - std::sqrt(0.75f)},
        {"default", std::nullopt, 0.4375f, 0.75f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine().ResetScene();
        Transform& t = GameObject::Create("x").transform();
        Tween tween = Tween::LocalMoveX(t, 1, 1);
        if (c.ease) {
            tween.SetEase(*c.ease);
        }
        Tick(2, kEighth);
        EXPECT_NEAR(t.localPosition().x, c.quarter, 1e-6f);
        Tick(2, kEighth);
        EXPECT_NEAR(t.localPosition().x, c.half, 1e-6f);
        Tick(4, kEighth);
        EXPECT_EQ(t.localPosition().x, 1.0f);
    }
}

TEST_F(TweenTest, CompletionRunsOnceAtTheEndValue) {
    Transform& t = GameObject::Create("x").transform();
    std::vector<float> seen;
    // The completion records the y it sees, which proves that the end value is written before the
    // completion runs. At 0.5 s it is due in the fourth frame, not the third.
    Tween tween = Tween::LocalMoveY(t, 5, 0.5f).OnComplete([&] { seen.push_back(t.localPosition().y); });
    EXPECT_TRUE(tween.IsActive());
    Tick(3, kEighth);
    EXPECT_TRUE(seen.empty());
    Tick(1, kEighth);
    EXPECT_EQ(seen, std::vector<float>{5});
    EXPECT_FALSE(tween.IsActive());
    Tick(8, kEighth);
    EXPECT_EQ(seen.size(), 1u);

    // No duration: the end value and the completion at the first run.
    int instant = 0;
    Tween::LocalMoveY(t, -1, 0).OnComplete([&] { ++instant; });
    Tick(1, kEighth);
    EXPECT_EQ(t.localPosition().y, -1.0f);
    EXPECT_EQ(instant, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstRuns) {
    Transform& t = GameObject::Create("x").transform();
    // The target equals the position at this moment, so a start value read here would keep y at 0
    // throughout. Read at the first run it is 0.5, and halfway to 0 is 0.25.
    Tween::LocalMoveY(t, 0, 1).SetEase(Ease::Linear);
    t.SetLocalPosition({0, 0.5f, 0});  // placed after the tween was made, in the same frame
    Tick(4, kEighth);
    EXPECT_NEAR(t.localPosition().y, 0.25f, 1e-6f);
}

TEST_F(TweenTest, ARowOfAlikeMovesBrokenByOthersKeepsEveryTweenOnItsOwnCurve) {
    // Linear world moves made one after another, broken by a move of a child, an InCirc move and a
    // short tween whose completion destroys the targets of one move made before it and one made
    // after it (mid-walk, after quiet frames); another target is destroyed between frames, again
    // after a quiet frame, and one of the row changes its ease while it runs.
    struct Mover {
        // Dangles once the target is destroyed, so the frame loop must not follow it from
        // destroyedAt on.
        Transform* target;
        float fromX;
        float toX;
        Ease ease;
        Tween tween;
        int completed = 0;
        int destroyedAt = 0;  // the frame after whose step the target is gone; 0: never
        int goneFrom = 0;     // the first frame after whose step the tween has ended
    };
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({100, 0, 0});
    std::vector<Mover> movers;
    movers.reserve(12);
    auto add = [&](Transform& t, float toX, Ease ease) {
        const float fromX = t.position().x;
        movers.push_back({&t, fromX, toX, ease, Tween::Move(t, {toX, 0, 0}, 1).SetEase(ease)});
        const std::size_t n = movers.size() - 1;
        // Captures the index and finds the counter through the vector, so it does not depend on
        // where the element is stored.
        movers[n].tween.OnComplete([&movers, n] { ++movers[n].completed; });
    };
    auto root = [](float x) -> Transform& {
        Transform& t = GameObject::Create("row").transform();
        t.SetPosition({x, 0, 0});
        return t;
    };
    // Indices into movers, in the order of the add calls below; adding a mover in between shifts
    // them. For the roots the index is also the starting x, which the asserts further down use to
    // check these names.
    const std::size_t before = 1, after = 5, between = 8, switched = 10;
    add(root(0), 10, Ease::Linear);
    add(root(1), 11, Ease::Linear);  // before
    Transform& blink = GameObject::Create("blink").transform();
    // Made after movers 0 and 1 and before the rest, and tweens step in the order they were made.
    // It ends in frame 2, when mover 1 has already stepped and mover 5 has not.
    Tween::LocalMoveY(blink, 1, 2 * kEighth).OnComplete([&] {
        Object::DestroyImmediate(movers[before].target->gameObject());
        Object::DestroyImmediate(movers[after].target->gameObject());
    });
    add(root(2), 12, Ease::Linear);
    // Starts at world x 100 through its parent while its local x is 0. The move is in world space,
    // so it ends at world 113, which is local 13.
    add(GameObject::Create("child", &parent.transform()).transform(), 113, Ease::Linear);
    add(root(4), 14, Ease::Linear);
    add(root(5), 15, Ease::Linear);  // after
    add(root(6), 16, Ease::Linear);
    add(root(7), 17, Ease::InCirc);
    add(root(8), 18, Ease::Linear);  // between
    add(root(9), 19, Ease::Linear);
    add(root(10), 20, Ease::Linear);  // switched from Linear to OutQuad after three frames
    movers[before].destroyedAt = 2;
    movers[before].goneFrom = 3;  // it had stepped already when its target went
    movers[after].destroyedAt = 2;
    // Its turn in frame 2 comes after the destruction, so the tween ends within that frame.
    movers[after].goneFrom = 2;
    movers[between].destroyedAt = 4;
    movers[between].goneFrom = 5;
    ASSERT_EQ(movers[after].fromX, 5.0f);
    ASSERT_EQ(movers[between].fromX, 8.0f);
    ASSERT_EQ(movers[switched].fromX, 10.0f);

    for (int frame = 1; frame <= 8; ++frame) {
        Tick(1, kEighth);
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Done before the checks below, which then skip this mover for the rest of the frame
        // instead of following its pointer.
        if (frame == movers[between].destroyedAt) {
            Object::DestroyImmediate(movers[between].target->gameObject());
        }
        // The elapsed time is kept, so the value moves over to the new curve: 13.75 on the linear
        // one after frame 3, then 10 + 10 * 0.75 = 17.5 after frame 4.
        if (frame == 3) {
            movers[switched].ease = Ease::OutQuad;
            movers[switched].tween.SetEase(Ease::OutQuad);
        }
        const float t = static_cast<float>(frame) * kEighth;
        for (std::size_t n = 0; n < movers.size(); ++n) {
            const Mover& m = movers[n];
            // Has to come before the destroyedAt test, which is true from the same frame or an
            // earlier one and would skip these checks for good.
            if (m.goneFrom != 0 && frame >= m.goneFrom) {
                EXPECT_FALSE(m.tween.IsActive()) << n;
                EXPECT_EQ(m.completed, 0) << n;
                continue;
            }
            if (m.destroyedAt != 0 && frame >= m.destroyedAt) {
                continue;  // the tween notices at its next step
            }
            const float x = m.target->position().x;
            if (frame < 8) {
                // The ease switched after frame 3 applies from frame 4 on.
                const Ease ease = n == switched && frame <= 3 ? Ease::Linear : m.ease;
                EXPECT_NEAR(x, m.fromX + (m.toX - m.fromX) * EaseValue(ease, t), 1e-4f) << n;
                EXPECT_EQ(m.completed, 0) << n;
            } else {
                EXPECT_EQ(x, m.toX) << n;
                EXPECT_EQ(m.completed, 1) << n;
            }
        }
    }
    EXPECT_EQ(engine().GetSystem<TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, KilledTweenStopsWhereItStandsAndNeverCompletes) {
    Transform& t = GameObject::Create("x").transform();
    int completed = 0;
    Tween tween = Tween::LocalMoveX(t, 8, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tick(2, kEighth);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    // Two and a half seconds, well past the tween's 1 s: x must stay at 8 * 0.25 = 2, where the
    // kill left it.
    Tick(20, kEighth);
    EXPECT_EQ(t.localPosition().x, 2.0f);
    EXPECT_EQ(completed, 0);
    tween.Kill();    // again, after it ended: nothing happens
    Tween().Kill();  // an empty handle names nothing
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, ACompletionCanKillATweenDueInTheSameFrame) {
    Transform& a = GameObject::Create("a").transform();
    Transform& b = GameObject::Create("b").transform();
    std::vector<std::string> completed;
    // Declared first because the completion below captures it by reference; it gets its tween
    // before any frame runs.
    Tween second;
    Tween::LocalMoveX(a, 1, 0.25f).OnComplete([&] {
        completed.push_back("first");
        second.Kill();
    });
    second = Tween::LocalMoveX(b, 1, 0.25f).OnComplete([&] { completed.push_back("second"); });
    Tick(4, kEighth);
    EXPECT_EQ(completed, std::vector<std::string>{"first"});
    // After frame 1, b stands at 0.75, the default OutQuad at half time. Frame 2 would have
    // written 1.
    EXPECT_LT(b.localPosition().x, 1.0f) << "killed before its last write";
}

TEST_F(TweenTest, StaggeredEndsKeepEachTweenWithItsOwnTargetValuesAndCompletion) {
    // Twelve moves ending over four frames, among them a kill from a completion, a completion that
    // starts twenty more tweens in mid-walk and a target destroyed mid-run; behind them two tweens
    // made later drive one shared value, the one made last winning every frame.
    std::vector<Transform*> objects;
    std::vector<int> completed;
    std::vector<float> completedAt;
    std::vector<Tween> tweens;
    std::vector<Transform*> extras;
    std::vector<int> extraCompleted;
    objects.reserve(12);
    for (int i = 0; i < 12; ++i) {
        objects.push_back(&GameObject::Create("o" + std::to_string(i)).transform());
    }
    for (int i = 0; i < 12; ++i) {
        Transform& t = *objects[static_cast<std::size_t>(i)];
        // Tween i ends in frame i % 4 + 1: 0, 4 and 8 in the first, 1, 5 and 9 in the second, and
        // so on.
        const float duration = static_cast<float>(i % 4 + 1) * kEighth;
        tweens.push_back(Tween::LocalMoveX(t, static_cast<float>(10 + i), duration)
                             .SetEase(Ease::Linear)
                             .OnComplete([&, i] {
                                 completed.push_back(i);
                                 completedAt.push_back(
                                     objects[static_cast<std::size_t>(i)]->localPosition().x);
                                 if (i == 5) {
                                     tweens[9].Kill();  // due in this same frame, after this one
                                 }
                                 if (i == 2) {
                                     // The manager is still stepping its tweens at this point, so
                                     // its walk has to stay valid while twenty more come in.
                                     for (int k = 0; k < 20; ++k) {
                                         extras.push_back(&GameObject::Create("extra").transform());
                                         Tween::LocalMoveY(*extras.back(), static_cast<float>(k), kEighth)
                                             .OnComplete([&, k] { extraCompleted.push_back(k); });
                                     }
                                 }
                             }));
    }
    Transform& shared = GameObject::Create("shared").transform();
    Tween::LocalMoveX(shared, 100, 1).SetEase(Ease::Linear);
    Tween::LocalMoveX(shared, -100, 1).SetEase(Ease::Linear);  // starts from the first one's 12.5

    Tick(1, kEighth);
    Object::DestroyImmediate(objects[7]->gameObject());
    // Tween 7 was due in frame 4 and its completion would read through this slot, so the test
    // relies on it never running.
    objects[7] = nullptr;
    Tick(3, kEighth);
    // Frame by frame: 0, 4, 8; then 1, 5, with 9 killed by 5; then 2, 6, 10; then 3, 11, with 7
    // gone along with its target. Within a frame the order is that of creation.
    EXPECT_EQ(completed, (std::vector<int>{0, 4, 8, 1, 5, 2, 6, 10, 3, 11}));
    for (std::size_t n = 0; n < completed.size(); ++n) {
        EXPECT_EQ(completedAt[n], static_cast<float>(10 + completed[n])) << "tween " << completed[n];
    }
    EXPECT_EQ(objects[9]->localPosition().x, 9.5f) << "killed before its last write";
    // The later tween first ran after the earlier one had written 12.5, so it covers -112.5 in 1
    // s. After four frames it is halfway, at -43.75.
    EXPECT_EQ(shared.localPosition().x, 12.5f - 112.5f * 0.5f);
    // The tweens made in mid-walk ran from the next frame on, each on its own object.
    ASSERT_EQ(extras.size(), 20u);
    std::vector<int> inOrder(20);
    for (int k = 0; k < 20; ++k) {
        inOrder[static_cast<std::size_t>(k)] = k;
        EXPECT_EQ(extras[static_cast<std::size_t>(k)]->localPosition().y, static_cast<float>(k));
    }
    EXPECT_EQ(extraCompleted, inOrder);

    // Both tweens on the shared object end in frame 8. The one made last also writes last, so -100
    // stands and not 100.
    Tick(4, kEighth);
    EXPECT_EQ(shared.localPosition().x, -100.0f);
    EXPECT_EQ(engine().GetSystem<TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, ATweenOnADestroyedTargetStopsSilently) {
    struct Way {
        const char* name;
        bool early;  // destroyed before the tween first ran
        std::function<void(GameObject& target)> destroy;
    };
    // The first three strike after two of the tween's four frames, the last before any. Destroy
    // leaves the target in place for a while, DestroyImmediate removes it at once, and the
    // parent's end must reach the child's tween as well.
    const Way ways[] = {
        {"Destroy", false, [](GameObject& o) { Object::Destroy(o); }},
        {"DestroyImmediate", false, [](GameObject& o) { Object::DestroyImmediate(o); }},
        {"parent destroyed", false,
         [](GameObject& o) { Object::Destroy(o.transform().parent()->gameObject()); }},
        {"destroyed before it ran", true, [](GameObject& o) { Object::DestroyImmediate(o); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        engine().ResetScene();
        GameObject& parent = GameObject::Create("parent");
        GameObject& target = GameObject::Create("target", &parent.transform());
        int completed = 0;
        Tween tween = Tween::Move(target.transform(), {5, 5, 0}, 0.5f).OnComplete([&] { ++completed; });
        if (way.early) {
            way.destroy(target);
        } else {
            Tick(2, kEighth);
            way.destroy(target);  // between frames: a Destroy is still pending at the next tween step
        }
        // A full second, twice the tween's duration, so a completion that was merely late would
        // show up too.
        Tick(8, kEighth);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(engine().GetSystem<TweenManager>().activeCount(), 0u);
    }
}

TEST_F(TweenTest, CompletionsThatStartTheNextTweenChainInOrder) {
    // A screen shake: four 0.05 s moves of world x, each started by the previous one's completion.
    Transform& root = GameObject::Create("root").transform();
    root.SetPosition({0, 1, 0});
    std::vector<std::pair<int, float>> done;  // (step, x at its completion)
    const float targets[] = {-0.4f, 0.0f, -0.4f, 0.0f};
    // Each completion calls step again through this local variable, so it has to outlive the
    // tweens. The index is captured by value because the parameter is gone by the time a
    // completion runs.
    std::function<void(int)> step = [&](int i) {
        Tween::MoveX(root, targets[i], 0.05f).OnComplete([&, i] {
            done.emplace_back(i, root.position().x);
            if (i + 1 < 4) {
                step(i + 1);
            } else {
                // Sets y to 0 as well, which no MoveX does. The position check at the end thus
                // shows that the last tween writes nothing after its own completion.
                root.SetPosition({0, 0, 0});
            }
        });
    };
    step(0);
    Tick(30);
    ASSERT_EQ(done.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(done[i].first, static_cast<int>(i));
        EXPECT_EQ(done[i].second, targets[i]);
    }
    EXPECT_EQ(root.position(), Vector3(0, 0, 0));
    EXPECT_EQ(engine().GetSystem<TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, AnEndlessChainKeepsCyclingWhileItsObjectLives) {
    // A sway: -1, 0, 1, 0 over 3 s each, again and again.
    GameObject& smoke = GameObject::Create("smoke");
    Transform& t = smoke.transform();
    int legs = 0;
    // Like the shake, but the index wraps around, so every completion starts another leg and only
    // the loss of the target ends the chain.
    std::function<void(int)> leg = [&](int i) {
        const float xs[] = {-1, 0, 1, 0};
        Tween::MoveX(t, xs[i], 3).OnComplete([&, i] {
            ++legs;
            leg((i + 1) % 4);
        });
    };
    leg(0);
    Tick(200, kEighth);  // 25 s: eight full legs and part of the ninth
    // A leg takes 24 frames, so eight take 192 and the other 8 belong to the ninth. That one moves
    // from 0 towards -1, which gives the bounds on x below.
    EXPECT_EQ(legs, 8);
    EXPECT_GE(t.position().x, -1.0f);
    EXPECT_LE(t.position().x, 0.0f);
    Object::Destroy(smoke);
    // The leg under way had 16 frames left, so a tween that outlived its object would have raised
    // legs to 9 by now.
    Tick(40, kEighth);
    EXPECT_EQ(legs, 8);
    EXPECT_EQ(engine().GetSystem<TweenManager>().activeCount(), 0u);
}

// Records where its object stands in Update and in LateUpdate.
class PositionProbe : public Behaviour {
public:
    std::vector<float> inUpdate;
    std::vector<float> inLateUpdate;
    void Update() override { inUpdate.push_back(transform().localPosition().x); }
    void LateUpdate() override { inLateUpdate.push_back(transform().localPosition().x); }
};

TEST_F(TweenTest, AdvancesAfterUpdateAndBeforeLateUpdateWithScaledTime) {
    GameObject& go = GameObject::Create("probe");
    auto& probe = go.AddComponent<PositionProbe>();
    Tween::LocalMoveX(go.transform(), 1, 1).SetEase(Ease::Linear);
    Tick(1, kEighth);
    Tick(1, kEighth);
    // In the first frame Update still sees 0 and LateUpdate already sees 0.125, so the tween step
    // lies between them.
    EXPECT_EQ(probe.inUpdate, (std::vector<float>{0, 0.125f}));
    EXPECT_EQ(probe.inLateUpdate, (std::vector<float>{0.125f, 0.25f}));

    Time::timeScale = 0.5f;
    // At half speed two frames add 2 * 0.0625 = 0.125 to the 0.25 reached so far. With a scale of
    // 0 further down, frames pass but the tween holds.
    Tick(2, kEighth);
    EXPECT_EQ(go.transform().localPosition().x, 0.375f);
    Time::timeScale = 0;
    Tick(4, kEighth);
    EXPECT_EQ(go.transform().localPosition().x, 0.375f);
}

// Stand-ins with the getter/setter pairs the renderers and the camera have.
class FakeTint : public Component {
public:
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

private:
    Color color_ = Color::white();
};

class FakeLens : public Component {
public:
    [[nodiscard]] float orthographicSize() const { return size_; }
    void SetOrthographicSize(float s) { size_ = s; }

private:
    float size_ = 6.4f;
};

TEST_F(TweenTest, ColourOrthographicSizeAndAnyPropertyThroughGetterAndSetter) {
    GameObject& go = GameObject::Create("look");
    auto& tint = go.AddComponent<FakeTint>();
    auto& lens = go.AddComponent<FakeLens>();
    Tween::ColorTo(tint, Color(1, 1, 1, 0.3f), 0.5f).SetEase(Ease::Linear);
    Tween::OrthoSize(lens, 8.4f, 0.5f).SetEase(Ease::Linear);
    // The getter supplies the start value, here 0 degrees, and the setter receives each value on
    // the way to 90.
    Tween::To(
        go.transform(), [](Transform& t) { return t.localEulerAngles().z; },
        [](Transform& t, float z) {
            t.SetLocalEulerAngles({0, 0, z});
        },
        90.0f, 0.5f)
        .SetEase(Ease::Linear);
    // Halfway: alpha from 1 to 0.3 is 0.65, the size from 6.4 to 8.4 is 7.4, and the angle is 45.
    Tick(2, kEighth);
    EXPECT_NEAR(tint.color().a, 0.65f, 1e-6f);
    EXPECT_EQ(tint.color().r, 1.0f);
    EXPECT_NEAR(lens.orthographicSize(), 7.4f, 1e-5f);
    EXPECT_NEAR(go.transform().localEulerAngles().z, 45.0f, 1e-4f);
    Tick(2, kEighth);
    EXPECT_EQ(tint.color(), Color(1, 1, 1, 0.3f));
    EXPECT_EQ(lens.orthographicSize(), 8.4f);

    // A destroyed component target is let go like a destroyed object.
    int completed = 0;
    Tween::ColorTo(tint, Color::black(), 0.5f).OnComplete([&] { ++completed; });
    Tick(1, kEighth);
    // Only the component goes while its object lives on, so the tween has to watch the component
    // itself and not just the owner.
    Object::DestroyImmediate(tint);
    Tick(8, kEighth);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, AThrowingCompletionIsLoggedAndTheOthersGoOn) {
    LogCapture capture;
    Transform& a = GameObject::Create("a").transform();
    Transform& b = GameObject::Create("b").transform();
    // Made first, so it throws before the other completion due in the same frame. An exception
    // that escaped the tween step would leave `second` false.
    Tween::LocalMoveX(a, 1, 0.25f).OnComplete([] { throw std::runtime_error("bad end"); });
    bool second = false;
    Tween::LocalMoveX(b, 1, 0.25f).OnComplete([&] { second = true; });
    Tick(2, kEighth);
    EXPECT_TRUE(second);
    EXPECT_TRUE(capture.Contains("tween completion threw: bad end", LogLevel::Error));
}

TEST_F(TweenTest, TheEndValueIsTheTargetExactlyWhereInterpolationWouldRoundOffIt) {
    // From 0.7 to 0.1, start + (end - start) * 1 comes to 0.100000024 in single precision.
    GameObject& go = GameObject::Create("x");
    auto& lens = go.AddComponent<FakeLens>();
    go.transform().SetLocalPosition({0.7f, 0.3f, 0});
    lens.SetOrthographicSize(0.7f);
    // This tween and the next drive one position at the same time, so each must write its own axis
    // and leave the other's progress alone.
    Tween::LocalMoveX(go.transform(), 0.1f, 0.25f);
    Tween::MoveY(go.transform(), 0.1f, 0.25f);
    Tween::OrthoSize(lens, 0.1f, 0.25f);
    Tick(2, kEighth);
    // Compared without a tolerance: the last step has to store the target itself, not the result
    // of the interpolation.
    EXPECT_EQ(go.transform().localPosition(), Vector3(0.1f, 0.1f, 0));
    EXPECT_EQ(lens.orthographicSize(), 0.1f);
}

}  // namespace
}  // namespace canopy::testing
