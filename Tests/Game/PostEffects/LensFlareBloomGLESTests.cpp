// The older bloom on GLES: the bright block with flares off and with its ghost flares against its
// passes on the CPU, its field rule, its seven materials made whether or not flares run, the
// vignette amounts of its two flare paths and the mask that replaces the vignette, each frame
// returning its temporaries; and the streaks beside the same frame without them.
#include "Game/PostEffects/LensFlareBloomEffect.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Game/PostEffects/BloomRig.h"

namespace
{
using namespace bloomtest;

class LensFlareBloomGLESTest : public PostEffectGLESTest
{
protected:
    PostEffects::LensFlareBloomEffect& MakeBloom()
    {
        auto& bloom = MakePostEffect<PostEffects::LensFlareBloomEffect>();
        bloom.blendShader = PostShader(PostNames::kBloomBlendShader);
        bloom.flareShader = PostShader(PostNames::kLensFlareShader);
        bloom.vignetteShader = PostShader(PostNames::kVignetteShader);
        bloom.blurShader = PostShader(PostNames::kSeparableBlurShader);
        bloom.addShader = PostShader(PostNames::kAdditiveShader);
        bloom.streakShader = PostShader(PostNames::kBloomBlurShader);
        bloom.brightPassShader = PostShader(PostNames::kMaskedBrightPassShader);
        return bloom;
    }
    std::vector<Pixel> Frame(PostEffects::LensFlareBloomEffect& bloom, RenderTexture& source, const char* name)
    {
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        bloom.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << name << ": every temporary returned";
        return ReadBackFrame(name);
    }
};

std::vector<Pixel> GreyBlock()
{
    std::vector<Pixel> texels(size_t(kSize * kSize), Pixel{0, 0, 0, 255});
    for (int32_t y = 24; y < 40; ++y)
        for (int32_t x = 24; x < 40; ++x)
            texels[size_t(y * kSize + x)] = Pixel{200, 180, 230, 255};
    return texels;
}

TEST_F(LensFlareBloomGLESTest, FlaresOffTheBrightBlockMatchesItsPassesOnTheCpu)
{
    auto& bloom = MakeBloom();
    bloom.bloomIntensity = 0.6f;
    const std::vector<Pixel> texels = GreyBlock();
    const std::vector<Pixel> pixels = Frame(bloom, SourceOf(texels), "PostEffectLensFlareBloom");
    const FloatImage source = ImageOf(texels);
    const FloatImage half = Pass(32, 32, [&](float u, float v) { return source.Sample(u, v); });
    const FloatImage quarter = Pass(16, 16, [&](float u, float v) { return half.Sample(u, v); });
    // Threshold 0.5 scaled by 1 / (1 − 0.5); an opaque source weighs in fully.
    FloatImage bright = Pass(16, 16, [&](float u, float v) {
        const Rgb t = quarter.Sample(u, v);
        return Rgb{std::max(t.r - 0.5f, 0.0f) * 2.0f, std::max(t.g - 0.5f, 0.0f) * 2.0f, std::max(t.b - 0.5f, 0.0f) * 2.0f};
    });
    for (int32_t i = 0; i < 2; ++i)
    {
        const float spread = (1.0f + 0.5f * float(i)) * 1.5f / 512.0f;
        bright = ThreeTapBlur(ThreeTapBlur(bright, 0.0f, spread), spread, 0.0f);
    }
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const Rgb b = bright.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            const Rgb s = source.At(x, y);
            return Rgb{s.r + b.r * 0.6f, s.g + b.g * 0.6f, s.b + b.b * 0.6f};
        },
        3, first);
    EXPECT_EQ(0, wrong) << first;
    EXPECT_GT(At(pixels, 22, 32)[2], 0) << "the bloom spreads past the block";
}

TEST_F(LensFlareBloomGLESTest, FlarePathsVignetteAndMask)
{
    struct Case
    {
        const char* name;
        int32_t iterations, storedIterations;
        bool flares;
        int32_t flareMode;
        bool mask;
        float vignetteAmount;
    };
    const Case cases[] = {
        {"flares off, no iterations", 0, 1, false, 0, false, 0.0f},
        {"many iterations", 15, 15, false, 0, false, 0.0f},
        {"ghosts", 2, 2, true, 0, false, 0.975f},
        {"streaks", 2, 2, true, 1, false, 0.0f},
        {"streaks and ghosts", 2, 2, true, 2, false, 1.0f},
        {"ghosts through a mask", 2, 2, true, 0, true, 0.0f},
        {"streaks and ghosts through a mask", 2, 2, true, 2, true, 0.0f},
    };
    const std::vector<Pixel> texels = GreyBlock();
    RenderTexture& source = SourceOf(texels);
    Texture2D& mask = m_Scene.NewTexture(kSize, kSize, ColourChecker());
    const auto amountName = System::String::New(PostNames::kVignetteAmount);
    for (const Case& c : cases)
    {
        auto& bloom = MakeBloom();
        bloom.bloomBlurIterations = c.iterations;
        bloom.flaresEnabled = c.flares;
        bloom.flareMode = c.flareMode;
        if (c.mask)
            bloom.flareMask = Wrap<VornaEngine::Texture>(mask);
        Frame(bloom, source, "PostEffectLensFlareBloomCase");
        EXPECT_EQ(c.storedIterations, bloom.bloomBlurIterations) << c.name;
        const Managed::Ref<VornaEngine::Material> materials[] = {bloom.blendMaterial, bloom.flareMaterial, bloom.vignetteMaterial, bloom.blurMaterial,
                                                                 bloom.addMaterial,   bloom.streakMaterial, bloom.brightPassMaterial};
        for (const Managed::Ref<VornaEngine::Material>& material : materials)
            EXPECT_TRUE(VornaEngine::Object::OperatorBool(material.Get())) << c.name << ": all seven materials made";
        EXPECT_FLOAT_EQ(c.vignetteAmount, bloom.vignetteMaterial->GetFloatByName(amountName.Get())) << c.name;
        EXPECT_TRUE(bloom.GetEnabled()) << c.name;
    }
}

