#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Debug.h"

namespace canopy {
namespace {

// Ids across every engine of the process, so a handle kept from an earlier engine names nothing.
std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

void ReportError(const char* what, std::exception_ptr error) {
    std::string message = "an unknown exception";
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    Debug::LogError(std::string("tween ") + what + " threw: " + message);
}

Transform* Resolve(ObjectId id) {
    // Only transforms are stored under these handles, so the cast is exact.
    return static_cast<Transform*>(detail::ResolveHandle(id));
}

Vector3 Read(const Transform& t, TransformProperty property) {
    switch (property) {
        case TransformProperty::Position:
        case TransformProperty::PositionX:
        case TransformProperty::PositionY:
            return t.position();
        case TransformProperty::LocalPosition:
        case TransformProperty::LocalPositionX:
        case TransformProperty::LocalPositionY:
            return t.localPosition();
        case TransformProperty::LocalScale:
        case TransformProperty::LocalScaleX:
            return t.localScale();
    }
    return {};
}

// Writes `v` (only its own axis, for the single-axis kinds). Inline: it is the body of the walk.
inline void Write(Transform& t, TransformProperty property, Vector3 v) {
    switch (property) {
        case TransformProperty::Position:
            t.SetPosition(v);
            return;
        case TransformProperty::PositionX: {
            Vector3 p = t.position();
            p.x = v.x;
            t.SetPosition(p);
            return;
        }
        case TransformProperty::PositionY: {
            Vector3 p = t.position();
            p.y = v.y;
            t.SetPosition(p);
            return;
        }
        case TransformProperty::LocalPosition:
            t.SetLocalPosition(v);
            return;
        case TransformProperty::LocalPositionX: {
            Vector3 p = t.localPosition();
            p.x = v.x;
            t.SetLocalPosition(p);
            return;
        }
        case TransformProperty::LocalPositionY: {
            Vector3 p = t.localPosition();
            p.y = v.y;
            t.SetLocalPosition(p);
            return;
        }
        case TransformProperty::LocalScale:
            t.SetLocalScale(v);
            return;
        case TransformProperty::LocalScaleX: {
            Vector3 s = t.localScale();
            s.x = v.x;
            t.SetLocalScale(s);
            return;
        }
    }
}

bool Live(const Transform* t) {
    return t != nullptr && !t->gameObject().IsDestroyPending();
}

}  // namespace

std::uint64_t TweenManager::Push(Running r, std::unique_ptr<TweenAction> action) {
    const std::uint64_t id = NextId();
    ids_.push_back(id);
    running_.push_back(r);
    actions_.push_back(std::move(action));
    completions_.emplace_back();
    return id;
}

std::uint64_t TweenManager::Add(std::unique_ptr<TweenAction> action, float duration) {
    Running r;
    r.state = State::Custom;
    r.duration = duration > 0 ? duration : 0;
    r.inverseDuration = duration > 0 ? 1.0f / duration : 0;
    return Push(r, std::move(action));
}

std::uint64_t TweenManager::Add(Transform& target, TransformProperty property, Vector3 to, float duration) {
    Running r;
    r.target = target.id();
    r.property = property;
    r.to = to;
    r.duration = duration > 0 ? duration : 0;
    r.inverseDuration = duration > 0 ? 1.0f / duration : 0;
    return Push(r, nullptr);
}

std::size_t TweenManager::IndexOf(std::uint64_t id) const {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it == ids_.end() || *it != id) {
        return npos;
    }
    const auto index = static_cast<std::size_t>(it - ids_.begin());
    return running_[index].state == State::Ended ? npos : index;
}

void TweenManager::SetEase(std::uint64_t id, Ease ease) {
    if (const std::size_t i = IndexOf(id); i != npos) {
        running_[i].ease = ease;
    }
}

void TweenManager::SetCompletion(std::uint64_t id, std::function<void()> completion) {
    if (const std::size_t i = IndexOf(id); i != npos) {
        completions_[i] = std::move(completion);
    }
}

void TweenManager::End(std::size_t index) {
    running_[index].state = State::Ended;
    completions_[index] = nullptr;
    ++ended_;
}

