#pragma once
// Runs every tween of the engine, once per frame in the tween step (EngineSystem::UpdateTweens),
// with the frame's scaled delta time. It owns the tween actions; Tween handles name them by id.
// Tweens advance in the order they were made; ids are never reused, not even by a later engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenAction.h"

namespace canopy {

class TweenManager final : public EngineSystem {
public:
    void UpdateTweens(float deltaTime) override;

    // Takes the action and returns its id.
    std::uint64_t Add(std::unique_ptr<TweenAction> action, float duration);
    void SetEase(std::uint64_t id, Ease ease);
    void SetCompletion(std::uint64_t id, std::function<void()> completion);
    void Kill(std::uint64_t id);
    // Stops every tween without completing any.
    void KillAll();
    [[nodiscard]] bool IsActive(std::uint64_t id) const;
    // Tweens made and not yet ended.
    [[nodiscard]] std::size_t activeCount() const;

private:
    // Kept small: the frame walks every running tween, so two of these share a cache line and the
    // completions, touched once per tween, live apart in `completions_` (same index).
    struct Running {
        std::uint64_t id = 0;
        std::unique_ptr<TweenAction> action;
        float elapsed = 0;
        float duration = 0;
        float inverseDuration = 0;
        Ease ease = Ease::OutQuad;
        bool started = false;
        bool ended = false;
    };
    [[nodiscard]] const Running* Find(std::uint64_t id) const;
    Running* Find(std::uint64_t id) {
        return const_cast<Running*>(static_cast<const TweenManager*>(this)->Find(id));
    }
    void Complete(std::size_t index);
    void End(std::size_t index);

    std::vector<Running> tweens_;  // in id order: made in that order, removed stably
    std::vector<std::function<void()>> completions_;
    std::size_t ended_ = 0;  // ended but not yet removed
};

}  // namespace canopy
