// The effect objects' particle scripts on real particle systems, frame by frame through the player
// loop: the self-removal twice a second once the particles are gone (or only a deactivation, as
// the pool sets for its copies), the timed stop with its light flicker, the emission starter
// playing a frame later, and the childless object removing itself.
#include "Game/World/LightFlicker.h"
#include "Game/World/ObjectPool.h"
#include "Game/World/ParticleScripts.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
class ParticleScriptTest : public WorldTest
{
protected:
    // A particle system on a new object, playing or not.
    ::ParticleSystem& MakeSystem(VornaEngine::GameObject& object, bool playing)
    {
        Managed::Ref<VornaEngine::ParticleSystem> system = object.AddComponentOfType<VornaEngine::ParticleSystem>();
        auto& native = *static_cast<::ParticleSystem*>(system->GetCachedPtr());
        native.GetState().playing = playing;
        native.GetState().needRestart = !playing;
        return native;
    }
};
}

TEST_F(ParticleScriptTest, AnEmptySystemRemovesItsObjectAtTheNextHalfSecondCheckOrOnlyDeactivatesIt)
{
    for (const bool deactivateOnly : {false, true})
    {
        VornaEngine::GameObject& object = MakeObject("Burst");
        MakeSystem(object, false);
        object.AddComponentOfType<ParticleAutoDestruct>()->deactivateOnly = deactivateOnly;
        RunFrames(24);
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(&object));
        EXPECT_TRUE(object.GetActiveSelf()) << "not checked before 0.5 s";
        RunFrames(3);
        EXPECT_EQ(VornaEngine::Object::OperatorBool(&object), deactivateOnly) << deactivateOnly;
        if (deactivateOnly)
        {
            EXPECT_FALSE(object.GetActiveSelf());
        }
    }
}

TEST_F(ParticleScriptTest, APlayingSystemKeepsItsObjectAndThePoolsCopiesOnlyDeactivate)
{
    VornaEngine::GameObject& object = MakeObject("Loop");
    MakeSystem(object, true);
    object.AddComponentOfType<ParticleAutoDestruct>();
    RunFrames(60);
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(&object));

    VornaEngine::GameObject& prefab = MakeObject("Prefab");
    prefab.AddComponentOfType<ParticleAutoDestruct>();
    ObjectPool& pool = *MakeObject("Pool").AddComponentOfType<ObjectPool>();
    pool.CreatePool(&prefab, 1);
    Managed::Ref<VornaEngine::GameObject> copy = pool.Spawn(&prefab, false);
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(copy.Get()));
    EXPECT_TRUE(copy->GetComponent<ParticleAutoDestruct>()->deactivateOnly);
    EXPECT_FALSE(prefab.GetComponent<ParticleAutoDestruct>()->deactivateOnly) << "the prefab keeps its own setting";
    pool.DestroyPool(&prefab);
}

TEST_F(ParticleScriptTest, TheTimedStopStopsTheSystemAndItsFlickerAfterTheDelay)
{
    VornaEngine::GameObject& object = MakeObject("Sparks");
    ::ParticleSystem& system = MakeSystem(object, true);
    object.AddComponentOfType<VornaEngine::Light>();
    Managed::Ref<LightFlicker> flicker = object.AddComponentOfType<LightFlicker>();
    TimedParticleStop& stop = *object.AddComponentOfType<TimedParticleStop>();
    EXPECT_FLOAT_EQ(stop.stopDelay, 2.5f);
    stop.stopDelay = 0.1f;
    RunFrames(3);
    EXPECT_FALSE(system.GetState().stopped);
    EXPECT_TRUE(flicker->GetEnabled());
    RunFrames(3);
    EXPECT_TRUE(system.GetState().stopped);
    EXPECT_FALSE(flicker->GetEnabled());
}

TEST_F(ParticleScriptTest, TheEmissionStarterEnablesEmissionAtOnceAndPlaysTheActiveSystemsAFrameLater)
{
    VornaEngine::GameObject& object = MakeObject("Fountain");
    ::ParticleSystem& own = MakeSystem(object, false);
    VornaEngine::GameObject& child = MakeObject("Spray");
    child.GetTransform()->SetParent(object.GetTransform().Get(), false);
    ::ParticleSystem& sprayed = MakeSystem(child, false);
    VornaEngine::GameObject& sleeping = MakeObject("Sleeping");
    sleeping.GetTransform()->SetParent(object.GetTransform().Get(), false);
    ::ParticleSystem& asleep = MakeSystem(sleeping, false);
    sleeping.SetActive(false);
    for (::ParticleSystem* system : {&own, &sprayed, &asleep})
        system->GetEmissionModule().SetEnabled(false);
    ParticleEmissionStarter& starter = *object.AddComponentOfType<ParticleEmissionStarter>();
    starter.Start();
    EXPECT_EQ(starter.systems->GetLength(), 2) << "the inactive child is left out";
    EXPECT_TRUE(own.GetEmissionModule().GetEnabled());
    EXPECT_TRUE(sprayed.GetEmissionModule().GetEnabled());
    EXPECT_FALSE(asleep.GetEmissionModule().GetEnabled());
    EXPECT_FALSE(own.GetState().playing);
    RunFrames(2);
    EXPECT_TRUE(own.GetState().playing);
    EXPECT_TRUE(sprayed.GetState().playing);
}

TEST_F(ParticleScriptTest, AnObjectWhoseLastChildIsGoneRemovesItself)
{
    VornaEngine::GameObject& parent = MakeObject("Holder");
    VornaEngine::GameObject& child = MakeObject("Held");
    child.GetTransform()->SetParent(parent.GetTransform().Get(), false);
    parent.AddComponentOfType<DestroyWhenChildless>();
    RunFrames(2);
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(&parent));
    VornaEngine::Object::DestroyImmediateDefault(&child);
    RunFrames(2);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&parent));
}
