/*
 * Holds a background load until it is ready and a minimum wait is over, then clears up the current
 * scene and lets the loaded one in. StartLoadScene sets async through a coroutine, and Update
 * returns while async is empty, so the component idles until started.
 */
#include "scene/load/SceneChange.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Debug.h"
#include "platform/skeleton/SkeletonFactory.h"

namespace canopy {

void SceneChange::StartLoadScene() {
    // Without this guard a repeated call would replace async with a second load and rearm the
    // wait.
    if (IsTabStart) {
        return;
    }
    IsTabStart = true;
    WaitLoad.IntoCoolDown(0);
    StartCoroutine(LoadScene());
}

Routine SceneChange::LoadScene() {
    async = Engine::Current().LoadSceneAsync(SceneName);
    async->allowSceneActivation = false;
    const std::shared_ptr<AsyncOperation> load = async;
    // A named awaiter: g++ 12 destroys a temporary one holding a lambda twice.
    WaitUntil loaded{[load] { return load->isDone(); }};
    co_await loaded;
}

void SceneChange::Update() {
    if (!async) {
        return;
    }
    WaitLoad.Update(Time::deltaTime);
    if (async->progress() >= 0.9f && WaitLoad.IsColdDown()) {
        SkeletonFactory::Shared().Clear();
        Debug::Log("sceneChanged  async.allowSceneActivation _------------ " + std::to_string(Time::time));
        async->allowSceneActivation = true;
        // Update can come back here in later frames while the switch is pending; the flag limits
        // the search and hiding to the first.
        if (!IsDeActiveSecen) {
            IsDeActiveSecen = true;
            for (const char* name : {"Canvas", "GameMap"}) {
                if (GameObject* o = GameObject::Find(name)) {
                    o->SetActive(false);
                }
            }
        }
    }
}

}  // namespace canopy
