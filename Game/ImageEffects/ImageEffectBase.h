// The first family of camera image effects stands on these: the base of the effects with one
// shader and one material of their own (checked once at start, the material made on first use
// and destroyed when the effect is switched off), and the distortion routine of the twirl and
// vortex with two forwarding blits kept for older scripts.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Material;
class Object;
class RenderTexture;
class Shader;
}

namespace ImageEffects
{
// Hidden in every view and never saved.
constexpr int32_t kEffectMaterialHideFlags = 61;

// The material in the field when it is alive, else a new one of the shader with the hide flags,
// stored there: how every effect makes its materials on demand.
VornaEngine::Material* MaterialOnDemand(Managed::Ref<VornaEngine::Material>& field, VornaEngine::Shader* shader, int32_t hideFlags);
// Destroys the object at once unless it is gone already.
void DestroyIfAlive(VornaEngine::Object* object);

class ImageEffectBase : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ImageEffectBase, VornaEngine::GameBehaviour)
public:
    // Switches the effect off for good on a device without image effects or without a usable
    // shader; only its owner enables it again.
    void Start();
    void OnDisable();
    VornaEngine::Material* GetEffectMaterial();

    Managed::Ref<VornaEngine::Shader> effectShader;
    Managed::Ref<VornaEngine::Material> cachedMaterial;
};

class DistortionEffectBase : public System::Object
{
    VORNA_CLASS(DistortionEffectBase, System::Object)
public:
    // Rotates by the angle about the centre within the radius (texture coordinates), mirrored on
    // a target drawn upside down, through every pass of the material.
    static void ApplyDistortion(VornaEngine::Material* material, VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination,
                                float angle, const VornaEngine::Vector2& center, const VornaEngine::Vector2& radius);
    static void BlitCopy(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    static void BlitMaterial(VornaEngine::Material* material, VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
};
} // namespace ImageEffects
