// Brings the core, transform and 2D physics classes and the probe up once for the executable,
// which creates the 2D world, and installs the module's manager as the player's start-up does.
#include <gtest/gtest.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics2D/Physics2DClassRegistrations.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace
{
class Physics2DEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        BringUpClasses([] {
            InvokeTransformClassRegistrations();
            InvokePhysics2DClassRegistrations();
            Physics2DProbe::StaticRegisterClassID();
        });
        SetPhysics2DManager(VORNA_NEW(Physics2DManager, kMemPhysics)());
    }
    void TearDown() override
    {
        Physics2DManager* manager = GetPhysics2DManagerInstance();
        SetPhysics2DManager(nullptr);
        VORNA_DELETE(manager, kMemPhysics);
        CleanupAllClasses();
    }
};

testing::Environment* const s_Physics2DEnvironment = testing::AddGlobalTestEnvironment(new Physics2DEnvironment);
}
