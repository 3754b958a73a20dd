#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log/Debug.h"
#include "platform/render/GlDriver.h"

int main(int argc, char** argv) {
    canopy::PinGlDriverForLeakChecks();
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console would only bury the test output.
    if (std::getenv("CANOPY_TEST_LOG") == nullptr) {
        canopy::Debug::SetConsoleEnabled(false);
    }
    return RUN_ALL_TESTS();
}
