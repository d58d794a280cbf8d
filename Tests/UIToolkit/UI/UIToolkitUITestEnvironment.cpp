/*
 * Starts the engine once for the whole test program and puts test functions in place of the
 * scripts' clock, frame count, play state and colour space calls. Those functions read the static
 * variables below, which the UIToolkitUITest functions set, so a test steers what scripts see
 * without changing the engine's own state. The engine's functions are resolved before they are
 * replaced, which lets the clock, frame count and play state still hand over to them. The
 * variables outlive each test, so whatever a test changes has to be put back.
 */
#include "Tests/PlayerManagerClassesForTests.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"
#include "Tests/ScreenForTests.h"
#include "Tests/ScriptedClassesForTests.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"

#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/InternalCalls.h"

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics2D/Physics2DClassRegistrations.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/UIToolkit/UI/UIToolkitSpriteFixtures.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
// The addresses of the two sizes are template arguments of the test screen, so they must stay
// variables with static storage.
int32_t s_Width = UIToolkitUITest::kScreenWidth;
int32_t s_Height = UIToolkitUITest::kScreenHeight;
// Only NextFrame moves it and nothing resets it, so frame numbers keep growing from one test to
// the next.
int32_t s_Frame = 1;
int32_t (*s_EngineFrameCount)() = nullptr;
bool s_UseEngineFrameCount = false;
int32_t s_ColorSpace = 0;
// While a test clock is set, the scripts' clocks and play state read it instead of the engine's.
struct UIToolkitTestClock
{
    bool active = false;
    float time = 0.0f;
    float unscaledTime = 0.0f;
    float unscaledDelta = 0.0f;
    float delta = 0.0f;
};
UIToolkitTestClock s_Clock;
// The engine's own functions, filled in by SetUp; the replacements call them while no test clock
// is set.
float (*s_EngineTime)() = nullptr;
float (*s_EngineUnscaledTime)() = nullptr;
float (*s_EngineUnscaledDelta)() = nullptr;
float (*s_EngineDelta)() = nullptr;
bool (*s_EngineIsPlaying)() = nullptr;

float UIToolkitTestTime()
{
    return s_Clock.active ? s_Clock.time : s_EngineTime();
}

float UIToolkitTestUnscaledTime()
{
    return s_Clock.active ? s_Clock.unscaledTime : s_EngineUnscaledTime();
}

float UIToolkitTestUnscaledDelta()
{
    return s_Clock.active ? s_Clock.unscaledDelta : s_EngineUnscaledDelta();
}

float UIToolkitTestDelta()
{
    return s_Clock.active ? s_Clock.delta : s_EngineDelta();
}

bool s_EditorMode = false;

bool UIToolkitTestIsPlaying()
{
    // Editor mode wins over the clock: with both set the answer is false. With the clock alone it
    // is true, and with neither the engine decides.
    return !s_EditorMode && (s_Clock.active || s_EngineIsPlaying());
}

template<class F>
F UIToolkitEngineCall(const char* name)
{
    // The caller picks the function type and the cast does not check it. SetUp asserts that the
    // results are not null.
    return reinterpret_cast<F>(const_cast<void*>(Managed::ResolveInternalCall(name)));
}


int32_t UIToolkitTestFrameCount()
{
    // Tests normally see their own counter; the player loop scene switches to the engine's, which
    // its time manager moves.
    return s_UseEngineFrameCount ? s_EngineFrameCount() : s_Frame;
}

int32_t UIToolkitTestColorSpace()
{
    return s_ColorSpace;
}

