/*
 * Turns a pointer drag into a bow shot and drives the hero's skeleton through drawing, shooting,
 * lowering and dying. PrepareShoot stores the anchor and the level's power and sets IsCanShoot;
 * from then on Update runs Updatechest, which derives the aim and the pull and hands them to the
 * preview line. Shoot uses those same two values for the arrow, while StopShoot keeps the aim and
 * lets LowerBow ease the chest back. These steps share cached bone pointers, which Skeleton
 * refreshes and which must be refreshed before they are read.
 */
#include "game/duel/LeadingManageScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/DataManager.h"
#include "config/ResourceHelper.h"
#include "game/duel/ArrowScript.h"
#include "game/duel/DuelScoring.h"
#include "game/duel/EffectLayer.h"
#include "game/duel/HintUIScript.h"
#include "game/duel/LineScript.h"
#include "game/duel/TextUIScript.h"
#include "game/flow/GameSettings.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/render/Camera.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/Bone.h"

namespace canopy {

namespace {

// The pointer's screen point on the plane of the main camera's far clip; for an orthographic
// camera any plane gives the same x and y. Without a camera the point stays in pixels.
Vector3 PointerWorld(Vector3 screen) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        return screen;
    }
    return camera->ScreenToWorldPoint({screen.x, screen.y, camera->farClipPlane()});
}

}  // namespace

LeadingManageScript::LeadingManageScript() {
    // Death schedules this method through Invoke by its string name, so the name here and the one
    // there must stay identical.
    RegisterMethod("PlayAnisiwang01", &LeadingManageScript::PlayAnisiwang01);
}

// Bones belong to the original's armature; the copy looks up its own.
LeadingManageScript::LeadingManageScript(const LeadingManageScript& other)
    : Behaviour(other), LeadingManageFields(other) {}

ArmatureComponent* LeadingManageScript::Display() const {
    return GetComponent<ArmatureComponent>();
}

Armature* LeadingManageScript::Skeleton() {
    ArmatureComponent* display = Display();
    Armature* armature = display != nullptr ? display->armature() : nullptr;
    // The bones belong to one armature, so a changed pointer makes the cached ones stale. A
    // display without an armature clears all three, and the users of the bones test for null.
    if (armature != _boundArmature) {
        _boundArmature = armature;
        _chestBone = armature != nullptr ? armature->GetBone("shangshen") : nullptr;
        _shootBone = armature != nullptr ? armature->GetBone("jian") : nullptr;
        _jiantouBone = armature != nullptr ? armature->GetBone("jiantou") : nullptr;
    }
    return armature;
}

void LeadingManageScript::Start() {
    Skeleton();
}

void LeadingManageScript::Update() {
    // Aiming wins over lowering: a press during the ease-back stops it, so the two do not write
    // the chest's rotation in the same frame.
    if (IsCanShoot) {
        lowering_ = false;
        Updatechest();
    } else if (lowering_) {
        LowerBow();
    }
}

void LeadingManageScript::LowerBow() {
    if (_chestBone == nullptr) {
        lowering_ = false;
        return;
    }
    // The turn eases back with a time constant of kLowerSeconds / 4, settling within kLowerSeconds.
    const float keep = std::exp(-4.0f * Time::deltaTime / kLowerSeconds);
    float turn = _chestBone->offset.rotation * keep;
    // An exponential approaches zero without landing on it. Under 0.005 rad, about 0.3 degrees,
    // the turn snaps to zero and the per-frame work ends.
    if (std::fabs(turn) < 0.005f) {
        turn = 0;
        lowering_ = false;
    }
    _chestBone->offset.rotation = turn;
    _chestBone->InvalidUpdate();
}

void LeadingManageScript::OnDestroy() {
    // The subscription made in Shoot is bound to this object, so it has to go before the object
    // does. The same object and method pair identifies it.
    if (Armature* armature = Skeleton()) {
        armature->RemoveEventListener(EventObject::kComplete,
                                      ArmatureListener::Bind(this, &LeadingManageScript::SetDaijiAni));
    }
}

Vector3 LeadingManageScript::BoneWorldPos(Bone* bone) {
    const Vector3 p = transform().position();
    if (Skeleton() == nullptr || bone == nullptr) {
        return {p.x, p.y, 0};
    }
    // The bone's coordinates are added to the object's position as they are; neither the object's
    // rotation nor its scale enters the sum.
    return {p.x + bone->globalX(), p.y + bone->globalY(), 0};
}

float LeadingManageScript::ShotAngle() const {
    // An aim of -0.5 rad gives about +28.6 degrees facing right and -28.6 facing left.
    const float degrees = _offsetRotation * Mathf::Rad2Deg;
    return FlipX ? degrees : -degrees;
}

void LeadingManageScript::DestroyFire() {
    if (GameObject* fire = FireEffect.get()) {
        Object::Destroy(fire);
    }
    FireEffect.Reset();
}

void LeadingManageScript::PlayIdle(int playTimes) {
    if (Armature* armature = Skeleton()) {
        armature->animation().Play("daiji", playTimes);
    }
}

