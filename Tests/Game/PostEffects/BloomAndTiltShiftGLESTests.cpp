// The optimized bloom and both tilt shifts on GLES: the target sizes, clamps and parameters of
// their edge cases, each frame handing back its temporaries, and their frames against the passes
// worked on the CPU: one bright block's bloom, a checker half in focus by depth, and the band of
// the screen-space blur.
#include <cmath>
#include <limits>

#include "Game/PostEffects/BloomOptimizedEffect.h"
#include "Game/PostEffects/TiltShiftEffects.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Tests/Game/PostEffects/LensEffectRig.h"

namespace
{
using namespace lenseffecttest;

// The makers set the shader and, for the tilt shift, the far plane; the other fields keep their
// defaults. The CPU references below write several of those defaults as plain numbers, such as the
// bloom's 0.25 and 0.75, so changing a default means changing them too.
class BloomAndTiltShiftGLESTest : public LensEffectGLESTest
{
protected:
    PostEffects::BloomOptimizedEffect& MakeBloom()
    {
        auto& bloom = MakePostEffect<PostEffects::BloomOptimizedEffect>();
        bloom.bloomShader = PostShader(PostNames::kBloomOptimizedShader);
        return bloom;
    }
    PostEffects::TiltShiftEffect& MakeTiltShift()
    {
        auto& tilt = MakePostEffect<PostEffects::TiltShiftEffect>();
        tilt.tiltShader = PostShader(PostNames::kTiltShiftShader);
        // A far plane of 100 makes the expected focal depth simply the focal distance over 100.
        CameraOf(tilt).SetFarClipPlane(100.0f);
        return tilt;
    }
    PostEffects::TiltShiftLensBlurEffect& MakeLens()
    {
        auto& lens = MakePostEffect<PostEffects::TiltShiftLensBlurEffect>();
        lens.lensShader = PostShader(PostNames::kTiltShiftLensShader);
        return lens;
    }
    // Counts the textures lying free in the pool. The exact counts the tests expect hold as long
    // as each run begins with an empty pool.
    size_t FreeInPool() { return GetTemporaryRenderTexturePool().GetFreeCount(); }
};

TEST_F(BloomAndTiltShiftGLESTest, BloomTargetSizesAndRounds)
{
    struct Case
    {
        const char* name;
        int32_t resolution, iterations, blurType;
        int32_t width, height;
        // The textures lying free in the pool after the frame, which shows how many different ones
        // the effect needed at once.
        size_t texturesLeft;
    };
    // Resolution 0 takes a quarter of the source and 1 a half. Blurring needs a second texture to
    // draw into, while further rounds reuse the same two: four rounds leave 2, as one does, and no
    // rounds leave 1.
    const Case cases[] = {
        {"low resolution", 0, 1, 0, 250, 150, 2},
        {"half resolution", 1, 1, 0, 500, 300, 2},
        {"no blur rounds", 0, 0, 0, 250, 150, 1},
        {"wide blur, four rounds", 1, 4, 1, 500, 300, 2},
    };
    // The odd sides pin the rounding down: 1001 / 4 gives 250 and 601 / 2 gives 300.
    RenderTexture& source = NewRenderTexture(1001, 601);
    for (const Case& c : cases)
    {
        auto& bloom = MakeBloom();
        bloom.resolution = c.resolution;
        bloom.blurIterations = c.iterations;
        bloom.blurType = c.blurType;
        Run(bloom, source, c.name);
        EXPECT_EQ(c.texturesLeft, FreeInPool()) << c.name;
        EXPECT_TRUE(PoolHolds(c.width, c.height, source.GetColorFormat())) << c.name;
        EXPECT_EQ(c.iterations, bloom.blurIterations) << c.name << ": not clamped";
    }
}

TEST_F(BloomAndTiltShiftGLESTest, OneBrightBlocksBloomAgainstItsPassesOnTheCpu)
{
    auto& bloom = MakeBloom();
    const std::vector<Pixel> texels = WhiteBlock();
    const std::vector<Pixel> pixels = Frame(bloom, SourceOf(texels), "PostEffectBloomOptimized");
    const FloatImage source = ImageOf(texels);
    // The default resolution draws at a quarter of kSize. The threshold is taken off in the same
    // pass as the downsampling, so white leaves 0.75 and anything up to 0.25 leaves nothing.
    FloatImage low = Pass(16, 16, [&](float u, float v) {
        const Rgb t = source.Sample(u, v);
        return Rgb{std::max(t.r - 0.25f, 0.0f), std::max(t.g - 0.25f, 0.0f), std::max(t.b - 0.25f, 0.0f)};
    });
    // The blur runs down first and then across, with a step of half a texel of the 16 by 16 image.
    low = ThreeTapBlur(ThreeTapBlur(low, 0.0f, 0.5f / 16.0f), 0.5f / 16.0f, 0.0f);
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            // Adding 0.5 samples at the pixel's centre; without it the enlarged bloom would sit
            // half a pixel off.
            const Rgb b = low.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            const Rgb s = source.At(x, y);
            return Rgb{s.r + b.r * 0.75f, s.g + b.g * 0.75f, s.b + b.b * 0.75f};
        },
        3, first);
    EXPECT_EQ(0, wrong) << first;
    // This pixel lies outside the block, so its brightness can come from the bloom alone. It fails
    // if the effect merely copies the source.
    EXPECT_GT(At(pixels, 21, 32)[0], 8) << "the bloom spreads past the block";
}

