// Brings the classes up once for the executable (the core, transforms, textures, shaders,
// cameras, lights, render settings and the build settings) with the job system and the global
// shader properties.
#include <gtest/gtest.h>

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
void RegisterLightTestClasses()
{
    InvokeTransformClassRegistrations();
    InvokeMeshClassRegistrations();
    InvokeGraphicsClassRegistrations();
    InvokeShadersClassRegistrations();
    InvokeCameraClassRegistrations();
    InvokeSceneManagerClassRegistrations();
}

class LightTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        BringUpClasses(&RegisterLightTestClasses);
        m_Jobs.Acquire();
        ShaderPropertySheet::CreateShared();
    }
    void TearDown() override
    {
        DestroyGlobalShaderProperties();
        m_Jobs.Release();
        CleanupAllClasses();
    }

private:
    MainJobSystemForTests m_Jobs;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new LightTestEnvironment);
}
