// The base of the second family of camera effects: every frame it checks again what the device
// offers (image effects, render textures, depth, half floats, compute), asks the camera for its
// depth texture when the effect needs it and makes or keeps the effect's hidden materials; an
// effect that cannot run copies its image through unchanged.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <typeinfo>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Material;
class RenderTexture;
class Shader;
class Texture;
struct Vector4;
}

namespace PostEffects
{
// Never saved and never unloaded as unused: the effect owns its materials.
constexpr int32_t kPostEffectHideFlags = 52;
constexpr int32_t kHalfFloatFormat = 2;
constexpr int32_t kDepthFormat = 1;
constexpr int32_t kDefaultFrameFormat = 7;
constexpr int32_t kCameraDepthBit = 1;
// The first shader level with compute shaders.
constexpr int32_t kComputeShaderLevel = 50;

// A material property set by its name; a null material raises the null-reference error.
void SetMaterialFloat(VornaEngine::Material* material, const char* name, float value);
void SetMaterialVector(VornaEngine::Material* material, const char* name, const VornaEngine::Vector4& value);
void SetMaterialTexture(VornaEngine::Material* material, const char* name, VornaEngine::Texture* texture);
// Makes the texture the target and clears its colour to (0, 0, 0, 1), its depth kept.
void ClearToOpaqueBlack(VornaEngine::RenderTexture* texture);

class PostEffectBase : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PostEffectBase, VornaEngine::GameBehaviour)
public:
    void Construct();

    virtual Managed::Ref<VornaEngine::Material> EnsureMaterial(VornaEngine::Shader* shader, VornaEngine::Material* material);
    // The same decisions without switching the effect off.
    virtual Managed::Ref<VornaEngine::Material> EnsureMaterialIfSupported(VornaEngine::Shader* shader, VornaEngine::Material* material);
    virtual void OnEnable();
    virtual bool VerifySupport();
    virtual bool PrepareResources();
    virtual void Start();
    virtual bool VerifySupport(bool needsDepth);
    virtual bool VerifySupport(bool needsDepth, bool needsHdr);
    virtual bool HasComputeSupport();
    virtual void ReportDisabled();
    virtual bool LogShaderCheck(VornaEngine::Shader* shader);
    virtual void DisableUnsupported();
    // A one-texel frame along the four edges of the destination, through every pass.
    virtual void DrawEdgeBorder(VornaEngine::RenderTexture* destination, VornaEngine::Material* material);
    // An empty hook every effect of the family carries.
    virtual void EffectHook();

    bool hdrTexturesSupported;
    bool computeSupported;
    bool effectSupported;

protected:
    // Automatic (0): a half-float source on a camera with HDR on; 1: always; else never; and
    // only with half-float render textures.
    bool DecideHdr(VornaEngine::RenderTexture& source, int32_t hdrMode);
    // Runs the preparation; when it fails, or a material field the frame draws with is still
    // empty after it (a missing shader answers true), the source is copied through and false returned.
    bool ReadyToDraw(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination,
                     std::initializer_list<const Managed::Ref<VornaEngine::Material>*> drawnWith);
    // The field takes what EnsureMaterial returns for the shader and the field's material. While
    // EnsureMaterial is the base's (Effect, the caller's class, leaves it as it is, and this object
    // is an Effect and no subclass of it), a material it would keep stays without that call: the
    // reference it returns and the store's release were two atomic count changes per material
    // and frame.
    template<class Effect>
    void EnsureMaterialField(Managed::Ref<VornaEngine::Material>& field, VornaEngine::Shader* shader)
    {
        static_assert(std::is_same_v<decltype(&Effect::EnsureMaterial), decltype(&PostEffectBase::EnsureMaterial)>,
                      "the effect decides its materials itself");
        KeepOrEnsureMaterial(field, shader, typeid(*this) == typeid(Effect));
    }

private:
    void KeepOrEnsureMaterial(Managed::Ref<VornaEngine::Material>& field, VornaEngine::Shader* shader, bool baseEnsures);
};
} // namespace PostEffects
