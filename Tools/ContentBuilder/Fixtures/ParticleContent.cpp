/*
 * Makes a looping dust effect from nothing but numbers: a soft round texture, a material showing
 * it, and a game object whose particle system is set up from one block of values. Each step needs
 * the result of the one before, and a null from any of them makes the whole addition return false.
 * The finished material is then passed on to the legacy sparks.
 */
#include "Tools/ContentBuilder/Fixtures/ParticleContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LegacyParticleContent.h"

namespace particlecontent
{
// Filled by position, so the order here has to follow the members of ParticleContentValues.
const ParticleContentValues kParticleContent = {30.0f, 2.0f, 1.0f, 0.2f, 25.0f, 20261216u, 0.5f};

Texture2D* AddDustTexture(SceneContent& scene)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kDustTextureName);
    ImageView level;
    // The texels are written through the view of level 0, so both the storage and that view are
    // needed before the loop.
    if (!texture.Allocate(kDustTextureSize, kDustTextureSize, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr) ||
        !texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < kDustTextureSize; ++y)
        for (int32_t x = 0; x < kDustTextureSize; ++x)
        {
            const uint8_t value = DustTexel(x, y);
            // The same value goes into all four channels, so colour and alpha fade out together
            // toward the rim.
            const ColorRGBA32 color(value, value, value, value);
            std::memcpy(level.GetRowPtr(y) + x * 4, &color, 4);
        }
    // Only the top level was written; the smaller ones are derived from it, so this has to come
    // after the loop.
    texture.RebuildMipMaps();
    return scene.AddSharedAsset(texture) ? &texture : nullptr;
}

Material* AddDustMaterial(SceneContent& scene, Texture2D& texture)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kDustMaterialShader) : nullptr;
    if (shader == nullptr)
    {
        ErrorString(FormatString("The shader '%s' is missing: the dust material cannot be made.", kDustMaterialShader).c_str());
        return nullptr;
    }
    Material& material = ProduceContentObject<Material>();
    material.SetName(kDustMaterialName);
    material.SetShader(shader);
    MaterialSavedProperties& saved = material.GetSavedProperties();
    saved.colors[ShaderPropertyName("_TintColor").id] = MaterialColor{0.5f, 0.5f, 0.5f, 0.5f};
    saved.texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture.GetInstanceID());
    return scene.AddSharedAsset(material) ? &material : nullptr;
}
} // namespace particlecontent

// Brightness falls with the square of the distance left to the rim: 255 near the centre, 64
// halfway out (255 * 0.5 * 0.5 = 63.75, rounded), 0 from the rim outward. Adding 0.5 samples texel
// centres, which keeps the spot symmetric.
uint8_t DustTexel(int32_t x, int32_t y)
{
    const float half = 0.5f * float(kDustTextureSize);
    const float dx = (float(x) + 0.5f - half) / half;
    const float dy = (float(y) + 0.5f - half) / half;
    // The clamp matters in the corners, where the distance nears 1.41: squaring the negative
    // remainder of about -0.41 would give a visible 44 instead of 0.
    const float falloff = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
    return uint8_t(std::lround(255.0f * falloff * falloff));
}

const ParticleContentValues& GetParticleContentValues()
{
    return particlecontent::kParticleContent;
}

Material* AddDustParticleMaterial(SceneContent& scene)
{
    Texture2D* texture = particlecontent::AddDustTexture(scene);
    return texture != nullptr ? particlecontent::AddDustMaterial(scene, *texture) : nullptr;
}

// Configures the object it is given but does not put it in the hierarchy; that is left to the
// caller. Null is returned only when the component cannot be added.
ParticleSystem* AddDustSystem(GameObject& object, const ParticleContentValues& values, Material& material)
{
    auto* system = static_cast<ParticleSystem*>(AddComponentByClassID(object, ParticleSystem::kClassID));
    if (system == nullptr)
    {
        ErrorString(FormatString("The dust particle system could not be added to '%s'.", object.GetName()).c_str());
        return nullptr;
    }
    PlaybackSettings& settings = system->GetSettings();
    settings.looping = true;
    // With automatic seeding off, the given seed is the one used, so the random choices repeat
    // from run to run.
    settings.autoRandomSeed = false;
    settings.randomSeed = values.seed;
    InitialModule& initial = system->GetInitialModule();
    initial.m_StartLifetime.SetScalar(values.lifetime);
    initial.m_StartSpeed.SetScalar(values.speed);
    initial.m_StartSize.SetScalar(values.size);
    EmissionModule& emission = system->GetEmissionModule();
    emission.m_Enabled = true;
    emission.m_Rate.SetScalar(values.rate);
    // Fading out from opaque and growing from half size over the life.
    ColorModule& color = system->GetColorModule();
    color.m_Enabled = true;
    color.m_Gradient.m_MinMaxState = kMinMaxGradientGradient;
    Gradient& fade = color.m_Gradient.GetMaxGradient();
    // Both keys are white, so only the alpha changes over the life.
    fade.SetKey(0, ColorRGBA32(255, 255, 255, 255));
    fade.SetKey(1, ColorRGBA32(255, 255, 255, 0));
    SizeModule& size = system->GetSizeModule();
    size.m_Enabled = true;
    Keyframe grow[2] = {Keyframe(0.0f, values.sizeAtBirth), Keyframe(1.0f, 1.0f)};
    // Equal slopes at both ends, matching the rise over a time of 1, make the curve a straight
    // line. A birth size of 0.5 gives slope 0.5 and a factor of 0.75 at half life; flat slopes
    // would ease in and out instead.
    grow[0].outSlope = grow[1].inSlope = 1.0f - values.sizeAtBirth;
    size.m_Curve.GetMaxCurve().Assign(grow, grow + 2);
    size.m_Curve.SetMode(kMinMaxCurveCurve);
    ShapeModule& shape = system->GetShapeModule();
    shape.m_Enabled = true;
    shape.m_Type = kParticleShapeCone;
    shape.m_Angle = values.coneAngle;
    // Without a renderer the material is skipped and the system is still returned.
    if (auto* renderer = object.QueryComponent<ParticleSystemRenderer>())
        renderer->SetMaterial(0, material.GetInstanceID());
    return system;
}

bool AddDustParticles(SceneContent& scene)
{
    Material* material = AddDustParticleMaterial(scene);
    if (material == nullptr)
        return false;
    // Adding 1 skips the first character of the path, and the rest becomes the object's name.
    GameObject& dust = scene.CreateGameObject(kParticleContentPath + 1, nullptr, Vector3f(2.0f, 0.5f, 0.0f));
    if (AddDustSystem(dust, particlecontent::kParticleContent, *material) == nullptr)
        return false;
    // The legacy sparks beside it share the additive material.
    return scene.AddHierarchy(dust) && AddLegacySparks(scene, *material);
}
