/*
 * Sets up a legacy particle system of three components on one object: an emitter, an animator and
 * a renderer. The numbers shared with callers live in one table, which GetLegacySparkValues hands
 * out and AddLegacySparkEmitter reads, so both see the same values. AddLegacySparks creates the
 * scene's object, has it dressed by AddLegacySparkEmitter and then adds it to the scene.
 */
#include "Tools/ContentBuilder/Fixtures/LegacyParticleContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/Renderer/ParticleRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace legacyparticlecontent
{
// In field order: emission 20 to 30, energy 0.8 to 1.2, size 0.1 to 0.2, rise speed 1.5, gravity
// 2.0. The initialiser is positional, so reordering the struct's fields would silently shift
// these.
const LegacySparkValues kSparks = {20.0f, 30.0f, 0.8f, 1.2f, 0.1f, 0.2f, 1.5f, 2.0f};

// Warm keys from birth to death: a quick fade in, orange to red, gone at the end.
const uint32_t kSparkColorKeys[ParticleAnimator::kColorKeyCount] = {0x4080E0FFu, 0xFF60C0FFu, 0xE03080FFu, 0x802050E0u, 0x00102080u};
} // namespace legacyparticlecontent

const LegacySparkValues& GetLegacySparkValues()
{
    return legacyparticlecontent::kSparks;
}

bool AddLegacySparkEmitter(GameObject& sparks, Material& material)
{
    const LegacySparkValues& values = legacyparticlecontent::kSparks;
    auto* emitter = static_cast<EllipsoidParticleEmitter*>(AddComponentByClassID(sparks, EllipsoidParticleEmitter::kClassID));
    auto* animator = static_cast<ParticleAnimator*>(AddComponentByClassID(sparks, ParticleAnimator::kClassID));
    auto* renderer = static_cast<ParticleRenderer*>(AddComponentByClassID(sparks, ParticleRenderer::kClassID));
    // One check for all three, made before the first setting is written, so a failure leaves no
    // component half configured.
    if (emitter == nullptr || animator == nullptr || renderer == nullptr)
    {
        ErrorString("The legacy spark components could not be added.");
        return false;
    }
    emitter->m_Ellipsoid = Vector3f(0.2f, 0.1f, 0.2f);
    emitter->m_MinEmission = values.minEmission;
    emitter->m_MaxEmission = values.maxEmission;
    emitter->m_MinEnergy = values.minEnergy;
    emitter->m_MaxEnergy = values.maxEnergy;
    emitter->m_MinSize = values.minSize;
    emitter->m_MaxSize = values.maxSize;
    emitter->m_LocalVelocity = Vector3f(0.0f, values.riseSpeed, 0.0f);
    emitter->m_RndVelocity = Vector3f(0.6f, 0.4f, 0.6f);
    animator->m_DoesAnimateColor = true;
    for (int32_t i = 0; i < ParticleAnimator::kColorKeyCount; ++i)
        animator->m_ColorAnimation[i] = ColorRGBA32(legacyparticlecontent::kSparkColorKeys[i]);
    // Gravity is kept as a positive number in the table and turned downwards here, against the
    // upward local velocity.
    animator->m_Force = Vector3f(0.0f, -values.gravity, 0.0f);
    animator->m_SizeGrow = -0.3f;
    animator->m_Damping = 0.9f;
    renderer->SetMaterial(0, material.GetInstanceID());
    return true;
}

bool AddLegacySparks(SceneContent& scene, Material& material)
{
    // The + 1 skips the path's leading slash: "/Sparks" gives the object name "Sparks", so name
    // and path cannot drift apart.
    GameObject& sparks = scene.CreateGameObject(kLegacySparksPath + 1, nullptr, Vector3f(3.5f, 0.5f, 0.0f));
    return AddLegacySparkEmitter(sparks, material) && scene.AddHierarchy(sparks);
}