void LeadingManageScript::PrepareShoot(int shootHeadNum, Vector3 mousePos, int level) {
    const DataOneLine* row = DataManager::instance().GetLevelData(level);
    // Without a row for the level the power is 0, so a full pull still gives a launch speed of 0.
    // The value must be set before the first Updatechest, which may create the line from it.
    _powerParameter = row != nullptr ? row->GetFloat("power") : 0.0f;
    IsCanShoot = true;
    MouseDownPos = PointerWorld({mousePos.x, mousePos.y, 0});
    if (Armature* armature = Skeleton()) {
        armature->animation().Play("lagong", 1);
    }
    if (shootHeadNum >= 2) {
        // A fire left from an earlier press (a tap cancels it, but be safe) is replaced, not doubled.
        DestroyFire();
        // A run of 2 takes entry 0, 3 takes entry 1, and 4 or more stays at entry 2. A shorter
        // list or an empty entry means no fire.
        const auto index = static_cast<std::size_t>(std::min(shootHeadNum - 2, 2));
        if (index < FirePrefabList.size() && FirePrefabList[index] != nullptr) {
            GameObject& fire = Object::Instantiate(*FirePrefabList[index], &transform());
            if (auto* skeleton = fire.GetComponentInChildren<ArmatureComponent>(true)) {
                skeleton->SetFlipX(FlipX);
            }
            FireEffect = fire;
        }
    }
}

void LeadingManageScript::Updatechest() {
    Skeleton();
    const Vector3 p = PointerWorld(Input::mousePosition());
    const float dx = p.x - MouseDownPos.x;
    const float dy = p.y - MouseDownPos.y;
    float theta = 0;
    // The kept aim comes before the chest's own rotation, because LowerBow may already have turned
    // the chest part of the way back.
    if (std::fabs(dx) < kHoldWidth && keptAimSet_) {
        theta = keptAim_;  // a draw let go left its aim for this one
    } else if (std::fabs(dx) < kHoldWidth) {
        theta = _chestBone != nullptr ? _chestBone->offset.rotation : _offsetRotation;
    } else {
        // Dividing by |dx| makes a pull to the left and one to the right aim alike: dx = -1 and dy
        // = -0.5 give about -0.46 rad.
        theta = std::atan(dy / std::fabs(dx));
    }
    theta = Mathf::Clamp(theta, -kMaxAim, kMaxAim);
    // The kept aim serves for one frame. It is written to the chest below, where the hold branch
    // finds it on later frames.
    keptAimSet_ = false;
    _offsetRotation = theta;
    if (_chestBone != nullptr) {
        _chestBone->offset.rotation = theta;
        _chestBone->InvalidUpdate();
    }
    // The cap limits the strength but not the direction: a drag 3 across and 4 down measures 5 and
    // counts as 2 with the default MaxDistance. The line below reads this value and the aim, so
    // both are set first.
    Distance = std::min(std::hypot(dx, dy), MaxDistance);
    CreateLine();
    if (GameObject* fire = FireEffect.get()) {
        fire->transform().SetPosition(BoneWorldPos(_shootBone));
        fire->transform().SetEulerAngles({0, 0, ShotAngle()});
    }
}

void LeadingManageScript::CreateLine() {
    if (LineRender == nullptr) {
        if (LinePrefab == nullptr) {
            return;
        }
        // Under the hero's parent, so the arc moves with the view when the game root glides.
        GameObject& line = Object::Instantiate(*LinePrefab, transform().parent());
        if (auto* script = line.GetComponent<LineScript>()) {
            // The power is copied to the line only when the line is created; later frames reuse
            // the object until RemoveLine drops it.
            script->_powerParameter = _powerParameter;
        }
        LineRender = line;
    }
    Skeleton();
    if (auto* script = LineRender->GetComponent<LineScript>()) {
        // The speed is the same product that Shoot gives the arrow: a pull of 1.5 at power 6 makes
        // 9. The preview starts at the "jiantou" bone, while the arrow is placed at "jian".
        script->ShootStart(ShotAngle(), Distance * _powerParameter, FlipX, BoneWorldPos(_jiantouBone));
    }
}

void LeadingManageScript::Shoot(int shootHeadNum) {
    // Cleared first, since SetDaijiAni ignores completions while this flag is set and the hero
    // would not return to idle. It also freezes the aim and the pull that are used below.
    IsCanShoot = false;
    DestroyFire();
    if (Armature* armature = Skeleton()) {
        armature->animation().Play("sheji", -1);
        armature->AddEventListener(EventObject::kComplete,
                                   ArmatureListener::Bind(this, &LeadingManageScript::SetDaijiAni));
    }
    GameObject& arrow = ResourceHelper::LoadRes(kArrowPath);
    ArrowRender = arrow;
    arrow.transform().SetPosition(BoneWorldPos(_shootBone));
    const float a = ShotAngle();
    arrow.transform().SetEulerAngles({0, 0, a});
    if (auto* script = arrow.GetComponent<ArrowScript>()) {
        // The hero passes true where the enemy's ShootArrow passes false.
        script->ShootStart(a, FlipX, Distance * _powerParameter, true, shootHeadNum);
    }
}

