// Brings the camera area's and the graphics classes (lightmap settings, textures) and the file system up once for
// the program, and the realtime-GI manager with its kit allocator.
#include <gtest/gtest.h>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Tests/Runtime/Camera/CameraTestClasses.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
void RegisterClasses()
{
    InvokeCameraTestClassRegistrations();
    InvokeGraphicsClassRegistrations();
}

class GIEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        CreateFileSystem();
        BringUpClasses(&RegisterClasses);
        InitializeRealtimeGI();
    }
    void TearDown() override
    {
        CleanupAllClasses();
        DestroyFileSystem();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GIEnvironment);
}
