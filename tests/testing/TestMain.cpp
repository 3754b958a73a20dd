#include <gtest/gtest.h>

#include "platform/log/Debug.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console would only bury the test output.
    if (std::getenv("CANOPY_TEST_LOG") == nullptr) {
        canopy::Debug::SetConsoleEnabled(false);
    }
    return RUN_ALL_TESTS();
}
