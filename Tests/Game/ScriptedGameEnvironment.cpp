/*
 * Starts the engine once for the whole test program and lets tests steer its time and screen. The
 * clock and the screen size are file-level values: the free functions change them, and the engine
 * reads them through the clock callback and the test screen. They aren't reset between tests.
 */
#include "Tests/Game/ScriptedGameEnvironment.h"

#include <gtest/gtest.h>

#include "Game/GameClasses.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/Game/ScreenClockAndTimeForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
double s_GameClock = 0.0;
int32_t s_ScreenWidth = 800;
int32_t s_ScreenHeight = 600;
TestScreenRequest s_ScreenRequest{0, 0, 0};

class TestScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return s_ScreenWidth; }
    int32_t GetHeight() const override { return s_ScreenHeight; }
    // Only the latest request is kept, and the reported size doesn't follow it.
    void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t) override { s_ScreenRequest = {width, height, fullscreen}; }
};

ScreenManager* MakeTestScreen()
{
    return VORNA_NEW(TestScreen, kMemManager)();
}

class ScriptedGameEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // All class registrations come before the script host loads the assemblies; the screen and
        // the time manager start last and are stopped first.
        RegisterScriptedClassesForTests();
        // The toolkit's hierarchies bring their UI camera.
        InvokeCameraClassRegistrations();
        EnsureUIToolkitClasses();
        EnsureGameClasses();
        m_Host.Start("GameScriptTests", {"UIToolkit.dll", "Game.dll", "LocalizationKit.dll"});
        scenehooks::Install();
        m_Environment.Start(&MakeTestScreen, [] { return s_GameClock; });
    }
    void TearDown() override
    {
        m_Environment.Stop();
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
    ScreenClockAndTimeForTests m_Environment;
};

testing::Environment* const s_ScriptedGameEnvironment = testing::AddGlobalTestEnvironment(new ScriptedGameEnvironment);
}

void AdvanceGameClock(double seconds)
{
    // This moves the clock only; no frame is run.
    s_GameClock += seconds;
}

void SetTestScreenSize(int32_t width, int32_t height)
{
    s_ScreenWidth = width;
    s_ScreenHeight = height;
    // Forgets earlier requests, so width 0 again means that none was made.
    s_ScreenRequest = {0, 0, 0};
}

TestScreenRequest LastTestScreenRequest()
{
    return s_ScreenRequest;
}
