/*
 * Builds the forest's three trees and places the hero's first branch and each new target branch.
 * InitForest must run first; after that UpdateForest picks a direction, swaps the roles of the
 * trees as the hero moves on, and creates the next target. A tree has two positions: its
 * transform's x, which the placement rules use, and a drawn offset, which shifts only the look to
 * keep trunks apart. The branches go into DuelBranches, while _lastTarget and _lastTargetOnRight
 * remember which side was used. AdjustPos recycles the tree pieces as the world scrolls.
 */
#include "game/world/ForestManageScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "config/DataManager.h"
#include "game/world/DuelBranches.h"
#include "game/world/OneTreeSide.h"
#include "game/world/TreeScript.h"
#include "platform/core/Random.h"
#include "scene/log/Trace.h"

namespace canopy {

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsLeftward(std::string_view direction) {
    return direction == "lefttop" || direction == "leftdowm";
}

}  // namespace

// A missing tree counts as standing at x 0.
float ForestManageScript::TreeX(const Ref<GameObject>& tree) {
    const GameObject* t = tree.get();
    return t != nullptr ? t->transform().position().x : 0.0f;
}

void ForestManageScript::MoveTreeX(const Ref<GameObject>& tree, float x) {
    if (GameObject* t = tree.get()) {
        Vector3 p = t->transform().position();
        p.x = x;
        t->transform().SetPosition(p);
    }
}

// Where the trunk is seen: the tree's own x plus the offset its TreeScript holds. A tree without
// that component is seen at its own x.
float ForestManageScript::DrawnX(const Ref<GameObject>& tree) {
    const GameObject* t = tree.get();
    const auto* look = t != nullptr ? t->GetComponent<TreeScript>() : nullptr;
    return TreeX(tree) + (look != nullptr ? look->drawnOffset() : 0.0f);
}

// Only the look moves. A tree at x 3 drawn at 5 gets offset 2, and TreeX still answers 3. The
// offset is relative, so moving the tree afterwards carries the drawn trunk along; callers
// therefore place the tree first.
void ForestManageScript::DrawTreeAt(const Ref<GameObject>& tree, float x) {
    GameObject* t = tree.get();
    if (auto* look = t != nullptr ? t->GetComponent<TreeScript>() : nullptr) {
        look->SetDrawnOffset(x - TreeX(tree));
    }
}

// Distance from `x` to the nearest other drawn trunk. Trunks closer than kSharedTrunk are taken as
// the same trunk and do not count, so standing exactly on another trunk is allowed while standing
// just beside it is not. With nothing to count, the answer is the largest float, which passes
// every gap test.
float ForestManageScript::RoomAt(float x, const GameObject* tree, const GameObject* ignored) const {
    float room = std::numeric_limits<float>::max();
    for (const Ref<GameObject>* other : {&LeadingTree, &LeftTargetTree, &RightTargetTree}) {
        const GameObject* o = other->get();
        if (o == nullptr || o == tree || o == ignored) {
            continue;
        }
        const float apart = std::fabs(x - DrawnX(*other));
        if (apart >= kSharedTrunk) {
            room = std::min(room, apart);
        }
    }
    return room;
}

// Chooses the trunk position for a target whose tree has just been moved to the branch's origin.
// The stand point stays fixed; only the trunk, and with it the branch's art, may shift. `ignored`
// is a tree whose place is not settled yet and must not influence the choice.
void ForestManageScript::DrawMovedTarget(const Ref<GameObject>& tree, GameObject* branch,
                                         const GameObject* ignored) {
    auto* side = branch != nullptr ? branch->GetComponent<OneTreeSide>() : nullptr;
    if (side == nullptr || tree == nullptr) {
        return;
    }
    const float origin = branch->transform().position().x;
    const float stand = side->GetStandPos().x;
    // The branch's own length from trunk to stand point. With the origin at 1 and the stand point
    // at 3 it is 2, and the mirrored root below is 2 * 3 - 1 = 5, equally far on the other side.
    const float reach = std::fabs(origin - stand);
    // Roots the art can reach the stand point from: its origin, the far side of the stand point,
    // and the trunks already drawn near enough to share.
    std::vector<float> roots = {origin, 2 * stand - origin};
    for (const Ref<GameObject>* other : {&LeadingTree, &LeftTargetTree, &RightTargetTree}) {
        if (other->get() == nullptr || other->get() == tree.get() || other->get() == ignored) {
            continue;
        }
        const float x = DrawnX(*other);
        // Stretch is the length the branch would need from that trunk relative to its own. With a
        // stand point at 3 and a reach of 2, a trunk at 0 gives 1.5. A zero reach is kept out of
        // the division.
        const float stretch = reach > 0 ? std::fabs(x - stand) / reach : 0.0f;
        if (stretch >= kLeastStretch && stretch <= kMostStretch) {
            roots.push_back(x);
        }
    }
    float best = origin;
    float bestRoom = -1;
    // The order of `roots` is the order of preference: the first with kTrunkGap of room wins,
    // starting with the unshifted origin. If none has it, the roomiest is taken, and a tie stays
    // with the earlier one.
    for (const float root : roots) {
        const float room = RoomAt(root, tree.get(), ignored);
        if (room >= kTrunkGap) {
            best = root;
            break;
        }
        if (room > bestRoom) {
            bestRoom = room;
            best = root;
        }
    }
    DrawTreeAt(tree, best);
    if (best != origin) {
        side->DrawFrom(best);
    }
}

