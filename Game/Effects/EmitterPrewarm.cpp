/*
 * Start makes a single Simulate call on the emitter, which must sit on the same object because the
 * lookup goes through Require.
 */
#include "Game/Effects/EmitterPrewarm.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/ParticleSystem/ParticleEmitter.h"

void EmitterPrewarm::Start()
{
    gamerequire::Require(GetComponent<VornaEngine::ParticleEmitter>()).Simulate(3.0f);
}

VORNA_CLASS_BEGIN(EmitterPrewarm, "", "EmitterPrewarm", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
