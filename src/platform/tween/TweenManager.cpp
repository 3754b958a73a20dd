#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <array>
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
    // process-lifetime: ids stay unique across engines, so a tween kept from an earlier one names nothing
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
template <TransformProperty P>
inline void WriteAs(Transform& t, Vector3 v) {
    if constexpr (P == TransformProperty::Position) {
        t.SetPosition(v);
    } else if constexpr (P == TransformProperty::PositionX) {
        Vector3 p = t.position();
        p.x = v.x;
        t.SetPosition(p);
    } else if constexpr (P == TransformProperty::PositionY) {
        Vector3 p = t.position();
        p.y = v.y;
        t.SetPosition(p);
    } else if constexpr (P == TransformProperty::LocalPosition) {
        t.SetLocalPosition(v);
    } else if constexpr (P == TransformProperty::LocalPositionX) {
        Vector3 p = t.localPosition();
        p.x = v.x;
        t.SetLocalPosition(p);
    } else if constexpr (P == TransformProperty::LocalPositionY) {
        Vector3 p = t.localPosition();
        p.y = v.y;
        t.SetLocalPosition(p);
    } else if constexpr (P == TransformProperty::LocalScale) {
        t.SetLocalScale(v);
    } else {
        static_assert(P == TransformProperty::LocalScaleX);
        Vector3 s = t.localScale();
        s.x = v.x;
        t.SetLocalScale(s);
    }
}

void Write(Transform& t, TransformProperty property, Vector3 v) {
    switch (property) {
        case TransformProperty::Position:
            return WriteAs<TransformProperty::Position>(t, v);
        case TransformProperty::PositionX:
            return WriteAs<TransformProperty::PositionX>(t, v);
        case TransformProperty::PositionY:
            return WriteAs<TransformProperty::PositionY>(t, v);
        case TransformProperty::LocalPosition:
            return WriteAs<TransformProperty::LocalPosition>(t, v);
        case TransformProperty::LocalPositionX:
            return WriteAs<TransformProperty::LocalPositionX>(t, v);
        case TransformProperty::LocalPositionY:
            return WriteAs<TransformProperty::LocalPositionY>(t, v);
        case TransformProperty::LocalScale:
            return WriteAs<TransformProperty::LocalScale>(t, v);
        case TransformProperty::LocalScaleX:
            return WriteAs<TransformProperty::LocalScaleX>(t, v);
    }
}

bool Live(const Transform* t) {
    return t != nullptr && !t->gameObject().IsDestroyPending();
}

}  // namespace

void TweenManager::SetState(Running& r, State state) {
    static_assert(static_cast<int>(Ease::InCirc) + 1 == kEaseCount, "kEaseCount counts the eases");
    static_assert((static_cast<int>(TransformProperty::LocalScaleX) + 1) * kEaseCount == kGeneralStep,
                  "kGeneralStep follows the step of every kind and ease");
    r.state = state;
    r.step =
        state == State::Running
            ? static_cast<std::uint8_t>(static_cast<int>(r.property) * kEaseCount + static_cast<int>(r.ease))
            : kGeneralStep;
}

std::uint64_t TweenManager::Push(Running r, ObjectId target, std::unique_ptr<TweenAction> action) {
    const std::uint64_t id = NextId();
    ids_.push_back(id);
    targets_.push_back(target);
    running_.push_back(r);
    actions_.push_back(std::move(action));
    completions_.emplace_back();
    return id;
}

std::uint64_t TweenManager::Add(std::unique_ptr<TweenAction> action, float duration) {
    Running r;
    SetState(r, State::CustomWaiting);
    r.duration = duration > 0 ? duration : 0;
    r.inverseDuration = duration > 0 ? 1.0f / duration : 0;
    return Push(r, ObjectId{}, std::move(action));
}

std::uint64_t TweenManager::Add(Transform& target, TransformProperty property, Vector3 to, float duration) {
    Running r;
    r.property = property;
    r.to = to;
    r.duration = duration > 0 ? duration : 0;
    r.inverseDuration = duration > 0 ? 1.0f / duration : 0;
    return Push(r, target.id(), nullptr);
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
        SetState(running_[i], running_[i].state);
    }
}

void TweenManager::SetCompletion(std::uint64_t id, std::function<void()> completion) {
    if (const std::size_t i = IndexOf(id); i != npos) {
        completions_[i] = std::move(completion);
    }
}

