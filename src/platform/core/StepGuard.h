#pragma once
// How the engine runs a component's step: an exception that escapes it ends that step only and is
// logged with the component and the step ("Type.Step on 'object' threw: what").
#include <exception>
#include <string_view>

namespace canopy {
class Component;
}

namespace canopy::detail {

void ReportStepError(const Component& c, std::string_view step, std::exception_ptr error);

template <class F>
void Guard(Component& c, const char* step, F&& f) {
    try {
        f();
    } catch (...) {
        ReportStepError(c, step, std::current_exception());
    }
}

}  // namespace canopy::detail
