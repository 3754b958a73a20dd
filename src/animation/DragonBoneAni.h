#pragma once
// The player that sits beside a skeleton display (ArmatureComponent) and drives it: play by name or
// by index in the skeleton's animation list (fading in when FadeInTime is set), play once and then
// return to the default animation or tear the skeleton down, completion callbacks, one callback per
// frame-event name, and shader swaps on the slots' renderers.
//
// Completion callbacks are one-shot: a "complete" calls every callback registered so far, in order,
// then empties the list, also of callbacks added while they ran (a callback that starts another
// play-once animation loses its own registration that way).
//
// Play counts follow the runtime: -1 the animation's stored count, 0 endless, n times. Making an
// animation play once (PlayOnceAndGotoDefault) changes its stored count in the loaded data, so every
// later play of it with -1, on every armature of that data, plays it once.
//
// A shader here is the shader a material draws with: swapping sets it on the own material instance
// of each direct child's renderer (one per slot; the instance keeps its other properties, such as a
// tint), except the child set with SetShaderNotoChangedChild.
//
// A player made by a factory (CreateDragonBoneAni) belongs to no scene object: it gets no lifecycle
// calls, and its owner keeps it as long as the skeleton may report to it.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/skeleton/EventObject.h"

namespace canopy {

class Armature;
class ArmatureComponent;
class GameObject;
class Material;
struct AnimationData;

using CompliteFuction = Callback<>;
using EventCallBackFuction = Callback<const EventObject&>;

// A second callback under a frame-event name that already has one.
class DuplicateKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class DragonBoneAni : public Behaviour {
public:
    DragonBoneAni();
    // Copies the settings (armature reference, default index, fade time, shaders), not the callbacks.
    DragonBoneAni(const DragonBoneAni& other);
    ~DragonBoneAni() override;

    Ref<ArmatureComponent> mArmature;
    MulticastDelegate<> OnComplite;
    std::map<std::string, EventCallBackFuction, std::less<>> aniEvent;
    int mDefaultPlayIndex = 0;
    float FadeInTime = 0;  // seconds; above 0 Play fades in
    std::shared_ptr<Material> defualtShader;
    Ref<GameObject> notoChangedObj;
    bool IsShaderDefualt = true;

    // Callbacks.
    void AddCompliteCallBack(const CompliteFuction& vComplite) { OnComplite.Add(vComplite); }
    void ClearCompliteCallBack() { OnComplite.Clear(); }
    // Throws DuplicateKeyError when `eventName` already has a callback (the first one stays).
    void AddEventCallBack(const std::string& eventName, const EventCallBackFuction& vCallBack);
    // The skeleton's "complete" and "frameEvent" (the record carries its type).
    void CallBackComplite(const EventObject& eventObject);
    void EventCallBack(const EventObject& eventObject);

    // Default animation.
    void SetDefault(std::string_view mAniName) { mDefaultPlayIndex = FindIndex(mAniName); }
    void SetDefaultIndex(int index) { mDefaultPlayIndex = index; }
    void PlayDefaultAni();
    // Keeps vFadeInTime for every later Play.
    void PlayDefaultAnimation(float vFadeInTime);

    // Playing.
    void Play(std::string_view animationName);
    void PlayByIndex(int animationIndex);
    // Any skeleton display: the name at that index with its stored count, never fading.
    static void PlayByIndex(ArmatureComponent& amatrue, int animationIndex);
    void PlayOnceAndGotoDefault(std::string_view animationName);
    void PlayOnceByIndexAndGotoDefault(int animationIndex);
    void PlayOnceAndClear(std::string_view animationName);
    void PlayOnceByIndexAndClear(int animationIndex);
    void Stop();

    // Lookups: -1, the empty name or nullptr when absent.
    [[nodiscard]] int FindIndex(std::string_view mAniName) const;
    [[nodiscard]] std::string FindName(int index) const;
    [[nodiscard]] AnimationData* getAnimationData(std::string_view animationName) const;

    // Shaders.
    void SetShader(const std::shared_ptr<Material>& sd);
    void SetDefaultShader(const std::shared_ptr<Material>& sd);
    void BackToDefaultShader();
    // One BackToDefaultShader after `delayTime` seconds of game time (a delayed call by name).
    void BackToDefaultShaderWithDelay(float delayTime) { Invoke("BackToDefaultShader", delayTime); }
    void SetShaderNotoChangedChild(GameObject* obj);

    // Unsubscribes, drops the completion callbacks and disposes of the skeleton with its display
    // object; the player must not play again afterwards.
    void clear();

    // A player for the first armature of the skeleton data at resource path `SkePath` (loaded at
    // 0.01, data units to world units) with the atlas at `TextPath`, on a new display object at the
    // origin; subscribed to "complete" only. nullptr when the data or atlas cannot be loaded.
    static std::unique_ptr<DragonBoneAni> CreateDragonBoneAni(std::string_view SkePath,
                                                              std::string_view TextPath);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    friend class DragonAniHelper;
    // A player for no scene object, as the factories make them.
    static std::unique_ptr<DragonBoneAni> Detached();
    [[nodiscard]] Armature* armature() const;
    void Subscribe(bool frameEvents);
    void Unsubscribe();
    void PlayOnce(std::string_view animationName);

    bool detached_ = false;
};

}  // namespace canopy
