// Forest layout: the first pair of branches, where later targets may go, the too-close rule, the
// empty-target case, the order of the random draws and the wrapping of trunks.
#include <cmath>
#include <set>
#include <string>

#include "WorldFixture.h"
#include "platform/core/Random.h"
#include "platform/log/LogCapture.h"

namespace canopy::testing {
namespace {

class ForestTest : public WorldTest {
protected:
    // The kind of place a target stands at, seen from the hero's stand point.
    static std::string Where(Vector3 from, Vector3 to) {
        return std::string(to.x < from.x ? "left" : "right") + (to.y > from.y ? "top" : "down");
    }
};

TEST_F(ForestTest, TheFirstTargetStandsUpAndToTheRightWithinTheLevelsRanges) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::InitState(seed);
        ForestManageScript& forest = MakeForest(3);
        forest.UpdateForest();

        const Ref<GameObject> hero = DuelBranches::LeadingBranch;
        const Ref<GameObject> target = DuelBranches::TargetBranch;
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(hero->transform().position(), (Vector3{-3, -2, 0}));
        EXPECT_TRUE(IsRight(hero)) << "the hero's first branch grows to the right of its tree";
        EXPECT_EQ(hero->transform().parent(), &forest.Branch->transform());

        const Vector3 p = Stand(hero);
        const Vector3 s = Stand(target);
        EXPECT_GE(s.x - p.x, 5.0f - 1e-4f);
        EXPECT_LE(s.x - p.x, 6.0f + 1e-4f);
        EXPECT_GE(s.y - p.y, 1.0f - 1e-4f);
        EXPECT_LE(s.y - p.y, 2.0f + 1e-4f);

        // One tree under each branch, the third its mirror image on the hero's left.
        EXPECT_FLOAT_EQ(X(forest.LeadingTree), -3.0f);
        EXPECT_FLOAT_EQ(X(forest.RightTargetTree), X(target));
        EXPECT_FLOAT_EQ(X(forest.LeftTargetTree), -3.0f - (X(target) + 3.0f));
        for (const auto& tree : {forest.LeadingTree, forest.LeftTargetTree, forest.RightTargetTree}) {
            EXPECT_EQ(tree->transform().position().y, 0.0f) << "trees move along x only";
        }
        Object::DestroyImmediate(forest.gameObject());
    }
}

// The state after a move, as the controller leaves it: the hero's branch at the origin on the side
// tree that held the last target, his previous branch at `last` on the tree that led, and the third
// tree on the far side of that one.
class NextTargetTest : public ForestTest {
protected:
    ForestManageScript& Layout(Vector3 last) {
        ForestManageScript& forest = MakeForest(2);
        const bool fromRight = last.x > 0;
        Ref<GameObject>& heroTree = fromRight ? forest.LeftTargetTree : forest.RightTargetTree;
        Ref<GameObject>& farTree = fromRight ? forest.RightTargetTree : forest.LeftTargetTree;
        heroTree->transform().SetPosition({0, 0, 0});
        forest.LeadingTree->transform().SetPosition({last.x, 0, 0});
        farTree->transform().SetPosition({2 * last.x, 0, 0});
        GameObject& hero = Object::Instantiate(*forest.BranchList[0], &forest.Branch->transform());
        hero.transform().SetPosition({0, 0, 0});
        hero.GetComponent<OneTreeSide>()->IsRight = fromRight;  // it grew toward the hero's old place
        GameObject& previous = Object::Instantiate(*forest.BranchList[0], &forest.Branch->transform());
        previous.transform().SetPosition(last);
        DuelBranches::LeadingBranch = hero;
        DuelBranches::LastBranch = previous;
        return forest;
    }
};

TEST_F(NextTargetTest, CandidatesNeverPointBackToTheLastBranch) {
    struct Case {
        Vector3 last;
        const char* back;  // the direction toward the previous branch
    };
    for (const Case c : {Case{{5, 2, 0}, "righttop"}, Case{{5, -2, 0}, "rightdown"},
                         Case{{-5, 2, 0}, "lefttop"}, Case{{-5, -2, 0}, "leftdown"}}) {
        SCOPED_TRACE(std::string("came from ") + c.back);
        std::set<std::string> seen;
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            Random::InitState(seed);
            ForestManageScript& forest = Layout(c.last);
            const Vector3 p = Stand(DuelBranches::LeadingBranch);
            ASSERT_TRUE(forest.UpdateForest());
            const Ref<GameObject> target = DuelBranches::TargetBranch;
            ASSERT_NE(target, nullptr);
            seen.insert(Where(p, Stand(target)));
            Object::DestroyImmediate(forest.gameObject());
        }
        EXPECT_EQ(seen.count(c.back), 0u);
        EXPECT_EQ(seen.size(), 3u) << "the other three directions all come up";
    }
}

