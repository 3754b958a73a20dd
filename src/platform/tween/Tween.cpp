/*
 * Turns tween requests into entries of the current engine's TweenManager and hands back handles
 * that hold only an id. Each later call looks the manager up again and passes it that id, so a
 * handle may outlive both its tween and its engine.
 */
#include "platform/tween/Tween.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace canopy {
namespace {

// Null when there is no engine or it has no TweenManager; the callers below then do nothing.
TweenManager* Manager() {
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr ? engine->FindSystem<TweenManager>() : nullptr;
}

}  // namespace

Tween Tween::Add(std::unique_ptr<TweenAction> action, float duration) {
    return Tween(Engine::Current().GetSystem<TweenManager>().Add(std::move(action), duration));
}

Tween Tween::Add(Transform& target, TransformProperty property, Vector3 to, float duration) {
    return Tween(Engine::Current().GetSystem<TweenManager>().Add(target, property, to, duration));
}

// Returns this same handle for chaining, so copy the result when the chain began on a temporary.
Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = Manager()) {
        m->SetEase(id_, ease);
    }
    return *this;
}

// If the tween has already ended, the completion is dropped and never runs.
Tween& Tween::OnComplete(std::function<void()> completion) {
    if (TweenManager* m = Manager()) {
        m->SetCompletion(id_, std::move(completion));
    }
    return *this;
}

// The manager only marks the entry ended here; its next update removes it.
void Tween::Kill() {
    if (TweenManager* m = Manager()) {
        m->Kill(id_);
    }
}

// A default handle has id 0, which is never issued since ids start at 1.
bool Tween::IsActive() const {
    const TweenManager* m = Manager();
    return m != nullptr && m->IsActive(id_);
}

Tween Tween::Move(Transform& target, Vector3 to, float duration) {
    return Add(target, TransformProperty::Position, to, duration);
}

// The zeros are placeholders: each step rereads the position and replaces x alone.
Tween Tween::MoveX(Transform& target, float to, float duration) {
    return Add(target, TransformProperty::PositionX, {to, 0, 0}, duration);
}

Tween Tween::MoveY(Transform& target, float to, float duration) {
    return Add(target, TransformProperty::PositionY, {0, to, 0}, duration);
}

Tween Tween::LocalMove(Transform& target, Vector3 to, float duration) {
    return Add(target, TransformProperty::LocalPosition, to, duration);
}

Tween Tween::LocalMoveX(Transform& target, float to, float duration) {
    return Add(target, TransformProperty::LocalPositionX, {to, 0, 0}, duration);
}

Tween Tween::LocalMoveY(Transform& target, float to, float duration) {
    return Add(target, TransformProperty::LocalPositionY, {0, to, 0}, duration);
}

Tween Tween::Scale(Transform& target, Vector3 to, float duration) {
    return Add(target, TransformProperty::LocalScale, to, duration);
}

Tween Tween::ScaleX(Transform& target, float to, float duration) {
    return Add(target, TransformProperty::LocalScaleX, {to, 0, 0}, duration);
}

}  // namespace canopy
