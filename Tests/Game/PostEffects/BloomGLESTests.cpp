// The bloom on GLES: its field rules and HDR decision against faked capability records, its
// flare paths returning every temporary, the copy-through of a frame it cannot draw, and the fast
// path over one bright block against the same passes worked on the CPU.
#include <cmath>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Game/PostEffects/BloomRig.h"

namespace
{
using namespace bloomtest;

TEST_F(BloomGLESTest, TheFastPathOfOneBrightBlockMatchesItsPassesOnTheCpu)
{
    auto& bloom = MakeBloom();
    bloom.quality = 0;
    bloom.bloomIntensity = 0.8f;
    const std::vector<Pixel> texels = BrightBlock();
    const std::vector<Pixel> pixels = Frame(bloom, SourceOf(texels), "PostEffectBloomFast");

    const FloatImage source = ImageOf(texels);
    const FloatImage half = Pass(32, 32, [&](float u, float v) { return source.Sample(u, v); });
    const FloatImage quarter = Pass(16, 16, [&](float u, float v) { return half.Sample(u, v); });
    FloatImage second = Pass(16, 16, [&](float u, float v) {
        const Rgb t = quarter.Sample(u, v);
        return Rgb{std::max(t.r - 0.5f, 0.0f), std::max(t.g - 0.5f, 0.0f), std::max(t.b - 0.5f, 0.0f)};
    });
    for (int32_t i = 0; i < 2; ++i)
    {
        const float spread = (1.0f + 0.25f * float(i)) * 2.5f;
        second = ThreeTapBlur(ThreeTapBlur(second, 0.0f, spread / 512.0f), spread / 512.0f, 0.0f);
    }
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const Rgb b = second.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            const Rgb s = source.At(x, y);
            return Rgb{s.r + b.r * 0.8f, s.g + b.g * 0.8f, s.b + b.b * 0.8f};
        },
        3, first);
    EXPECT_EQ(0, wrong) << first;
    EXPECT_GT(At(pixels, 22, 32)[0], 0) << "the bloom spreads past the block";
}

TEST_F(BloomGLESTest, FieldRulesAndTheHdrDecision)
{
    struct Case
    {
        const char* name;
        int32_t iterations, hdrMode;
        bool halfFloats;
        int32_t quality, flareMode;
        float flareIntensity;
        int32_t storedIterations;
        bool useHdr;
    };
    const Case cases[] = {
        {"no iterations", 0, 0, true, 1, 1, 0.0f, 1, false},
        {"eleven iterations", 11, 0, true, 1, 1, 0.0f, 10, false},
        {"automatic HDR on an 8-bit source", 2, 0, true, 1, 1, 0.0f, 2, false},
        {"forced HDR without half floats", 2, 1, false, 1, 1, 0.0f, 2, false},
        {"forced HDR with half floats", 2, 1, true, 1, 1, 0.0f, 2, true},
        {"never HDR", 2, 2, true, 0, 1, 0.0f, 2, false},
        {"streaks", 2, 0, true, 1, 1, 1.0f, 2, false},
        {"ghosts", 2, 0, true, 1, 0, 1.0f, 2, false},
        {"ghosts, fast", 2, 0, true, 0, 0, 1.0f, 2, false},
        {"streaks and ghosts", 2, 0, true, 1, 2, 0.5f, 2, false},
    };
    const std::vector<Pixel> texels = BrightBlock();
    RenderTexture& source = SourceOf(texels);
    for (const Case& c : cases)
    {
        Caps() = m_SavedCaps;
        Caps().renderTextureFormatSupported[PostEffects::kHalfFloatFormat] = c.halfFloats;
        auto& bloom = MakeBloom();
        bloom.bloomBlurIterations = c.iterations;
        bloom.hdrMode = c.hdrMode;
        bloom.quality = c.quality;
        bloom.flareMode = c.flareMode;
        bloom.flareIntensity = c.flareIntensity;
        Frame(bloom, source, "PostEffectBloomCase");
        EXPECT_EQ(c.storedIterations, bloom.bloomBlurIterations) << c.name;
        EXPECT_EQ(c.useHdr, bloom.useHdr) << c.name;
        EXPECT_TRUE(bloom.GetEnabled()) << c.name;
    }
}

TEST_F(BloomGLESTest, AFrameItCannotDrawCopiesTheImageThrough)
{
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& source = SourceOf(texels);
    for (bool noImageEffects : {true, false})
    {
        Caps() = m_SavedCaps;
        Caps().maxColorRenderTargets = noImageEffects ? 0 : m_SavedCaps.maxColorRenderTargets;
        auto& bloom = MakeBloom();
        // A missing shader switches the effect off and leaves it supported: the frame meets a null material.
        bloom.flareShader = nullptr;
        const std::vector<Pixel> pixels = Frame(bloom, source, "PostEffectBloomCopied");
        Caps() = m_SavedCaps;
        EXPECT_FALSE(bloom.GetEnabled()) << noImageEffects;
        EXPECT_EQ(!noImageEffects, bloom.effectSupported) << noImageEffects;
        EXPECT_TRUE(Near(At(pixels, 40, 9), texels[size_t(9 * kSize + 40)], 1)) << noImageEffects;
        EXPECT_TRUE(Near(At(pixels, 3, 60), texels[size_t(60 * kSize + 3)], 1)) << noImageEffects;
    }
}

TEST_F(BloomGLESTest, AMasklessFlareMaskOnOneTextureLeavesItAlone)
{
    auto& bloom = MakeBloom();
    ASSERT_TRUE(bloom.PrepareResources());
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& texture = SourceOf(texels);
    bloom.ApplyFlareMask(Wrap<VornaEngine::RenderTexture>(texture), Wrap<VornaEngine::RenderTexture>(texture));
    EXPECT_TRUE(Near(At(ReadBack(&texture), 40, 9), texels[size_t(9 * kSize + 40)], 0));
    RenderTexture& other = NewRenderTexture();
    bloom.ApplyFlareMask(Wrap<VornaEngine::RenderTexture>(texture), Wrap<VornaEngine::RenderTexture>(other));
    EXPECT_TRUE(Near(At(ReadBack(&other), 40, 9), texels[size_t(9 * kSize + 40)], 0)) << "copied into the other";
    RenderTexture::SetActive(m_Target, 0, 0, 0, 0);
}
} // namespace
