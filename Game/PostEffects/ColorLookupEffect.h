// Colour grading through a 3D lookup table: an identity table made on demand, or one converted
// from a 2D strip of n slices n wide side by side, one per blue step. Without 3D textures on the
// device the image passes through unchanged and the effect stays on.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace VornaEngine
{
class Texture2D;
class Texture3D;
}

namespace PostEffects
{
class ColorLookupEffect : public PostEffectBase
{
    VORNA_CLASS(ColorLookupEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnDisable();
    void OnDestroy();
    void SetIdentityLut();
    bool ValidDimensions(VornaEngine::Texture2D* texture);
    void Convert(VornaEngine::Texture2D* texture, System::String* path);
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    Managed::Ref<VornaEngine::Shader> lutShader;
    Managed::Ref<VornaEngine::Material> lutMaterial;
    Managed::Ref<VornaEngine::Texture3D> lookupTexture;
    Managed::Ref<System::String> lookupSourcePath;

private:
    // The old table destroyed, a new one of n³ texels filled from the colours.
    void ReplaceTable(int32_t n, System::Array* colors);
};
} // namespace PostEffects