TEST_F(BloomAndTiltShiftGLESTest, TiltShiftClampsItsFieldsAndWorksOutTheFocus)
{
    struct Case
    {
        const char* name;
        int32_t divider, iterations;
        bool foreground;
        float focalDistance;
        // The values the effect writes back into its own fields during the frame.
        int32_t storedDivider, storedIterations;
    };
    // The divider is held to at most 4 and at least 1, so neither 0 nor -2 reaches the division of
    // the target's size. The rounds are held to 0..4.
    const Case cases[] = {
        {"divider 7", 7, 2, true, 30.0f, 4, 2},
        {"divider 0", 0, 2, false, 30.0f, 1, 2},
        {"divider -2, nine rounds", -2, 9, true, 30.0f, 1, 4},
        {"negative rounds", 2, -1, false, 30.0f, 2, 0},
        {"focal plane beyond the far plane", 2, 2, false, 150.0f, 2, 2},
    };
    // Both sides divide evenly by each stored divider, for example 160 by 120 for 4, so rounding
    // plays no part here.
    RenderTexture& source = NewRenderTexture(640, 480);
    for (const Case& c : cases)
    {
        auto& tilt = MakeTiltShift();
        tilt.downsampleDivider = c.divider;
        tilt.blurIterations = c.iterations;
        tilt.foregroundBlur = c.foreground;
        tilt.focalDistance = c.focalDistance;
        Run(tilt, source, c.name);
        EXPECT_EQ(c.storedDivider, tilt.downsampleDivider) << c.name;
        EXPECT_EQ(c.storedIterations, tilt.blurIterations) << c.name;
        EXPECT_TRUE(PoolHolds(640 / c.storedDivider, 480 / c.storedDivider, PostEffects::kDefaultFrameFormat)) << c.name;
        const float depth = c.focalDistance / 100.0f;
        EXPECT_NEAR(depth, tilt.focalDepth, 1e-5f) << c.name;
        // For a plane within the camera's range the limits are 0 and 1: a distance of 30 gives a
        // depth of 0.3, a near limit of 0, a far limit of 1 and a curve of 0.495. At 150 the depth
        // is 1.5 and the far limit follows it past 1.
        EXPECT_FLOAT_EQ(std::min(depth - VornaEngine::Mathf::Epsilon, 0.0f), tilt.nearLimit) << c.name;
        EXPECT_FLOAT_EQ(std::max(tilt.focalDepth + VornaEngine::Mathf::Epsilon, 1.0f), tilt.farLimit) << c.name;
        EXPECT_FLOAT_EQ(1.65f * tilt.focalDepth, tilt.focalCurve) << c.name;
        // Checked apart from the formula above: the far limit may pass 1 just when the focal plane
        // lies beyond the far plane.
        EXPECT_EQ(c.focalDistance > 100.0f, tilt.farLimit > 1.0f) << c.name;
    }
}