TEST_F(NextTargetTest, TreesAreRecycledSoTheHerosTreeIsFlankedOnBothSides) {
    // Came from the right: the hero stands on what was the left tree, which now leads.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        Random::InitState(seed);
        ForestManageScript& forest = Layout({5, 2, 0});
        const Ref<GameObject> oldLeading = forest.LeadingTree;
        const Ref<GameObject> oldLeft = forest.LeftTargetTree;
        const Ref<GameObject> oldRight = forest.RightTargetTree;
        forest.UpdateForest();
        const Ref<GameObject> target = DuelBranches::TargetBranch;
        EXPECT_EQ(forest.LeadingTree, oldLeft);
        EXPECT_EQ(forest.LeftTargetTree, oldRight);
        EXPECT_EQ(forest.RightTargetTree, oldLeading);
        const float lead = X(forest.LeadingTree);
        EXPECT_LT(X(forest.LeftTargetTree), lead);
        EXPECT_GT(X(forest.RightTargetTree), lead);
        // The target's branch sits on the trunk of one of the side trees.
        const float tx = X(target);
        EXPECT_TRUE(tx == X(forest.LeftTargetTree) || tx == X(forest.RightTargetTree)) << "seed " << seed;
        Object::DestroyImmediate(forest.gameObject());
    }
}

TEST_F(NextTargetTest, APreviousBranchOnTheSameLevelOrLineLeavesNoTarget) {
    for (const Vector3 last : {Vector3{5, 0, 0}, Vector3{0, 3, 0}}) {
        ForestManageScript& forest = Layout(last);
        const float trees[3] = {X(forest.LeadingTree), X(forest.LeftTargetTree), X(forest.RightTargetTree)};
        const std::size_t branches = forest.Branch->transform().childCount();
        DuelBranches::TargetBranch = DuelBranches::LastBranch;  // a stale value must not survive
        LogCapture log;
        EXPECT_FALSE(forest.UpdateForest());
        EXPECT_EQ(DuelBranches::TargetBranch, nullptr);
        EXPECT_TRUE(log.Contains("no target branch"));
        EXPECT_EQ(forest.Branch->transform().childCount(), branches);
        EXPECT_EQ(X(forest.LeadingTree), trees[0]);
        EXPECT_EQ(X(forest.LeftTargetTree), trees[1]);
        EXPECT_EQ(X(forest.RightTargetTree), trees[2]);
        Object::DestroyImmediate(forest.gameObject());
    }
}

// Where the hero came from may be given: a previous branch level with his gives no direction, a
// point just below it does, and the previous branch stays as it was.
TEST_F(NextTargetTest, AGivenPointOfOriginDecidesInsteadOfThePreviousBranch) {
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Random::InitState(seed);
        ForestManageScript& forest = Layout({5, 0, 0});
        const Ref<GameObject> previous = DuelBranches::LastBranch;
        const Vector3 p = Stand(DuelBranches::LeadingBranch);
        ASSERT_FALSE(forest.UpdateForest());
        ASSERT_TRUE(forest.UpdateForest({5, -0.01f, 0}));
        ASSERT_NE(DuelBranches::TargetBranch, nullptr);
        seen.insert(Where(p, Stand(DuelBranches::TargetBranch)));
        EXPECT_EQ(DuelBranches::LastBranch, previous);
        EXPECT_FLOAT_EQ(previous->transform().position().y, 0.0f) << "the previous branch was not moved";
        Object::DestroyImmediate(forest.gameObject());
    }
    EXPECT_EQ(seen.count("rightdown"), 0u) << "back toward the given point";
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NextTargetTest, TheTreeUnderTheHeroSaysWhereHeCameFrom) {
    // A stand branch grew left from a trunk put 0.27 right of the trunk he came from, so its origin
    // lies right of the previous one although he now stands 3.5 to its left. Read from the origins
    // alone, the trees would turn as if he came from the left, and a "leftdowm" target would be
    // placed on that trunk right under him.
    SetRanges({3, 4.5f}, {0.5f, 1.5f});
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::InitState(seed);
        ForestManageScript& forest = MakeForest(1);
        forest.LeftTargetTree->transform().SetPosition({-2.73f, 0, 0});
        forest.LeadingTree->transform().SetPosition({-3.0f, 0, 0});
        forest.RightTargetTree->transform().SetPosition({1.09f, 0, 0});
        GameObject& hero = Object::Instantiate(*forest.BranchList[0], &forest.Branch->transform());
        hero.transform().SetPosition({-2.73f, -0.87f, 0});
        GameObject& previous = Object::Instantiate(*forest.BranchList[0], &forest.Branch->transform());
        previous.transform().SetPosition({-3.0f, 0.53f, 0});
        previous.GetComponent<OneTreeSide>()->IsRight = true;
        DuelBranches::LeadingBranch = hero;
        DuelBranches::LastBranch = previous;
        const Vector3 p = Stand(DuelBranches::LeadingBranch);

        ASSERT_TRUE(forest.UpdateForest());
        EXPECT_FLOAT_EQ(X(forest.LeadingTree), -2.73f) << "the leading tree is the one under him";
        EXPECT_GT(std::fabs(Stand(DuelBranches::TargetBranch).x - p.x), 2.0f);
        EXPECT_NE(Where(p, Stand(DuelBranches::TargetBranch)), "righttop") << "back where he came from";
        Object::DestroyImmediate(forest.gameObject());
    }
}

