// Point and ray queries against colliders placed, turned and scaled by their transforms.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "testing/EngineFixture.h"

namespace canopy::testing {
namespace {

class QueryTest : public EngineTest {
protected:
    static std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<std::string> names;
        for (Collider2D* c : Physics2D::OverlapPointAll(p)) {
            names.push_back(c->gameObject().name);
        }
        return names;
    }
};

TEST_F(QueryTest, OverlapPointFollowsOffsetRotationAndScale) {
    // A 2 x 0.5 box, offset 1 to the local right, on an object at (3, 1) turned 90 degrees: it stands
    // upright over (3, 2), spanning y 1 .. 3 and x 2.75 .. 3.25.
    GameObject& turned = MakeBox("turned", {3, 1, 0}, {2, 0.5f}, false);
    turned.GetComponent<BoxCollider2D>()->SetOffset({1, 0});
    turned.transform().SetEulerAngles({0, 0, 90});
    // A circle of radius 0.5 under a parent scaled by 2 (and 1 in y): radius 1 around (-4, 0).
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalScale({2, 1, 1});
    GameObject& round = MakeCircle("round", {0, 0, 0}, 0.5f, true);
    round.transform().SetParent(&parent.transform(), false);
    round.transform().SetLocalPosition({-2, 0, 0});

    struct Probe {
        Vector2 point;
        const char* expected;  // nullptr: nothing there
    };
    const Probe probes[] = {
        {{3, 2.9f}, "turned"}, {{3.2f, 1.1f}, "turned"}, {{3, 0.9f}, nullptr},
        {{3.4f, 2}, nullptr},  {{4.5f, 1}, nullptr},  // where the box would be without the turn
        {{-4.9f, 0}, "round"}, {{-4, 0.95f}, "round"},   {{-5.1f, 0}, nullptr},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.point.x) + ", " + std::to_string(p.point.y));
        const std::vector<std::string> found = NamesAt(p.point);
        if (p.expected == nullptr) {
            EXPECT_TRUE(found.empty());
        } else {
            EXPECT_EQ(found, std::vector<std::string>{p.expected});
        }
    }
}

TEST_F(QueryTest, OverlapPointSeesAMoveMadeThisFrameAndListsEveryColliderThere) {
    MakeBox("first", {0, 0, 0}, {2, 2}, false);
    GameObject& second = MakeCircle("second", {5, 0, 0}, 0.5f, true);
    Tick(2);
    EXPECT_EQ(NamesAt({0.2f, 0}), std::vector<std::string>{"first"});
    second.transform().SetPosition({0.2f, 0, 0});  // no physics step in between
    EXPECT_EQ(NamesAt({0.2f, 0}), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(NamesAt({5, 0}).empty());
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0})->gameObject().name, "first");

    second.transform().SetLocalScale({4, 4, 1});  // radius 2 now
    EXPECT_EQ(NamesAt({2.0f, 0}), std::vector<std::string>{"second"});
}

class RaycastTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // Unit boxes centred at x = 2, 4 and 6 on the x axis; their left faces are at 1.5, 3.5, 5.5.
        for (int i = 0; i < 3; ++i) {
            MakeBox("box" + std::to_string(i), {2.0f + 2.0f * static_cast<float>(i), 0, 0}, {1, 1}, i == 1);
        }
    }
};

TEST_F(RaycastTest, HitsComeNearestFirstUpToTheRoomGiven) {
    std::array<RaycastHit2D, 2> hits{};
    ASSERT_EQ(Physics2D::Raycast({0, 0}, {3, 0}, hits), 2);  // direction need not be unit length
    EXPECT_EQ(hits[0].collider->gameObject().name, "box0");
    EXPECT_EQ(hits[1].collider->gameObject().name, "box1");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);

    // From the far side the order turns round.
    std::array<RaycastHit2D, 16> all{};
    ASSERT_EQ(Physics2D::Raycast({10, 0}, {-1, 0}, all), 3);
    EXPECT_EQ(all[0].collider->gameObject().name, "box2");
    EXPECT_EQ(all[2].collider->gameObject().name, "box0");
    EXPECT_NEAR(all[2].distance, 7.5f, 1e-4f);
}

TEST_F(RaycastTest, LengthDirectionAndStartInsideLimitTheHits) {
    std::array<RaycastHit2D, 16> hits{};
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, hits, 3.0f), 1);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 0}, hits), 0);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, hits), 0);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));

    ASSERT_EQ(Physics2D::Raycast({4, 0}, {1, 0}, hits), 2);  // starts inside box1
    EXPECT_EQ(hits[0].collider->gameObject().name, "box1");
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider->gameObject().name, "box2");

    const RaycastHit2D first = Physics2D::Raycast({0, 0.4f}, {1, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->gameObject().name, "box0");
}

TEST_F(RaycastTest, AColliderCastsPastItselfAndItsOwnBody) {
    GameObject& shooter = MakeCircle("shooter", {0, 0, 0}, 0.5f, true);
    shooter.AddComponent<BoxCollider2D>().SetSize({0.2f, 3});  // a second collider on the same object
    auto* circle = shooter.GetComponent<CircleCollider2D>();
    circle->SetOffset({0, 0.1f});
    std::array<RaycastHit2D, 16> hits{};
    ASSERT_EQ(circle->Raycast({1, 0}, hits), 3);
    EXPECT_EQ(hits[0].collider->gameObject().name, "box0");
    EXPECT_NEAR(hits[0].point.y, 0.1f, 1e-4f) << "the ray starts at the collider's centre";

    // With a body, colliders of the same body are skipped too.
    shooter.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
    ASSERT_EQ(circle->Raycast({1, 0}, hits), 3);
    EXPECT_EQ(hits[0].collider->gameObject().name, "box0");
    ASSERT_EQ(circle->Raycast({1, 0}, std::span<RaycastHit2D>(hits.data(), 1)), 1);
}

TEST_F(QueryTest, ACopyJoinsTheWorldWithTheSettingsOfItsOriginal) {
    GameObject& original = MakeBox("crate", {0, 0, 0}, {2, 1}, true);
    original.GetComponent<BoxCollider2D>()->SetOffset({0, 1});
    GameObject& copy = Object::Instantiate(original);
    copy.transform().SetPosition({10, 0, 0});
    const auto* box = copy.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->inWorld());
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(NamesAt({10.9f, 1.4f}), std::vector<std::string>{"crate(Clone)"});
    EXPECT_EQ(NamesAt({0.9f, 1.4f}), std::vector<std::string>{"crate"});
}

}  // namespace
}  // namespace canopy::testing
