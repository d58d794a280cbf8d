// Film grain and the vignette on GLES: the grain grid's tiles and random draws, its softness and
// missing-noise rules, its frame over a flat noise on ES 3.0 and, through the compute-capable
// material, on an ES 3.1 device; the vignette's prepass rules and its frame, centre to corner,
// against the shaders worked on the CPU.
#include <cmath>

#include "Game/PostEffects/NoiseAndGrainEffect.h"
#include "Game/PostEffects/VignetteEffect.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Tests/Game/PostEffects/LensEffectRig.h"

namespace
{
using namespace lenseffecttest;
using VornaEngine::Random;

// Above mid-grey on purpose: 160 / 255 maps to about +0.255 on the −1..1 noise scale, so the grain
// visibly brightens. A value near 127.5 would add almost nothing and let a frame without grain
// pass.
constexpr uint8_t kFlatNoise = 160;
constexpr int32_t kSeed = 1234;

// A grey ramp across, a colour ramp up: every tone of the grain.
std::vector<Pixel> ToneRamp()
{
    std::vector<Pixel> texels(size_t(kSize * kSize));
    // Steps of 4 stay inside a byte up to coordinate 63, where they reach 252; a larger kSize
    // would wrap the ramp.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            texels[size_t(y * kSize + x)] = Pixel{uint8_t(x * 4), uint8_t(x * 4), uint8_t(y * 4), 255};
    return texels;
}

// The grain shader on the CPU with the default strengths.
Rgb Grained(const Pixel& p, float noise)
{
    const Rgb c = RgbOf(p);
    const float lum = c.r * 0.22f + c.g * 0.707f + c.b * 0.071f;
    // White rises from 0 at luminance 0.2 to 1 at 1, and black falls from 1 at 0 to 0 at 0.2, so
    // the two are never above zero together and the midtone weight 1 − white − black cannot go
    // negative.
    const float white = std::clamp((lum - 0.2f) / 0.8f, 0.0f, 1.0f);
    const float black = std::clamp((lum - 0.2f) * (-1.0f / 0.2f), 0.0f, 1.0f);
    // Midtones take half the strength of the extremes. At luminance 0.2 this gives 0.5 × 0.25 =
    // 0.125; at 0.6, white is 0.5 and the result is (0.25 + 0.5) × 0.25 = 0.1875; at 0 or 1 it is
    // 0.25.
    const float strength = ((1.0f - white - black) * 0.5f + black + white) * 0.25f;
    const float g = (noise * 2.0f - 1.0f) * strength;
    return Rgb{c.r + g, c.g + g, c.b + g};
}

class GrainGLESTest : public LensEffectGLESTest
{
protected:
    PostEffects::NoiseAndGrainEffect& MakeGrain()
    {
        auto& grain = MakePostEffect<PostEffects::NoiseAndGrainEffect>();
        grain.noiseShader = PostShader(PostNames::kGrainShader);
        grain.computeNoiseShader = PostShader(PostNames::kGrainComputeShader);
        // Each texel is the same, so the random tile offsets cannot change what is sampled and the
        // CPU reference needs no knowledge of them.
        grain.noiseTexture = Wrap<VornaEngine::Texture2D>(
            m_Scene.NewTexture(16, 16, std::vector<Pixel>(16 * 16, Pixel{kFlatNoise, kFlatNoise, kFlatNoise, 255})));
        return grain;
    }
    // The frame over the tone ramp matches the shader with the flat noise, and drew two random
    // values for its one tile, u first, as the test's own draws from the same seed.
    void ExpectGrainedRamp(PostEffects::NoiseAndGrainEffect& grain, const char* name)
    {
        const std::vector<Pixel> texels = ToneRamp();
        RenderTexture& source = SourceOf(texels);
        Random::InitState(kSeed);
        const std::vector<Pixel> pixels = Frame(grain, source, name);
        // The next value of the generator serves as a probe of how far the frame advanced it. It
        // must be drawn before the reseed below.
        const float afterFrame = Random::Range(0.0f, 1.0f);
        Random::InitState(kSeed);
        Random::Range(0.0f, 1.0f);
        Random::Range(0.0f, 1.0f);
        EXPECT_EQ(Random::Range(0.0f, 1.0f), afterFrame) << name << ": two draws for the one tile";
        std::string first;
        const int32_t wrong = WrongPixels(
            pixels, [&](int32_t x, int32_t y) { return Grained(texels[size_t(y * kSize + x)], float(kFlatNoise) / 255.0f); }, 2, first);
        EXPECT_EQ(0, wrong) << name << " " << first;
    }
};

class GrainComputeGLESTest : public GrainGLESTest
{
protected:
    void SetUp() override
    {
        // Set before the inherited SetUp so that the value is already in place when that runs.
        m_ShellAPI = 4;
        GrainGLESTest::SetUp();
    }
};

TEST_F(GrainGLESTest, TheGridOfTilesDrawsTwoRandomValuesPerTile)
{
    struct Case
    {
        const char* name;
        int32_t width, height, tiles;
    };
    // 1280 × 720: 20 columns and 12 rows, the last reaching past the top.
    const Case cases[] = {{"1280 × 720", 1280, 720, 240}, {"narrower than a tile", 40, 30, 1}, {"640 × 480", 640, 480, 10 * 8}};
    for (const Case& c : cases)
    {
        auto& grain = MakeGrain();
        RenderTexture& source = NewRenderTexture(c.width, c.height);
        Random::InitState(kSeed);
        Run(grain, source, c.name);
        const float afterFrame = Random::Range(0.0f, 1.0f);
        Random::InitState(kSeed);
        // Replays the draws the frame should have made, 480 for the 240 tiles of the first case.
        // One draw too many or too few in the effect would leave the next values different.
        for (int32_t i = 0; i < 2 * c.tiles; ++i)
            Random::Range(0.0f, 1.0f);
        EXPECT_EQ(Random::Range(0.0f, 1.0f), afterFrame) << c.name;
    }
}

TEST_F(GrainGLESTest, SoftnessIsClampedAndAMissingNoiseTextureCopiesWithAWarning)
{
    auto& grain = MakeGrain();
    grain.softness = 1.5f;
    Run(grain, NewRenderTexture(640, 480), "softness 1.5");
    EXPECT_FLOAT_EQ(0.99f, grain.softness);
    // 1 − 0.99 leaves 0.01 of each side: 6.4 and 4.8 become 6 and 4, where rounding would give a
    // height of 5. Run emptied the pool beforehand, so a match comes from this frame.
    EXPECT_TRUE(PoolHolds(6, 4, PostEffects::kDefaultFrameFormat)) << "1% of the size, truncated";

    auto& bare = MakeGrain();
    bare.noiseTexture = nullptr;
    const std::vector<Pixel> texels = ColourChecker();
    // The second frame shows that the warning repeats and that the first one did not disable the
    // effect.
    for (int32_t frame = 0; frame < 2; ++frame)
    {
        // A new recorder for each frame, so an earlier frame's warning cannot satisfy the check.
        PostLogRecorder log;
        const std::vector<Pixel> pixels = Frame(bare, SourceOf(texels), "PostEffectGrainNoNoise");
        EXPECT_TRUE(log.Has(PostNames::kNoNoiseTexture)) << "every frame";
        EXPECT_TRUE(Near(At(pixels, 40, 9), texels[size_t(9 * kSize + 40)], 0));
        EXPECT_TRUE(bare.GetEnabled());
    }
}

TEST_F(GrainGLESTest, GrainOverAFlatNoiseMatchesTheShaderOnTheCpu)
{
    auto& grain = MakeGrain();
    ExpectGrainedRamp(grain, "PostEffectGrain");
    // Asking for compute without support must fall back to the same image and the same two random
    // draws.
    auto& asked = MakeGrain();
    asked.computeGrain = true;
    ExpectGrainedRamp(asked, "PostEffectGrainComputeAsked");
    EXPECT_FALSE(asked.computeSupported) << "the player's ES 3.0 device has no compute";
    EXPECT_EQ(nullptr, asked.computeNoiseMaterial.Get()) << "never made there";
}

TEST_F(GrainComputeGLESTest, OnAnES31DeviceTheComputeCapableMaterialDrawsTheGrain)
{
    auto& grain = MakeGrain();
    grain.computeGrain = true;
    ExpectGrainedRamp(grain, "PostEffectGrainCompute");
    EXPECT_TRUE(grain.computeSupported);
    // Fatal on failure, because the next line reads a parameter through this pointer.
    ASSERT_NE(nullptr, grain.computeNoiseMaterial.Get());
    EXPECT_EQ((VornaEngine::Vector4{1, 1, 1, 0}), VectorOf(grain.computeNoiseMaterial.Get(), PostNames::kNoisePerChannel));
}

class VignetteGLESTest : public LensEffectGLESTest
{
protected:
    PostEffects::VignetteEffect& MakeVignette()
    {
        auto& vignette = MakePostEffect<PostEffects::VignetteEffect>();
        vignette.vignetteShader = PostShader(PostNames::kVignettingShader);
        vignette.separableBlurShader = PostShader(PostNames::kSeparableBlurShader);
        vignette.aberrationShader = PostShader(PostNames::kChromaticAberrationShader);
        return vignette;
    }
};

TEST_F(VignetteGLESTest, PrepassAndAberrationRules)
{
    struct Case
    {
        const char* name;
        float blur, intensity, luminanceDependency;
        int32_t mode;
        size_t texturesLeft;
        float sentLuminance;
    };
    // The luminance sent is the reciprocal of the dependency: 0.25 gives 4, and 0 gives 1 /
    // Epsilon instead of a division by zero.
    const Case cases[] = {
        {"no blur, no darkening: straight from the source", 0.0f, 0.0f, 0.25f, 0, 0, 4.0f},
        {"darkening only", 0.0f, 0.375f, 0.25f, 0, 1, 4.0f},
        {"edge blur", 1.0f, 0.375f, 0.25f, 1, 3, 4.0f},
        {"luminance dependency 0", 0.0f, 0.375f, 0.0f, 1, 1, 1.0f / VornaEngine::Mathf::Epsilon},
        {"unknown mode: simple", 0.0f, 0.375f, 0.25f, 7, 1, 4.0f},
    };
    RenderTexture& source = NewRenderTexture(640, 480);
    for (const Case& c : cases)
    {
        auto& vignette = MakeVignette();
        vignette.blur = c.blur;
        vignette.intensity = c.intensity;
        vignette.luminanceDependency = c.luminanceDependency;
        vignette.aberrationMode = c.mode;
        Run(vignette, source, c.name);
        // Run empties the pool before the frame and all temporaries come back after it, so the
        // free count tells how many textures the frame needed: none without a prepass, one for
        // darkening, three with blur.
        EXPECT_EQ(c.texturesLeft, GetTemporaryRenderTexturePool().GetFreeCount()) << c.name;
        if (c.blur != 0.0f)
        {
            // The blur works at half of each side of the 640 × 480 source, in the source's own
            // format.
            EXPECT_TRUE(PoolHolds(320, 240, source.GetColorFormat())) << c.name;
        }
        EXPECT_FLOAT_EQ(c.sentLuminance, FloatOf(vignette.aberrationMaterial.Get(), PostNames::kLuminance)) << c.name;
        EXPECT_EQ((VornaEngine::Vector4{-2.5f, 2.5f, 0, 0}), VectorOf(vignette.aberrationMaterial.Get(), PostNames::kBlurDistance)) << c.name;
    }
}

// The vignette's frame on the CPU: darkened by the falloff, then red read nearer the centre.
std::vector<Rgb> VignetteReference(const FloatImage& image, float intensity, float chromatic)
{
    // The whole darkened image is finished first, because the second step samples red from
    // neighbouring darkened texels, not from the original image.
    const FloatImage dark = Pass(image.width, image.height, [&](float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        // The squared distance is 0.5 at the exact corner, so the doubled value is 1 there and the
        // corner keeps 1 − intensity, 0.625 for 0.375. The middle of an edge keeps 0.8125.
        const float keep = 1.0f - (dx * dx + dy * dy) * 2.0f * intensity;
        const Rgb c = image.Sample(u, v);
        return Rgb{c.r * keep, c.g * keep, c.b * keep};
    });
    std::vector<Rgb> out;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
        {
            const float u = (float(x) + 0.5f) / float(image.width), v = (float(y) + 0.5f) / float(image.height);
            // The shift in texels is the offset from the centre times k. For chromatic 0.2, k is
            // 3.2, so red moves by at most 1.6 texels along each axis; dividing by the image size
            // turns that into texture coordinates.
            const float k = 16.0f * chromatic;
            const Rgb c = dark.At(x, y);
            out.push_back(Rgb{dark.Sample(u - (u - 0.5f) * k / float(image.width), v - (v - 0.5f) * k / float(image.height)).r, c.g, c.b});
        }
    return out;
}

TEST_F(VignetteGLESTest, TheCentreKeepsItsColourAndTheCornersDarkenAsTheCpu)
{
    auto& vignette = MakeVignette();
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> pixels = Frame(vignette, SourceOf(texels), "PostEffectVignette");
    // The test sets neither intensity nor aberration, so these two numbers must follow the
    // effect's defaults if those change.
    const std::vector<Rgb> reference = VignetteReference(ImageOf(texels), 0.375f, 0.2f);
    std::string first;
    const int32_t wrong = WrongPixels(pixels, [&](int32_t x, int32_t y) { return reference[size_t(y * kSize + x)]; }, 2, first);
    EXPECT_EQ(0, wrong) << first;
    // Half a texel past 34 on a 64-texel side loses only about 0.23% of the light, under one level
    // of 255, hence the tolerance of 1.
    EXPECT_TRUE(Near(At(pixels, 34, 34), texels[size_t(34 * kSize + 34)], 1)) << "the centre";
    const Pixel corner = At(pixels, 1, 62);
    const Pixel was = texels[size_t(62 * kSize + 1)];
    // Green is compared because the aberration moves only red. This texel keeps about 0.66 of its
    // light, below the 0.7 allowed, and the added 1 lets a texel that was already black pass the
    // strict comparison.
    EXPECT_LT(corner[1], was[1] * 0.7f + 1) << "the corner darkened by about the intensity";
}
} // namespace
