// The bike tests' engine: audio and physics classes started, a physics manager so rigid bodies
// can be made, the managed runtime with the game's assembly, and the frames' clock.
#include <gtest/gtest.h>

#include "Game/GameClasses.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Game/Bike/BikeTestEnvironment.h"
#include "Tests/PlayerManagerClassesForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedAudioClassesForTests.h"

namespace
{
// Shared by all the tests of the program and never set back between them. It only changes through
// AdvanceBikeClock, so tests must count in elapsed time and not in absolute time.
double s_BikeClock = 0.0;

class BikeEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The classes are registered first, because Object::Produce below makes the physics
        // manager from its class ID.
        RegisterScriptedAudioClassesForTests();
        InvokePhysicsClassRegistrations();
        RegisterPlayerManagerClassIDsForTests();
        EnsureGameClasses();
        m_Host.Start("GameBikeTests", {"Game.dll", "TweenKit.dll"});
        m_Physics = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        // The manager is entered in its slot before it awakes, so code that looks it up there
        // while it awakes finds it.
        GetManagerContext().managers[kPhysicsManagerSlot] = m_Physics;
        m_Physics->AwakeFromLoad(kAwakeFromLoadDefault);
        // Frames now see time pass only when a test advances the clock, which makes their length
        // exact and independent of the machine.
        SetPlatformClock([] { return s_BikeClock; });
    }

    void TearDown() override
    {
        SetPlatformClock(nullptr);
        // This environment made the manager and has to delete it: clean up, delete, then clear the
        // slot, all while the script host is still running.
        m_Physics->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Physics);
        GetManagerContext().managers[kPhysicsManagerSlot] = nullptr;
        m_Host.Stop();
        DestroyFileSystem();
    }

private:
    ScriptHostForTests m_Host;
    PhysicsManager* m_Physics = nullptr;
};

// The initializer runs before main, which is early enough for GoogleTest to call SetUp ahead of
// the first test. GoogleTest owns the environment and deletes it, so the pointer must not be
// deleted here.
testing::Environment* const s_BikeEnvironment = testing::AddGlobalTestEnvironment(new BikeEnvironment);
}

void AdvanceBikeClock(double seconds)
{
    s_BikeClock += seconds;
}