// The ghosts of the older bloom: its blurred bloom bright-passed again, darkened toward the corners
// by the fixed vignette and mirrored about the centre at four scales onto the bloom.
TEST_F(LensFlareBloomGLESTest, GhostFlaresThroughTheVignetteMatchTheirPassesOnTheCpu)
{
    auto& bloom = MakeBloom();
    bloom.bloomIntensity = 0.6f;
    bloom.flaresEnabled = true;
    bloom.flareMode = 0;
    bloom.flareIntensity = 2.0f;
    const std::vector<Pixel> texels = GreyBlock();
    const std::vector<Pixel> pixels = Frame(bloom, SourceOf(texels), "PostEffectLensFlareBloomGhosts");
    const FloatImage source = ImageOf(texels);
    const FloatImage half = Pass(32, 32, [&](float u, float v) { return source.Sample(u, v); });
    const FloatImage quarter = Pass(16, 16, [&](float u, float v) { return half.Sample(u, v); });
    auto brightPass = [](const FloatImage& in, float threshold) {
        return Pass(16, 16, [&](float u, float v) {
            const Rgb t = in.Sample(u, v);
            const float scale = 1.0f / (1.0f - threshold);
            return Rgb{std::max(t.r - threshold, 0.0f) * scale, std::max(t.g - threshold, 0.0f) * scale, std::max(t.b - threshold, 0.0f) * scale};
        });
    };
    FloatImage bright = brightPass(quarter, 0.5f);
    for (int32_t i = 0; i < 2; ++i)
    {
        const float spread = (1.0f + 0.5f * float(i)) * 1.5f / 512.0f;
        bright = ThreeTapBlur(ThreeTapBlur(bright, 0.0f, spread), spread, 0.0f);
    }
    const FloatImage flares = brightPass(bright, 0.3f);
    const FloatImage vignetted = Pass(16, 16, [&](float u, float v) {
        const Rgb t = flares.Sample(u, v);
        const float keep = std::clamp(1.0f - ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f * 0.975f, 0.0f, 1.0f);
        return Rgb{t.r * keep, t.g * keep, t.b * keep};
    });
    const VornaEngine::Color colours[4] = {bloom.flareColorA, bloom.flareColorB, bloom.flareColorC, bloom.flareColorD};
    std::string first;
    const int32_t wrong = WrongWithGhosts(pixels, source, WithGhosts(bright, vignetted, colours, 2.0f), 0.6f, first);
    EXPECT_EQ(0, wrong) << first;
}
} // namespace

namespace
{
// The streaks of the older bloom: the blurred bloom bright-passed, tinted by the first flare colour
// and stretched sideways by a chain of widening blurs, then added onto the bloom. Beside the
// same frame with flares off, the streak frame is brighter left and right of the block, far past
// the bloom's spread, and no brighter at the same distance above and below; the light it adds is
// of the first colour's hue.
TEST_F(LensFlareBloomGLESTest, StreaksStretchTheBloomSidewaysOnlyInTheFirstFlareColour)
{
    const std::vector<Pixel> texels = GreyBlock();
    RenderTexture& source = SourceOf(texels);
    auto frame = [&](bool streaks, const char* name) {
        auto& bloom = MakeBloom();
        bloom.flaresEnabled = streaks;
        bloom.flareMode = 1;
        bloom.flareIntensity = 4.0f;
        bloom.flareThreshold = 0.1f;
        // The chain's steps are sized for a 512-pixel-wide frame: wide enough to reach past the
        // bloom on this small one.
        bloom.streakWidth = 24.0f;
        bloom.flareColorA = VornaEngine::Color{0.2f, 0.4f, 1.0f, 1.0f};
        return Frame(bloom, source, name);
    };
    const std::vector<Pixel> plain = frame(false, "PostEffectLensFlareBloomNoStreaks");
    const std::vector<Pixel> streaked = frame(true, "PostEffectLensFlareBloomStreaks");
    auto gain = [&](int32_t x, int32_t y, int32_t channel) { return int32_t(At(streaked, x, y)[channel]) - int32_t(At(plain, x, y)[channel]); };
    // Ten pixels out from the block's edges, on its middle row and column.
    for (const auto& [x, y] : {std::pair{13, 32}, std::pair{50, 32}})
    {
        EXPECT_GT(gain(x, y, 2), 12) << "sideways (" << x << ", " << y << ")";
        EXPECT_GT(gain(x, y, 2), 2 * gain(x, y, 0)) << "in the first colour's blue, not the block's grey (" << x << ", " << y << ")";
    }
    for (const auto& [x, y] : {std::pair{32, 13}, std::pair{32, 50}})
        for (int32_t channel = 0; channel < 3; ++channel)
            EXPECT_LE(std::abs(gain(x, y, channel)), 2) << "not up or down (" << x << ", " << y << ")";
}
} // namespace
