// Brings the core, transform, mesh, physics and animation classes and the test probe up once for the executable, which starts
// the physics kit and its scene.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Physics/PhysicsProbe.h"

namespace
{
class PhysicsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        BringUpClasses([] {
            InvokeTransformClassRegistrations();
            InvokeMeshClassRegistrations();
            InvokePhysicsClassRegistrations();
            InvokeMiscClassRegistrations();
            InvokeAnimationClassRegistrations();
            TestAnimatorController::StaticRegisterClassID();
            PhysicsProbe::StaticRegisterClassID();
        });
    }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PhysicsEnvironment);
}
