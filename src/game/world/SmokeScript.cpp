#include "game/world/SmokeScript.h"

#include "platform/tween/Tween.h"

namespace canopy {

void SmokeScript::Move() {
    // Completions only run while the object lives (a tween stops with its target), so `this` is
    // safe to use in them.
    Transform& t = transform();
    Tween::MoveX(t, -1.0f, kLegSeconds).OnComplete([this] {
        Tween::MoveX(transform(), 0.0f, kLegSeconds).OnComplete([this] {
            Tween::MoveX(transform(), 1.0f, kLegSeconds).OnComplete([this] {
                Tween::MoveX(transform(), 0.0f, kLegSeconds).OnComplete([this] { Move(); });
            });
        });
    });
}

}  // namespace canopy
