/*
 * Drives a legacy particle emitter through its script wrapper and compares the effect with the
 * native particle array. Each test builds a native object, obtains the wrapper for its emitter and
 * calls Simulate on that wrapper. One test covers emission and ageing, the other the exception
 * raised once the native object has been destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticlesClassRegistrations.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/ParticleSystem/ParticleEmitter.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/ScriptHostEnvironmentForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "LegacyParticleBindingsTests",
    [] {
        RegisterScriptHostClassesForTests();
        InvokeLegacyParticlesClassRegistrations();
    }));

// The emitter's settings stay at their defaults, so the particle count and energy expected below
// depend on those defaults.
EllipsoidParticleEmitter& MakeBoundEmitter(const char* name)
{
    GameObject* gameObject = CreateGameObject(name);
    AddComponentByClassID(*gameObject, ParticleAnimator::kClassID);
    return *static_cast<EllipsoidParticleEmitter*>(AddComponentByClassID(*gameObject, EllipsoidParticleEmitter::kClassID));
}

VornaEngine::ParticleEmitter* ManagedEmitter(ParticleEmitter& emitter)
{
    return static_cast<VornaEngine::ParticleEmitter*>(GetOrCreateScriptingWrapper(&emitter));
}

// The marker text keeps a call that raises nothing distinct from an exception whose message is
// empty. Other exception types pass through to the caller.
std::string SimulateNullMessage(VornaEngine::ParticleEmitter* managed)
{
    try
    {
        managed->Simulate(0.5f);
    }
    catch (const Managed::Thrown<System::NullReferenceException>& exception)
    {
        return exception.Get()->GetMessage()->ToUTF8();
    }
    return "<no exception>";
}

TEST(LegacyParticleBindings, SimulateEmitsAndAgesByTheGivenStep)
{
    EllipsoidParticleEmitter& emitter = MakeBoundEmitter("effect");
    VornaEngine::ParticleEmitter* managed = ManagedEmitter(emitter);
    ASSERT_NE(managed, nullptr);
    managed->Simulate(0.5f);
    // 25 particles from a 0.5 s step amount to 50 per second. The assertion ends the test on a
    // mismatch, so the later access to element 0 has a particle to read.
    ASSERT_EQ(emitter.GetParticles().size(), 25u);
    // Born with 3 s (+0.001 s and the frame's time, here none), then aged by the step.
    for (const EmittedParticle& p : emitter.GetParticles())
        EXPECT_FLOAT_EQ(p.energy, 3.001f - 0.5f);
    // No minimum step: a tiny step still runs the animator.
    managed->Simulate(0.00001f);
    // The expected energy is about 2.50099. The comparison allows four units in the last place,
    // roughly 0.000001 here, so losing the 0.00001 step would be noticed.
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].energy, 3.001f - 0.5f - 0.00001f);
    DestroyObjectHighLevel(static_cast<Object*>(&emitter.GetGameObject()));
}

TEST(LegacyParticleBindings, ADestroyedEmitterRaisesWithAnEmptyMessage)
{
    EllipsoidParticleEmitter& emitter = MakeBoundEmitter("gone");
    // The wrapper has to be obtained first, because the emitter reference must not be used after
    // the destruction.
    Managed::Ref<VornaEngine::ParticleEmitter> managed = ManagedEmitter(emitter);
    DestroyObjectHighLevel(static_cast<Object*>(&emitter.GetGameObject()));
    EXPECT_EQ(SimulateNullMessage(managed.Get()), "");
}
}
