/*
 * Runs the enemy's life on a branch: arrival, dressing, reaction to hits, death and the return
 * shot. CreateMonster and CreateBoss go through CreateTarget, which sets Target; the other steps
 * work on that reference and do nothing when HasTarget says it is gone. A hit method spawns
 * effects and calls Death, which schedules one of three endings for a monster but leaves a boss
 * standing until BossDeath is called. Delayed steps run by name through Invoke, so they look at
 * the target again when they start. Enemies and most effects are children of this object, and
 * RemoveAllChild clears them together.
 */
#include "game/duel/TargetManageScript.h"

#include <cmath>
#include <string>

#include "config/DataManager.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/EffectLayer.h"
#include "game/duel/GameManageScript.h"
#include "game/flow/GameSettings.h"
#include "game/world/OneTreeSide.h"
#include "objects/PrefabPathConfig.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Debug.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "platform/tween/Tween.h"

namespace canopy {

namespace {

// CreateMonster uses one index for the template, for this name and, plus one, for the data row;
// the boss has row 3. The order here must match both the template list and the table.
constexpr const char* kMonsterData[2] = {"hnpc_m", "hnpc_s"};
constexpr const char* kBossData = "boss";
// The keys run from "1" to "13" and must exist in both the part-name table and the enemy's row.
constexpr int kDressKeys = 13;

constexpr float kShakeX = -0.4f;
constexpr float kShakeStep = 0.05f;
constexpr float kDeathDelay = 0.1f;
constexpr float kShotDelay = 0.6f;
constexpr float kDropTime = 0.8f;
constexpr float kDropAside = 1.0f;
// The sign is chosen in DropDeath, so this is a distance up as well as down.
constexpr float kDropFall = 3.0f;

// The stand point of a branch, or none when the forest left the branch empty.
bool StandPoint(const Ref<GameObject>& branch, Vector3& out) {
    const GameObject* b = branch.get();
    const OneTreeSide* side = b != nullptr ? b->GetComponent<OneTreeSide>() : nullptr;
    if (side == nullptr) {
        return false;
    }
    out = side->GetStandPos();
    return true;
}

void DetachAndDestroyChildren(GameObject& parent) {
    // A separate list is needed because SetParent(nullptr) changes the parent's children during
    // the walk.
    std::vector<GameObject*> children;
    for (const auto& child : parent.children()) {
        children.push_back(child.get());
    }
    for (GameObject* child : children) {
        Object::Destroy(child);
    }
    // CreateMonster adds a new enemy straight after the clearing, so the old ones are detached now
    // rather than left in the container until their destruction is carried out.
    for (GameObject* child : children) {
        child->transform().SetParent(nullptr);
    }
}

}  // namespace

TargetManageScript::TargetManageScript() {
    // Death and ShootLeading pass these names to Invoke as strings, so a renamed method needs the
    // same change in both places.
    RegisterMethod("PlayDeathAni", &TargetManageScript::PlayDeathAni);
    RegisterMethod("DropDeath", &TargetManageScript::DropDeath);
    RegisterMethod("ExplodeDeath", &TargetManageScript::ExplodeDeath);
    RegisterMethod("ShootArrow", &TargetManageScript::ShootArrow);
}

bool TargetManageScript::HasTarget() const {
    const GameObject* t = Target.get();
    // An enemy marked for destruction counts as gone at once. That lets CreateBoss go on to create
    // a new one right after RemoveAllChild, although Target has not been reset.
    return t != nullptr && !t->IsDestroyPending();
}

ArmatureComponent* TargetManageScript::DisplayOf(const GameObject& enemy) {
    return enemy.GetComponentInChildren<ArmatureComponent>(true);
}

Armature* TargetManageScript::TargetSkeleton() const {
    if (!HasTarget()) {
        return nullptr;
    }
    ArmatureComponent* display = DisplayOf(*Target);
    return display != nullptr ? display->armature() : nullptr;
}

bool TargetManageScript::TargetIsBoss() const {
    // The boss is recognised by a piece of its object name. If the boss template's name lacked the
    // mark, CreateBoss would clear it and create it anew on each call, and Death would treat it as
    // a monster.
    return HasTarget() && Target->name.find(kBossMark) != std::string::npos;
}

Vector3 TargetManageScript::BonePos(std::string_view name) const {
    // Without a target the container's position stands in, and without the bone the enemy's own
    // position does, so callers get a usable point either way.
    const Vector3 p = HasTarget() ? Target->transform().position() : transform().position();
    Armature* armature = TargetSkeleton();
    Bone* bone = armature != nullptr ? armature->GetBone(name) : nullptr;
    if (bone == nullptr) {
        return {p.x, p.y, 0};
    }
    return {p.x + bone->globalX(), p.y + bone->globalY(), 0};
}

Vector3 TargetManageScript::SlotPos(std::string_view name) const {
    const Vector3 p = HasTarget() ? Target->transform().position() : transform().position();
    Armature* armature = TargetSkeleton();
    const Slot* slot = armature != nullptr ? armature->GetSlot(name) : nullptr;
    if (slot == nullptr) {
        return {p.x, p.y, 0};
    }
    return {p.x + slot->globalX(), p.y + slot->globalY(), 0};
}

void TargetManageScript::Play(std::string_view animation, int playTimes) const {
    if (Armature* armature = TargetSkeleton()) {
        armature->animation().Play(animation, playTimes);
    }
}

// ----- arrival ------------------------------------------------------------------------------------

void TargetManageScript::CreateMonster(bool flipx) {
    RemoveAllChild();
    FlipX = flipx;
    // The upper end has to stay excluded: kMonsterData has two entries, so k may be 0 or 1. With k
    // = 1 the enemy uses the second template, row 2 and "hnpc_s".
    const int k = Random::Range(0, 2);
    if (static_cast<std::size_t>(k) >= MonsterPrefabList.size() ||
        MonsterPrefabList[static_cast<std::size_t>(k)] == nullptr) {
        Debug::LogError("the enemy has no monster template " + std::to_string(k));
        return;
    }
    CreateTarget(*MonsterPrefabList[static_cast<std::size_t>(k)], "chuchangxiao", false);
    if (HasTarget()) {
        ChangeClother(*Target, DataManager::instance().GetTargetData(k + 1), kMonsterData[k]);
    }
}

bool TargetManageScript::CreateBoss(bool flipx) {
    FlipX = flipx;
    if (HasTarget() && !TargetIsBoss()) {
        // A monster still on its way out (its death has not finished yet) is not a boss to move on:
        // clear it so the boss arrives instead of the dying monster jumping along.
        RemoveAllChild();
    }
    if (!HasTarget()) {
        if (BossPrefab == nullptr) {
            Debug::LogError("the enemy has no boss template");
            return false;
        }
        CreateTarget(*BossPrefab, "chuchangda", true);
        if (HasTarget()) {
            ChangeClother(*Target, DataManager::instance().GetTargetData(3), kBossData);
        }
        // False means that no boss was there to move on, both after a new arrival and after a
        // missing template. True means a boss already present has started its jump.
        return false;
    }
    // Only the animation and the facing change here; the boss's position is left as it is.
    Play("tiao", 0);
    if (ArmatureComponent* display = DisplayOf(*Target)) {
        display->SetFlipX(FlipX);
    }
    return true;
}

void TargetManageScript::CreateTarget(const GameObject& prefab, std::string_view effectname, bool isboss) {
    GameObject& enemy = Object::Instantiate(prefab, &transform());
    if (ArmatureComponent* display = DisplayOf(enemy)) {
        display->SetFlipX(FlipX);
    }
    enemy.transform().SetLocalScale({1, 1, 1});

    Vector3 p;
    if (!StandPoint(GameManageScript::TargetBranch, p)) {
        // The forest could not place a branch: stand at the container's origin rather than nowhere.
        Debug::LogWarning("the enemy arrives without a target branch");
        p = transform().position();
    }
    // Play works on Target, so the reference must be set before the arrival animation starts.
    Target = enemy;
    Play("chuchang", -1);
    // The effect belongs to the landing spot p, not to the raised point where the enemy starts.
    CreatEffect(effectname, {}, p, false);

    enemy.transform().SetPosition({p.x, p.y + kArrivalDrop, 0});
    // The stand point is in world units but the tween is local, so the target is read back after
    // placing. For a stand y of 1, a drop of 5 and an unscaled container at y 0.5, the enemy
    // starts at local 5.5 and lands at local 0.5, which is world 1.
    const float landY = enemy.transform().localPosition().y - kArrivalDrop;
    // The enemy can be removed while it is still falling; the callback asks this handle instead of
    // using a raw pointer.
    const Ref<GameObject> arrived = enemy;
    Tween::LocalMoveY(enemy.transform(), landY, kArrivalTime)
        .SetEase(Ease::InCirc)
        .OnComplete([this, arrived, isboss] {
            if (isboss) {
                ShakeScreen();
                Haptics::MediumImpact();
            }
            if (GameObject* e = arrived.get()) {
                if (ArmatureComponent* display = DisplayOf(*e);
                    display != nullptr && display->armature() != nullptr) {
                    display->armature()->animation().Play("daiji", -1);
                }
            }
        });
}

void TargetManageScript::ChangeClother(GameObject& target, const DataOneLine* data, std::string_view dbname) {
    const DataOneLine* parts = DataManager::instance().GetPartName();
    ArmatureComponent* display = DisplayOf(target);
    if (parts == nullptr || data == nullptr || display == nullptr || display->armature() == nullptr) {
        Debug::LogError("cannot dress \"" + target.name + "\" from \"" + std::string(dbname) + "\"");
        return;
    }
    SkeletonFactory& factory = SkeletonFactory::Shared();
    // The skeleton data is loaded when the factory does not have it yet, so later enemies of the
    // same kind reuse it.
    if (factory.GetSkeletonData(dbname) == nullptr) {
        factory.LoadSkeleton(dbname);
    }
    Armature& armature = *display->armature();
    for (int i = 1; i <= kDressKeys; ++i) {
        const std::string key = std::to_string(i);
        // Both rows share the key: the part-name row gives the slot, and the enemy's row gives the
        // display to put in it.
        const std::string slotName = parts->GetString(key);
        Slot* slot = armature.GetSlot(slotName);
        if (slot == nullptr) {
            Debug::LogError("\"" + std::string(dbname) + "\" has no dressing slot \"" + slotName + "\"");
            // A slot that is missing is logged and skipped, so the remaining parts are still
            // dressed.
            continue;
        }
        factory.ReplaceSlotDisplay(dbname, dbname, slotName, data->GetString(key), *slot, -1);
    }
}

// ----- effects -----------------------------------------------------------------------------------

GameObject* TargetManageScript::CreatEffect(std::string_view name, std::string_view posname, Vector3 haspos,
                                            bool isInTarget) {
    // Leaves before the lookup, so a suppressed flash is not reported as missing.
    if (GameSettings::ReducedMotion() && GameSettings::IsFlash(name)) {
        return nullptr;  // the player asked for no flashes
    }
    // An empty posname selects the point in haspos; otherwise haspos is ignored and the slot's
    // present position is used.
    const Vector3 at = posname.empty() ? haspos : SlotPos(posname);
    Transform* source = EffectGroup != nullptr ? EffectGroup->transform().Find(name) : nullptr;
    if (source == nullptr) {
        Debug::LogError("the enemy's effect group has no effect \"" + std::string(name) + "\"");
        return nullptr;
    }
    // An effect under the target moves and disappears with it. One under the container survives
    // the enemy's own destruction, until RemoveAllChild clears the container.
    Transform* parent = isInTarget && HasTarget() ? &Target->transform() : &transform();
    GameObject& copy = Object::Instantiate(source->gameObject(), parent);
    EffectLayer::Apply(copy, kEffectLayer);
    // Set after parenting and in world coordinates, so the choice of parent does not shift the
    // effect.
    copy.transform().SetPosition(at);
    return &copy;
}

// ----- hits --------------------------------------------------------------------------------------

void TargetManageScript::OnceShootHead() {
    if (!HasTarget()) {
        return;
    }
    // The effects are placed before Death starts the hit animation, so they use the head's
    // position at the moment of the hit.
    CreatEffect("HIT1", "m_tou", {}, false);
    CreatEffect("Bigbaoxue", "m_tou", {}, false);
    Haptics::LightImpact();
    Death(1);
}

void TargetManageScript::TwiceShootHead() {
    if (!HasTarget()) {
        return;
    }
    CreatEffect("HIT1", "m_tou", {}, false);
    CreatEffect("baotouhuo1", "m_tou", {}, false);
    CreatEffect("Bigbaoxue", "m_tou", {}, false);
    Haptics::LightImpact();
    Death(2);
}

void TargetManageScript::ThreeShootHead() {
    if (!HasTarget()) {
        return;
    }
    CreatEffect("HIT1", "m_tou", {}, false);
    CreatEffect("baotouhuo2", "m_tou", {}, false);
    CreatEffect("Bigbaoxue", "m_tou", {}, false);
    Haptics::LightImpact();
    Death(3);
}

void TargetManageScript::FourShootHead() {
    if (!HasTarget()) {
        return;
    }
    CreatEffect("HIT1", "m_tou", {}, false);
    CreatEffect("baotouhuo3", "m_tou", {}, false);
    // The fourth step trades the blood effect for a screen shake and a stronger haptic pulse;
    // ExplodeDeath adds its own blast afterwards.
    ShakeScreen();
    Haptics::MediumImpact();
    Death(4);
}

void TargetManageScript::ShootBody() {
    if (!HasTarget()) {
        return;
    }
    CreatEffect("HIT1", "m_shangshen", {}, false);
    CreatEffect("XIAObaoxue", "m_shangshen", {}, false);
    // Zero stands for a body hit and leads to the plain death animation.
    Death(0);
}

void TargetManageScript::Death(int headnum) {
    if (!HasTarget()) {
        return;
    }
    // Kept for BossDeath, which is called separately and has no argument to tell a head hit from a
    // body hit.
    _headnum = headnum;
    if (headnum != 0) {
        if (SplashAni != nullptr) {
            GameObject& splash = Object::Instantiate(*SplashAni, &Target->transform());
            splash.transform().SetPosition(SlotPos("m_tou"));
        }
        Play("baotou", 1);
    } else {
        Play("beiji", 1);
    }
    if (TargetIsBoss()) {
        CreatEffect("liuxue", headnum != 0 ? "m_tou" : "m_shangshen", {}, true);
        // A boss survives this call: it shows the hit and bleeds, and no ending is scheduled.
        return;
    }
    // Values 0 and 1 fall over in place, 2 and 3 are thrown off the branch, and 4 bursts. The
    // short delay lets the hit animation start first.
    if (headnum <= 1) {
        Invoke("PlayDeathAni", kDeathDelay);
    } else if (headnum <= 3) {
        Invoke("DropDeath", kDeathDelay);
    } else {
        Invoke("ExplodeDeath", kDeathDelay);
    }
}

void TargetManageScript::BossDeath() {
    // The latest hit decides: a boss finished by a head shot bursts, and one finished by a body
    // shot plays the death animation.
    if (_headnum != 0) {
        ExplodeDeath();
    } else {
        PlayDeathAni();
    }
}

// ----- deaths ------------------------------------------------------------------------------------

void TargetManageScript::PlayDeathAni() {
    Armature* armature = TargetSkeleton();
    if (armature == nullptr) {
        return;
    }
    armature->animation().Play("siwang", 1);
    // The container is cleared when the animation completes, so the enemy stays visible until its
    // end.
    armature->AddEventListener(EventObject::kComplete,
                               ArmatureListener::Bind(this, &TargetManageScript::RemoveOnComplete));
}

void TargetManageScript::RemoveOnComplete(const EventObject& event) {
    (void)event;
    RemoveAllChild();
}

void TargetManageScript::DropDeath() {
    if (!HasTarget()) {
        return;
    }
    Play("jifei", -1);
    const Vector3 p = Target->transform().position();
    Vector3 hero;
    // When the hero's branch has no stand point this is false and the enemy is thrown upward.
    const bool heroHigher = StandPoint(GameManageScript::LeadingBranch, hero) && hero.y > p.y;
    const float d = FlipX ? -kDropAside : kDropAside;
    const float v = heroHigher ? -kDropFall : kDropFall;
    // From (3, 1) with FlipX false and the hero at y 4, the enemy ends at (4, -2); with the hero
    // lower it ends at (4, 4). Clearing waits for the end of the move.
    Tween::Move(Target->transform(), {p.x + d, p.y + v, 0}, kDropTime).OnComplete([this] {
        RemoveAllChild();
    });
}

void TargetManageScript::ExplodeDeath() {
    if (!HasTarget()) {
        return;
    }
    // The blast needs the head slot's position, so it comes before the destruction. It is parented
    // to the container and therefore outlives the enemy.
    CreatEffect(TargetIsBoss() ? "DAbaoxue" : "DAbaoxuex", "m_tou", {}, false);
    Object::Destroy(Target.get());
}

void TargetManageScript::RemoveAllChild() {
    DetachAndDestroyChildren(gameObject());
}

void TargetManageScript::ShakeScreen() {
    if (GameSettings::ReducedMotion()) {
        return;  // the player asked for a still screen
    }
    Transform* container = transform().parent();
    // The shaken object is two levels up, so everything below it moves along. Without a
    // grandparent there is no shake.
    Transform* root = container != nullptr ? container->parent() : nullptr;
    if (root == nullptr) {
        return;
    }
    // Four steps of 0.05 s take x to -0.4, 0, -0.4 and 0, about 0.2 s in all. These are absolute
    // values, and the last callback puts the root at the world origin wherever it was before.
    Tween::MoveX(*root, kShakeX, kShakeStep).OnComplete([root] {
        Tween::MoveX(*root, 0, kShakeStep).OnComplete([root] {
            Tween::MoveX(*root, kShakeX, kShakeStep).OnComplete([root] {
                Tween::MoveX(*root, 0, kShakeStep).OnComplete([root] { root->SetPosition({0, 0, 0}); });
            });
        });
    });
}

// ----- the return shot ---------------------------------------------------------------------------

void TargetManageScript::ShootLeading(Vector3 leadingPos) {
    Armature* armature = TargetSkeleton();
    if (armature == nullptr) {
        return;
    }
    const Vector3 o = BonePos("m_shangshen");
    const float dx = leadingPos.x - o.x;
    const float dy = leadingPos.y - o.y;
    // Both branches give a negative angle for a hero who is higher: 4 across and 2 up gives about
    // -0.46 rad on either side. The chest takes the opposite sign.
    LeadingR = leadingPos.x >= o.x ? std::atan(-dy / dx) : std::atan(dy / dx);
    armature->animation().Play("sheji", 1);
    if (Bone* chest = armature->GetBone("m_shangshen")) {
        chest->offset.rotation = -LeadingR;
        chest->InvalidUpdate();
    }
    // The angle stays in LeadingR until the arrow leaves, so a hero who moves during the delay
    // does not change the aim.
    Invoke("ShootArrow", kShotDelay);
}

void TargetManageScript::OnCloned(const CloneMap& map) {
    map.RemapListeners(OnShootArrow);
}

void TargetManageScript::ShootArrow() {
    // The enemy may have gone during the delay; then no arrow is made and OnShootArrow is not
    // raised.
    if (!HasTarget()) {
        return;
    }
    const Vector3 s = BonePos("m_jian");
    GameObject& arrow = PrefabPathConfig::Create(kArrowPath);
    arrow.transform().SetPosition(s);
    const float degrees = LeadingR * Mathf::Rad2Deg;
    // The angle is mirrored with the facing: -0.46 rad becomes about -26.6 degrees with FlipX
    // false and +26.6 with it true. The arrow receives the opposite flag, !FlipX.
    const float a = FlipX ? -degrees : degrees;
    arrow.transform().SetEulerAngles({0, 0, a});
    if (auto* script = arrow.GetComponent<ArrowScript>()) {
        script->ShootStart(a, !FlipX, kReturnPower, false, 0);
    }
    // Raised last, so listeners run when the arrow has already been placed and launched.
    OnShootArrow();
}

}  // namespace canopy
