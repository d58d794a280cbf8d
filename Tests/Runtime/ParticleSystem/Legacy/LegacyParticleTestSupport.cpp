/*
 * Brings the engine classes up once for the whole test program and gives the tests short helpers
 * to build, query and destroy emitter objects. A global test environment registers the transform
 * and legacy particle classes before the first test runs, which the component helpers depend on,
 * and tears them down after the last.
 */
#include "Tests/Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticlesClassRegistrations.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
void InvokeLegacyParticleTestRegistrations()
{
    InvokeTransformClassRegistrations();
    InvokeLegacyParticlesClassRegistrations();
}

class LegacyParticlesEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        BringUpClasses(&InvokeLegacyParticleTestRegistrations);
        RegisterCoreTransferFunctions();
    }

    // Undoes SetUp in reverse order: transfer functions first, then the classes.
    void TearDown() override
    {
        UnregisterCoreTransferFunctions();
        CleanupAllClasses();
    }
};

// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new LegacyParticlesEnvironment);
}

EllipsoidParticleEmitter& MakeLegacyEmitter(const char* name, bool withAnimator)
{
    GameObject* gameObject = CreateGameObject(name);
    if (withAnimator)
        AddComponentByClassID(*gameObject, ParticleAnimator::kClassID);
    return *static_cast<EllipsoidParticleEmitter*>(AddComponentByClassID(*gameObject, EllipsoidParticleEmitter::kClassID));
}

ParticleAnimator* AnimatorOf(ParticleEmitter& emitter)
{
    return emitter.GetGameObject().QueryComponent<ParticleAnimator>();
}

void DestroyLegacyObject(ParticleEmitter& emitter)
{
    // Destroys the whole game object, so the emitter reference and any sibling animator are
    // invalid afterwards.
    DestroyObjectHighLevel(&emitter.GetGameObject());
}

void ReseedLegacyGenerators()
{
    GetEngineCallbackRegistry().afterSceneLoad.Invoke();
}