void LeadingManageScript::SetDaijiAni(const EventObject& event) {
    (void)event;
    // The subscription outlives the shot, so the end of a later "lagong" also arrives here.
    // Returning keeps the bow drawn during that press.
    if (IsCanShoot) {
        return;
    }
    Skeleton();
    keptAimSet_ = false;
    lowering_ = false;
    if (_chestBone != nullptr) {
        _chestBone->offset.rotation = 0;
        _chestBone->InvalidUpdate();
    }
    PlayIdle(-1);
}

void LeadingManageScript::StopShoot() {
    IsCanShoot = false;
    DestroyFire();
    PlayIdle(-1);
    // The chest was turned to the aim: it turns back, lowering the bow to the idle stance. The aim
    // is kept for the next press, which takes it up again until it is dragged anew.
    keptAim_ = _chestBone != nullptr ? _chestBone->offset.rotation : _offsetRotation;
    keptAimSet_ = true;
    // With an aim of exactly 0 there is nothing to ease back. The kept aim stays set even then, so
    // the next press starts level.
    lowering_ = keptAim_ != 0;
}

void LeadingManageScript::RemoveLine() {
    if (GameObject* line = LineRender.get()) {
        Object::Destroy(line);
    }
    // An empty reference is what makes CreateLine build a new line for the next draw.
    LineRender.Reset();
}

void LeadingManageScript::UpdateLeading(bool flipx) {
    FlipX = flipx;
    if (ArmatureComponent* display = Display()) {
        display->SetFlipX(FlipX);
    }
    PlayIdle(0);
    keptAimSet_ = false;
    lowering_ = false;
    // Skeleton() stands on the left of the && so that _chestBone is refreshed before it is tested.
    if (Skeleton() != nullptr && _chestBone != nullptr) {
        _chestBone->offset.rotation = 0;
        _chestBone->InvalidUpdate();
    }
    DestroyFire();
}

Vector3 LeadingManageScript::GetChestBonePos() {
    // The argument below is read before BoneWorldPos does its own refresh, so the bones must be
    // brought up to date here.
    Skeleton();
    return BoneWorldPos(_chestBone);
}

void LeadingManageScript::Death() {
    CreatEffect("HIT2");
    CreatEffect("PenXue");
    if (Armature* armature = Skeleton()) {
        // The shot's return to idle must not stand a dead hero up when "siwang" completes.
        armature->RemoveEventListener(EventObject::kComplete,
                                      ArmatureListener::Bind(this, &LeadingManageScript::SetDaijiAni));
        armature->animation().Play("siwang", 1);
    }
    Invoke("PlayAnisiwang01", 1.0f);
}

void LeadingManageScript::PlayAnisiwang01() {
    if (Armature* armature = Skeleton()) {
        armature->animation().Play("siwang01", 0);
    }
}

GameObject* LeadingManageScript::CreatEffect(std::string_view name) {
    // Tested before the lookup, so a suppressed flash logs no error. Callers must accept nullptr.
    if (GameSettings::ReducedMotion() && GameSettings::IsFlash(name)) {
        return nullptr;  // the player asked for no flashes
    }
    Transform* source = EffectGroup != nullptr ? EffectGroup->transform().Find(name) : nullptr;
    if (source == nullptr) {
        Debug::LogError("the hero's effect group has no effect \"" + std::string(name) + "\"");
        return nullptr;
    }
    GameObject& copy =
        Object::Instantiate(source->gameObject(), Effect != nullptr ? &Effect->transform() : nullptr);
    Skeleton();
    copy.transform().SetPosition(BoneWorldPos(_chestBone));
    EffectLayer::Apply(copy, kEffectLayer);
    return &copy;
}

void LeadingManageScript::RemoveEffectAllChild() {
    GameObject* effect = Effect.get();
    if (effect == nullptr) {
        return;
    }
    // The children are collected first because detaching them changes the list being walked.
    std::vector<GameObject*> children;
    for (const auto& child : effect->children()) {
        children.push_back(child.get());
    }
    for (GameObject* child : children) {
        Object::Destroy(child);
    }
    // Detaching empties the container at once, even while the destroyed objects are still pending.
    for (GameObject* child : children) {
        child->transform().SetParent(nullptr);
    }
}

void LeadingManageScript::ShootSuccess(int num) {
    if (HintUIPrefab == nullptr) {
        return;
    }
    // With the floating points, under the cards laid over the duel.
    GameObject* canvas = TextUIScript::Layer();
    // The badge is parented before Init runs, because Init sets a position local to the parent.
    GameObject& badge =
        Object::Instantiate(*HintUIPrefab, canvas != nullptr ? &canvas->transform() : nullptr);
    HintUIRender = badge;
    // The badge says what the score makes of a head shot; the run shows in the fire and the ding.
    (void)num;
    if (auto* hint = badge.GetComponent<HintUIScript>()) {
        hint->Init(static_cast<float>(DuelScoring::kHeadMultiplier));
    }
}

}  // namespace canopy
