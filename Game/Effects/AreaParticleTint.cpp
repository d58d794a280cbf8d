/*
 * Start finds the second particle system by name, picks a pair of colours by area number, and
 * restarts both systems with them. The lookup comes before the area check, so otherParticles is
 * assigned even when no tint applies.
 */
#include "Game/Effects/AreaParticleTint.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"

using gamerequire::Require;

void AreaParticleTint::Start()
{
    otherParticles = Require(VornaEngine::GameObject::Find(System::String::New(GameNames::Effects::kTintedParticles).Get()))
                         .GetComponent<VornaEngine::ParticleSystem>();
    const int32_t area = Require(GameDataManager::GetInstance()).AreaIndex;
    // This range check also guards the array indexing below, which uses area minus 1.
    if (area < 1 || area > 6)
        return;
    // Both arrays must stay in area order: area 3 reads index 2, giving area3Own and area3Other.
    const VornaEngine::Color own[] = {area1Own, area2Own, area3Own, area4Own, area5Own, area6Own};
    const VornaEngine::Color other[] = {area1Other, area2Other, area3Other, area4Other, area5Other, area6Other};
    // Systems and tints are paired by position, the own system first and the found one second.
    Managed::Ref<VornaEngine::ParticleSystem> systems[] = {GetComponent<VornaEngine::ParticleSystem>(), otherParticles};
    const VornaEngine::Color tints[] = {own[area - 1], other[area - 1]};
    for (int32_t i = 0; i < 2; ++i)
    {
        VornaEngine::ParticleSystem& system = Require(systems[i]);
        // The colour is set before the restart, so the particles emitted by Play already carry it.
        system.SetStartColor(tints[i]);
        // The particles the prewarm made before this start are drawn again in the area's tint.
        system.Stop(false);
        system.Clear(false);
        system.Play(false);
    }
}

VORNA_CLASS_BEGIN(AreaParticleTint, "", "AreaParticleTint", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(area1Own).Public();
    VORNA_FIELD(area1Other).Public();
    VORNA_FIELD(area2Own).Public();
    VORNA_FIELD(area2Other).Public();
    VORNA_FIELD(area3Own).Public();
    VORNA_FIELD(area3Other).Public();
    VORNA_FIELD(area4Own).Public();
    VORNA_FIELD(area4Other).Public();
    VORNA_FIELD(area5Own).Public();
    VORNA_FIELD(area5Other).Public();
    VORNA_FIELD(area6Own).Public();
    VORNA_FIELD(area6Other).Public();
    VORNA_FIELD(otherParticles);
    VORNA_METHOD(Start);
VORNA_CLASS_END
