// Crease shading on GLES over a published depth step: the image darkened where the sharp depth
// lies deeper than its blurred copy, against the passes on the CPU, with and without the blur;
// without the depth format the image passes through unchanged; the camera information component
// changes nothing in a camera's frame.
#include "Game/PostEffects/CreaseShadingEffect.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Game/PostEffects/PostEffectRig.h"

namespace
{
using namespace posteffecttest;

// Runs the crease effect against a depth texture supplied by the test instead of one rendered by
// the camera. A test builds an effect with MakeCrease, calls OnRenderImage directly from a source
// texture into the fixture's m_Target, and reads the target back. PublishDepth has to come before
// that call, because the depth travels through the global shader properties and not through an
// argument. The expected colours are recomputed on the CPU from the same depth texels.
class CreaseShadingGLESTest : public PostEffectGLESTest
{
protected:
    PostEffects::CreaseShadingEffect& MakeCrease()
    {
        auto& crease = MakePostEffect<PostEffects::CreaseShadingEffect>();
        crease.blurShader = PostShader(PostNames::kSeparableBlurShader);
        crease.depthFetchShader = PostShader(PostNames::kDepthFetchShader);
        crease.creaseShader = PostShader(PostNames::kCreaseShader);
        return crease;
    }
    // Where the camera publishes its depth texture.
    void PublishDepth(const std::vector<Pixel>& texels)
    {
        Texture2D& texture = m_Scene.NewTexture(kSize, kSize, texels);
        static const ShaderPropertyName s_Name(PostNames::kCameraDepthTexture);
        // The texture is bound by name in the global pass context, so it stays published across
        // both softness rounds.
        GetGlobalShaderPassContext()->properties.SetTextureId(s_Name.id, texture.GetTextureID(), kTexDim2D);
    }
};

TEST_F(CreaseShadingGLESTest, ADepthStepDarkensItsDeeperSideAsThePassesOnTheCpu)
{
    // A deeper stripe between two steps; the image's edges agree, whatever the temporaries' wrap.
    std::vector<Pixel> depthTexels(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            depthTexels[size_t(y * kSize + x)] = x >= 24 && x < 40 ? Pixel{192, 0, 0, 255} : Pixel{64, 0, 0, 255};
    PublishDepth(depthTexels);
    // A single flat colour, so any variation in the result comes from the depth and not from the
    // image.
    const std::vector<Pixel> image(size_t(kSize * kSize), Pixel{200, 160, 120, 255});
    RenderTexture& source = SourceOf(image);
    const FloatImage depth = Pass(kSize, kSize, [&](float u, float v) {
        // Truncation picks the texel containing the point, so the full-size reference keeps hard
        // steps with no blended depths.
        const float d = depthTexels[size_t(int32_t(v * kSize) * kSize + int32_t(u * kSize))][0] / 255.0f;
        return Rgb{d, d, d};
    });
    for (int32_t softness : {1, 0})
    {
        auto& crease = MakeCrease();
        crease.softness = softness;
        crease.spread = 8.0f;
        // Compared with the count after the call, so temporaries already in use beforehand don't
        // matter.
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        crease.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << "every temporary returned";
        const std::vector<Pixel> pixels = ReadBackFrame(softness > 0 ? "PostEffectCreaseSoft" : "PostEffectCreaseSharp");
        EXPECT_EQ(1, CameraOf(crease).GetDepthTextureMode() & 1) << "the camera's depth asked for";
        FloatImage low = Pass(32, 32, [&](float u, float v) { return depth.Sample(u, v); });
        // At softness 0 the loop is skipped and the low copy is merely the resized depth. The
        // offset 8 / 512 is 1/64 of the image, half a texel of the 32-wide copy.
        for (int32_t i = 0; i < softness; ++i)
            low = ThreeTapBlur(ThreeTapBlur(low, 0.0f, 8.0f / 512.0f), 8.0f / 512.0f, 0.0f);
        std::string first;
        const int32_t wrong = WrongPixels(
            pixels,
            [&](int32_t x, int32_t y) {
                // Where the blurred depth is the deeper one, the difference clamps to 0 and the
                // image keeps its colour, so the shallow side isn't brightened.
                const float c = std::max(depth.At(x, y).r - low.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize).r, 0.0f);
                // The factors multiply to 2, so a difference of 0.1 keeps 0.8 of the colour and
                // 0.5 or more gives black.
                const float keep = 1.0f - std::clamp(c * 0.5f * 4.0f, 0.0f, 1.0f);
                return Rgb{200.0f / 255.0f * keep, 160.0f / 255.0f * keep, 120.0f / 255.0f * keep};
            },
            3, first);
        EXPECT_EQ(0, wrong) << softness << " " << first;
        // Column 24 is the first of the stripe. With kSize 64 and softness 0, the low copy there
        // blends 0.25 of 64 with 0.75 of 192, giving 160; the difference of 32 / 255 keeps about
        // 0.75, so red falls from 200 to about 150.
        EXPECT_LT(At(pixels, 24, 10)[0], 200) << "the deeper side of the step darkened";
    }
}

TEST_F(CreaseShadingGLESTest, WithoutTheDepthFormatTheImagePassesThrough)
{
    Caps().renderTextureFormatSupported[PostEffects::kDepthFormat] = false;
    auto& crease = MakeCrease();
    // Cleared after the effect is made, so the zero checked below shows that rendering requested
    // no depth.
    CameraOf(crease).SetDepthTextureMode(0);
    const std::vector<Pixel> texels = ColourChecker();
    crease.OnRenderImage(Wrap<VornaEngine::RenderTexture>(SourceOf(texels)), Wrap<VornaEngine::RenderTexture>(*m_Target));
    const std::vector<Pixel> pixels = ReadBack();
    EXPECT_FALSE(crease.GetEnabled());
    EXPECT_EQ(0, CameraOf(crease).GetDepthTextureMode());
    // Tolerance 0: the fallback must copy the texel exactly.
    EXPECT_TRUE(Near(At(pixels, 40, 9), texels[size_t(9 * kSize + 40)], 0));
}
} // namespace

namespace
{
// A camera over a textured quad draws the same frame once it carries the information component.
TEST_F(CreaseShadingGLESTest, TheCameraInformationComponentLeavesTheFrameAsItWas)
{
    const std::vector<Pixel> texels = ColourChecker();
    Shader& unlit = m_Scene.NewShader({{forwardlooptest::kUnlitSource, Lumisyn::kLightModeAlways, false}});
    m_Scene.NewQuad(m_Scene.NewMaterial(unlit, &m_Scene.NewTexture(kSize, kSize, texels), Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 2.0f);
    Camera& camera = m_Scene.NewCamera(m_Target->GetInstanceID());
    RenderCamera(camera);
    const std::vector<Pixel> without = ReadBackFrame("PostEffectCameraWithoutInfo");
    // Guards the comparison below, since two blank frames would also be equal.
    EXPECT_TRUE(Near(At(without, 40, 9), texels[size_t(9 * kSize + 40)], 1)) << "the quad is drawn";
    auto& info = *Wrap<VornaEngine::GameObject>(camera.GetGameObject())->AddComponentOfType<PostEffects::CameraInfoComponent>();
    EXPECT_TRUE(info.GetEnabled());
    RenderCamera(camera);
    // Compares whole frames exactly, with the component's addition the sole change between the two
    // renders.
    EXPECT_EQ(without, ReadBackFrame("PostEffectCameraWithInfo"));
}
} // namespace
