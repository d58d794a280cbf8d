// Edge detection, screen overlay and fisheye on GLES: the camera textures the edge modes ask for,
// the pass indices and parameters the effects hand over, and their frames against the shaders
// worked on the CPU: colour edges of a split, depth edges of a step, one overlay blend and the
// fisheye bend over 8-pixel blocks.
#include <cmath>

#include "Game/PostEffects/EdgeDetectionEffect.h"
#include "Game/PostEffects/OverlayAndFisheyeEffects.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Game/PostEffects/LensEffectRig.h"

namespace
{
using namespace lenseffecttest;

// The tests here share one pattern: a known image goes through the effect, the expected colour of
// a pixel is recomputed in a lambda, and WrongPixels compares the two with a small byte tolerance.
// A shader change therefore needs the same change in the matching lambda.
class EdgeOverlayFisheyeGLESTest : public LensEffectGLESTest
{
protected:
    // The mode is set before the caller runs Start and OnEnable, so those calls already see the
    // mode under test.
    PostEffects::EdgeDetectionEffect& MakeEdges(int32_t mode)
    {
        auto& edges = MakePostEffect<PostEffects::EdgeDetectionEffect>();
        // Cleared so that a depth bit read later was put there by the effect and not left over
        // from the camera's setup.
        CameraOf(edges).SetDepthTextureMode(0);
        edges.edgeShader = PostShader(PostNames::kEdgeDetectShader);
        edges.mode = mode;
        return edges;
    }
};

float Luma(const Rgb& c)
{
    // The weights add up to 1, so white has luma 1 and the 0.2 edge threshold used below is a
    // fifth of the full range.
    return c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
}

TEST_F(EdgeOverlayFisheyeGLESTest, EdgeModesAddTheCameraTexturesTheyNeedAndKeepTheirPassIndex)
{
    struct Case
    {
        const char* name;
        int32_t enabledMode, laterMode;
        int32_t depthModeAfterEnable, depthModeAfterFrame;
    };
    // Bit 1 is the depth texture and bit 2 depth with normals. Bits are only added: mode 2 gives 1
    // on enabling, switching to mode 0 adds 2, which makes 3. In the third case mode 1 gives 2,
    // and the later 1 comes from the frame's depth check, since colour mode asks for nothing.
    const Case cases[] = {
        {"depth, then depth and normals: both bits", 2, 0, 1, 3},
        {"colour: no camera texture", 4, 4, 0, 1},
        {"depth and normals, then colour: kept", 1, 4, 2, 3},
        {"out of range: no texture", 9, 9, 0, 1},
    };
    RenderTexture& source = SourceOf(ColourChecker());
    for (const Case& c : cases)
    {
        auto& edges = MakeEdges(c.enabledMode);
        edges.Start();
        edges.OnEnable();
        EXPECT_EQ(c.enabledMode, edges.lastMode) << c.name;
        EXPECT_EQ(c.depthModeAfterEnable, CameraOf(edges).GetDepthTextureMode()) << c.name;
        // Changing the mode after enabling makes the frame itself notice the difference, so
        // lastMode has to catch up during Run.
        edges.mode = c.laterMode;
        // A new recorder for each case, made just before the frame, keeps one case's message from
        // satisfying another.
        PostLogRecorder log;
        Run(edges, source, c.name);
        // The depth bit comes with the effect's own depth check, every frame.
        EXPECT_EQ(c.depthModeAfterFrame, CameraOf(edges).GetDepthTextureMode()) << c.name;
        EXPECT_EQ(c.laterMode, edges.lastMode) << c.name;
        // The equality works both ways: mode 9 has to log the message, while modes 0 and 4 must
        // not.
        EXPECT_EQ(c.laterMode > 4, log.Has("Invalid pass number (" + std::to_string(c.laterMode) + ")")) << c.name << ": the mode is the pass";
    }
    auto& overlay = MakePostEffect<PostEffects::ScreenOverlayEffect>();
    overlay.overlayShader = PostShader(PostNames::kScreenOverlayShader);
    // The number reappears unchanged in the expected message, which shows that the blend mode is
    // used as the pass index without clamping.
    overlay.blendMode = 12;
    PostLogRecorder log;
    Run(overlay, source, "overlay out of range");
    EXPECT_TRUE(log.Has("Invalid pass number (12)"));
}

TEST_F(EdgeOverlayFisheyeGLESTest, ColourEdgesOfATwoColourSplitAgainstTheShaderOnTheCpu)
{
    std::vector<Pixel> texels(size_t(kSize * kSize));
    // The lumas are about 0.76 on the left and 0.19 on the right, a difference of 0.56 and so well
    // over the threshold.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            texels[size_t(y * kSize + x)] = x < 32 ? Pixel{230, 200, 60, 255} : Pixel{30, 40, 150, 255};
    auto& edges = MakeEdges(4);
    edges.edgesOnly = 0.5f;
    edges.edgesOnlyBackground = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<Pixel> pixels = Frame(edges, SourceOf(texels), "PostEffectEdgesColour");
    const FloatImage image = ImageOf(texels);
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            // Each pixel compares its neighbours on both sides and not itself, so the split marks
            // two columns: 31 sees 30 against 32, and 32 sees 31 against 33. The vertical term is
            // zero here because every column has one colour.
            const float g = std::abs(Luma(image.At(x, y + 1)) - Luma(image.At(x, y - 1))) + std::abs(Luma(image.At(x + 1, y)) - Luma(image.At(x - 1, y)));
            const float edge = g >= 0.2f ? 0.0f : 1.0f;
            const Rgb kept = Mix(image.At(x, y), Rgb{1, 1, 1}, 0.5f);
            // The edge factor multiplies after the fade, so an edge is black and not half white.
            return Rgb{kept.r * edge, kept.g * edge, kept.b * edge};
        },
        2, first);
    EXPECT_EQ(0, wrong) << first;
    EXPECT_EQ(0, At(pixels, 31, 10)[0]) << "the split is an edge";
    // Red 230 mixed halfway with 255 gives about 242. The bound of 235 lies above the unfaded 230,
    // so a missing fade fails here.
    EXPECT_GT(At(pixels, 10, 10)[0], 235) << "faded toward white away from it";
}

