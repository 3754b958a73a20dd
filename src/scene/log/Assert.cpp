/*
 * Turns a false condition into a thrown error carrying its own copy of the message.
 */
#include "scene/log/Assert.h"

#include <string>

#include "config/app/AppConfig.h"

namespace canopy {

void(Assert::assert)(bool condition, std::string_view msg) {
    if (AppConfig::DEBUGGING && !condition) {
        throw AssertionError(std::string(msg));
    }
}

}  // namespace canopy
