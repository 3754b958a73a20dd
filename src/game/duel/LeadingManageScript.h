#pragma once
// The hero archer. The controller tells it when a press starts (PrepareShoot), ends in a shot
// (Shoot, then RemoveLine) or is cancelled by a tap (StopShoot); between those calls the hero
// follows the pointer by itself once per frame: the chest turns toward the drag and the dotted
// preview follows the pull.
//
// The aim works like a slingshot. The press is the anchor; with the pointer at P:
//
//   theta    = atan(dy / |dx|), clamped to +-kMaxAim   (held while |dx| < kHoldWidth)
//   Distance = min(|P - anchor|, MaxDistance)
//   speed    = Distance * "power" of the level's row
//
// theta is the chest bone's offset rotation (radians, clockwise in skeleton space), so pulling the
// finger down (dy < 0) lifts the bow. The scene angle of the shot is -theta in degrees facing right
// and +theta facing left (FlipX), which with the arrow's mirrored base direction sends it up toward
// the side the hero faces either way.
//
// The object carries the hero's skeleton display (bones "shangshen", "jian", "jiantou").
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/skeleton/EventObject.h"

namespace canopy {

class Armature;
class ArmatureComponent;
class Bone;

// What the scene sets on the hero, with his aim as it stands: all that a copy takes over from its
// original (a copy does not aim, and finds its own kept objects and bones). A field added here is
// copied with the rest.
struct LeadingManageFields {
    // Set in the scene.
    Ref<GameObject> Effect;        // container of the hero's effect copies
    Ref<GameObject> LinePrefab;    // the aim preview template (LineScript and its dots)
    Ref<GameObject> EffectGroup;   // effect templates as children, found by name
    Ref<GameObject> HintUIPrefab;  // the head-shot badge template
    // Fire on the bow for a run of 2, 3, and 4 or more head shots.
    std::vector<Ref<GameObject>> FirePrefabList;

    // World position of the press: the anchor of the pull.
    Vector3 MouseDownPos;
    // The aim, radians.
    float _offsetRotation = 0;
    // A draw let go: the chest's turn eases back to none over this long (seconds).
    static constexpr float kLowerSeconds = 0.25f;
    // The hero faces left (the enemy is on his left).
    bool FlipX = false;
    // The pull, world units, at most MaxDistance.
    float Distance = 0;
    float MaxDistance = 2.0f;
    // Launch speed per world unit of pull, from the level's row.
    float _powerParameter = 0;

    bool operator==(const LeadingManageFields&) const = default;
};

class LeadingManageScript : public Behaviour, public LeadingManageFields {
public:
    // +-80 degrees: the furthest the chest turns either way.
    static constexpr float kMaxAim = 1.3962634f;
    // Below this horizontal pull (world units) the aim holds: a finger straight above or below the
    // anchor gives no usable direction.
    static constexpr float kHoldWidth = 0.1f;
    static constexpr const char* kArrowPath = "Prefab/Arrow";
    static constexpr const char* kEffectLayer = "Effect";

    LeadingManageScript();
    LeadingManageScript(const LeadingManageScript& other);

    // Kept objects; none when absent.
    Ref<GameObject> LineRender;
    Ref<GameObject> HintUIRender;
    Ref<GameObject> ArrowRender;  // the last arrow shot, while it flies
    Ref<GameObject> FireEffect;

    // Aiming: the per-frame aim runs.
    bool IsCanShoot = false;

    // Controller calls. `mousePos` is the press in screen pixels.
    void PrepareShoot(int shootHeadNum, Vector3 mousePos, int level);
    void Shoot(int shootHeadNum);
    void StopShoot();
    void RemoveLine();
    void UpdateLeading(bool flipx);
    [[nodiscard]] Vector3 GetChestBonePos();
    void Death();
    // A head shot: the badge with the score's head multiplier (`num`, the run, is not shown on it).
    void ShootSuccess(int num);
    void RemoveEffectAllChild();
    [[nodiscard]] float CountPower() const { return Distance * _powerParameter; }

    // The aim from the pointer's present position (once per frame while IsCanShoot).
    void Updatechest();
    void CreateLine();
    // A copy of the effect template `name` under Effect, at the chest, drawn on the effect layer;
    // nullptr (and an error in the log) when EffectGroup has no such child.
    GameObject* CreatEffect(std::string_view name);
    // After any animation completes once subscribed by Shoot: back to idle unless aiming again.
    void SetDaijiAni(const EventObject& event);
    void PlayAnisiwang01();

    void Start() override;
    void Update() override;

protected:
    void OnDestroy() override;

private:
    [[nodiscard]] ArmatureComponent* Display() const;
    // The armature, with the three bones looked up again whenever it changed.
    Armature* Skeleton();
    [[nodiscard]] Vector3 BoneWorldPos(Bone* bone);
    // The scene angle of the shot for the present aim.
    [[nodiscard]] float ShotAngle() const;
    void DestroyFire();
    void PlayIdle(int playTimes);
    // One frame of the chest turning back after a draw let go.
    void LowerBow();

    bool lowering_ = false;
    // The aim of a draw let go, taken up by the next press until it is dragged anew.
    float keptAim_ = 0;
    bool keptAimSet_ = false;
    Bone* _chestBone = nullptr;
    Bone* _shootBone = nullptr;
    Bone* _jiantouBone = nullptr;
    Armature* _boundArmature = nullptr;
};

}  // namespace canopy
