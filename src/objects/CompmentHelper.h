#pragma once
// Component chores: get-or-add, remove, lookup by path, emptying a transform of its children,
// wiring a click callback to whatever button an object carries.
#include <string>
#include <string_view>

#include "platform/core/Delegate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace canopy {

class CompmentHelper {
public:
    // The object's component of type T, or a new one when it has none. One that is marked for
    // destruction is not taken: it would be gone at the end of the frame, and the caller's settings
    // with it.
    template <class T>
    static T& GetOrAddCompment(GameObject& vObj) {
        if (T* existing = vObj.GetLiveComponent<T>()) {
            return *existing;
        }
        return vObj.AddComponent<T>();
    }
    template <class T>
    static T& GetOrAddCompmentToObject(Transform& t) {
        return GetOrAddCompment<T>(t.gameObject());
    }
    // Destroys the component of type T on `t`, if it has one.
    template <class T>
    static void RemoveCompmentToObject(Transform& t) {
        if (T* c = t.gameObject().template GetComponent<T>()) {
            Object::Destroy(c);
        }
    }
    // Changes to the scene `EnterSceneName` through a loading component of type T (SceneChange, in
    // scene/load): added to `obj` and started when `obj` has none; one already there means a change
    // is under way, and nothing more happens.
    template <class T>
    static void ScenceChange(GameObject& obj, std::string_view EnterSceneName) {
        if (obj.GetLiveComponent<T>() != nullptr) {
            return;
        }
        T& change = obj.AddComponent<T>();
        change.SceneName = std::string(EnterSceneName);
        change.StartLoadScene();
    }
    // The component of type T on the object at `path` below `vTrans`; nullptr when nothing is there.
    template <class T>
    static T* SaveGetCompment(const Transform* vTrans, std::string_view path) {
        if (vTrans == nullptr) {
            return nullptr;
        }
        Transform* found = vTrans->Find(path);
        return found != nullptr ? found->gameObject().template GetComponent<T>() : nullptr;
    }
    static void SetZeroPos(Transform& t) { t.SetLocalPosition({0, 0, 0}); }
    // Detaches and destroys every child. Destruction waits for the end of the frame while the engine
    // runs, so each child is detached first to let the loop reach the next one.
    static void RemoveAllChildren(Transform& t);

    // Adds `call` to the click of the first kind of button on `ButtonObject`: a user-interface
    // Button's onClick, else an object button (ObjectClickTarget::AddClick). Nothing for an absent
    // object or one without a button.
    static void SetButtonCall(GameObject* ButtonObject, const Callback<>& call);
    // The same for the object at `ButtonPath` below `rootTrans` (`rootTrans` itself when the path
    // is empty).
    static void SetButtonCall(Transform* rootTrans, std::string_view ButtonPath, const Callback<>& call);
};

}  // namespace canopy
