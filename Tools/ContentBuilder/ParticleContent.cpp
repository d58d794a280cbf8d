/*
 * Keeps the dust's numbers in one table and builds the particle system from it.
 * GetParticleContentValues hands out the same table, so other code can compare against exactly
 * what AddDustParticles wrote.
 */
#include "Tools/ContentBuilder/ParticleContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/SceneContent.h"

namespace
{
// In field order: rate 30, lifetime 2, speed 1, size 0.2, cone angle 25, then the seed. Swapping
// two float fields in the struct would still compile and mix these up.
const ParticleContentValues kParticleContent = {30.0f, 2.0f, 1.0f, 0.2f, 25.0f, 20261216u};
}

const ParticleContentValues& GetParticleContentValues()
{
    return kParticleContent;
}

bool AddDustParticles(SceneContent& scene)
{
    const ParticleContentValues& values = kParticleContent;
    // Skips the leading slash: the path "/Dust" gives the object name "Dust", so path and name
    // cannot drift apart.
    GameObject& dust = scene.CreateGameObject(kParticleContentPath + 1, nullptr, Vector3f(2.0f, 0.5f, 0.0f));
    auto* system = static_cast<ParticleSystem*>(AddComponentByClassID(dust, ParticleSystem::kClassID));
    if (system == nullptr)
    {
        ErrorString("The dust particle system could not be added.");
        return false;
    }
    PlaybackSettings& settings = system->GetSettings();
    settings.looping = true;
    // Automatic seeding goes off together with setting the seed below, as otherwise that seed
    // would not decide the emission.
    settings.autoRandomSeed = false;
    settings.randomSeed = values.seed;
    InitialModule& initial = system->GetInitialModule();
    initial.m_StartLifetime.SetScalar(values.lifetime);
    initial.m_StartSpeed.SetScalar(values.speed);
    initial.m_StartSize.SetScalar(values.size);
    EmissionModule& emission = system->GetEmissionModule();
    emission.m_Enabled = true;
    emission.m_Rate.SetScalar(values.rate);
    ShapeModule& shape = system->GetShapeModule();
    shape.m_Enabled = true;
    shape.m_Type = kParticleShapeCone;
    shape.m_Angle = values.coneAngle;
    return scene.AddHierarchy(dust);
}
