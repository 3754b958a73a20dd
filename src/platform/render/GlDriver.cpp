/*
 * Opens a fixed list of GL driver modules when AddressSanitizer is on and is otherwise empty.
 */
#include "platform/render/GlDriver.h"

#include "platform/core/Sanitizers.h"

#if CANOPY_ADDRESS_SANITIZER
#include <dlfcn.h>
#endif

namespace canopy {

void PinGlDriverForLeakChecks() {
#if CANOPY_ADDRESS_SANITIZER
    const char* modules[] = {"libEGL_mesa.so.0", "libglapi.so.0",
                             "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"};
    // The handles are dropped on purpose: RTLD_NODELETE keeps a module mapped without one.
    for (const char* module : modules) {
        (void)dlopen(module, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
    }
#endif
}

}  // namespace canopy
