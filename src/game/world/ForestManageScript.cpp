#include "game/world/ForestManageScript.h"

#include <array>
#include <cmath>
#include <string>

#include "config/DataManager.h"
#include "game/world/DuelBranches.h"
#include "game/world/OneTreeSide.h"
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
    std::vector<GameObject*> old;
    for (std::size_t i = 0; i < forest.childCount(); ++i) {
        old.push_back(&forest.GetChild(i).gameObject());
    }
    for (GameObject* o : old) {
        Object::Destroy(o);
        o->transform().SetParent(nullptr);
    }

    LeadingTree = CreateTree();
    LeftTargetTree = CreateTree();
    RightTargetTree = CreateTree();

    _lastTarget = nullptr;
    GameObject& branches = GameObject::Create("Branch", &forest);
    branches.transform().SetLocalScale(Vector3::one());
    branches.transform().SetPosition(Vector3::zero());
    Branch = branches;
}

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
    if (std::fabs(position.x - pos.x) < MinDisBetweenTarget) {
        isRight = !IsLeftward(direction);
    }
    return MakeBranch(position, isRight, false);
}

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
    if (LeftTargetTree != nullptr && RightTargetTree != nullptr && toLeft != toRight) {
        return toLeft < toRight;
    }
    return last.x > leading.x;
}

bool ForestManageScript::UpdateForest() {
    Level = DuelBranches::Level;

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
        MoveTreeX(LeftTargetTree,
                  TreeX(LeadingTree) - std::fabs(TreeX(LeadingTree) - TreeX(RightTargetTree)));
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

    if (l.x == c.x || l.y == c.y) {
        DuelBranches::TargetBranch = nullptr;
        Trace::trace("no target branch: the previous branch shares an axis with the hero's (" +
                         std::to_string(l.x) + ", " + std::to_string(l.y) + ") / (" + std::to_string(c.x) +
                         ", " + std::to_string(c.y) + ")",
                     Trace::CHANNEL::FIGHTING);
        return false;
    }

    const bool fromRight = CameFromRight(l, c);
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
    const Ref<GameObject> oldLeading = LeadingTree;
    const Ref<GameObject> oldLeft = LeftTargetTree;
    const Ref<GameObject> oldRight = RightTargetTree;
    if (fromRight) {
        // The hero stands on what was the left tree.
        LeadingTree = oldLeft;
        LeftTargetTree = oldRight;
        RightTargetTree = oldLeading;
        if (Contains(direction, "right")) {
            target = CreateBranch(p, direction);
            MoveTreeX(LeftTargetTree,
                      TreeX(LeadingTree) - std::fabs(TreeX(RightTargetTree) - TreeX(LeadingTree)));
        } else {
            target = CreateBranchStand(p, direction);
            if (target != nullptr) {
                MoveTreeX(LeftTargetTree, target->transform().position().x);
            }
        }
    } else {
        LeadingTree = oldRight;
        RightTargetTree = oldLeft;
        LeftTargetTree = oldLeading;
        if (Contains(direction, "left")) {
            target = CreateBranch(p, direction);
            MoveTreeX(RightTargetTree,
                      TreeX(LeadingTree) + std::fabs(TreeX(LeftTargetTree) - TreeX(LeadingTree)));
        } else {
            target = CreateBranchStand(p, direction);
            if (target != nullptr) {
                MoveTreeX(RightTargetTree, target->transform().position().x);
            }
        }
    }
    DuelBranches::TargetBranch = target;
    _lastTarget = target;
    _lastTargetOnRight = Contains(direction, "right");
    return target != nullptr;
}

void ForestManageScript::AdjustPos(float moveX, float moveY) {
    (void)moveX;
    Transform& forest = transform();
    for (std::size_t i = 0; i < forest.childCount(); ++i) {
        Transform& tree = forest.GetChild(i);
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
