// The engine with audio and cameras under the managed runtime with the toolkit's assembly.
#include <gtest/gtest.h>

#include "Tests/PlayerManagerClassesForTests.h"
#include "Tests/UIToolkit/Internal/Sound/UIToolkitSoundTestEnvironment.h"

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/UIToolkitClasses.h"
#include "Tests/ScriptedAudioClassesForTests.h"

namespace
{
// Seconds handed to managed code as unscaled time. It stands still until AdvanceClock moves it, so
// how long a test takes to run never affects a result.
float s_UnscaledNow = 10.0f;

// Plain static function because the internal call table takes a bare address. Its signature, no
// arguments and a float result, must match the managed getter, since the cast at registration
// removes any type check.
float SoundTestUnscaledTime()
{
    return s_UnscaledNow;
}

// Registers the engine and toolkit classes, then starts one script host that serves all the tests
// in this program.
class UIToolkitSoundEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedAudioClassesForTests();
        RegisterPlayerManagerClassIDsForTests();
        InvokeMeshClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
        EnsureUIToolkitClasses();
        m_Host.Start("UIToolkitSoundTests", {"UIToolkit.dll"});
        Managed::RegisterInternalCall("VornaEngine.Time::get_unscaledTime", reinterpret_cast<const void*>(&SoundTestUnscaledTime));
    }

    void TearDown() override
    {
        // The script host is stopped before the file system is destroyed.
        m_Host.Stop();
        DestroyFileSystem();
    }

private:
    ScriptHostForTests m_Host;
};

// The static initialiser hands the environment over before main runs the tests. GoogleTest then
// owns the object and deletes it, so nothing here may.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new UIToolkitSoundEnvironment);
}

// Adds to the current time and is never reset, so the clock carries on from test to test; tests
// should rely on differences, not absolute values.
void UIToolkitSoundTest::AdvanceClock(float seconds)
{
    s_UnscaledNow += seconds;
}
