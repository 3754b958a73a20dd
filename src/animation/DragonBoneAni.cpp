/*
 * Drives a skeleton's animation through a reference to its display, looking the armature up afresh
 * on each call so that most requests quietly do nothing once it is gone. Playing by index goes
 * through a name lookup and then the runtime's play or fade. The armature reports back through two
 * listeners: a completion runs and empties the one-shot list, which is how a play-once leads on to
 * the default animation or to teardown, and a frame event is matched by name. Shader swaps work on
 * the display's children and share one flag that tells whether the default is showing.
 */
#include "animation/DragonBoneAni.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureComponent.h"
#include "platform/skeleton/SkeletonFactory.h"

namespace canopy {

DragonBoneAni::DragonBoneAni() {
    // BackToDefaultShaderWithDelay invokes the method by this string, so the two spellings must
    // stay the same.
    RegisterMethod("BackToDefaultShader", &DragonBoneAni::BackToDefaultShader);
}

// The copy makes no subscription here, since listeners are bound to one particular player; Awake
// subscribes it for itself.
DragonBoneAni::DragonBoneAni(const DragonBoneAni& other)
    : Behaviour(other),
      mArmature(other.mArmature),
      mDefaultPlayIndex(other.mDefaultPlayIndex),
      FadeInTime(other.FadeInTime),
      defualtShader(other.defualtShader),
      notoChangedObj(other.notoChangedObj),
      IsShaderDefualt(other.IsShaderDefualt) {}

DragonBoneAni::~DragonBoneAni() {
    // A player that outlives nothing: the skeleton must not call back into freed memory.
    Unsubscribe();
}

// Gives nullptr in three cases: the display is gone, it has no armature, or its armature is
// already disposed.
Armature* DragonBoneAni::armature() const {
    ArmatureComponent* display = mArmature.get();
    if (display == nullptr || display->armature() == nullptr || display->armature()->disposed()) {
        return nullptr;
    }
    return display->armature();
}

// Needs mArmature to be set first: without an armature it registers nothing and does not try again
// later.
void DragonBoneAni::Subscribe(bool frameEvents) {
    if (Armature* a = armature()) {
        a->AddEventListener(EventObject::kComplete,
                            ArmatureListener::Bind(this, &DragonBoneAni::CallBackComplite));
        if (frameEvents) {
            a->AddEventListener(EventObject::kFrameEvent,
                                ArmatureListener::Bind(this, &DragonBoneAni::EventCallBack));
        }
    }
}

// Names the same object and method pairs as Subscribe, and covers both events even for a player
// that subscribed to "complete" only.
void DragonBoneAni::Unsubscribe() {
    if (Armature* a = armature()) {
        a->RemoveEventListener(EventObject::kComplete,
                               ArmatureListener::Bind(this, &DragonBoneAni::CallBackComplite));
        a->RemoveEventListener(EventObject::kFrameEvent,
                               ArmatureListener::Bind(this, &DragonBoneAni::EventCallBack));
    }
}

std::unique_ptr<DragonBoneAni> DragonBoneAni::Detached() {
    auto player = std::make_unique<DragonBoneAni>();
    player->detached_ = true;
    return player;
}

void DragonBoneAni::Awake() {
    // A display assigned beforehand wins over the one on this object. The lookup has to come
    // before Subscribe, which reads mArmature.
    if (mArmature == nullptr) {
        mArmature = GetComponent<ArmatureComponent>();
    }
    Subscribe(true);
}

void DragonBoneAni::OnCloned(const CloneMap& map) {
    mArmature = map.Remap(mArmature);
    notoChangedObj = map.Remap(notoChangedObj);
}

void DragonBoneAni::OnDestroy() {
    clear();
}

void DragonBoneAni::AddEventCallBack(const std::string& eventName, const EventCallBackFuction& vCallBack) {
    // emplace leaves an existing entry untouched and reports false, so the first callback survives
    // the throw.
    if (!aniEvent.emplace(eventName, vCallBack).second) {
        throw DuplicateKeyError("an animation event callback under \"" + eventName +
                                "\" is already registered");
    }
}

void DragonBoneAni::CallBackComplite(const EventObject& eventObject) {
    (void)eventObject;
    if (OnComplite.empty()) {
        return;
    }
    OnComplite.Invoke();
    OnComplite.Clear();
}

void DragonBoneAni::EventCallBack(const EventObject& eventObject) {
    if (aniEvent.empty()) {
        return;
    }
    // Events whose name has no callback are ignored.
    const auto it = aniEvent.find(eventObject.name);
    if (it != aniEvent.end()) {
        // A copy: the callback may register others and so move the map's nodes around it.
        const EventCallBackFuction callback = it->second;
        callback(eventObject);
    }
}

void DragonBoneAni::PlayDefaultAni() {
    // With a default index of -1 (name not found) no animation starts, but the shader is still put
    // back.
    PlayByIndex(mDefaultPlayIndex);
    BackToDefaultShader();
}

void DragonBoneAni::PlayDefaultAnimation(float vFadeInTime) {
    FadeInTime = vFadeInTime;
    PlayDefaultAni();
}

void DragonBoneAni::Play(std::string_view animationName) {
    Armature* a = armature();
    if (a == nullptr) {
        return;
    }
    // With FadeInTime 0.2 the new animation blends in over 0.2 seconds; with 0 or a negative value
    // it starts at once.
    if (FadeInTime > 0) {
        a->animation().FadeIn(animationName, FadeInTime, -1, 0, {}, AnimationFadeOutMode::SameLayerAndGroup);
    } else {
        a->animation().Play(animationName, -1);
    }
}

void DragonBoneAni::PlayByIndex(int animationIndex) {
    // An index outside the list yields an empty name, and whatever is playing carries on.
    const std::string name = FindName(animationIndex);
    if (!name.empty()) {
        Play(name);
    }
}

void DragonBoneAni::PlayByIndex(ArmatureComponent& amatrue, int animationIndex) {
    Armature* a = amatrue.armature();
    if (a == nullptr) {
        return;
    }
    const std::vector<std::string> names = a->animationNames();
    // With three animations, indexes 0 to 2 play and -1 or 3 is ignored.
    if (animationIndex >= 0 && animationIndex < static_cast<int>(names.size())) {
        a->animation().Play(names[static_cast<std::size_t>(animationIndex)], -1);
    }
}

// Starts without a fade whatever FadeInTime holds, and with the stored play count, which
// PlayOnceAndGotoDefault sets to 1 beforehand.
void DragonBoneAni::PlayOnce(std::string_view animationName) {
    if (Armature* a = armature()) {
        a->animation().Play(animationName, -1);
    }
}

void DragonBoneAni::PlayOnceAndGotoDefault(std::string_view animationName) {
    // Checked before anything is registered: an unknown name must not leave a callback behind that
    // would fire when some other animation completes.
    AnimationData* data = animationName.empty() ? nullptr : getAnimationData(animationName);
    if (data == nullptr) {
        return;
    }
    OnComplite.Add(CompliteFuction::Bind(this, &DragonBoneAni::PlayDefaultAni));
    // Has to precede PlayOnce, whose -1 makes the runtime read this stored count.
    data->playTimes = 1;
    PlayOnce(animationName);
}

void DragonBoneAni::PlayOnceByIndexAndGotoDefault(int animationIndex) {
    const std::string name = FindName(animationIndex);
    // As with names, a bad index returns before a callback is added.
    if (name.empty()) {
        return;
    }
    OnComplite.Add(CompliteFuction::Bind(this, &DragonBoneAni::PlayDefaultAni));
    PlayOnce(name);
}

void DragonBoneAni::PlayOnceAndClear(std::string_view animationName) {
    OnComplite.Add(CompliteFuction::Bind(this, &DragonBoneAni::clear));
    PlayOnce(animationName);
}

void DragonBoneAni::PlayOnceByIndexAndClear(int animationIndex) {
    const std::string name = FindName(animationIndex);
    if (name.empty()) {
        return;
    }
    OnComplite.Add(CompliteFuction::Bind(this, &DragonBoneAni::clear));
    PlayOnce(name);
}

void DragonBoneAni::Stop() {
    if (Armature* a = armature()) {
        a->animation().Stop();
    }
}

// Exact, case-sensitive match; the first one wins.
int DragonBoneAni::FindIndex(std::string_view mAniName) const {
    const Armature* a = armature();
    if (a == nullptr) {
        return -1;
    }
    const std::vector<std::string> names = a->animationNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == mAniName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string DragonBoneAni::FindName(int index) const {
    const Armature* a = armature();
    if (a == nullptr || index < 0) {
        return {};
    }
    std::vector<std::string> names = a->animationNames();
    if (index >= static_cast<int>(names.size())) {
        return {};
    }
    // The vector is a local copy, so moving the string out leaves the armature's data alone.
    return std::move(names[static_cast<std::size_t>(index)]);
}

AnimationData* DragonBoneAni::getAnimationData(std::string_view animationName) const {
    const Armature* a = armature();
    return a != nullptr ? a->data().GetAnimation(animationName) : nullptr;
}

void DragonBoneAni::SetShader(const std::shared_ptr<Material>& sd) {
    // Cleared even when there is no display, so a later BackToDefaultShader still applies the
    // default.
    IsShaderDefualt = false;
    const ArmatureComponent* display = mArmature.get();
    if (display == nullptr) {
        return;
    }
    const GameObject* keep = notoChangedObj.get();
    for (const auto& child : display->gameObject().children()) {
        if (keep != nullptr && child.get() == keep) {
            continue;
        }
        // The renderer's own material instance takes the shader and keeps its own properties, so
        // a slot's tint survives a swap and the way back.
        if (auto* renderer = child->GetComponent<Renderer>()) {
            // A null `sd` means the built-in sprite material's shader.
            renderer->material().SetShader(sd ? *sd : *Material::defaultSprite());
        }
    }
}

void DragonBoneAni::SetDefaultShader(const std::shared_ptr<Material>& sd) {
    defualtShader = sd;
    SetShader(sd);
    // Must follow SetShader, which has just cleared the flag.
    IsShaderDefualt = true;
}

void DragonBoneAni::BackToDefaultShader() {
    // Does nothing while the default is already showing or none was set, so PlayDefaultAni can
    // call it every time.
    if (!IsShaderDefualt && defualtShader) {
        SetShader(defualtShader);
        IsShaderDefualt = true;
    }
}

void DragonBoneAni::SetShaderNotoChangedChild(GameObject* obj) {
    notoChangedObj = obj;
}

void DragonBoneAni::clear() {
    // Comes before Dispose because armature() gives nullptr for a disposed armature, and the
    // listeners could then no longer be removed.
    Unsubscribe();
    OnComplite.Clear();
    if (ArmatureComponent* display = mArmature.get()) {
        display->Dispose(true);
    }
    // A player on no object (made by a factory) has nothing more to take away.
    if (detached_) {
        return;
    }
    // Looks on the player's own object, whose display need not be the one mArmature refers to.
    if (auto* own = GetComponent<ArmatureComponent>()) {
        Object::Destroy(own);
    }
}

std::unique_ptr<DragonBoneAni> DragonBoneAni::CreateDragonBoneAni(std::string_view SkePath,
                                                                  std::string_view TextPath) {
    SkeletonFactory& factory = SkeletonFactory::Shared();
    const SkeletonData* data = factory.LoadSkeletonData(SkePath, {}, SkeletonFactory::kSkeletonScale);
    // The null test on `data` stands first to guard the read of its armatures, and the list must
    // not be empty for front() below.
    if (data == nullptr || factory.LoadAtlasData(TextPath, {}, 1.0f) == nullptr || data->armatures.empty()) {
        return nullptr;
    }
    ArmatureComponent* display = factory.BuildArmatureComponent(data->armatures.front()->name);
    if (display == nullptr) {
        return nullptr;
    }
    display->transform().SetLocalPosition({0, 0, 0});
    auto player = Detached();
    player->mArmature = display;
    // No Awake runs for this player, so it subscribes here, once mArmature is set. Without the
    // frame-event listener, callbacks in aniEvent are not reached from the skeleton.
    player->Subscribe(false);
    return player;
}

}  // namespace canopy
