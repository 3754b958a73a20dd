#include "platform/tween/Tween.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace canopy {
namespace {

// Most tweened objects sit at the root, where the world position is the local one: no matrices to
// build there, on the path every position tween takes each frame.
Vector3 WorldPosition(const Transform& t) {
    return t.gameObject().parent() == nullptr ? t.localPosition() : t.position();
}

void SetWorldPosition(Transform& t, Vector3 p) {
    if (t.gameObject().parent() == nullptr) {
        t.SetLocalPosition(p);
    } else {
        t.SetPosition(p);
    }
}

TweenManager* Manager() {
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr ? engine->FindSystem<TweenManager>() : nullptr;
}

}  // namespace

Tween Tween::Add(std::unique_ptr<TweenAction> action, float duration) {
    return Tween(Engine::Current().GetSystem<TweenManager>().Add(std::move(action), duration));
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = Manager()) {
        m->SetEase(id_, ease);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> completion) {
    if (TweenManager* m = Manager()) {
        m->SetCompletion(id_, std::move(completion));
    }
    return *this;
}

void Tween::Kill() {
    if (TweenManager* m = Manager()) {
        m->Kill(id_);
    }
}

bool Tween::IsActive() const {
    const TweenManager* m = Manager();
    return m != nullptr && m->IsActive(id_);
}

Tween Tween::Move(Transform& target, Vector3 to, float duration) {
    return To(
        target, [](Transform& t) { return WorldPosition(t); },
        [](Transform& t, Vector3 v) { SetWorldPosition(t, v); }, to, duration);
}

Tween Tween::MoveX(Transform& target, float to, float duration) {
    return To(
        target, [](Transform& t) { return WorldPosition(t).x; },
        [](Transform& t, float v) {
            Vector3 p = WorldPosition(t);
            p.x = v;
            SetWorldPosition(t, p);
        },
        to, duration);
}

Tween Tween::MoveY(Transform& target, float to, float duration) {
    return To(
        target, [](Transform& t) { return WorldPosition(t).y; },
        [](Transform& t, float v) {
            Vector3 p = WorldPosition(t);
            p.y = v;
            SetWorldPosition(t, p);
        },
        to, duration);
}

Tween Tween::LocalMove(Transform& target, Vector3 to, float duration) {
    return To(
        target, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, to, duration);
}

Tween Tween::LocalMoveX(Transform& target, float to, float duration) {
    return To(
        target, [](Transform& t) { return t.localPosition().x; },
        [](Transform& t, float v) {
            Vector3 p = t.localPosition();
            p.x = v;
            t.SetLocalPosition(p);
        },
        to, duration);
}

Tween Tween::LocalMoveY(Transform& target, float to, float duration) {
    return To(
        target, [](Transform& t) { return t.localPosition().y; },
        [](Transform& t, float v) {
            Vector3 p = t.localPosition();
            p.y = v;
            t.SetLocalPosition(p);
        },
        to, duration);
}

Tween Tween::Scale(Transform& target, Vector3 to, float duration) {
    return To(
        target, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, to, duration);
}

Tween Tween::ScaleX(Transform& target, float to, float duration) {
    return To(
        target, [](Transform& t) { return t.localScale().x; },
        [](Transform& t, float v) {
            Vector3 s = t.localScale();
            s.x = v;
            t.SetLocalScale(s);
        },
        to, duration);
}

}  // namespace canopy
