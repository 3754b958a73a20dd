/*
 * Ties a component to its object, copies it and reports its switch to the engine. AddComponent's
 * cloner, stored by BindTo, lets Clone copy the concrete type through a base reference; the copy
 * has no owner until BindTo is called on it. SetEnabled reaches the lifecycle dispatcher only
 * while the object is active.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace canopy {

// Owner and cloner are left null on purpose: BindTo refuses a component that already has an owner.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

bool Component::IsDestroyPending() const {
    return objectState().destroyPending() || (gameObject_ != nullptr && gameObject_->IsDestroyPending());
}

void Component::BindTo(GameObject& owner, Cloner cloner) {
    if (gameObject_ != nullptr) {
        throw std::logic_error(TypeName() + " already belongs to '" + gameObject_->name + "'");
    }
    gameObject_ = &owner;
    // A null cloner keeps the one that Clone has already set.
    if (cloner != nullptr) {
        cloner_ = cloner;
    }
}

std::unique_ptr<Component> Component::Clone() const {
    if (cloner_ == nullptr) {
        throw std::logic_error("component " + TypeName() + " was not added through AddComponent");
    }
    std::unique_ptr<Component> copy = cloner_(*this);
    copy->cloner_ = cloner_;
    return copy;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the dispatch, so code run by it already sees the new value.
    enabled_ = enabled;
    if (gameObject_ == nullptr || !gameObject_->activeInHierarchy()) {
        return;
    }
    detail::LifecycleDispatcher& lifecycle = Engine::Current().lifecycle();
    if (enabled) {
        lifecycle.Enable(*this);
    } else {
        lifecycle.Disable(*this);
    }
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the mangled name if demangling fails; free accepts the null pointer left then.
    // "canopy::AudioSource" ends up as "AudioSource".
    std::string name = (status == 0 && demangled != nullptr) ? demangled : mangled;
    std::free(demangled);
    constexpr std::string_view prefix = "canopy::";
    if (name.rfind(prefix, 0) == 0) {
        name.erase(0, prefix.size());
    }
    return name;
}

}  // namespace canopy
