// The blooms' tests share the bloom with every shader set, a frame that must hand back its
// temporaries, one bright block on black and the ghost flares worked on the CPU.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "Game/PostEffects/BloomEffect.h"
#include "Tests/Game/PostEffects/LensEffectRig.h"

namespace bloomtest
{
using namespace lenseffecttest;

// A bright 16 × 16 block at (24, 24) on black, its grey chosen off the threshold.
inline std::vector<Pixel> BrightBlock()
{
    std::vector<Pixel> texels(size_t(kSize * kSize), Pixel{0, 0, 0, 255});
    for (int32_t y = 24; y < 40; ++y)
        for (int32_t x = 24; x < 40; ++x)
            texels[size_t(y * kSize + x)] = Pixel{230, 200, 250, 255};
    return texels;
}

// The bloom with the ghosts of the flares image added: mirrored about the centre at the flare
// shader's four scales, each tinted by its colour times the intensity.
inline FloatImage WithGhosts(const FloatImage& bloom, const FloatImage& flares, const VornaEngine::Color (&colours)[4], float intensity)
{
    const float scales[4] = {0.5f, 0.8f, 1.6f, 2.4f};
    return Pass(bloom.width, bloom.height, [&](float u, float v) {
        Rgb sum = bloom.Sample(u, v);
        for (int32_t i = 0; i < 4; ++i)
        {
            const Rgb ghost = flares.Sample(0.5f + (0.5f - u) * scales[i], 0.5f + (0.5f - v) * scales[i]);
            const float k = intensity;
            sum = Rgb{sum.r + ghost.r * colours[i].r * k, sum.g + ghost.g * colours[i].g * k, sum.b + ghost.b * colours[i].b * k};
        }
        return sum;
    });
}

// Whether every ghost of the pixel is read inside the flares' texture: how a pool texture is read
// past its edges is its own.
inline bool GhostsReadInside(int32_t x, int32_t y)
{
    return std::abs(float(x) + 0.5f - 32.0f) * 2.4f <= 30.0f && std::abs(float(y) + 0.5f - 32.0f) * 2.4f <= 30.0f;
}

// The image with the ghosted bloom added on by the intensity, where the ghosts are read inside;
// they take two more filtered reads of the block's sharp edge, so one step more is allowed.
inline int32_t WrongWithGhosts(const std::vector<Pixel>& pixels, const FloatImage& source, const FloatImage& ghosted, float intensity, std::string& first)
{
    return WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            if (!GhostsReadInside(x, y))
                return RgbOf(pixels[size_t(y * kSize + x)]);
            const Rgb b = ghosted.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            const Rgb s = source.At(x, y);
            return Rgb{s.r + b.r * intensity, s.g + b.g * intensity, s.b + b.b * intensity};
        },
        4, first);
}

class BloomGLESTest : public LensEffectGLESTest
{
protected:
    PostEffects::BloomEffect& MakeBloom()
    {
        auto& bloom = MakePostEffect<PostEffects::BloomEffect>();
        bloom.blendShader = PostShader(PostNames::kBloomBlendShader);
        bloom.flareShader = PostShader(PostNames::kLensFlareShader);
        bloom.blurShader = PostShader(PostNames::kBloomBlurShader);
        bloom.brightPassShader = PostShader(PostNames::kBloomBrightPassShader);
        return bloom;
    }
    std::vector<Pixel> Frame(PostEffects::BloomEffect& bloom, RenderTexture& source, const char* name)
    {
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        bloom.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << name << ": every temporary returned";
        return ReadBackFrame(name);
    }
};
} // namespace bloomtest
