// The bloom's tests share its effect with every shader set, a frame that must hand back its
// temporaries, and one bright block on black.
#pragma once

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
