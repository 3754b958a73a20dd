#pragma once
// Scripts. The engine calls the steps of an enabled behaviour on an active object in this order each
// frame: FixedUpdate (once per fixed step, 0.02 s) and trigger reports, Start (once, before the first
// FixedUpdate or Update it would get), Update, delayed calls, routines, LateUpdate, OnRenderImage.
// A step that throws is logged with the component and step, and ends that step only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace canopy {

class Collider2D;
class RenderTexture;

class Behaviour : public Component {
public:
    [[nodiscard]] Behaviour* AsBehaviour() final { return this; }

    virtual void Start() {}
    virtual void Update() { ClearStep(kUpdate); }
    virtual void FixedUpdate() { ClearStep(kFixedUpdate); }
    virtual void LateUpdate() { ClearStep(kLateUpdate); }
    // A 2D trigger collider on this object was entered by `other` (or this object's trigger entered
    // another collider), during the fixed step.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    // After the camera on this object renders: read `source`, write `destination`. The render system
    // passes the picture through classes that do not override this step.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination);
    // False once the base OnRenderImage ran: the class does not post-process its camera's image.
    [[nodiscard]] bool receivesRenderImage() const { return (stepMask_ & kRenderImage) != 0; }

    // The steps the class overrides, as far as the engine has found out: a base step that runs
    // clears its bit, and the engine stops calling it.
    static constexpr std::uint8_t kUpdate = 1;
    static constexpr std::uint8_t kFixedUpdate = 2;
    static constexpr std::uint8_t kLateUpdate = 4;
    static constexpr std::uint8_t kRenderImage = 8;
    [[nodiscard]] std::uint8_t steps() const { return stepMask_; }

    // Calls the method registered under `method` after `delay` seconds of scaled time. A name that was
    // never registered is an error (std::invalid_argument), not a silent no-op.
    void Invoke(std::string_view method, float delay);
    // Calls it after `delay`, then every `repeatRate` seconds until cancelled.
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    // Drops all of this component's pending delayed calls.
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    [[nodiscard]] bool IsInvoking(std::string_view method) const;
    [[nodiscard]] bool HasMethod(std::string_view method) const;

    // Runs the routine until its first wait, then resumes it as its waits end. Routines stop when the
    // object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

protected:
    Behaviour() = default;
    // A copy keeps the settings and registered methods, not the engine's bookkeeping.
    Behaviour(const Behaviour& other)
        : Component(other), stepMask_(other.stepMask_), methods_(other.methods_) {}

    // Makes `m` callable by name through Invoke. Register in the constructor so copies have it too.
    template <class T>
    void RegisterMethod(std::string name, void (T::*m)()) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        methods_.push_back({std::move(name), [m](Behaviour& b) { (static_cast<T&>(b).*m)(); }});
    }

private:
    struct Method {
        std::string name;
        std::function<void(Behaviour&)> call;
        Method(std::string n, std::function<void(Behaviour&)> c) : name(std::move(n)), call(std::move(c)) {}
    };
    [[nodiscard]] const Method* FindMethod(std::string_view name) const;
    void ClearStep(std::uint8_t step) { stepMask_ = static_cast<std::uint8_t>(stepMask_ & ~step); }

    // The mask the frame loop reads sits first, next to the object header, so one cache line serves
    // a step call.
    std::uint8_t stepMask_ = kUpdate | kFixedUpdate | kLateUpdate | kRenderImage;
    std::vector<Method> methods_;
};

}  // namespace canopy