TEST_F(BloomAndTiltShiftGLESTest, TiltShiftKeepsWhatIsInFocusAndBlursTheRestAsTheCpu)
{
    // Near on the left (sharp without foreground blur), far on the right (all blurred).
    std::vector<Pixel> depthTexels(size_t(kSize * kSize));
    // The byte 26 is a depth of about 0.1, and 255 is the far plane itself.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            depthTexels[size_t(y * kSize + x)] = x < 32 ? Pixel{26, 0, 0, 255} : Pixel{255, 0, 0, 255};
    Publish(PostNames::kCameraDepthTexture, depthTexels);
    auto& tilt = MakeTiltShift();
    tilt.foregroundBlur = false;
    // A spread of 16 gives a step of 16 / 512, exactly one texel of the 32 by 32 image, which is
    // wide enough to tell the blurred half from the sharp one.
    tilt.blurSpread = 16.0f;
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> pixels = Frame(tilt, SourceOf(texels), "PostEffectTiltShift");
    const FloatImage source = ImageOf(texels);
    FloatImage low = Pass(32, 32, [&](float u, float v) { return source.Sample(u, v); });
    // Two rounds are the effect's default, each running down and then across.
    for (int32_t i = 0; i < 2; ++i)
        low = ThreeTapBlurRepeating(ThreeTapBlurRepeating(low, 0.0f, 16.0f / 512.0f), 16.0f / 512.0f, 0.0f);
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels, [&](int32_t x, int32_t y) { return x < 32 ? source.At(x, y) : SampleRepeating(low, (float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize); }, 3,
        first);
    EXPECT_EQ(0, wrong) << first;
    // The comparison above allows a difference of 3; a pixel in focus has to keep its exact bytes.
    EXPECT_TRUE(Near(At(pixels, 12, 12), texels[size_t(12 * kSize + 12)], 0)) << "in focus: unchanged";
}

TEST_F(BloomAndTiltShiftGLESTest, LensBlurTargetSizeAndBlurSize)
{
    struct Case
    {
        const char* name;
        int32_t downsample;
        float maxBlurSize, sentBlurSize;
        size_t texturesLeft;
    };
    // With downsample 0 no temporary is taken, hence 0 textures left. A negative or NaN size has
    // to reach the shader as 0.
    const Case cases[] = {
        {"downsample 1", 1, 5.0f, 5.0f, 1},
        {"downsample 0: straight into the destination", 0, 5.0f, 5.0f, 0},
        {"negative blur size", 0, -3.0f, 0.0f, 0},
        {"NaN blur size", 1, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1},
    };
    RenderTexture& source = NewRenderTexture(1024, 768);
    for (const Case& c : cases)
    {
        auto& lens = MakeLens();
        lens.downsample = c.downsample;
        lens.maxBlurSize = c.maxBlurSize;
        Run(lens, source, c.name);
        EXPECT_EQ(c.texturesLeft, FreeInPool()) << c.name;
        // Without downsampling the pool stays empty, so there is no size to look for.
        if (c.downsample != 0)
        {
            EXPECT_TRUE(PoolHolds(512, 384, source.GetColorFormat())) << c.name;
        }
        // The value is read from the material, since the clamped size is what the shader gets. A
        // NaN that slipped through would fail here, as it equals nothing.
        EXPECT_EQ(c.sentBlurSize, FloatOf(lens.lensMaterial.Get(), PostNames::kBlurSize)) << c.name;
    }
}

TEST_F(BloomAndTiltShiftGLESTest, LensBlurKeepsItsBandSharpAndBlursOutsideAsTheCpu)
{
    auto& lens = MakeLens();
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> pixels = Frame(lens, SourceOf(texels), "PostEffectTiltShiftLens");
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
            // The amount is 0 while v is within 0.25 of the middle and rises to 1 at the top and
            // bottom edges. At v = 0.1 it is 0.4 * 4 - 1 = 0.6, which makes the tap distance 5 *
            // 0.6 = 3 pixels.
            const float amount = std::clamp(std::abs(v - 0.5f) * 4.0f - 1.0f, 0.0f, 1.0f);
            const float r = 5.0f * amount / kSize;
            Rgb sum{0, 0, 0};
            // Nine taps of equal weight around the pixel. Inside the band r is 0, so all nine fall
            // on the same spot and add up to the unblurred colour.
            for (int32_t i = -1; i <= 1; ++i)
                for (int32_t j = -1; j <= 1; ++j)
                {
                    const Rgb t = Sample(texels, u + float(i) * r, v + float(j) * r);
                    sum = Rgb{sum.r + t.r / 9.0f, sum.g + t.g / 9.0f, sum.b + t.b / 9.0f};
                }
            return sum;
        },
        4, first);
    EXPECT_EQ(0, wrong) << first;
    // Rows 17 and 46 lie just inside the band's two edges, so a band that is too narrow is caught
    // as well as a shifted one.
    for (int32_t y : {17, 32, 46})
        EXPECT_TRUE(Near(At(pixels, 20, y), texels[size_t(y * kSize + 20)], 0)) << y << ": inside the band, unchanged";
    // The difference must exceed 4, the tolerance of the comparison above, so rounding cannot pass
    // for blur.
    EXPECT_FALSE(Near(At(pixels, 7, 2), texels[size_t(2 * kSize + 7)], 4)) << "outside it, blurred";
}
} // namespace
