// <cassert> comes first on purpose: the assertion must compile and work where the C macro is seen.
#include <cassert>

#include <gtest/gtest.h>

#include <string>

#include "config/app/AppConfig.h"
#include "scene/log/Assert.h"

namespace canopy {
namespace {

class AssertTest : public ::testing::Test {
protected:
    void TearDown() override { AppConfig::DEBUGGING = false; }
};

TEST_F(AssertTest, ActsOnlyWhileDebuggingIsOn) {
    AppConfig::DEBUGGING = false;
    EXPECT_NO_THROW((Assert::assert)(false, "quiet"));
    EXPECT_NO_THROW((Assert::assert)(true, "quiet"));
    int goneOnPast = 0;
    (Assert::assert)(false, "quiet");
    ++goneOnPast;  // the operation goes on past the failed condition
    EXPECT_EQ(goneOnPast, 1);

    AppConfig::DEBUGGING = true;
    EXPECT_NO_THROW((Assert::assert)(true, "fine"));
    try {
        (Assert::assert)(false, "wrong prefab path:Prefab/Nowhere");
        ADD_FAILURE() << "a failed assertion with debugging on must raise";
    } catch (const AssertionError& e) {
        EXPECT_EQ(std::string(e.what()), "wrong prefab path:Prefab/Nowhere");
    }
}

}  // namespace
}  // namespace canopy
