#pragma once
// The enemy the hero duels with. It sits on the enemy container of the game view (whose
// grandparent is the game root, the object the screen shake moves) and owns at most one enemy at a
// time, a child of the container:
//
//   CreateMonster / CreateBoss   a monster or the boss arrives on GameManageScript::TargetBranch,
//                                dressed from a "TargetData" row, dropping in over 0.4 s (in-circ)
//   ShootBody, OnceShootHead ... the reaction to a hit, graded by the hero's run of head shots;
//                                a monster then dies 0.1 s later, the boss survives and bleeds
//   BossDeath                    the boss's end when the level is won
//   ShootLeading                 the answer to a miss: aim at the hero's chest, shoot 0.6 s later
//
// There is no per-frame work: everything runs from these calls, delayed calls by name, tween
// completions and the skeleton's "complete" event.
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/skeleton/EventObject.h"

namespace canopy {

class Armature;
class ArmatureComponent;
class DataOneLine;

class TargetManageScript : public Behaviour {
public:
    static constexpr const char* kArrowPath = "Prefab/Arrow";
    static constexpr const char* kEffectLayer = "Effect";
    // The marker in the boss template's name; monsters' names never contain it.
    static constexpr const char* kBossMark = "Boss";
    // Speed of the enemy's answering arrow.
    static constexpr float kReturnPower = 30.0f;
    // The enemy appears this far above its stand point and drops onto it.
    static constexpr float kArrivalDrop = 0.5f;
    static constexpr float kArrivalTime = 0.4f;

    TargetManageScript();
    TargetManageScript(const TargetManageScript&) = default;

    // Set in the scene.
    Ref<GameObject> SplashAni;   // laid over the enemy's head at every head hit
    Ref<GameObject> HuiAni;      // not used
    Ref<GameObject> BossPrefab;  // its name contains "Boss"
    // Exactly two monsters: entry 0 dressed from "hnpc_m", entry 1 from "hnpc_s".
    std::vector<Ref<GameObject>> MonsterPrefabList;
    Ref<GameObject> EffectGroup;  // effect templates as children, found by name

    // The enemy is mirrored (the hero stands to its right).
    bool FlipX = false;
    // The current enemy; none before the first and once it has been destroyed.
    Ref<GameObject> Target;
    // Aim of the return shot, radians.
    float LeadingR = 0;
    // Grade of the last hit: 0 body, 1 to 4 head shots in a row.
    int _headnum = 0;
    // Raised as the answering arrow leaves the enemy's bow. A copy reports to its own copied
    // listeners and still to those outside the copied tree.
    MulticastDelegate<> OnShootArrow;
    void OnCloned(const CloneMap& map) override;

    void CreateMonster(bool flipx);
    // True when a standing boss now jumps to the next branch; false when a new boss was made.
    bool CreateBoss(bool flipx);
    void OnceShootHead();
    void TwiceShootHead();
    void ThreeShootHead();
    void FourShootHead();
    void ShootBody();
    void BossDeath();
    // `leadingPos`: the hero's chest, world.
    void ShootLeading(Vector3 leadingPos);

    // Steps, some run by name after a delay.
    void CreateTarget(const GameObject& prefab, std::string_view effectname, bool isboss);
    void ChangeClother(GameObject& target, const DataOneLine* data, std::string_view dbname);
    // A copy of the effect template `name`, at the enemy's slot `posname` (or at `haspos` when no
    // slot is named), under the enemy when `isInTarget`, else under the container; nullptr (and an
    // error in the log) when EffectGroup has no such child.
    GameObject* CreatEffect(std::string_view name, std::string_view posname, Vector3 haspos, bool isInTarget);
    void Death(int headnum);
    void PlayDeathAni();
    void DropDeath();
    void ExplodeDeath();
    void RemoveAllChild();
    void ShakeScreen();
    void ShootArrow();

    // True while an enemy stands: made, not destroyed and not on its way out.
    [[nodiscard]] bool HasTarget() const;

private:
    [[nodiscard]] static ArmatureComponent* DisplayOf(const GameObject& enemy);
    [[nodiscard]] Armature* TargetSkeleton() const;
    [[nodiscard]] bool TargetIsBoss() const;
    // The enemy's world position plus the global position of its bone (or slot) `name`, z 0.
    [[nodiscard]] Vector3 BonePos(std::string_view name) const;
    [[nodiscard]] Vector3 SlotPos(std::string_view name) const;
    void RemoveOnComplete(const EventObject& event);
    void Play(std::string_view animation, int playTimes) const;
};

}  // namespace canopy
