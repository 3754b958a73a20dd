#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "platform/log/Debug.h"

namespace {

// Mesa's software GL driver keeps a few allocations for the life of the process and is unloaded
// before the leak check runs, so the leak report cannot say whose they are. Pinning the driver
// modules keeps them mapped to the end, where the suppression file (tests/lsan.supp) names them.
void PinGlDriverForLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
    const char* modules[] = {"libEGL_mesa.so.0", "libglapi.so.0",
                             "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"};
    for (const char* module : modules) {
        (void)dlopen(module, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    PinGlDriverForLeakChecks();
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console would only bury the test output.
    if (std::getenv("CANOPY_TEST_LOG") == nullptr) {
        canopy::Debug::SetConsoleEnabled(false);
    }
    return RUN_ALL_TESTS();
}
