#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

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
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    Debug::LogError(std::string("tween ") + what + " threw: " + message);
}

}  // namespace

std::uint64_t TweenManager::Add(std::unique_ptr<TweenAction> action, float duration) {
    Running r;
    r.id = NextId();
    r.action = std::move(action);
    r.duration = duration > 0 ? duration : 0;
    r.inverseDuration = duration > 0 ? 1.0f / duration : 0;
    tweens_.push_back(std::move(r));
    completions_.emplace_back();
    return tweens_.back().id;
}

const TweenManager::Running* TweenManager::Find(std::uint64_t id) const {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const Running& r, std::uint64_t key) { return r.id < key; });
    return it != tweens_.end() && it->id == id && !it->ended ? &*it : nullptr;
}

void TweenManager::SetEase(std::uint64_t id, Ease ease) {
    if (Running* r = Find(id)) {
        r->ease = ease;
    }
}

void TweenManager::SetCompletion(std::uint64_t id, std::function<void()> completion) {
    if (Running* r = Find(id)) {
        completions_[static_cast<std::size_t>(r - tweens_.data())] = std::move(completion);
    }
}

void TweenManager::End(std::size_t index) {
    tweens_[index].ended = true;
    completions_[index] = nullptr;
    ++ended_;
}

void TweenManager::Kill(std::uint64_t id) {
    if (Running* r = Find(id)) {
        End(static_cast<std::size_t>(r - tweens_.data()));
    }
}

void TweenManager::KillAll() {
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i].ended) {
            End(i);
        }
    }
}

bool TweenManager::IsActive(std::uint64_t id) const {
    return Find(id) != nullptr;
}

std::size_t TweenManager::activeCount() const {
    return tweens_.size() - ended_;
}

void TweenManager::UpdateTweens(float deltaTime) {
    // Tweens made during this walk (by completions) wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (tweens_[i].ended) {
            continue;
        }
        bool alive = true;
        bool finished = false;
        try {
            // A getter or setter could make tweens and move the list: index it afresh after each call.
            if (!tweens_[i].started) {
                tweens_[i].started = true;
                alive = tweens_[i].action->Start();
            }
            if (alive) {
                Running& r = tweens_[i];
                r.elapsed += deltaTime;
                finished = r.elapsed >= r.duration;
                const float progress = finished ? 1.0f : EaseValue(r.ease, r.elapsed * r.inverseDuration);
                alive = r.action->Update(progress);
            }
        } catch (...) {
            ReportError("step", std::current_exception());
            alive = false;
        }
        if (tweens_[i].ended) {
            continue;  // killed by its own getter or setter
        }
        if (!alive) {
            End(i);  // the target is gone: silently, no completion
        } else if (finished) {
            Complete(i);
        }
    }
    if (ended_ > 0) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            if (!tweens_[i].ended) {
                if (kept != i) {
                    tweens_[kept] = std::move(tweens_[i]);
                    completions_[kept] = std::move(completions_[i]);
                }
                ++kept;
            }
        }
        tweens_.resize(kept);
        completions_.resize(kept);
        ended_ = 0;
    }
}

void TweenManager::Complete(std::size_t index) {
    // A target marked for destruction during its last frame still loses its completion.
    const bool targetLive = tweens_[index].action->TargetLive();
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
