#pragma once
// The small object behind a tween: it reads its start value from the target when the tween first
// runs, then applies eased progress to it. The target is observed through a Ref, never owned; once
// the target is destroyed the action reports it and the manager drops the tween without completing
// it. A target merely marked for destruction may still be written (it goes at the end of the frame)
// but is never completed.
#include <cstddef>
#include <utility>

#include "platform/core/ComponentAllocator.h"

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace canopy {

class TweenAction {
public:
    virtual ~TweenAction() = default;

    // Actions made one after another sit next to each other, so the per-frame walk over thousands
    // of tweens reads warm memory (the same pools that hold components).
    static void* operator new(std::size_t size) { return detail::ComponentAllocator::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        detail::ComponentAllocator::Free(p, size);
    }

    // Captures the start value; false when the target is gone.
    virtual bool Start() = 0;
    // Applies `progress` (the eased normalised time; 1 at the end); false when the target is gone.
    virtual bool Update(float progress) = 0;
    // True while the target exists and its object is not marked for destruction.
    [[nodiscard]] virtual bool TargetLive() const = 0;
};

namespace detail {
inline float TweenLerp(float a, float b, float p) {
    return a + (b - a) * p;
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float p) {
    return Vector3::LerpUnclamped(a, b, p);
}
inline Color TweenLerp(Color a, Color b, float p) {
    return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
}
}  // namespace detail

// Tweens one value of a component: `get(target)` reads it, `set(target, value)` writes it.
// V is float, Vector3 or Color.
template <class C, class V, class Get, class Set>
class PropertyAction final : public TweenAction {
public:
    PropertyAction(C& target, V to, Get get, Set set)
        : target_(target), to_(to), get_(std::move(get)), set_(std::move(set)) {}

    bool Start() override {
        if (!TargetLive()) {
            return false;
        }
        from_ = get_(*target_.get());
        return true;
    }

    bool Update(float progress) override {
        // The per-frame path: only the handle check, not the walk up the hierarchy.
        C* c = target_.get();
        if (c == nullptr) {
            return false;
        }
        // The end is the target exactly, not an interpolation that may round off it.
        set_(*c, progress >= 1.0f ? to_ : detail::TweenLerp(from_, to_, progress));
        return true;
    }

    [[nodiscard]] bool TargetLive() const override {
        const C* c = target_.get();
        return c != nullptr && !c->gameObject().IsDestroyPending();
    }

private:
    Ref<C> target_;
    V from_{};
    V to_;
    Get get_;
    Set set_;
};

}  // namespace canopy
