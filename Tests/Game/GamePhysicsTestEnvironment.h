// The environment of the game's tests that drive scripts over colliders and input through the
// player loop: the core, transform, mesh, renderer, camera, graphics, shader, physics, scripting,
// misc and input classes, the game's and the toolkit's, the managed runtime with the program's
// assemblies, a physics manager, an input manager and a time manager on a simulated clock the
// fixtures advance (Clock). A program names its assemblies in StartHost and may register more
// classes first.
#pragma once

#include <gtest/gtest.h>

#include "Game/GameClasses.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/ManagersForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

class GamePhysicsTestEnvironment : public testing::Environment
{
public:
    // Seconds since start-up as the engine reads them.
    static double& Clock()
    {
        static double s_Clock = 0.0;
        return s_Clock;
    }

    void SetUp() override
    {
        RegisterClasses();
        EnsureGameClasses();
        EnsureUIToolkitClasses();
        StartHost(m_Host);
        ProduceAwakeManager<PhysicsManager>(kPhysicsManagerSlot, kMemManager);
        ProduceAwakeManager<InputManager>(kInputManagerSlot, kMemManager);
        SetPlatformClock([] { return Clock(); });
        ProduceAwakeManager<TimeManager>(kTimeManagerSlot, kMemBaseObject);
    }

    void TearDown() override
    {
        for (int slot : {kTimeManagerSlot, kInputManagerSlot, kPhysicsManagerSlot})
            testmanagers::ReleaseManager(slot);
        SetPlatformClock(nullptr);
        m_Host.Stop();
    }

protected:
    virtual void RegisterClasses()
    {
        RegisterDrawingClassesForTests();
        InvokePhysicsClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeInputClassRegistrations();
    }
    virtual void StartHost(ScriptHostForTests& host) = 0;

private:
    // Made and woken at once.
    template<class Manager>
    static void ProduceAwakeManager(int slot, MemoryLabel label)
    {
        Manager* manager = testmanagers::ProduceManager<Manager>(slot, label);
        manager->Reset();
        manager->AwakeFromLoad(kAwakeFromLoadDefault);
    }

    ScriptHostForTests m_Host;
};
