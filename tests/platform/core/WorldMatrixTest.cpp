// The world map a transform keeps between reads follows every change above it: its own local values,
// an ancestor's, a new parent, a copy placed elsewhere, a move made by a script between two reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "testing/EngineFixture.h"

namespace canopy {
namespace {

using testing::EngineTest;

// The chain's local maps composed afresh, walking up from `t`.
Affine2D Composed(const Transform& t) {
    Affine2D m = Affine2D::TRS(t.localPosition(), t.localEulerAngles().z, t.localScale());
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        // The parent's map goes on the left, so a point passes through the child's map first and
        // the outermost ancestor's last.
        m = Affine2D::TRS(p->localPosition(), p->localEulerAngles().z, p->localScale()) * m;
    }
    return m;
}

void ExpectSameMap(const Transform& t, const std::string& what) {
    const Affine2D expected = Composed(t);
    const Affine2D got = t.localToWorldMatrix();
    // The origin shows the translation, the two unit points show where the axes go, and the last
    // point mixes both axes with a negative value. Comparing mapped points covers rotation, scale
    // and position without looking at the matrix entries.
    for (const Vector3 probe : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{-2, 3, 0}}) {
        const Vector3 e = expected.Apply(probe);
        const Vector3 g = got.Apply(probe);
        EXPECT_NEAR(g.x, e.x, 1e-4f) << what;
        EXPECT_NEAR(g.y, e.y, 1e-4f) << what;
        EXPECT_NEAR(g.z, e.z, 1e-4f) << what;
    }
    // The position has its own accessor, so it is checked against the translation of the composed
    // map as well.
    const Vector3 position = t.position();
    EXPECT_NEAR(position.x, expected.tx, 1e-4f) << what;
    EXPECT_NEAR(position.y, expected.ty, 1e-4f) << what;
}

class WorldMatrixTest : public EngineTest {};

// Every case builds a new chain, reads it, makes one change and reads it again. The expected map
// is composed from local values each time, so a kept map that missed the change differs from it.
TEST_F(WorldMatrixTest, ReadAfterEachChangeAboveMatchesTheComposedChain) {
    struct Chain {
        GameObject* grandparent;
        GameObject* parent;
        GameObject* child;
        GameObject* other;
    };
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
    };
    const Case cases[] = {
        {"grandparent moved",
         [](Chain& c) {
             c.grandparent->transform().SetLocalPosition({4, -1, 0});
         }},
        {"grandparent turned",
         [](Chain& c) {
             c.grandparent->transform().Rotate({0, 0, 30});
         }},
        {"grandparent scaled",
         [](Chain& c) {
             c.grandparent->transform().SetLocalScale({3, 0.5f, 1});
         }},
        {"parent placed in world",
         [](Chain& c) {
             // The world position has to be converted through the turned grandparent, and the
             // child below must follow the result.
             c.parent->transform().SetPosition({-6, 2, 0});
         }},
        {"parent turned in world",
         [](Chain& c) {
             c.parent->transform().SetEulerAngles({0, 0, -45});
         }},
        {"child turned by a rotation",
         [](Chain& c) {
             // Set as a quaternion here but read back as Euler angles in Composed, so both forms
             // must agree.
             c.child->transform().SetLocalRotation(Quaternion::Euler({0, 0, 75}));
         }},
        {"child moved under another parent, local kept",
         [](Chain& c) { c.child->transform().SetParent(&c.other->transform(), false); }},
        {"child moved under another parent, world kept",
         [](Chain& c) { c.child->transform().SetParent(&c.other->transform(), true); }},
        {"parent moved to the root", [](Chain& c) { c.parent->transform().SetParent(nullptr, false); }},
        {"child to the root, then the old parent moved",
         [](Chain& c) {
             // Once detached, the child must ignore the old parent's later move, so the link used
             // for invalidation has to go along with the parent link.
             c.child->transform().SetParent(nullptr, false);
             c.parent->transform().SetLocalPosition({9, 9, 0});
         }},
        {"grandparent under another, which then moves",
         [](Chain& c) {
             c.grandparent->transform().SetParent(&c.other->transform(), false);
             // The scale set here has to reach the child through three levels, along a link made
             // just before.
             c.other->transform().SetLocalScale({2, 2, 1});
         }},
    };
    for (const Case& test : cases) {
        Chain c{};
        c.grandparent = &GameObject::Create("grandparent");
        c.parent = &GameObject::Create("parent", &c.grandparent->transform());
        c.child = &GameObject::Create("child", &c.parent->transform());
        c.other = &GameObject::Create("other");
        c.grandparent->transform().SetLocalPosition({1, 2, 0});
        c.grandparent->transform().SetLocalEulerAngles({0, 0, 90});
        c.parent->transform().SetLocalPosition({1, 0, 0});
        c.parent->transform().SetLocalScale({2, 2, 1});
        // Before any change the child sits at (-1, 3): (0, 1) scaled by 2 and moved by (1, 0) is
        // (1, 2), turned by 90 degrees is (-2, 1), and moved by (1, 2) is (-1, 3).
        c.child->transform().SetLocalPosition({0, 1, 0});
        c.other->transform().SetLocalPosition({-3, 5, 0});
        c.other->transform().SetLocalEulerAngles({0, 0, 180});
        // Read first, so every level has a kept map the change has to invalidate.
        ExpectSameMap(c.child->transform(), std::string(test.name) + " (before)");
        (void)c.other->transform().localToWorldMatrix();
        // No frame runs between the change and the next read, so the new value must not depend on
        // a Tick.
        test.change(c);
        ExpectSameMap(c.child->transform(), test.name);
        // The parent is checked too: it must follow changes above it and stay right when only the
        // child was changed.
        ExpectSameMap(c.parent->transform(), test.name);
    }
}