TEST_F(EdgeOverlayFisheyeGLESTest, DepthEdgesOfADepthStepAgainstTheShaderOnTheCpu)
{
    std::vector<Pixel> depthTexels(size_t(kSize * kSize));
    // The two depths are 64/255 = 0.25 and 192/255 = 0.75, so rows 19 and 20 differ across the
    // step by 0.5.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            depthTexels[size_t(y * kSize + x)] = y >= 20 ? Pixel{192, 0, 0, 255} : Pixel{64, 0, 0, 255};
    Publish(PostNames::kCameraDepthTexture, depthTexels);
    const std::vector<Pixel> texels = ColourChecker();
    auto& edges = MakeEdges(2);
    const std::vector<Pixel> pixels = Frame(edges, SourceOf(texels), "PostEffectEdgesDepth");
    EXPECT_EQ(1, CameraOf(edges).GetDepthTextureMode() & 1);
    // Clamping repeats the border texel, so a pixel at the rim compares against itself on the
    // outer side and the frame's border does not turn into an edge.
    auto depth = [&](int32_t x, int32_t y) {
        return depthTexels[size_t(std::clamp(y, 0, kSize - 1) * kSize + std::clamp(x, 0, kSize - 1))][0] / 255.0f;
    };
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const float g = std::abs(depth(x, y + 1) - depth(x, y - 1)) + std::abs(depth(x + 1, y) - depth(x - 1, y));
            return g >= 0.2f ? Rgb{0, 0, 0} : RgbOf(texels[size_t(y * kSize + x)]);
        },
        1, first);
    EXPECT_EQ(0, wrong) << first;
    EXPECT_EQ(0, At(pixels, 40, 19)[2]) << "the step is an edge";
}

