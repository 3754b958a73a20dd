/*
 * Creates one object, runs a frame and finds it by name.
 */
#include "testing/EngineFixture.h"
#include "platform/core/GameObject.h"
namespace canopy { using testing::EngineTest;
TEST_F(EngineTest, Smoke) { GameObject::Create("a"); Tick(); EXPECT_NE(GameObject::Find("a"), nullptr); }
}