// Draws a target on a tree that keeps its place, the one the hero has just left. The new branch
// has to start from the trunk as it is already drawn, and the trunk is shifted only when it would
// stand too close to the new stand point.
void ForestManageScript::DrawTargetOn(const Ref<GameObject>& tree, GameObject* branch,
                                      const GameObject* ignored) {
    auto* side = branch != nullptr ? branch->GetComponent<OneTreeSide>() : nullptr;
    if (side == nullptr || tree == nullptr) {
        return;
    }
    float root = DrawnX(tree);
    // A trunk drawn beside its tree's place may stand too near the new stand point: the tree's own
    // place, when that is clear now, serves both its branches (the one the hero left goes back to
    // its template's look); otherwise the trunk steps back from the stand point as far as that
    // needs, room allowing.
    const float place = TreeX(tree);
    const float stand = side->GetStandPos().x;
    if (std::fabs(stand - root) < kNearestStand) {
        // Steps back on the side where the trunk already is: a trunk left of the stand point goes
        // to kNearestStand left of it, otherwise to the right.
        const float back = stand + (root < stand ? -kNearestStand : kNearestStand);
        float redrawn = root;
        // Going home is an option only if the trunk is really drawn away from its place. If
        // neither position has room, `redrawn` stays equal to `root` and nothing moves.
        if (std::fabs(root - place) >= kSharedTrunk && RoomAt(place, tree.get(), ignored) >= kTrunkGap) {
            redrawn = place;
        } else if (RoomAt(back, tree.get(), ignored) >= kTrunkGap) {
            redrawn = back;
        }
        if (redrawn != root) {
            DrawTreeAt(tree, redrawn);
            root = redrawn;
            // The branch the hero left hangs on this same tree, so it must be redrawn from the new
            // root or it would come away from its trunk.
            if (auto* left = DuelBranches::LastBranch != nullptr
                                 ? DuelBranches::LastBranch->GetComponent<OneTreeSide>()
                                 : nullptr) {
                left->DrawFrom(redrawn);
            }
        }
    }
    if (std::fabs(root - branch->transform().position().x) >= kSharedTrunk) {
        side->DrawFrom(root);
    }
}

// Draws the tree that carries no target, pushing it outward until it clears the others. It runs
// after the target's trunk is drawn, because it has to make way for that one.
void ForestManageScript::DrawBare(const Ref<GameObject>& tree) {
    if (tree == nullptr) {
        return;
    }
    float x = TreeX(tree);
    // The direction is fixed once, away from the hero's trunk, so repeated pushes cannot bounce
    // the tree back and forth between two others.
    const float away = x < DrawnX(LeadingTree) ? -1.0f : 1.0f;
    // A push off one trunk can bring the tree too near another that was already tested, so the
    // others are tested again until a pass moves nothing, three passes at most.
    for (int pass = 0; pass < 3; ++pass) {
        bool pushed = false;
        for (const Ref<GameObject>* other : {&LeadingTree, &LeftTargetTree, &RightTargetTree}) {
            if (other->get() == nullptr || other->get() == tree.get()) {
                continue;
            }
            const float o = DrawnX(*other);
            if (std::fabs(x - o) < kTrunkGap) {
                x = o + away * kTrunkGap;
                pushed = true;
            }
        }
        if (!pushed) {
            break;
        }
    }
    DrawTreeAt(tree, x);
}

