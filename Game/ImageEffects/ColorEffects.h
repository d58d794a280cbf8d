// The one-pass colour effects: a sepia tone, a colour remap through a ramp texture, a grayscale
// through a luminance ramp with an offset, and colour edges above a threshold.
#pragma once

#include "Game/ImageEffects/ImageEffectBase.h"

namespace VornaEngine
{
class Texture;
}

namespace ImageEffects
{
class SepiaEffect : public ImageEffectBase
{
    VORNA_CLASS(SepiaEffect, ImageEffectBase)
public:
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
};

class ColorCorrectionRampEffect : public ImageEffectBase
{
    VORNA_CLASS(ColorCorrectionRampEffect, ImageEffectBase)
public:
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    Managed::Ref<VornaEngine::Texture> rampTexture;
};

class GrayscaleEffect : public ImageEffectBase
{
    VORNA_CLASS(GrayscaleEffect, ImageEffectBase)
public:
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    Managed::Ref<VornaEngine::Texture> rampTexture;
    float rampShift;
};

class EdgeDetectionEffect : public ImageEffectBase
{
    VORNA_CLASS(EdgeDetectionEffect, ImageEffectBase)
public:
    void Construct();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    float edgeThreshold;
};
} // namespace ImageEffects
