/*
 * Gives scripts their delayed calls and routines by forwarding to the current engine, which holds
 * the queues; the behaviour itself keeps only its table of named methods. Names are resolved when
 * a call is scheduled, so an unknown one fails there and not when it falls due. Scheduling needs a
 * running engine, while cancelling, stopping and asking do nothing or answer false without one.
 */
#include "platform/core/Behaviour.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace canopy {

void Behaviour::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    (void)source;
    (void)destination;
    // An override that calls this base version clears its own bit too, and receivesRenderImage()
    // then answers false.
    stepMask_ &= static_cast<std::uint8_t>(~kRenderImage);
}

const Behaviour::Method* Behaviour::FindMethod(std::string_view name) const {
    // The first match wins, so a second method registered under the same name is never reached.
    for (const Method& m : methods_) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

bool Behaviour::HasMethod(std::string_view method) const {
    return FindMethod(method) != nullptr;
}

void Behaviour::Invoke(std::string_view method, float delay) {
    // A negative rate means a single call.
    InvokeRepeating(method, delay, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    const Method* m = FindMethod(method);
    if (m == nullptr) {
        throw std::invalid_argument(TypeName() + " has no method \"" + std::string(method) +
                                    "\" registered for Invoke");
    }
    Engine& engine = Engine::Current();
    // The due time is absolute: at engine time 10 a delay of 2 gives 12. Every negative rate is
    // passed on as -1, while 0 stays 0.
    engine.invokes().Add(*this, method, m->call, engine.time() + delay,
                         repeatRate < 0 ? -1.0 : static_cast<double>(repeatRate));
}

void Behaviour::CancelInvoke() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->invokes().Cancel(*this);
    }
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->invokes().Cancel(*this, method);
    }
}

bool Behaviour::IsInvoking(std::string_view method) const {
    Engine* engine = Engine::CurrentOrNull();
    return engine != nullptr && engine->invokes().IsInvoking(*this, method);
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        throw std::logic_error("StartCoroutine on " + TypeName() + " of '" + gameObject().name +
                               "', which is not active");
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->routines().Stop(id, *this);
    }
}

void Behaviour::StopAllCoroutines() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->routines().StopAllOf(*this);
    }
}

}  // namespace canopy