TEST_F(ForestTest, ABranchOnASideTreeTooCloseToTheHeroGrowsAway) {
    struct Case {
        const char* direction;
        float treeX;  // the side tree's trunk, the hero standing at x 0
        bool isRight;
    };
    for (const Case c : {Case{"lefttop", -3, false}, Case{"leftdowm", -3, false}, Case{"lefttop", -5, true},
                         Case{"righttop", 3, true}, Case{"rightdown", 3, true}, Case{"rightdown", 5, false},
                         Case{"me", 0, true}}) {
        SCOPED_TRACE(std::string(c.direction) + " at " + std::to_string(c.treeX));
        ForestManageScript& forest = MakeForest();
        forest.LeftTargetTree->transform().SetPosition({c.treeX < 0 ? c.treeX : -9.0f, 0, 0});
        forest.RightTargetTree->transform().SetPosition({c.treeX > 0 ? c.treeX : 9.0f, 0, 0});
        GameObject* branch = forest.CreateBranch({0, 1, 0}, c.direction);
        ASSERT_NE(branch, nullptr);
        EXPECT_EQ(branch->GetComponent<OneTreeSide>()->IsRight, c.isRight);
        EXPECT_EQ(branch->transform().position().x, c.treeX);
        const float dy = branch->transform().position().y - 1.0f;
        if (std::string(c.direction) == "me") {
            EXPECT_EQ(dy, 0.0f);
        } else {
            EXPECT_GE(std::fabs(dy), 1.0f - 1e-4f);
            EXPECT_LE(std::fabs(dy), 2.0f + 1e-4f);
            EXPECT_EQ(dy > 0, std::string(c.direction).find("top") != std::string::npos);
        }
        Object::DestroyImmediate(forest.gameObject());
    }
}

TEST_F(ForestTest, AStandBranchKeepsItsDrawnSideUnlessItIsTooClose) {
    struct Case {
        Vector2 width;
        const char* direction;
        int forced;  // -1: the drawn side stands; 0: left; 1: right
    };
    for (const Case c :
         {Case{{5, 6}, "lefttop", -1}, Case{{5, 6}, "rightdown", -1}, Case{{2, 3}, "lefttop", 0},
          Case{{2, 3}, "leftdowm", 0}, Case{{2, 3}, "righttop", 1}, Case{{2, 3}, "rightdown", 1}}) {
        SCOPED_TRACE(std::string(c.direction) + " width " + std::to_string(c.width.x));
        SetRanges(c.width, {1, 2});
        std::set<bool> sides;
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            Random::InitState(seed);
            ForestManageScript& forest = MakeForest(3);
            const Vector3 from{0.5f, -1, 0};
            GameObject* branch = forest.CreateBranchStand(from, c.direction);
            ASSERT_NE(branch, nullptr);
            const bool right = branch->GetComponent<OneTreeSide>()->IsRight;
            sides.insert(right);
            if (c.forced >= 0) {
                EXPECT_EQ(right, c.forced == 1);
            }
            // The stand point lands the drawn distance away, whichever side and shape it got.
            const Vector3 s = branch->GetComponent<OneTreeSide>()->GetStandPos();
            EXPECT_GE(std::fabs(s.x - from.x), c.width.x - 1e-4f);
            EXPECT_LE(std::fabs(s.x - from.x), c.width.y + 1e-4f);
            EXPECT_EQ(Where(from, s), std::string(c.direction) == "leftdowm" ? "leftdown" : c.direction);
            Object::DestroyImmediate(forest.gameObject());
        }
        if (c.forced < 0) {
            EXPECT_EQ(sides.size(), 2u) << "both sides come up when the target is far enough";
        }
    }
}

