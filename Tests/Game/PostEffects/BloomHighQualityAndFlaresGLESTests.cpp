// The bloom's high-quality path and its two kinds of flares over one bright block on black, each
// against its passes worked on the CPU over temporaries that repeat past their edges: the
// high-quality down-sampling and the summed blur iterations, the ghost flares mirrored about the
// centre, and the streaks stretched sideways.
#include <cmath>

#include "Tests/Game/PostEffects/BloomRig.h"

namespace
{
using namespace bloomtest;

FloatImage Resampled(const FloatImage& in, int32_t width, int32_t height)
{
    return Pass(width, height, [&](float u, float v) { return SampleRepeating(in, u, v); });
}

template<class Texel>
FloatImage Mapped(const FloatImage& in, Texel texel)
{
    return Pass(in.width, in.height, [&](float u, float v) { return texel(SampleRepeating(in, u, v)); });
}

Rgb Plus(const Rgb& a, const Rgb& b, float scale = 1.0f)
{
    return Rgb{a.r + b.r * scale, a.g + b.g * scale, a.b + b.b * scale};
}

// The bright pass of a threshold in every channel.
FloatImage OverThreshold(const FloatImage& in, float threshold)
{
    return Mapped(in, [&](const Rgb& t) { return Rgb{std::max(t.r - threshold, 0.0f), std::max(t.g - threshold, 0.0f), std::max(t.b - threshold, 0.0f)}; });
}

// The block at a quarter size through the fast or the high-quality down-sampling, bright-passed.
FloatImage BrightQuarter(const FloatImage& source, bool highQuality)
{
    const FloatImage half = Resampled(source, 32, 32);
    return OverThreshold(highQuality ? Resampled(Resampled(half, 16, 16), 16, 16) : Resampled(half, 16, 16), 0.5f);
}

// One blur iteration of the bloom: down, then across.
FloatImage BlurIteration(const FloatImage& in, int32_t i)
{
    const float spread = (1.0f + 0.25f * float(i)) * 2.5f / 512.0f;
    return ThreeTapBlurRepeating(ThreeTapBlurRepeating(in, 0.0f, spread), spread, 0.0f);
}

// The fast path's blurred bloom of the block.
FloatImage FastBloom(const FloatImage& source)
{
    FloatImage second = BrightQuarter(source, false);
    for (int32_t i = 0; i < 2; ++i)
        second = BlurIteration(second, i);
    return second;
}

class BloomFlaresGLESTest : public BloomGLESTest
{
protected:
    // The fast path with flares of the mode over a low threshold.
    PostEffects::BloomEffect& MakeFastFlares(int32_t mode, float intensity)
    {
        auto& bloom = MakeBloom();
        bloom.quality = 0;
        bloom.bloomIntensity = 0.8f;
        bloom.flareMode = mode;
        bloom.flareIntensity = intensity;
        bloom.flareThreshold = 0.05f;
        return bloom;
    }
};

// The image with the bloom added on by the intensity.
template<class Bloom>
int32_t WrongAgainst(const std::vector<Pixel>& pixels, const FloatImage& source, Bloom bloom, float intensity, std::string& first)
{
    return WrongPixels(
        pixels, [&](int32_t x, int32_t y) { return Plus(source.At(x, y), bloom((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize), intensity); }, 3,
        first);
}

TEST_F(BloomGLESTest, TheHighQualityPathSumsItsBlurIterationsAsThePassesOnTheCpu)
{
    auto& bloom = MakeBloom();
    bloom.bloomIntensity = 0.8f;
    const std::vector<Pixel> texels = BrightBlock();
    const std::vector<Pixel> pixels = Frame(bloom, SourceOf(texels), "PostEffectBloomHighQuality");
    const FloatImage source = ImageOf(texels);
    FloatImage second = BrightQuarter(source, true);
    FloatImage sum{16, 16, {}};
    for (int32_t i = 0; i < 2; ++i)
    {
        second = BlurIteration(second, i);
        sum = i == 0 ? second : Pass(16, 16, [&](float u, float v) { return Plus(SampleRepeating(sum, u, v), SampleRepeating(second, u, v)); });
    }
    const FloatImage up = Resampled(sum, 32, 32);
    std::string first;
    EXPECT_EQ(0, WrongAgainst(pixels, source, [&](float u, float v) { return SampleRepeating(up, u, v); }, 0.8f, first)) << first;
    EXPECT_GT(At(pixels, 20, 32)[0], 0) << "the bloom spreads past the block";
}

TEST_F(BloomFlaresGLESTest, GhostFlaresMirrorTheBloomAboutTheCentreAsThePassesOnTheCpu)
{
    auto& bloom = MakeFastFlares(0, 2.0f);
    const std::vector<Pixel> texels = BrightBlock();
    const std::vector<Pixel> pixels = Frame(bloom, SourceOf(texels), "PostEffectBloomGhosts");
    const FloatImage source = ImageOf(texels);
    const FloatImage second = FastBloom(source);
    const VornaEngine::Color colours[4] = {bloom.flareColorA, bloom.flareColorB, bloom.flareColorC, bloom.flareColorD};
    std::string first;
    EXPECT_EQ(0, WrongWithGhosts(pixels, source, WithGhosts(second, OverThreshold(second, 0.05f), colours, 2.0f), 0.8f, first)) << first;
    EXPECT_GT(At(pixels, 24, 24)[0], At(pixels, 23, 23)[0]) << "the block itself";
}

TEST_F(BloomFlaresGLESTest, StreaksStretchTheBloomSidewaysAsThePassesOnTheCpu)
{
    auto& bloom = MakeFastFlares(1, 1.5f);
    const std::vector<Pixel> texels = BrightBlock();
    const std::vector<Pixel> pixels = Frame(bloom, SourceOf(texels), "PostEffectBloomStreaks");
    const FloatImage source = ImageOf(texels);
    const FloatImage second = FastBloom(source);
    // Kept over the threshold, desaturated toward grey by the saturation and tinted by colour A.
    const VornaEngine::Color& tint = bloom.flareColorA;
    const float strength = tint.a * bloom.flareIntensity;
    FloatImage streak = Mapped(second, [&](const Rgb& t) {
        const Rgb kept{std::max(t.r - 0.05f, 0.0f), std::max(t.g - 0.05f, 0.0f), std::max(t.b - 0.05f, 0.0f)};
        const float grey = kept.r * 0.299f + kept.g * 0.587f + kept.b * 0.114f;
        const float s = bloom.flareSaturation;
        return Rgb{(grey + (kept.r - grey) * s) * tint.r * strength, (grey + (kept.g - grey) * s) * tint.g * strength,
                   (grey + (kept.b - grey) * s) * tint.b * strength};
    });
    // Three taps one texel apart, then three stretches of seven taps.
    streak = Pass(16, 16, [&](float u, float v) {
        const float d = 1.0f / 16.0f;
        const Rgb a = SampleRepeating(streak, u - d, v), b = SampleRepeating(streak, u, v), c = SampleRepeating(streak, u + d, v);
        return Rgb{(a.r + b.r + c.r) / 3.0f, (a.g + b.g + c.g) / 3.0f, (a.b + b.b + c.b) / 3.0f};
    });
    const float k = bloom.streakWidth / 512.0f;
    for (int32_t step = 0; step < 3; ++step)
        streak = Pass(16, 16, [&](float u, float v) {
            Rgb sum = Plus(Rgb{0.0f, 0.0f, 0.0f}, SampleRepeating(streak, u, v), 0.3f);
            const float weights[3] = {0.2f, 0.1f, 0.05f};
            for (int32_t t = 1; t <= 3; ++t)
                sum = Plus(Plus(sum, SampleRepeating(streak, u + float(t) * k, v), weights[t - 1]), SampleRepeating(streak, u - float(t) * k, v),
                           weights[t - 1]);
            return sum;
        });
    for (int32_t i = 0; i < bloom.streakBlurIterations; ++i)
        streak = ThreeTapBlurRepeating(ThreeTapBlurRepeating(streak, 2.0f * k, 0.0f), 2.0f * k, 0.0f);
    const FloatImage withStreaks = Pass(16, 16, [&](float u, float v) { return Plus(SampleRepeating(second, u, v), SampleRepeating(streak, u, v)); });
    std::string first;
    EXPECT_EQ(0, WrongAgainst(pixels, source, [&](float u, float v) { return SampleRepeating(withStreaks, u, v); }, 0.8f, first)) << first;
    EXPECT_GT(At(pixels, 21, 32)[0], At(pixels, 32, 21)[0]) << "the streak runs sideways";
}
} // namespace
