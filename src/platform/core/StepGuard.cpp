/*
 * Turns an exception caught by Guard into one line of the error log.
 */
#include "platform/core/StepGuard.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/log/Debug.h"

namespace canopy::detail {

void ReportStepError(const Component& c, std::string_view step, std::exception_ptr error) {
    std::string what = "an unknown exception";
    try {
        // Rethrowing gives access to the exception's type and text; one not derived from
        // std::exception keeps the default wording.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const GameObject* owner = c.gameObjectOrNull();
    Debug::LogError(c.TypeName() + "." + std::string(step) + " on '" + (owner ? owner->name : "?") +
                    "' threw: " + what);
}

}  // namespace canopy::detail