void TweenManager::End(std::size_t index) {
    SetState(running_[index], State::Ended);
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
    Transform* t = Lookup(index);
    Running& r = running_[index];
    // A target marked for destruction is refused here (and at the completion); the steps between
    // check only the handle, not the hierarchy.
    if (!Live(t)) {
        return false;
    }
    SetState(r, State::Running);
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
    if (running_[index].state == State::CustomWaiting) {
        SetState(running_[index], State::Custom);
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

template <TransformProperty P, Ease E>
std::size_t TweenManager::RunSteps(std::size_t index, std::size_t count, float deltaTime) {
    constexpr auto step = static_cast<std::uint8_t>(static_cast<int>(P) * kEaseCount + static_cast<int>(E));
    constexpr bool kWorld = P == TransformProperty::Position || P == TransformProperty::PositionX ||
                            P == TransformProperty::PositionY;
    // Nothing in the loop calls out, so the records stay where they are and the handle table's
    // bounds are read once.
    Running* const records = running_.data();
    const ObjectId* const targets = targets_.data();
    for (; index < count; ++index) {
        Running& r = records[index];
        if (r.step != step) {
            break;
        }
        Transform* t = Resolve(targets[index]);
        if (t == nullptr) {
            break;  // the target is gone: StepOne ends the tween
        }
        if constexpr (kWorld) {
            if (t->hasParent()) {
                break;  // the world-to-local step of a child is StepOne's, to keep this loop free of calls
            }
        }
        const float elapsed = r.elapsed + deltaTime;
        if (!(elapsed < r.duration)) {
            break;  // the last step, with its exact end value and completion, is StepOne's
        }
        r.elapsed = elapsed;
        WriteAs<P>(*t, Vector3::LerpUnclamped(r.from, r.to, EaseValue(E, elapsed * r.inverseDuration)));
    }
    return index;
}

void TweenManager::StepOne(std::size_t i, float deltaTime) {
    Running& r = running_[i];
    if (r.state == State::Running) {
        Transform* t = Lookup(i);
        if (t == nullptr) {
            End(i);  // the target is gone: silently, no completion
            return;
        }
        r.elapsed += deltaTime;
        if (r.elapsed < r.duration) {
            Write(*t, r.property,
                  Vector3::LerpUnclamped(r.from, r.to, EaseValue(r.ease, r.elapsed * r.inverseDuration)));
            return;
        }
        Write(*t, r.property, r.to);
        Complete(i);
        return;
    }
    if (r.state == State::Ended) {
        return;
    }
    bool alive = true;
    bool finished = false;
    try {
        alive = r.state == State::Waiting ? StartTransform(i, deltaTime, finished)
                                          : StepCustom(i, deltaTime, finished);
    } catch (...) {
        ReportError("step", std::current_exception());
        alive = false;
    }
    if (running_[i].state == State::Ended) {
        return;  // killed by its own getter or setter
    }
    if (!alive) {
        End(i);
    } else if (finished) {
        Complete(i);
    }
}

void TweenManager::UpdateTweens(float deltaTime) {
    // One tight loop for each running transform kind and ease, so the common case of many alike
    // tweens made together runs without a switch per tween; everything else steps one at a time.
    using Runner = std::size_t (TweenManager::*)(std::size_t, std::size_t, float);
    constexpr auto runners = []<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<Runner, sizeof...(K)>{
            &TweenManager::RunSteps<static_cast<TransformProperty>(K / kEaseCount),
                                    static_cast<Ease>(K % kEaseCount)>...};
    };
    static constexpr auto kRunners = runners(std::make_index_sequence<kGeneralStep>{});

    // Tweens made during this walk (by completions) wait for the next frame.
    const std::size_t count = running_.size();
    std::size_t i = 0;
    while (i < count) {
        const std::uint8_t step = running_[i].step;
        if (step < kGeneralStep) {
            const std::size_t next = (this->*kRunners[step])(i, count, deltaTime);
            if (next != i) {
                i = next;
                continue;
            }
        }
        StepOne(i, deltaTime);
        ++i;
    }
    if (ended_ > 0) {
        RemoveEnded();
    }
}

Transform* TweenManager::Lookup(std::size_t index) const {
    return Resolve(targets_[index]);
}

void TweenManager::RemoveEnded() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].state == State::Ended) {
            continue;
        }
        if (kept != i) {
            ids_[kept] = ids_[i];
            targets_[kept] = targets_[i];
            running_[kept] = running_[i];
            actions_[kept] = std::move(actions_[i]);
            completions_[kept] = std::move(completions_[i]);
        }
        ++kept;
    }
    ids_.resize(kept);
    targets_.resize(kept);
    running_.resize(kept);
    actions_.resize(kept);
    completions_.resize(kept);
    ended_ = 0;
}

void TweenManager::Complete(std::size_t index) {
    // A target marked for destruction during its last frame still loses its completion.
    const bool targetLive =
        actions_[index] != nullptr ? actions_[index]->TargetLive() : Live(Resolve(targets_[index]));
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
