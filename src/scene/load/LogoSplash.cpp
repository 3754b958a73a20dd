/*
 * Runs a background load beside two timers and releases the held scene when both the load and the
 * longer timer are ready. TabToStart rearms WaitLoad and starts the coroutine that sets async;
 * Update returns until async is set, so neither timer advances before the load exists.
 */
#include "scene/load/LogoSplash.h"

#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Debug.h"

namespace canopy {

void LogoSplash::TabToStart() {
    if (IsBackToLoginClicked) {
        return;
    }
    IsBackToLoginClicked = true;
    WaitLoad.IntoCoolDown(0);
    StartCoroutine(LoadScene());
}

Routine LogoSplash::LoadScene() {
    async = Engine::Current().LoadSceneAsync(SceneName);
    async->allowSceneActivation = false;
    // The lambda holds its own reference to the operation and does not touch this component.
    const std::shared_ptr<AsyncOperation> load = async;
    // A named awaiter: g++ 12 destroys a temporary one holding a lambda twice.
    WaitUntil loaded{[load] { return load->isDone(); }};
    co_await loaded;
}

void LogoSplash::Update() {
    if (!async) {
        return;
    }
    DelayShowLogoTime.Update(Time::deltaTime);
    // The flag is set before the lookup, so a missing panel is not searched for again every frame.
    if (!IsShowLogo && DelayShowLogoTime.IsColdDown()) {
        IsShowLogo = true;
        if (GameObject* panel = GameObject::Find(kLogoPanel)) {
            if (Transform* logo = panel->transform().Find(kLogo)) {
                logo->gameObject().SetActive(true);
            }
        }
    }
    WaitLoad.Update(Time::deltaTime);
    // A load ready after 1 s waits for the timer; one that takes 4 s is released in the first
    // frame that finds it ready.
    if (async->progress() >= 0.9f && WaitLoad.IsColdDown()) {
        Debug::Log("LogoSplash  async.allowSceneActivation _------------ " + std::to_string(Time::time));
        async->allowSceneActivation = true;
        IsDeActiveSecen = true;
    }
}

}  // namespace canopy
