// Brings the classes up once for the executable: the core, the early global managers of the
// other modules, transforms, the quality settings, the graphics settings, cameras, shaders and materials, and renderers.
#include <gtest/gtest.h>

#include "Tests/Runtime/Camera/CameraTestClasses.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
void RegisterClasses()
{
    InvokeCameraTestClassRegistrations();
}

class CameraEnvironment : public testing::Environment
{
public:
    void SetUp() override { BringUpClasses(&RegisterClasses); }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraEnvironment);
}
