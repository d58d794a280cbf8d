/*
 * Holds four independent components that end or start particle effects. Two of them work by
 * polling in Update, while the other two start a coroutine from Start and let it finish by itself.
 * ObjectPool reaches into ParticleAutoDestruct through deactivateOnly, which decides how an effect
 * ends.
 */
#include "Game/World/Level/ParticleScripts.h"

#include "Game/GameClasses.h"
#include "Game/World/Lighting/LightFlicker.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"

namespace particlescripts
{
constexpr float kWatchSeconds = 0.5f;
}

void ParticleAutoDestruct::Start()
{
    StartCoroutineFromEnumerator(Managed::AsObject(WatchParticles().Get()));
}

Managed::Enumerator ParticleAutoDestruct::WatchParticles()
{
    for (;;)
    {
        // The wait comes before the first check, so particles get time to appear. Particles that
        // die at 0.7 s are noticed at about 1.0 s.
        co_yield VornaEngine::WaitForSeconds(particlescripts::kWatchSeconds);
        if (GetComponent<VornaEngine::ParticleSystem>()->IsAlive(true))
            continue;
        // ObjectPool sets this on its copies, whose references it keeps for later spawns.
        if (deactivateOnly)
            GetGameObject()->SetActive(false);
        else
            VornaEngine::Object::DestroyWithoutDelay(GetGameObject().Get());
        co_return;
    }
}

// Tests the count in every update, so an object that has no children to begin with goes at the
// first one.
void DestroyWhenChildless::Update()
{
    if (GetTransform()->GetChildCount() == 0)
        VornaEngine::Object::DestroyWithoutDelay(GetGameObject().Get());
}

void TimedParticleStop::Construct()
{
    stopDelay = 2.5f;
}

void TimedParticleStop::Start()
{
    stopTimer = stopDelay;
}

void TimedParticleStop::Update()
{
    // A timer at or below zero means stopped already, so the stop below happens once. A stopDelay
    // of 0 or less therefore never stops the particles.
    if (!(stopTimer > 0.0f))
        return;
    // With the default 2.5 s and updates of 0.02 s, the timer runs out after about 125 updates.
    stopTimer -= VornaEngine::Time::GetDeltaTime();
    if (stopTimer > 0.0f)
        return;
    GetComponent<VornaEngine::ParticleSystem>()->Stop(true);
    Managed::Ref<LightFlicker> flicker = GetComponent<LightFlicker>();
    // The flicker is optional; an object without one only has its particles stopped.
    if (VornaEngine::Object::OperatorBool(flicker.Get()))
        flicker->SetEnabled(false);
}

void ParticleEmissionStarter::Start()
{
    // Stored before the calls below, since EnableEmission and the coroutine both walk this array.
    systems = GetGameObject()->GetComponentsArrayRecursive<VornaEngine::ParticleSystem>(false);
    EnableEmission();
    StartCoroutineFromEnumerator(Managed::AsObject(PlayNextFrame().Get()));
}

void ParticleEmissionStarter::EnableEmission()
{
    for (int32_t i = 0; i < systems->GetLength(); ++i)
        VornaEngine::ParticleSystem::EmissionModule::SetEnabled(static_cast<VornaEngine::ParticleSystem*>(systems->GetRef(i)), true);
}

Managed::Enumerator ParticleEmissionStarter::PlayNextFrame()
{
    // Yielding null puts the rest off to the next frame; emission is then switched on again before
    // the systems play.
    co_yield nullptr;
    EnableEmission();
    for (int32_t i = 0; i < systems->GetLength(); ++i)
        static_cast<VornaEngine::ParticleSystem*>(systems->GetRef(i))->Play(true);
}

VORNA_CLASS_BEGIN(ParticleAutoDestruct, "", "ParticleAutoDestruct", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(deactivateOnly).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DestroyWhenChildless, "", "DestroyWhenChildless", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TimedParticleStop, "", "TimedParticleStop", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(stopDelay).Public();
    VORNA_FIELD(stopTimer);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ParticleEmissionStarter, "", "ParticleEmissionStarter", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(systems).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