TEST_F(WorldMatrixTest, CopyOfATreeFollowsItsOwnRootNotTheOriginal) {
    GameObject& root = GameObject::Create("Bow");
    GameObject& tip = GameObject::Create("Tip", &root.transform());
    root.transform().SetLocalPosition({10, 0, 0});
    tip.transform().SetLocalPosition({0, 2, 0});
    // This read makes the original tip keep a world map before the tree is copied. A copy that
    // took over that map, or still hung on the original root, would read x as 10 below.
    EXPECT_NEAR(tip.transform().position().x, 10, 1e-5f);

    GameObject& copy = Object::Instantiate(root);
    Transform* copiedTip = copy.transform().Find("Tip");
    ASSERT_NE(copiedTip, nullptr);
    copy.transform().SetLocalPosition({-4, 0, 0});
    EXPECT_NEAR(copiedTip->position().x, -4, 1e-5f);
    EXPECT_NEAR(copiedTip->position().y, 2, 1e-5f);
    // Moving the copy must not reach back into the original.
    EXPECT_NEAR(tip.transform().position().x, 10, 1e-5f);
}

// A script reads a world position, another script moves the reader's grandparent in the same frame,
// and the next read sees the move.
TEST_F(WorldMatrixTest, MoveMadeByAnotherScriptBetweenTwoReadsIsSeen) {
    struct Mover : Behaviour {
        Transform* target = nullptr;
        void Update() override { target->Translate({1, 0, 0}); }
    };
    struct Reader : Behaviour {
        Transform* watched = nullptr;
        std::vector<float> seen;
        void Update() override { seen.push_back(watched->position().x); }
        // LateUpdate runs after the Update of both scripts, so this second read of the frame comes
        // after the move.
        void LateUpdate() override { seen.push_back(watched->position().x); }
    };
    GameObject& base = GameObject::Create("base");
    GameObject& arm = GameObject::Create("arm", &base.transform());
    GameObject& hand = GameObject::Create("hand", &arm.transform());
    // The hand has no offset of its own, so its world x is the base's x plus 0.5.
    arm.transform().SetLocalPosition({0.5f, 0, 0});
    GameObject& scripts = GameObject::Create("scripts");
    // The reader is added before the mover and so updates first. Swapping the two would give 1.5,
    // 1.5, 2.5, 2.5 and leave no move between the two reads of a frame.
    auto& reader = scripts.AddComponent<Reader>();
    reader.watched = &hand.transform();
    auto& mover = scripts.AddComponent<Mover>();
    mover.target = &base.transform();
    Tick(2);
    // Two frames with two reads each.
    ASSERT_EQ(reader.seen.size(), 4u);
    // The reader runs first in each frame: before the move, then after it in LateUpdate.
    EXPECT_NEAR(reader.seen[0], 0.5f, 1e-5f);
    EXPECT_NEAR(reader.seen[1], 1.5f, 1e-5f);
    // The new frame's first read still has the value from the end of the last one; the mover adds
    // its next unit after it.
    EXPECT_NEAR(reader.seen[2], 1.5f, 1e-5f);
    EXPECT_NEAR(reader.seen[3], 2.5f, 1e-5f);
}

}  // namespace
}  // namespace canopy
