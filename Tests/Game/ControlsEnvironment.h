// The environment of the game's tests whose scenes hold the on-screen controls (box colliders,
// the input manager): the engine classes up to physics and input, the managed runtime with the
// game's, the kits' and the toolkit's assemblies and the program's own, and the physics, input
// and time managers on a simulated clock that the program advances (ControlsClock).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Game/GameClasses.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ManagersForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

// Seconds since start-up as the engine reads them.
inline double& ControlsClock()
{
    static double s_Clock = 0.0;
    return s_Clock;
}

class ControlsEnvironment : public testing::Environment
{
public:
    // programName is the runtime's first argument; the program's own assemblies follow the
    // game's, the kits' and the toolkit's.
    ControlsEnvironment(const char* programName, std::initializer_list<const char*> ownAssemblies)
        : m_ProgramName(programName), m_OwnAssemblies(ownAssemblies)
    {
    }

    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokePhysicsClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeInputClassRegistrations();
        EnsureGameClasses();
        EnsureUIToolkitClasses();
        std::vector<const char*> assemblies = {"Game.dll", "EffectsKit.dll", "TweenKit.dll", "UIToolkit.dll"};
        assemblies.insert(assemblies.end(), m_OwnAssemblies.begin(), m_OwnAssemblies.end());
        m_Host.Start(m_ProgramName, assemblies);
        ProduceAwakeManager<PhysicsManager>(kPhysicsManagerSlot, kMemManager);
        ProduceAwakeManager<InputManager>(kInputManagerSlot, kMemManager);
        SetPlatformClock([] { return ControlsClock(); });
        ProduceAwakeManager<TimeManager>(kTimeManagerSlot, kMemBaseObject);
    }

    void TearDown() override
    {
        for (int slot : {kTimeManagerSlot, kInputManagerSlot, kPhysicsManagerSlot})
            testmanagers::ReleaseManager(slot);
        SetPlatformClock(nullptr);
        m_Host.Stop();
    }

private:
    // Made and woken at once.
    template<class Manager>
    static Manager* ProduceAwakeManager(int slot, MemoryLabel label)
    {
        Manager* manager = testmanagers::ProduceManager<Manager>(slot, label);
        manager->Reset();
        manager->AwakeFromLoad(kAwakeFromLoadDefault);
        return manager;
    }

    const char* m_ProgramName;
    std::vector<const char*> m_OwnAssemblies;
    ScriptHostForTests m_Host;
};
