#include "game/duel/ArrowScript.h"

#include <algorithm>
#include <cmath>

#include "config/app/AppConfig.h"
#include "game/flow/EventCenter.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/ArmatureComponent.h"

namespace canopy {

namespace {

// `v` turned counter-clockwise by `degrees` about z.
Vector3 RotateZ(Vector3 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, 0};
}

}  // namespace

float ArrowScript::HalfWidthFor(float size) {
    const int h = Screen::height();
    const float aspect = h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : kDesignAspect;
    return size * std::max(kDesignAspect, aspect);
}

void ArrowScript::ShootStart(float angle, bool flipx, float power, bool isBelongLeading, int shootnum) {
    const Camera* camera = Camera::main();
    const float size = camera != nullptr ? camera->orthographicSize() : AppConfig::CameraSize;
    Width = HalfWidthFor(size) + kAreaMargin;
    Height = size + kAreaMargin;

    IsBelongLeading = isBelongLeading;

    if (shootnum >= 2 && IsBelongLeading) {
        const auto index = static_cast<std::size_t>(std::min(shootnum - 2, 2));
        if (index < FirePrefabList.size() && FirePrefabList[index] != nullptr) {
            GameObject& trail = Object::Instantiate(*FirePrefabList[index], &transform());
            trail.transform().SetLocalPosition(Vector3::zero());
            if (flipx) {
                // A skeleton trail is flipped by its skeleton; a plain one is mirrored about its
                // origin by its scale. Either way it trails behind the arrow facing left.
                if (auto* skeleton = trail.GetComponentInChildren<ArmatureComponent>(true)) {
                    skeleton->SetFlipX(true);
                } else {
                    const Vector3 s = trail.transform().localScale();
                    trail.transform().SetLocalScale({-std::fabs(s.x), s.y, s.z});
                }
            }
            FireRender = trail;
        }
    }

    const Vector3 d = flipx ? Vector3{-1, 0, 0} : Vector3{1, 0, 0};
    if (Transform* sprite = transform().Find("Arrow")) {
        if (auto* renderer = sprite->gameObject().GetComponent<SpriteRenderer>()) {
            renderer->SetFlipX(flipx);
        }
    }

    MoveSpeed = RotateZ(d, angle) * power;
    currentAngle = Vector3::zero();
    IsShootStarted = true;
}

void ArrowScript::FixedUpdate() {
    if (!IsShootStarted) {
        return;
    }
    const float dt = Time::deltaTime;  // the fixed step length inside FixedUpdate
    dTime += dt;
    GritySpeed.y = Gravity * dTime;

    Transform& t = transform();
    t.SetPosition(t.position() + (MoveSpeed + GritySpeed) * dt);

    // Between -90 and 90 degrees; an arrow flying left has its sprite mirrored, so the same angle
    // points it along its path. With no horizontal speed the quotient is infinite and the arrow
    // points straight along the vertical.
    currentAngle.z = std::atan((MoveSpeed.y + GritySpeed.y) / MoveSpeed.x) * Mathf::Rad2Deg;
    t.SetEulerAngles(currentAngle);
    if (GameObject* trail = FireRender.get()) {
        trail->transform().SetEulerAngles(currentAngle);
    }

    const Vector3 p = t.position();
    if (p.x >= Width || p.x <= -Width || p.y <= -Height) {
        // Stopped and marked before the report, so a listener that throws cannot leave the arrow
        // reporting again at every later step.
        IsShootStarted = false;
        Object::Destroy(gameObject());
        if (IsBelongLeading) {
            EventCenter::Broadcast(EventName::ShootFail);
        }
    }
}

void ArrowScript::OnCloned(const CloneMap& map) {
    FireRender = map.Remap(FireRender);
    for (auto& prefab : FirePrefabList) {
        prefab = map.Remap(prefab);
    }
}

}  // namespace canopy
