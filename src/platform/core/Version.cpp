/*
 * Text wraps the build's CANOPY_VERSION macro and keeps no state.
 */
#include "platform/core/Version.h"

namespace canopy {

std::string_view Version::Text() {
    return CANOPY_VERSION;
}

}  // namespace canopy