TEST_F(EdgeOverlayFisheyeGLESTest, TheOverlayBlendAtHalfIntensityAgainstItsFormula)
{
    std::vector<Pixel> overlayTexels(size_t(kSize * kSize));
    // Red follows x and green follows y, so a flipped or swapped overlay coordinate changes the
    // result. The largest value, 63 × 4 = 252, still fits a byte.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            overlayTexels[size_t(y * kSize + x)] = Pixel{uint8_t(x * 4), uint8_t(y * 4), 128, 255};
    auto& overlay = MakePostEffect<PostEffects::ScreenOverlayEffect>();
    overlay.overlayShader = PostShader(PostNames::kScreenOverlayShader);
    overlay.overlayTexture = Wrap<VornaEngine::Texture2D>(m_Scene.NewTexture(kSize, kSize, overlayTexels));
    overlay.intensity = 0.5f;
    // An assertion that ends the test, because the formula below describes this one blend mode.
    ASSERT_EQ(3, overlay.blendMode) << "overlay by default";
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> pixels = Frame(overlay, SourceOf(texels), "PostEffectScreenOverlay");
    // This is the identity transform, which is why the lambda may read the overlay at the same
    // index as the source.
    EXPECT_EQ((VornaEngine::Vector4{1, 0, 0, 1}), VectorOf(overlay.overlayMaterial.Get(), PostNames::kUvTransform));
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const Rgb c = RgbOf(texels[size_t(y * kSize + x)]);
            const Rgb o = RgbOf(overlayTexels[size_t(y * kSize + x)]);
            // The source channel picks the branch. With an overlay of 1, a source of 0.25 becomes
            // 0.5 and 0.75 becomes 1. Both branches give the overlay's value at a source of 0.5,
            // so there is no jump.
            auto blend = [](float c, float o) { return c < 0.5f ? 2.0f * c * o : 1.0f - 2.0f * (1.0f - c) * (1.0f - o); };
            return Mix(c, Rgb{blend(c.r, o.r), blend(c.g, o.g), blend(c.b, o.b)}, 0.5f);
        },
        2, first);
    EXPECT_EQ(0, wrong) << first;
}

TEST_F(EdgeOverlayFisheyeGLESTest, FisheyeStrengthFollowsTheAspect)
{
    auto& fisheye = MakePostEffect<PostEffects::FisheyeEffect>();
    fisheye.fisheyeShader = PostShader(PostNames::kFisheyeShader);
    Run(fisheye, NewRenderTexture(1024, 768), "1024 × 768");
    const VornaEngine::Vector4 sent = VectorOf(fisheye.fisheyeMaterial.Get(), PostNames::kIntensity);
    // Only the horizontal strength is scaled by the aspect: 0.0078125 × 1024 / 768 = 0.010417. The
    // z and w components repeat x and y.
    EXPECT_NEAR(0.010417f, sent.x, 1e-6f);
    EXPECT_NEAR(0.0078125f, sent.y, 1e-7f);
    EXPECT_NEAR(0.010417f, sent.z, 1e-6f);
    EXPECT_NEAR(0.0078125f, sent.w, 1e-7f);
}

TEST_F(EdgeOverlayFisheyeGLESTest, FisheyeOverBlocksKeepsTheCentreAndDisplacesTheRestByTheShader)
{
    auto& fisheye = MakePostEffect<PostEffects::FisheyeEffect>();
    fisheye.fisheyeShader = PostShader(PostNames::kFisheyeShader);
    fisheye.strengthX = 1.5f;
    fisheye.strengthY = 1.5f;
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> pixels = Frame(fisheye, SourceOf(texels), "PostEffectFisheye");
    // The frame is square, so its aspect is 1 and a single factor serves both axes.
    const float k = 1.5f * PostEffects::kFisheyeStrengthScale;
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const float dx = (float(x) + 0.5f) / kSize - 0.5f, dy = (float(y) + 0.5f) / kSize - 0.5f;
            // The offset from the centre shrinks with its squared length. At the extreme corner
            // the squares add up to 0.5, times 4 is 2, so s is 1 - 2k; at the centre it is 1.
            const float s = 1.0f - (dx * dx + dy * dy) * 4.0f * k;
            return Sample(texels, 0.5f + dx * s, 0.5f + dy * s);
        },
        4, first);
    EXPECT_EQ(0, wrong) << first;
    // With an even width the centre lies between columns 31 and 32, so both are checked.
    for (int32_t x : {31, 32})
        EXPECT_TRUE(Near(At(pixels, x, 32), texels[size_t(32 * kSize + x)], 1)) << "the centre unchanged";
    EXPECT_FALSE(Near(At(pixels, 4, 4), texels[size_t(4 * kSize + 4)], 8)) << "a corner block pulled inward";
}
} // namespace