void TweenManager::Kill(std::uint64_t id) {
    if (const std::size_t i = IndexOf(id); i != npos) {
        End(i);
    }
}

void TweenManager::KillAll() {
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].state != State::Ended) {
            End(i);
        }
    }
}

bool TweenManager::IsActive(std::uint64_t id) const {
    return IndexOf(id) != npos;
}

std::size_t TweenManager::activeCount() const {
    return running_.size() - ended_;
}

bool TweenManager::StartTransform(std::size_t index, float deltaTime, bool& finished) {
    Running& r = running_[index];
    Transform* t = Resolve(r.target);
    // A target marked for destruction is refused here (and at the completion); the steps between
    // check only the handle, not the hierarchy.
    if (!Live(t)) {
        return false;
    }
    r.state = State::Running;
    r.from = Read(*t, r.property);
    r.elapsed += deltaTime;
    finished = r.elapsed >= r.duration;
    // At the end exactly the target, not a rounded interpolation.
    Write(*t, r.property,
          finished ? r.to
                   : Vector3::LerpUnclamped(r.from, r.to, EaseValue(r.ease, r.elapsed * r.inverseDuration)));
    return true;
}

bool TweenManager::StepCustom(std::size_t index, float deltaTime, bool& finished) {
    // A getter or setter could make tweens and move the arrays: index them afresh after each call.
    if (!running_[index].started) {
        running_[index].started = true;
        if (!actions_[index]->Start()) {
            return false;
        }
    }
    Running& r = running_[index];
    r.elapsed += deltaTime;
    finished = r.elapsed >= r.duration;
    const float progress = finished ? 1.0f : EaseValue(r.ease, r.elapsed * r.inverseDuration);
    return actions_[index]->Update(progress);
}

void TweenManager::UpdateTweens(float deltaTime) {
    // Tweens made during this walk (by completions) wait for the next frame.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = running_[i];
        if (r.state == State::Running) {
            // The common case, kept free of calls: one handle check, the ease, one write.
            Transform* t = Resolve(r.target);
            if (t == nullptr) {
                End(i);  // the target is gone: silently, no completion
                continue;
            }
            r.elapsed += deltaTime;
            if (r.elapsed < r.duration) {
                Write(*t, r.property,
                      Vector3::LerpUnclamped(r.from, r.to, EaseValue(r.ease, r.elapsed * r.inverseDuration)));
                continue;
            }
            Write(*t, r.property, r.to);
            Complete(i);
            continue;
        }
        if (r.state == State::Ended) {
            continue;
        }
        bool alive = true;
        bool finished = false;
        try {
            alive = r.state == State::Custom ? StepCustom(i, deltaTime, finished)
                                             : StartTransform(i, deltaTime, finished);
        } catch (...) {
            ReportError("step", std::current_exception());
            alive = false;
        }
        if (running_[i].state == State::Ended) {
            continue;  // killed by its own getter or setter
        }
        if (!alive) {
            End(i);
        } else if (finished) {
            Complete(i);
        }
    }
    if (ended_ > 0) {
        RemoveEnded();
    }
}

void TweenManager::RemoveEnded() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].state == State::Ended) {
            continue;
        }
        if (kept != i) {
            ids_[kept] = ids_[i];
            running_[kept] = running_[i];
            actions_[kept] = std::move(actions_[i]);
            completions_[kept] = std::move(completions_[i]);
        }
        ++kept;
    }
    ids_.resize(kept);
    running_.resize(kept);
    actions_.resize(kept);
    completions_.resize(kept);
    ended_ = 0;
}

void TweenManager::Complete(std::size_t index) {
    // A target marked for destruction during its last frame still loses its completion.
    const bool targetLive = running_[index].state == State::Custom ? actions_[index]->TargetLive()
                                                                   : Live(Resolve(running_[index].target));
    // The completion may add tweens (and so move this one); take it out first.
    std::function<void()> completion = std::move(completions_[index]);
    End(index);
    if (completion && targetLive) {
        try {
            completion();
        } catch (...) {
            ReportError("completion", std::current_exception());
        }
    }
}

}  // namespace canopy
