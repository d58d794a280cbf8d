// The camera tests' engine classes under the managed runtime with the engine assembly.
#include <gtest/gtest.h>

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/PlayerManagerClassesForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// Prepares the process once for the whole test run: it registers the native classes, then starts
// the script host, and stops the host when the tests are done. Registration comes first, so the
// classes are known before any managed code starts.
class CameraScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        RegisterPlayerManagerClassIDsForTests();
        InvokeMeshClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokePhysicsClassRegistrations();
        // The listed name has to match the one the mouse tests give their assembly.
        m_Host.Start("CameraScriptingTests", {"CameraMouseTests.dll"});
    }

    void TearDown() override { m_Host.Stop(); }

private:
    ScriptHostForTests m_Host;
};

// The initialiser runs during static initialisation, ahead of RUN_ALL_TESTS. GoogleTest takes
// ownership of the environment and deletes it, so the pointer must not be deleted here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraScriptingEnvironment);
}