// Uses the forest's own Level, which UpdateForest copies from DuelBranches before any branch is
// made. A missing row, or an array with fewer than two values, leaves that range at its default.
void ForestManageScript::ReadLevelRanges(Range& height, Range& width) const {
    const DataManager& tables = LevelTable != nullptr ? *LevelTable : DataManager::instance();
    height = {};
    width = {};
    const DataOneLine* row = tables.GetLevelData(Level);
    if (row == nullptr) {
        return;
    }
    if (auto h = row->GetFloatArray("height"); h && h->size() >= 2) {
        height = {(*h)[0], (*h)[1]};
    }
    if (auto w = row->GetFloatArray("width"); w && w->size() >= 2) {
        width = {(*w)[0], (*w)[1]};
    }
}

GameObject& ForestManageScript::CreateTree() {
    GameObject& tree = Object::Instantiate(*TreePrefab, &transform());
    tree.transform().SetLocalScale(Vector3::one());
    tree.transform().SetPosition(Vector3::zero());
    return tree;
}

void ForestManageScript::InitForest() {
    Transform& forest = transform();
    // The children are collected first, because detaching them while walking the list by index
    // would skip some.
    std::vector<GameObject*> old;
    for (std::size_t i = 0; i < forest.childCount(); ++i) {
        old.push_back(&forest.GetChild(i).gameObject());
    }
    for (GameObject* o : old) {
        Object::Destroy(o);
        // Detaching takes the old objects out of the child list at once, so AdjustPos meets only
        // the new trees.
        o->transform().SetParent(nullptr);
    }

    LeadingTree = CreateTree();
    LeftTargetTree = CreateTree();
    RightTargetTree = CreateTree();

    // A target of the old forest must not decide the side in CameFromRight.
    _lastTarget = nullptr;
    GameObject& branches = GameObject::Create("Branch", &forest);
    branches.transform().SetLocalScale(Vector3::one());
    branches.transform().SetPosition(Vector3::zero());
    Branch = branches;
}

// `position` is the branch's origin, or the point to stand on when `atStandPoint` is set. Returns
// null when the list is empty or the drawn entry holds no template; callers must allow for that.
GameObject* ForestManageScript::MakeBranch(Vector3 position, bool isRight, bool atStandPoint) {
    if (BranchList.empty()) {
        return nullptr;
    }
    const GameObject* prefab =
        BranchList[static_cast<std::size_t>(Random::Range(0, static_cast<int>(BranchList.size())))].get();
    if (prefab == nullptr) {
        return nullptr;
    }
    GameObject& branch =
        Object::Instantiate(*prefab, Branch != nullptr ? &Branch->transform() : &transform());
    auto* side = branch.GetComponent<OneTreeSide>();
    if (side != nullptr) {
        side->IsRight = isRight;
        // The origin that puts this template's stand point on `position`.
        if (atStandPoint) {
            position = side->GetPos(position);
        }
    }
    branch.transform().SetPosition(position);
    branch.transform().SetLocalScale(Vector3::one());
    return &branch;
}

// Puts a branch on a side tree that already stands: x comes from the tree and only the height is
// random. From y 1 with h 2, "lefttop" gives y 3 and "leftdowm" gives y -1. Any other direction,
// such as "me", keeps `pos` as the origin.
GameObject* ForestManageScript::CreateBranch(Vector3 pos, std::string_view direction) {
    Range height;
    Range width;
    ReadLevelRanges(height, width);
    const float h = Random::Range(height.least, height.greatest);

    Vector3 position = pos;
    bool isRight = true;
    if (direction == "lefttop") {
        position = {TreeX(LeftTargetTree), pos.y + h, 0};
    } else if (direction == "righttop") {
        position = {TreeX(RightTargetTree), pos.y + h, 0};
        isRight = false;
    } else if (direction == "leftdowm") {
        position = {TreeX(LeftTargetTree), pos.y - h, 0};
    } else if (direction == "rightdown") {
        position = {TreeX(RightTargetTree), pos.y - h, 0};
        isRight = false;
    }
    position.z = 0;
    // A side tree almost in line with `pos` gets the opposite of the usual side: false on the
    // left, true on the right.
    if (std::fabs(position.x - pos.x) < MinDisBetweenTarget) {
        isRight = !IsLeftward(direction);
    }
    return MakeBranch(position, isRight, false);
}

