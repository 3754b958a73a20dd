#pragma once
// The forest of a duel: three tall trees (one under the hero, one to each side) and the branches the
// hero and the enemy stand on. At the start of a game it places the hero's first branch and the
// first target; each time the hero moves on to the enemy's branch it chooses where the next enemy
// stands (up or down, left or right, how far, from the level's "height" and "width" ranges), places a
// branch there and recycles the trees. Before the world scrolls it wraps the trees' trunk pieces
// and tufts so the trunks look endless.
//
// It reads and sets the duel's shared branches (DuelBranches::LeadingBranch, TargetBranch,
// LastBranch). The next target is chosen from where the hero came from: the previous branch's
// position, or a point the caller gives. When that point shares its x or its y with the hero's
// branch no target can be chosen: UpdateForest then leaves TargetBranch empty, logs it on the
// FIGHTING channel and returns false, and the controller decides what to do.
//
// The side the hero came from is the side the last target was placed on (its tree), rather than the
// comparison of the two branch origins: the origins can disagree when two trunks stand almost
// together, and the trees would then turn the wrong way round.
//
// Random draws, in order: the direction; then in CreateBranch the height and the template, or in
// CreateBranchStand the side, the width, the height and the template.
//
// The trees' places and the branches' origins, sides and stand points are the duel's geometry; how
// they are drawn is the forest's look. A branch on a moved tree may have its origin right beside the
// hero's trunk or the one he came from (a near target's branch grows away from him, its trunk toward
// him), and two trunks would then be drawn fused. So after each placement the trunks are drawn apart:
// the moved tree's trunk where its branch's art can reach the stand point from (its origin, the far
// side of the stand point, or a trunk already drawn there, which the two then share), clear of the
// others by kTrunkGap; a branch on an existing tree is drawn from that tree's trunk as drawn; and the
// tree that holds no branch is pushed away from the hero's until it is clear. None of this draws a
// random number or moves a tree's place or a branch's origin.
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace canopy {

class DataManager;

class ForestManageScript : public Behaviour {
public:
    static constexpr const char* kTreeTag = "Tree";
    static constexpr float kWrapBound = 38.4f;
    static constexpr float kWrapSpan = 64.0f;
    // Where the hero's first branch starts.
    static constexpr Vector3 kFirstBranch{-3.0f, -2.0f, 0.0f};

    ForestManageScript() = default;
    ForestManageScript(const ForestManageScript&) = default;

    // A tree template (with TreeScript); its name contains "Tree".
    Ref<GameObject> TreePrefab;
    Ref<GameObject> LeadingTree;
    Ref<GameObject> LeftTargetTree;
    Ref<GameObject> RightTargetTree;
    // The container of all branches, a child of the forest; its name holds no "Tree".
    Ref<GameObject> Branch;
    // Branch templates to choose from, each with OneTreeSide and a child "Pos".
    std::vector<Ref<GameObject>> BranchList;
    // The level whose "LevelData" row gives the spacing; copied from DuelBranches::Level.
    int Level = 1;
    // Below this horizontal distance from the hero's stand point a new branch grows away from him.
    float MinDisBetweenTarget = 4.0f;
    // Centre to centre, the least room between two trunks as drawn (each is 1.2 wide); trunks closer
    // than kSharedTrunk are drawn as one.
    static constexpr float kTrunkGap = 1.8f;
    static constexpr float kSharedTrunk = 0.01f;
    // How far a moved tree's branch art may be shortened or stretched to reach its stand point from
    // a trunk drawn away from its origin, times its length.
    static constexpr float kLeastStretch = 0.65f;
    static constexpr float kMostStretch = 1.6f;
    // The least distance from a trunk's middle to a stand point on a branch drawn from it: the
    // trunk's half width and a foot.
    static constexpr float kNearestStand = 0.9f;
    // The tables the level's row is read from; none means the game's (DataManager::instance()).
    const DataManager* LevelTable = nullptr;

    // Clears the forest and makes the three trees and an empty branch container.
    void InitForest();
    // Places the next target branch relative to DuelBranches::LeadingBranch (the first pair when
    // there is no LastBranch) and sets DuelBranches::TargetBranch. False when no target could be
    // placed (TargetBranch is then empty).
    bool UpdateForest();
    // The same for a hero who came from `cameFrom` (world), the previous branch or not.
    bool UpdateForest(Vector3 cameFrom);
    // Wraps trunk pieces and tufts for a world move of (`moveX`, `moveY`) about to happen; trunks
    // repeat only vertically, so `moveX` is not used.
    void AdjustPos(float moveX, float moveY);

    GameObject& CreateTree();
    // A branch on an existing tree: on the side tree of `direction` ("lefttop", "righttop",
    // "leftdowm", "rightdown"), a drawn height above or below `pos` (the hero's stand point); "me"
    // puts it at `pos` itself.
    GameObject* CreateBranch(Vector3 pos, std::string_view direction);
    // A branch whose stand point lies a drawn width and height from `pos`; its tree is moved under
    // it afterwards.
    GameObject* CreateBranchStand(Vector3 pos, std::string_view direction);

private:
    struct Range {
        float least = 0;
        float greatest = 0;
    };
    // The level's "height" and "width" ranges ([0, 0] when the row or the key is missing).
    void ReadLevelRanges(Range& height, Range& width) const;
    // A branch from a template drawn from BranchList, under Branch, growing right when `isRight`,
    // with its origin at `position`, or its stand point there when `atStandPoint`.
    GameObject* MakeBranch(Vector3 position, bool isRight, bool atStandPoint);
    // Whether the hero, now on the branch at `leading`, came from the right (from `last`).
    [[nodiscard]] bool CameFromRight(Vector3 last, Vector3 leading) const;
    static void MoveTreeX(const Ref<GameObject>& tree, float x);
    [[nodiscard]] static float TreeX(const Ref<GameObject>& tree);

    // Drawing the trunks apart (see the top of this file).
    // Where the tree's trunk is drawn, world x.
    [[nodiscard]] static float DrawnX(const Ref<GameObject>& tree);
    static void DrawTreeAt(const Ref<GameObject>& tree, float x);
    // The least distance from `x` to the trunks drawn for the trees other than `tree` and `ignored`;
    // a trunk drawn at `x` itself is shared and leaves room enough.
    [[nodiscard]] float RoomAt(float x, const GameObject* tree, const GameObject* ignored) const;
    // A target branch whose tree was moved under it, with that tree; `ignored` is a tree about to be
    // drawn afresh.
    void DrawMovedTarget(const Ref<GameObject>& tree, GameObject* branch, const GameObject* ignored);
    // A target branch on a tree that stays: from that tree's trunk as drawn; where that stands nearer
    // the stand point than kNearestStand, from the tree's own place when that is clear, else from
    // kNearestStand off the stand point when that is (the branch the hero left, on the same tree, is
    // drawn from there too); `ignored` is a tree about to be drawn afresh.
    void DrawTargetOn(const Ref<GameObject>& tree, GameObject* branch, const GameObject* ignored);
    // The tree that holds no branch: clear of the others, away from the hero's tree.
    void DrawBare(const Ref<GameObject>& tree);

    // The last target placed and whether it went on the right tree.
    Ref<GameObject> _lastTarget;
    bool _lastTargetOnRight = true;
};

}  // namespace canopy