class UIToolkitUIEnvironment : public testing::Environment
{
public:
    // Runs once before the first test. The steps build on each other: classes, script host,
    // replaced calls, screen, graphics device, physics.
    void SetUp() override
    {
        // Classes are registered before anything is produced by class ID, as the physics manager
        // is at the end of this method.
        RegisterScriptedClassesForTests();
        RegisterPlayerManagerClassIDsForTests();
        InvokeMeshClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokeGraphicsClassRegistrations();
        // The text engine's tests print with a dynamic font.
        Font::StaticRegisterClassID();
        // Buttons and bars read and switch their objects' colliders.
        InvokePhysicsClassRegistrations();
        InvokePhysics2DClassRegistrations();
        // Active animations drive legacy animations.
        InvokeAnimationClassRegistrations();
        TestAnimatorController::StaticRegisterClassID();
        EnsureUIToolkitClasses();
        m_Host.Start("UIToolkitUITests", {"UIToolkit.dll", "UIToolkitUITests.dll"});
        // Resolved before the replacement is registered under the same name. The other way round
        // the pointer would be the replacement itself, and handing over to the engine would
        // recurse without end. The clock and play state calls below keep the same order.
        s_EngineFrameCount = reinterpret_cast<int32_t (*)()>(const_cast<void*>(Managed::ResolveInternalCall("VornaEngine.Time::get_frameCount")));
        ASSERT_NE(s_EngineFrameCount, nullptr);
        RegisterInternalCall("VornaEngine.Time::get_frameCount", reinterpret_cast<const void*>(&UIToolkitTestFrameCount));
        s_EngineTime = UIToolkitEngineCall<float (*)()>("VornaEngine.Time::get_time");
        s_EngineUnscaledTime = UIToolkitEngineCall<float (*)()>("VornaEngine.Time::get_unscaledTime");
        s_EngineUnscaledDelta = UIToolkitEngineCall<float (*)()>("VornaEngine.Time::get_unscaledDeltaTime");
        s_EngineDelta = UIToolkitEngineCall<float (*)()>("VornaEngine.Time::get_deltaTime");
        s_EngineIsPlaying = UIToolkitEngineCall<bool (*)()>("VornaEngine.Application::get_isPlaying");
        ASSERT_TRUE(s_EngineTime && s_EngineUnscaledTime && s_EngineUnscaledDelta && s_EngineDelta && s_EngineIsPlaying);
        RegisterInternalCall("VornaEngine.Time::get_time", reinterpret_cast<const void*>(&UIToolkitTestTime));
        RegisterInternalCall("VornaEngine.Time::get_unscaledTime", reinterpret_cast<const void*>(&UIToolkitTestUnscaledTime));
        RegisterInternalCall("VornaEngine.Time::get_unscaledDeltaTime", reinterpret_cast<const void*>(&UIToolkitTestUnscaledDelta));
        RegisterInternalCall("VornaEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&UIToolkitTestDelta));
        RegisterInternalCall("VornaEngine.Application::get_isPlaying", reinterpret_cast<const void*>(&UIToolkitTestIsPlaying));
        // Has no engine fallback: scripts get the test's value for the whole run.
        RegisterInternalCall("VornaEngine.QualitySettings::get_activeColorSpace", reinterpret_cast<const void*>(&UIToolkitTestColorSpace));
        UIToolkitSpriteFixtures::RegisterSpriteCalls();
        // The factory has to be in place before CreateScreenManager, so that the test screen is
        // the one made.
        SetScreenManagerFactory(&ScreenForTests<&s_Width, &s_Height>::Make);
        CreateScreenManager();
        ASSERT_NE(nullptr, StartGraphicsDevice(0));
        m_Physics = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        // The manager is put in its slot before it awakes, so code that looks it up during the
        // awake finds it.
        GetManagerContext().managers[kPhysicsManagerSlot] = m_Physics;
        m_Physics->AwakeFromLoad(kAwakeFromLoadDefault);
        SetPhysics2DManager(VORNA_NEW(Physics2DManager, kMemPhysics)());
    }

    void TearDown() override
    {
        // The pointer is fetched before the slot is emptied, as afterwards there would be nothing
        // left to delete. The delete uses the same memory label as the allocation in SetUp.
        Physics2DManager* physics2D = GetPhysics2DManagerInstance();
        SetPhysics2DManager(nullptr);
        VORNA_DELETE(physics2D, kMemPhysics);
        m_Physics->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Physics);
        GetManagerContext().managers[kPhysicsManagerSlot] = nullptr;
        // Undone in reverse of SetUp: the device goes before the screen, and the script host stops
        // last.
        ReleaseGfxDevice();
        DestroyScreenManager();
        SetScreenManagerFactory(nullptr);
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
    PhysicsManager* m_Physics = nullptr;
};

// The static's initialiser registers the environment before main, so it is known by the time the
// tests run. Googletest owns the object and deletes it.
testing::Environment* const s_UIToolkitUIEnvironment = testing::AddGlobalTestEnvironment(new UIToolkitUIEnvironment);
}

namespace UIToolkitUITest
{
void SetScreenSize(int32_t width, int32_t height)
{
    s_Width = width;
    s_Height = height;
}

int32_t GetFrame()
{
    return s_Frame;
}

void NextFrame()
{
    ++s_Frame;
}

void UseEngineFrameCount(bool use)
{
    s_UseEngineFrameCount = use;
}

void SetLinearColorSpace(bool linear)
{
    // Scripts read 1 as linear and 0 as gamma.
    s_ColorSpace = linear ? 1 : 0;
}

void SetTestClock(float time, float unscaledTime, float unscaledDelta, float delta)
{
    // The leading true turns the clock on; the rest follows the struct's field order.
    // SetTestClock(2, 3, 0.1) makes scripts read time 2, unscaled time 3, unscaled delta 0.1 and,
    // by default, delta 0.
    s_Clock = UIToolkitTestClock{true, time, unscaledTime, unscaledDelta, delta};
}

void ClearTestClock()
{
    // The default clock is inactive, so the time calls go back to the engine. Editor mode is
    // dropped too, so a scene's tear-down needs just this one call for both.
    s_Clock = UIToolkitTestClock{};
    s_EditorMode = false;
}

void SetEditorMode(bool editor)
{
    s_EditorMode = editor;
}
}