// Here the stand point is drawn first and the origin follows from the template, so the tree has to
// be moved under the branch afterwards. From (0, 0) with w 3 and h 2, "rightdown" stands at (3,
// -2).
GameObject* ForestManageScript::CreateBranchStand(Vector3 pos, std::string_view direction) {
    const bool drawnRight = Random::Range(0, 2) == 0;
    Range height;
    Range width;
    ReadLevelRanges(height, width);
    const float w = Random::Range(width.least, width.greatest);
    const float h = Random::Range(height.least, height.greatest);

    Vector3 stand = pos;
    if (direction == "lefttop") {
        stand = {pos.x - w, pos.y + h, 0};
    } else if (direction == "righttop") {
        stand = {pos.x + w, pos.y + h, 0};
    } else if (direction == "leftdowm") {
        stand = {pos.x - w, pos.y - h, 0};
    } else if (direction == "rightdown") {
        stand = {pos.x + w, pos.y - h, 0};
    }
    bool isRight = drawnRight;
    if (std::fabs(stand.x - pos.x) < MinDisBetweenTarget) {
        isRight = !IsLeftward(direction);
    }
    return MakeBranch(stand, isRight, true);
}

bool ForestManageScript::CameFromRight(Vector3 last, Vector3 leading) const {
    // The hero's branch is the last target, which went on the right tree or on the left one; that
    // side, not the two origins, says where he came from and keeps LeadingTree under him. The
    // origins can say otherwise once two trunks stand almost together (a stand branch may put its
    // trunk right beside the hero's): the trees would then turn the wrong way round and the next
    // target could land straight under or over the hero, out of reach of any aim.
    if (DuelBranches::LeadingBranch == _lastTarget && _lastTarget != nullptr) {
        return !_lastTargetOnRight;
    }
    // A hero's branch this forest did not place last: the side tree nearer to it, then the origins.
    const float toLeft = std::fabs(leading.x - TreeX(LeftTargetTree));
    const float toRight = std::fabs(leading.x - TreeX(RightTargetTree));
    // With the hero's branch at x 1, the left tree at 0 and the right one at 6, he is on the left
    // tree and so came from the right. A missing tree or a tie falls through to the origins.
    if (LeftTargetTree != nullptr && RightTargetTree != nullptr && toLeft != toRight) {
        return toLeft < toRight;
    }
    return last.x > leading.x;
}

bool ForestManageScript::UpdateForest() {
    Level = DuelBranches::Level;

    // No previous branch means the start of a level: the hero's branch and the first target,
    // always up to the right, are both made here.
    if (DuelBranches::LastBranch == nullptr) {
        GameObject* first = CreateBranch(kFirstBranch, "me");
        DuelBranches::LeadingBranch = first;
        if (first == nullptr) {
            DuelBranches::TargetBranch = nullptr;
            return false;
        }
        const Vector3 p = first->GetComponent<OneTreeSide>()->GetStandPos();
        MoveTreeX(LeadingTree, first->transform().position().x);
        GameObject* target = CreateBranchStand(p, "righttop");
        if (target != nullptr) {
            MoveTreeX(RightTargetTree, target->transform().position().x);
        }
        // The free left tree mirrors the right one around the hero's: with the hero's at 0 and the
        // right at 4, it goes to -4.
        MoveTreeX(LeftTargetTree,
                  TreeX(LeadingTree) - std::fabs(TreeX(LeadingTree) - TreeX(RightTargetTree)));
        DrawTreeAt(LeadingTree, TreeX(LeadingTree));
        // The left tree is ignored because its drawn position is settled only by DrawBare, on the
        // next line.
        DrawMovedTarget(RightTargetTree, target, LeftTargetTree.get());
        DrawBare(LeftTargetTree);
        DuelBranches::TargetBranch = target;
        _lastTarget = target;
        _lastTargetOnRight = true;
        return target != nullptr;
    }
    return UpdateForest(DuelBranches::LastBranch->transform().position());
}

