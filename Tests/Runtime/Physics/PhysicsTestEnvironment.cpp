// Brings the core classes and the physics manager up once for the executable, which starts
// the physics kit and its scene.
#include <gtest/gtest.h>

#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
class PhysicsEnvironment : public testing::Environment
{
public:
    void SetUp() override { BringUpClasses(&InvokePhysicsClassRegistrations); }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PhysicsEnvironment);
}