TEST_F(ForestTest, RandomDrawsComeInTheOrderTheLayoutReadsThem) {
    SetRanges({5, 6}, {1, 2});
    ForestManageScript& forest = MakeForest(3);
    const Vector3 from{0, 0, 0};

    // A stand branch: side, width, height, template.
    Random::InitState(77);
    const bool right = Random::Range(0, 2) == 0;
    const float w = Random::Range(5.0f, 6.0f);
    const float h = Random::Range(1.0f, 2.0f);
    const int shape = Random::Range(0, 3);
    Random::InitState(77);
    GameObject* stand = forest.CreateBranchStand(from, "leftdowm");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->GetComponent<OneTreeSide>()->IsRight, right);
    const Vector3 s = stand->GetComponent<OneTreeSide>()->GetStandPos();
    EXPECT_NEAR(s.x, -w, 1e-5f);
    EXPECT_NEAR(s.y, -h, 1e-5f);
    EXPECT_EQ(stand->name, "Branch" + std::to_string(shape) + "(Clone)");

    // A branch on a tree: height, template.
    forest.RightTargetTree->transform().SetPosition({6, 0, 0});
    Random::InitState(78);
    const float h2 = Random::Range(1.0f, 2.0f);
    const int shape2 = Random::Range(0, 3);
    Random::InitState(78);
    GameObject* onTree = forest.CreateBranch(from, "righttop");
    ASSERT_NE(onTree, nullptr);
    EXPECT_NEAR(onTree->transform().position().y, h2, 1e-5f);
    EXPECT_EQ(onTree->name, "Branch" + std::to_string(shape2) + "(Clone)");
}

TEST_F(ForestTest, InitForestStartsAfreshWithThreeTreesAndAnEmptyBranchContainer) {
    ForestManageScript& forest = MakeForest();
    forest.UpdateForest();
    forest.InitForest();
    Tick();  // the old trees and branches go at the end of the frame
    std::size_t trees = 0;
    for (std::size_t i = 0; i < forest.transform().childCount(); ++i) {
        const std::string& name = forest.transform().GetChild(i).gameObject().name;
        trees += name.find("Tree") != std::string::npos ? 1u : 0u;
    }
    EXPECT_EQ(trees, 3u);
    EXPECT_EQ(forest.transform().childCount(), 4u);
    EXPECT_EQ(forest.Branch->name.find("Tree"), std::string::npos);
    EXPECT_EQ(forest.Branch->transform().childCount(), 0u);
}

TEST_F(ForestTest, TrunkPiecesWrapVerticallyBeforeTheWorldMoves) {
    ForestManageScript& forest = MakeForest();
    Transform& tree = forest.LeadingTree->transform();
    Transform& high = tree.GetChild(0);
    Transform& low = tree.GetChild(1);
    Transform& mid = tree.GetChild(2);
    high.SetPosition({0.25f, 30, 0});
    low.SetPosition({0.25f, -30, 0});
    mid.SetPosition({0.25f, 20, 0});
    GameObject& loose = GameObject::Create("Loose", &forest.Branch->transform());
    loose.transform().SetPosition({0, 30, 0});

    forest.AdjustPos(100, 10);
    EXPECT_EQ(high.position(), (Vector3{0.25f, -34, 0})) << "x never changes";
    EXPECT_EQ(low.position().y, -30.0f);
    EXPECT_EQ(mid.position().y, 20.0f) << "20 + 10 is within the bound";
    EXPECT_EQ(loose.transform().position().y, 30.0f) << "only the trees' children wrap";

    forest.AdjustPos(0, -10);
    EXPECT_EQ(low.position().y, 34.0f);
    EXPECT_EQ(high.position().y, 30.0f) << "-34 - 10 is past the lower bound";
}

}  // namespace
}  // namespace canopy::testing