bool ForestManageScript::UpdateForest(Vector3 cameFrom) {
    Level = DuelBranches::Level;
    GameObject* leading = DuelBranches::LeadingBranch.get();
    const auto* leadingSide = leading != nullptr ? leading->GetComponent<OneTreeSide>() : nullptr;
    if (leadingSide == nullptr) {
        DuelBranches::TargetBranch = nullptr;
        return false;
    }
    const Vector3 p = leadingSide->GetStandPos();
    const Vector3 l = cameFrom;
    const Vector3 c = leading->transform().position();

    // The choice below needs a clear side and a clear height to have come from. Leaving here keeps
    // the trees' roles and _lastTarget as they were.
    if (l.x == c.x || l.y == c.y) {
        DuelBranches::TargetBranch = nullptr;
        Trace::trace("no target branch: the previous branch shares an axis with the hero's (" +
                         std::to_string(l.x) + ", " + std::to_string(l.y) + ") / (" + std::to_string(c.x) +
                         ", " + std::to_string(c.y) + ")",
                     Trace::CHANNEL::FIGHTING);
        return false;
    }

    const bool fromRight = CameFromRight(l, c);
    // Each set leaves out the direction the hero came from. Coming from the upper right, for
    // instance, drops "righttop", so the next target never leads straight back.
    std::array<std::string_view, 3> candidates;
    if (fromRight && l.y > c.y) {
        candidates = {"lefttop", "leftdowm", "rightdown"};
    } else if (fromRight) {
        candidates = {"lefttop", "righttop", "leftdowm"};
    } else if (l.y > c.y) {
        candidates = {"righttop", "leftdowm", "rightdown"};
    } else {
        candidates = {"lefttop", "righttop", "rightdown"};
    }
    const std::string_view direction = candidates[static_cast<std::size_t>(Random::Range(0, 3))];

    GameObject* target = nullptr;
    // The roles rotate, so all three references are saved before the first is overwritten. The
    // tree under the hero becomes LeadingTree, the one he left becomes the side tree behind him,
    // and the far one is reused on the open side ahead.
    const Ref<GameObject> oldLeading = LeadingTree;
    const Ref<GameObject> oldLeft = LeftTargetTree;
    const Ref<GameObject> oldRight = RightTargetTree;
    if (fromRight) {
        // The hero stands on what was the left tree.
        LeadingTree = oldLeft;
        LeftTargetTree = oldRight;
        RightTargetTree = oldLeading;
        // A target back on the side he came from goes on the tree he left, which stays put. The
        // reused tree is mirrored to the other side: with the hero's at -4 and the right one at 0,
        // it moves to -8. Its old look is ignored until DrawBare sets it.
        if (Contains(direction, "right")) {
            target = CreateBranch(p, direction);
            MoveTreeX(LeftTargetTree,
                      TreeX(LeadingTree) - std::fabs(TreeX(RightTargetTree) - TreeX(LeadingTree)));
            DrawTargetOn(RightTargetTree, target, LeftTargetTree.get());
            DrawBare(LeftTargetTree);
        } else {
            // A target on the open side decides where the reused tree goes. Nothing is ignored
            // when drawing it, since the other two trees already have their places.
            target = CreateBranchStand(p, direction);
            if (target != nullptr) {
                MoveTreeX(LeftTargetTree, target->transform().position().x);
                DrawMovedTarget(LeftTargetTree, target, nullptr);
            }
        }
    } else {
        LeadingTree = oldRight;
        RightTargetTree = oldLeft;
        LeftTargetTree = oldLeading;
        // The mirror image of the case above, with the hero now on what was the right tree.
        if (Contains(direction, "left")) {
            target = CreateBranch(p, direction);
            MoveTreeX(RightTargetTree,
                      TreeX(LeadingTree) + std::fabs(TreeX(LeftTargetTree) - TreeX(LeadingTree)));
            DrawTargetOn(LeftTargetTree, target, RightTargetTree.get());
            DrawBare(RightTargetTree);
        } else {
            target = CreateBranchStand(p, direction);
            if (target != nullptr) {
                MoveTreeX(RightTargetTree, target->transform().position().x);
                DrawMovedTarget(RightTargetTree, target, nullptr);
            }
        }
    }
    DuelBranches::TargetBranch = target;
    // The target and its side are stored together, because CameFromRight trusts the side only if
    // the hero's next branch is this very target.
    _lastTarget = target;
    _lastTargetOnRight = Contains(direction, "right");
    return target != nullptr;
}

// Must be called before the world moves: the test uses where a piece will be, but the shift is
// applied to where it is now. A piece that would end above kWrapBound is lowered by kWrapSpan
// first and then arrives at its y + moveY - kWrapSpan.
void ForestManageScript::AdjustPos(float moveX, float moveY) {
    (void)moveX;
    Transform& forest = transform();
    for (std::size_t i = 0; i < forest.childCount(); ++i) {
        Transform& tree = forest.GetChild(i);
        // The container for branches is a child of the forest as well; the name test picks out the
        // trees, so other children keep their places.
        if (!Contains(tree.gameObject().name, kTreeTag)) {
            continue;
        }
        for (std::size_t k = 0; k < tree.childCount(); ++k) {
            Transform& piece = tree.GetChild(k);
            Vector3 p = piece.position();
            if (p.y + moveY > kWrapBound) {
                p.y -= kWrapSpan;
            } else if (p.y + moveY < -kWrapBound) {
                p.y += kWrapSpan;
            } else {
                continue;
            }
            piece.SetPosition(p);
        }
    }
}

}  // namespace canopy
