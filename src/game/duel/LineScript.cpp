/*
 * Places the aim preview by sampling the shot's arc once per child dot, so the number of children
 * sets how far along the flight the line reaches.
 */
#include "game/duel/LineScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace canopy {

void LineScript::ShootStart(float angle, float power, bool flipx, Vector3 pos) {
    const float dx = flipx ? -1.0f : 1.0f;
    const float r = angle * Mathf::Deg2Rad;
    // Facing left negates both components, so a left shot at -30 degrees still climbs: -1 *
    // sin(-30) = 0.5.
    const Vector3 v{dx * std::cos(r) * power, dx * std::sin(r) * power, 0};
    const float alpha = std::min(power / (_powerParameter * 2.0f), 1.0f);
    const float dt = Time::fixedDeltaTime;

    Transform& line = transform();
    const std::size_t count = line.childCount();
    for (std::size_t i = 0; i < count; ++i) {
        const float t = dt * static_cast<float>(i);
        GritySpeed.y = Gravity * t;
        Transform& dot = line.GetChild(i);
        dot.SetPosition({pos.x + v.x * t, pos.y + (v.y + GritySpeed.y) * t, 0});
        if (auto* sprite = dot.gameObject().GetComponent<SpriteRenderer>()) {
            sprite->SetColor({1, 1, 1, alpha});
        }
    }
}

}  // namespace canopy
