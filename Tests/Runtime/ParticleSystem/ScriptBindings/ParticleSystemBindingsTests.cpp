/*
 * Drives particle systems through their managed class and checks the result on the native
 * component. A global environment registers the classes and starts the script host before the
 * tests run. Each test then builds its systems on game objects, reaches them through ManagedSystem
 * and destroys the objects again, so that nothing plays on into the next test. Calls expected to
 * raise go as lambdas through NullReferenceMessage, which turns the exception into text to
 * compare.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/ParticleSystem/ActiveParticleSystems.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
class ParticleBindingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptHostClassesForTests();
        InvokeParticleSystemClassRegistrations();
        m_Host.Start("ParticleSystemBindingsTests", {});
    }

    void TearDown() override
    {
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
};

// Runs at static initialisation, so the environment is known to gtest before the tests start.
// gtest takes ownership of the object and deletes it; deleting it here as well would free it
// twice.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ParticleBindingsEnvironment);

// The object joins its parent before it gets the component, so the system is created at its final
// place in the hierarchy. The cast holds because the class ID passed is ParticleSystem's own.
ParticleSystem& MakeBoundSystem(const char* name, ParticleSystem* parent = nullptr)
{
    GameObject* gameObject = CreateGameObject(name);
    if (parent != nullptr)
        gameObject->GetTransform<Transform>()->SetParent(parent->GetGameObject().GetTransform<Transform>(), false);
    return *static_cast<ParticleSystem*>(AddComponentByClassID(*gameObject, ParticleSystem::kClassID));
}

VornaEngine::ParticleSystem* ManagedSystem(ParticleSystem& system)
{
    return static_cast<VornaEngine::ParticleSystem*>(GetOrCreateScriptingWrapper(&system));
}

// Takes the whole game object, not just the component, so the reference passed in must not be used
// afterwards.
void DestroyBound(ParticleSystem& system)
{
    DestroyObjectHighLevel(static_cast<Object*>(&system.GetGameObject()));
}

// The second argument is the text for a call that raises nothing. It differs from the empty
// string, so a call that wrongly succeeds cannot pass where an empty message is expected.
template<class Call>
std::string NullReferenceMessage(Call&& call)
{
    return MessageRaisedBy<System::NullReferenceException>(std::forward<Call>(call), "<no exception>");
}
}

TEST(ParticleSystemBindings, PlayStopClearAndAliveThroughTheManagedClass)
{
    ParticleSystem& system = MakeBoundSystem("effect");
    VornaEngine::ParticleSystem* managed = ManagedSystem(system);
    ASSERT_NE(managed, nullptr);
    EXPECT_TRUE(managed->GetLoop());
    managed->Play(false);
    EXPECT_TRUE(system.GetState().playing);
    // Nothing has been simulated yet: playing alone is enough to count as alive.
    EXPECT_TRUE(managed->IsAlive(false));
    managed->Stop(false);
    // Without particles a stop clears at once: no longer alive.
    EXPECT_FALSE(system.GetState().playing);
    EXPECT_FALSE(managed->IsAlive(false));
    managed->PlayDefault();
    // Half a simulated second lets the default emission produce particles. The assert below keeps
    // the clear from passing on a system that was empty anyway.
    system.UpdateJob(false, false, 0, 0.5f);
    ASSERT_GT(system.GetParticles().GetParticleCount(), 0u);
    managed->ClearDefault();
    EXPECT_EQ(system.GetParticles().GetParticleCount(), 0u);
    DestroyBound(system);
}

TEST(ParticleSystemBindings, StartColorIsClampedAndRounded)
{
    ParticleSystem& system = MakeBoundSystem("tint");
    // One channel for each case: 2.0 clamps to 1 and gives 255, -1.0 clamps to 0, and 0.5 * 255 =
    // 127.5 rounds up to 128, where truncation would give 127.
    ManagedSystem(system)->SetStartColor(VornaEngine::Color{2.0f, -1.0f, 0.5f, 1.0f});
    const ColorRGBA32 stored = system.GetInitialModule().m_StartColor.m_MaxColor;
    EXPECT_EQ(stored.r, 255);
    EXPECT_EQ(stored.g, 0);
    EXPECT_EQ(stored.b, 128);
    EXPECT_EQ(stored.a, 255);
    DestroyBound(system);
}

TEST(ParticleSystemBindings, EmissionModuleSwitchesAndMarksTheSettings)
{
    ParticleSystem& system = MakeBoundSystem("emit");
    // The module handed out by the managed class writes through to the native system. The dirty
    // flag matters as much as the value, as it records that the settings changed.
    ManagedSystem(system)->GetEmissionModule().SetEnabledProperty(false);
    EXPECT_FALSE(system.GetEmissionModule().m_Enabled);
    EXPECT_TRUE(system.GetState().settingsDirty);
    // A value-initialised module belongs to no system, so its setter has to raise instead of
    // writing.
    VornaEngine::ParticleSystem::EmissionModule own{};
    EXPECT_EQ(NullReferenceMessage([&] { own.SetEnabledProperty(true); }),
              "Do not create your own module instances, get them from a ParticleSystem instance");
    // Still false from the first call: the raising setter changed nothing here.
    EXPECT_FALSE(system.GetEmissionModule().m_Enabled);
    DestroyBound(system);
}

TEST(ParticleSystemBindings, DestroyedSystemsRaiseWithAnEmptyMessage)
{
    ParticleSystem& system = MakeBoundSystem("gone");
    // The wrapper is fetched while the system exists and is used after it is gone. From the
    // destroy on, only this reference may be used, as the native one dangles.
    Managed::Ref<VornaEngine::ParticleSystem> managed = ManagedSystem(system);
    DestroyBound(system);
    EXPECT_EQ(NullReferenceMessage([&] { managed->GetLoop(); }), "");
    // The static entry points get the same check as the instance method, once with a wrapper whose
    // system is gone and once with null.
    EXPECT_EQ(NullReferenceMessage([&] { VornaEngine::ParticleSystem::Internal_Play(managed.Get()); }), "");
    EXPECT_EQ(NullReferenceMessage([&] { VornaEngine::ParticleSystem::Internal_IsAlive(nullptr); }), "");
}

TEST(ParticleSystemBindings, HierarchyWalkStopsBelowObjectsWithoutASystem)
{
    ParticleSystem& root = MakeBoundSystem("root");
    ParticleSystem& child = MakeBoundSystem("child", &root);
    ParticleSystem& grandchild = MakeBoundSystem("grandchild", &child);
    ParticleSystem& later = MakeBoundSystem("later", &root);
    // An object without a system, placed between the root and the hidden one. The walk ends here,
    // so the system below it is out of reach from the root.
    GameObject* plain = CreateGameObject("plain");
    plain->GetTransform<Transform>()->SetParent(root.GetGameObject().GetTransform<Transform>(), false);
    GameObject* below = CreateGameObject("below");
    below->GetTransform<Transform>()->SetParent(plain->GetTransform<Transform>(), false);
    ParticleSystem& hidden = *static_cast<ParticleSystem*>(AddComponentByClassID(*below, ParticleSystem::kClassID));

    // Systems may start playing on awake here: start from all stopped.
    for (ParticleSystem* system : {&root, &child, &grandchild, &later, &hidden})
        system->Stop();
    ManagedSystem(root)->Play(true);
    for (ParticleSystem* system : {&root, &child, &grandchild, &later})
        EXPECT_TRUE(system->GetState().playing);
    EXPECT_FALSE(hidden.GetState().playing);

    // Only the grandchild is alive: found through the child that is not, and "later" is not asked.
    for (ParticleSystem* system : {&root, &child, &later})
    {
        system->Stop();
        ASSERT_FALSE(system->IsAlive());
    }
    // Also shows that the native Stop without arguments left the children alone: the ancestors
    // were stopped, yet this one is alive.
    ASSERT_TRUE(grandchild.IsAlive());
    EXPECT_TRUE(ManagedSystem(root)->IsAlive(true));
    // Without children only the root's own state counts, and it was stopped above.
    EXPECT_FALSE(ManagedSystem(root)->IsAlive(false));
    DestroyBound(root);
}
