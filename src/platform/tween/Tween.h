#pragma once
// Tweens: a value of a scene object driven to a target value over a duration.
//
//   Tween t = Tween::MoveY(enemy.transform(), y - 0.5f, 0.4f).SetEase(Ease::InCirc).OnComplete([&] { Land();
//   });
//   ...
//   t.Kill();  // stops it where it stands; its completion never runs
//
// Rules, the same for every kind:
// - A tween starts in the next tween step of the frame loop (after Update, delayed calls and
//   routines) and advances there once per frame by the frame's scaled delta time. Its start value is
//   read when it first runs, so a value set later in the frame it was made still counts.
// - The ease defaults to Ease::OutQuad. A duration of 0 or less reaches the end value at the first run.
// - At the end the value is exactly the target value, then the completion runs (once). A completion
//   may start new tweens (chains); those first run in the next frame.
// - A tween whose target object is destroyed (or marked for destruction) stops silently: no more
//   writes, no completion. Nothing keeps the target alive.
// - Several tweens may drive the same value; each writes in turn, the one made last wins the frame.
// - Single-axis kinds (MoveX, LocalMoveY, ScaleX, ...) write only their axis and leave the others as
//   they stand each frame, so a shake along x and a drift along y can run together.
//
// A Tween is a handle: cheap to copy, empty by default, and safe to use after the tween has ended
// (Kill then does nothing, IsActive is false).
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenAction.h"

namespace canopy {

enum class TransformProperty : std::uint8_t;  // TweenManager.h

// A component with a tintable colour: color() and SetColor(Color) (sprite renderers, UI graphics).
template <class C>
concept ColorTweenTarget = std::derived_from<C, Component> && requires(C& c, const C& cc, Color v) {
    { cc.color() } -> std::convertible_to<Color>;
    c.SetColor(v);
};

// A component with an orthographic size: orthographicSize() and SetOrthographicSize(float) (cameras).
template <class C>
concept OrthographicTweenTarget = std::derived_from<C, Component> && requires(C& c, const C& cc, float v) {
    { cc.orthographicSize() } -> std::convertible_to<float>;
    c.SetOrthographicSize(v);
};

class Tween {
public:
    Tween() = default;

    // World position: all axes, or x or y alone.
    static Tween Move(Transform& target, Vector3 to, float duration);
    static Tween MoveX(Transform& target, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    // Local position: all axes, or x or y alone.
    static Tween LocalMove(Transform& target, Vector3 to, float duration);
    static Tween LocalMoveX(Transform& target, float to, float duration);
    static Tween LocalMoveY(Transform& target, float to, float duration);
    // Local scale: all axes (a number sets all three alike), or x alone.
    static Tween Scale(Transform& target, Vector3 to, float duration);
    static Tween Scale(Transform& target, float to, float duration) {
        return Scale(target, Vector3{to, to, to}, duration);
    }
    static Tween ScaleX(Transform& target, float to, float duration);

    // Colour of a sprite renderer, UI image or text (anything ColorTweenTarget).
    template <ColorTweenTarget C>
    static Tween ColorTo(C& target, Color to, float duration) {
        return To(
            target, [](C& c) { return static_cast<Color>(c.color()); }, [](C& c, Color v) { c.SetColor(v); },
            to, duration);
    }
    // A camera's orthographic size (half the visible height in world units).
    template <OrthographicTweenTarget C>
    static Tween OrthoSize(C& camera, float to, float duration) {
        return To(
            camera, [](C& c) { return static_cast<float>(c.orthographicSize()); },
            [](C& c, float v) { c.SetOrthographicSize(v); }, to, duration);
    }

    // Any float, Vector3 or Color value of a component, through a getter and a setter.
    template <class C, class Get, class Set>
    requires std::derived_from<C, Component>
    static Tween To(C& target, Get get, Set set, std::decay_t<std::invoke_result_t<Get&, C&>> to,
                    float duration) {
        using V = std::decay_t<std::invoke_result_t<Get&, C&>>;
        return Add(
            std::make_unique<PropertyAction<C, V, Get, Set>>(target, to, std::move(get), std::move(set)),
            duration);
    }

    // Settings; they apply from the next step and may be changed while the tween runs.
    Tween& SetEase(Ease ease);
    // Runs once when the tween reaches its end (never after Kill or a lost target). Replaces an
    // earlier completion.
    Tween& OnComplete(std::function<void()> completion);

    // Stops the tween where it stands, without completing it.
    void Kill();
    // True from creation until the tween completes, is killed or loses its target.
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    explicit Tween(std::uint64_t id) : id_(id) {}
    static Tween Add(std::unique_ptr<TweenAction> action, float duration);
    static Tween Add(Transform& target, TransformProperty property, Vector3 to, float duration);

    std::uint64_t id_ = 0;
};

}  // namespace canopy
