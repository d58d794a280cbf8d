// Brings the classes up once for the executable: the core, the early global managers of the
// other modules, transforms, the quality settings, the graphics settings, cameras, shaders and materials, and renderers.
#include <gtest/gtest.h>

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
void RegisterClasses()
{
    PlayerSettings::StaticRegisterClassID();
    InputManager::StaticRegisterClassID();
    BuildSettings::StaticRegisterClassID();
    RuntimeInitializeOnLoadManager::StaticRegisterClassID();
    InvokeTransformClassRegistrations();
    InvokeMeshClassRegistrations();
    TextAsset::StaticRegisterClassID();
    InvokeShadersClassRegistrations();
    InvokeCameraClassRegistrations();
    InvokeRendererClassRegistrations();
}

class CameraEnvironment : public testing::Environment
{
public:
    void SetUp() override { BringUpClasses(&RegisterClasses); }
    void TearDown() override { CleanupAllClasses(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraEnvironment);
}
