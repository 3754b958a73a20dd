/*
 * Queues delayed calls and coroutines with the Engine, which holds the lists, while the table of
 * callable names stays in the behaviour. Cancelling or stopping by id empties an entry's reference
 * to this behaviour instead of erasing the entry, so the positions of the others do not shift.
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
    // Running this base version clears the bit, so receivesRenderImage() is false from then on; an
    // override that calls the base would clear it too.
    stepMask_ &= static_cast<std::uint8_t>(~kRenderImage);
}

const Behaviour::Method* Behaviour::FindMethod(std::string_view name) const {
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
    // The negative rate marks a call that is made once.
    InvokeRepeating(method, delay, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    if (FindMethod(method) == nullptr) {
        throw std::invalid_argument(TypeName() + " has no method \"" + std::string(method) +
                                    "\" registered for Invoke");
    }
    Engine& engine = Engine::Current();
    // The due time counts from the engine's current time: a delay of 2 requested at time 10 falls
    // due at 12. A repeatRate of 0 is stored as 0 and not as a single call, since only negative
    // values become -1.
    engine.invokes_.push_back({Ref<Behaviour>(this), std::string(method), engine.time_ + delay,
                               repeatRate < 0 ? -1.0 : static_cast<double>(repeatRate),
                               engine.invokeOrder_++});
}

void Behaviour::CancelInvoke() {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return;
    }
    // Both lists are searched, so a call already moved to dueInvokes_ is cancelled as well.
    for (auto* list : {&engine->invokes_, &engine->dueInvokes_}) {
        for (auto& call : *list) {
            if (call.target == this) {
                call.target.Reset();
            }
        }
    }
}

void Behaviour::CancelInvoke(std::string_view method) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return;
    }
    for (auto* list : {&engine->invokes_, &engine->dueInvokes_}) {
        for (auto& call : *list) {
            if (call.target == this && call.method == method) {
                call.target.Reset();
            }
        }
    }
}

bool Behaviour::IsInvoking(std::string_view method) const {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return false;
    }
    // A cancelled entry has an empty target, so it no longer matches even while it is still in the
    // list.
    return std::any_of(engine->invokes_.begin(), engine->invokes_.end(),
                       [&](const auto& call) { return call.target.get() == this && call.method == method; });
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        throw std::logic_error("StartCoroutine on " + TypeName() + " of '" + gameObject().name +
                               "', which is not active");
    }
    return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        return;
    }
    for (auto& r : engine->routines_) {
        // The owner must match as well as the id, so a behaviour cannot stop another's routine.
        if (r.id == id && r.owner == this) {
            r.owner.Reset();
        }
    }
}

void Behaviour::StopAllCoroutines() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->StopRoutinesOf(*this);
    }
}

}  // namespace canopy
