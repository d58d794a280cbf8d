// Brings the renderer and physics classes up once for the executable (which starts the physics
// kit) and installs the physics module, through which renderers reach their cloth.
#include <gtest/gtest.h>

#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Tests/Runtime/Camera/CameraTestClasses.h"

namespace
{
class ClothEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        BringUpClasses([] {
            InvokeCameraTestClassRegistrations();
            InvokePhysicsClassRegistrations();
        });
        SetPhysicsModule(&m_Module);
    }
    void TearDown() override
    {
        SetPhysicsModule(nullptr);
        CleanupAllClasses();
    }

private:
    PhysicsModule m_Module;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ClothEnvironment);
}
