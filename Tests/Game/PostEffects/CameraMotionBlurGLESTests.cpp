// The camera motion blur on GLES: a still camera leaves the image as it was, a 2° turn blurs a
// stripe by the camera's vector, an object on an excluded layer stays sharp through the proxy
// camera's replacement render, and on an ES 3.1 device the compute-level material draws; with
// the call-level cases of its clamps, fallbacks, remembered frame and proxy camera; mode 4's final
// pass beside mode 2's over a depth step, and the velocity display.
#include "Game/PostEffects/CameraMotionBlurEffect.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Tests/Game/PostEffects/PostEffectRig.h"

namespace
{
using namespace posteffecttest;
using PostEffects::CameraMotionBlurEffect;

constexpr int32_t kExcludedLayer = 9;

// A white stripe two texels wide down the middle, on black.
std::vector<Pixel> VerticalStripe()
{
    std::vector<Pixel> texels(size_t(kSize * kSize), Pixel{0, 0, 0, 255});
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 30; x < 32; ++x)
            texels[size_t(y * kSize + x)] = Pixel{255, 255, 255, 255};
    return texels;
}

// The mean of `taps` bilinear taps spread evenly over `span` texels along x, centred on the texel.
Rgb LineAverage(const FloatImage& image, int32_t x, int32_t y, int32_t taps, float span)
{
    Rgb sum{0, 0, 0};
    for (int32_t i = 0; i < taps; ++i)
    {
        const float offset = ((float(i) + 0.5f) / float(taps) - 0.5f) * span;
        const Rgb t = image.Sample((float(x) + 0.5f + offset) / kSize, (float(y) + 0.5f) / kSize);
        sum = Rgb{sum.r + t.r / taps, sum.g + t.g / taps, sum.b + t.b / taps};
    }
    return sum;
}

class CameraMotionBlurGLESTest : public PostEffectGLESTest
{
protected:
    CameraMotionBlurEffect& MakeBlur(int32_t mode)
    {
        auto& blur = MakePostEffect<CameraMotionBlurEffect>();
        blur.blurShader = PostShader(PostNames::kMotionBlurShader);
        blur.computeBlurShader = PostShader(PostNames::kMotionBlurComputeShader);
        blur.excludeShader = PostShader(PostNames::kMotionBlurExcludeShader);
        blur.blurMode = mode;
        blur.jitter = 0.0f;
        CameraOf(blur).SetAspect(1.0f);
        PublishDepth(0.5f);
        blur.Start();
        return blur;
    }
    // The camera's depth texture, one depth everywhere.
    void PublishDepth(float depth)
    {
        const uint8_t d = ToByte(depth);
        Texture2D& texture = m_Scene.NewTexture(kSize, kSize, std::vector<Pixel>(size_t(kSize * kSize), Pixel{d, d, d, 255}));
        static const ShaderPropertyName s_Name(PostNames::kCameraDepthTexture);
        GetGlobalShaderPassContext()->properties.SetTextureId(s_Name.id, texture.GetTextureID(), kTexDim2D);
    }
    std::vector<Pixel> Frame(CameraMotionBlurEffect& blur, RenderTexture& source, const char* name)
    {
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        blur.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << name << ": every temporary returned";
        return ReadBackFrame(name);
    }
    static void NextEngineFrame() { GetTimeManager().Update(); }
    // A synthetic sideways motion longer than the tiles allow: every velocity is 8 texels along x.
    static void MoveSideways(CameraMotionBlurEffect& blur)
    {
        blur.preview = true;
        blur.previewScale = VornaEngine::Vector3{1.0f, 0.0f, 0.0f};
        blur.maxVelocity = 8.0f;
    }
    static int32_t CountOff(const std::vector<Pixel>& pixels, const FloatImage& image, int32_t taps, float span, std::string& first)
    {
        return WrongPixels(pixels, [&](int32_t x, int32_t y) { return LineAverage(image, x, y, taps, span); }, 2, first);
    }
};

TEST_F(CameraMotionBlurGLESTest, AStillCameraLeavesTheImageAsItWas)
{
    auto& blur = MakeBlur(2);
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& source = SourceOf(texels);
    Frame(blur, source, "PostEffectMotionStillFirst");
    NextEngineFrame();
    const std::vector<Pixel> pixels = Frame(blur, source, "PostEffectMotionStill");
    const FloatImage image = ImageOf(texels);
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels, [&](int32_t x, int32_t y) { return image.At(x, y); }, 0, first);
    EXPECT_EQ(0, wrong) << first;
}

TEST_F(CameraMotionBlurGLESTest, ATwoDegreeTurnBlursAStripeByTheCameraVectorOncePerEngineFrame)
{
    auto& blur = MakeBlur(0);
    const std::vector<Pixel> texels = VerticalStripe();
    const FloatImage image = ImageOf(texels);
    RenderTexture& source = SourceOf(texels);
    NextEngineFrame();
    const std::vector<Pixel> still = Frame(blur, source, "PostEffectMotionCameraStill");
    EXPECT_TRUE(Near(At(still, 29, 10), Pixel{0, 0, 0, 255}, 0)) << "nothing turned yet";

    VornaEngine::Transform& transform = *blur.GetTransform();
    const VornaEngine::Vector3 forwardBefore = transform.GetForwardAxis();
    transform.SetRotation(VornaEngine::Quaternion::AngleAxis(2.0f, VornaEngine::Vector3::GetUp()));
    // x of the camera vector: the turn over the field of view across three quarters of the width.
    const float span = VornaEngine::Vector3::AngleBetween(transform.GetForwardAxis(), forwardBefore) / 60.0f * (kSize * 0.75f);
    EXPECT_NEAR(1.6f, span, 0.01f);
    // Two renders in one engine frame both measure against the frame remembered before it.
    for (const char* name : {"PostEffectMotionCameraTurn", "PostEffectMotionCameraTurnAgain"})
    {
        const std::vector<Pixel> pixels = Frame(blur, source, name);
        std::string first;
        EXPECT_EQ(0, CountOff(pixels, image, 8, span, first)) << name << " " << first;
        EXPECT_GT(At(pixels, 29, 10)[0], 20) << "the stripe spread sideways";
    }
    // The next engine frame still measures the turn, and remembers it for the one after.
    NextEngineFrame();
    Frame(blur, source, "PostEffectMotionCameraNext");
    NextEngineFrame();
    const std::vector<Pixel> settled = Frame(blur, source, "PostEffectMotionCameraSettled");
    EXPECT_TRUE(Near(At(settled, 29, 10), Pixel{0, 0, 0, 255}, 0)) << Describe(At(settled, 29, 10));

    // A frame drawn while the object is inactive marks it so; on its return the frame starts afresh.
    VornaEngine::GameObject& object = *blur.GetGameObject();
    object.SetActive(false);
    Frame(blur, source, "PostEffectMotionCameraInactive");
    EXPECT_FALSE(blur.wasActive);
    transform.SetRotation(VornaEngine::Quaternion::AngleAxis(-2.0f, VornaEngine::Vector3::GetUp()));
    object.SetActive(true);
    const std::vector<Pixel> back = Frame(blur, source, "PostEffectMotionCameraBack");
    EXPECT_TRUE(Near(At(back, 29, 10), Pixel{0, 0, 0, 255}, 0)) << "the turn while away is not blurred: " << Describe(At(back, 29, 10));
}

TEST_F(CameraMotionBlurGLESTest, AQuadOnAnExcludedLayerStaysSharpThroughTheProxyCamera)
{
    auto& blur = MakeBlur(1);
    MoveSideways(blur);
    blur.excludeLayers = 1 << kExcludedLayer;
    // The quad covers the image's middle third (texels 21 to 43) as the proxy sees it.
    Material& unlit = m_Scene.NewMaterial(ShaderOf(PostShaderTemplate(PostNames::kMotionBlurExcludeShader)), nullptr, Vector4f(1, 1, 1, 1));
    m_Scene.NewQuad(unlit, -1.0f, -1.0f, 1.0f, 1.0f, 5.0f).GetGameObject().SetLayer(kExcludedLayer);
    // A proxy left by an earlier effect on this camera is found by its name and used.
    VornaEngine::GameObject& earlier = NewEffectObject();
    earlier.SetName(System::String::New((std::string(PostNames::kProxyCameraPrefix) + "Effect" + PostNames::kProxyCameraSuffix).c_str()).Get());
    earlier.AddComponentOfType<VornaEngine::Camera>();
    const std::vector<Pixel> texels = ColourChecker();
    const FloatImage image = ImageOf(texels);
    const std::vector<Pixel> pixels = Frame(blur, SourceOf(texels), "PostEffectMotionExcluded");
    ASSERT_TRUE(blur.proxyCamera);
    EXPECT_EQ(&earlier, blur.proxyCamera.Get());
    EXPECT_EQ(52, blur.proxyCamera->GetHideFlags());
    VornaEngine::Camera& proxy = *blur.proxyCamera->GetComponent<VornaEngine::Camera>();
    EXPECT_FALSE(proxy.GetEnabled());
    EXPECT_EQ(4, proxy.GetClearFlags());
    EXPECT_EQ(0, proxy.GetDepthTextureMode());
    EXPECT_EQ(1 << kExcludedLayer, proxy.GetCullingMask());
    int32_t sharpWrong = 0, blurredWrong = 0;
    std::string first;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 23 && x <= 41 && y >= 23 && y <= 41;
            const bool outside = x < 20 || x > 44 || y < 20 || y > 44;
            const Rgb want = inside ? image.At(x, y) : LineAverage(image, x, y, 8, 8.0f);
            const Pixel wanted{ToByte(want.r), ToByte(want.g), ToByte(want.b), 255};
            if ((inside || outside) && !Near(At(pixels, x, y), wanted, 2) && (inside ? sharpWrong++ : blurredWrong++) == 0)
                first += std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(wanted) + "; ";
        }
    EXPECT_EQ(0, sharpWrong) << first;
    EXPECT_EQ(0, blurredWrong) << first;
    blur.OnDisable();
    EXPECT_FALSE(blur.proxyCamera) << "the proxy goes with the effect";
}

TEST_F(CameraMotionBlurGLESTest, CasesOfClampsFallbacksAndTheProxy)
{
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& source = SourceOf(texels);
    // No half-float render textures: off, whatever the two-channel format could do.
    {
        Caps().renderTextureFormatSupported[PostEffects::kHalfFloatFormat] = false;
        Caps().renderTextureFormatSupported[13] = true;
        auto& blur = MakeBlur(2);
        const std::vector<Pixel> pixels = Frame(blur, source, "PostEffectMotionNoHalf");
        EXPECT_FALSE(blur.GetEnabled());
        EXPECT_TRUE(Near(At(pixels, 40, 9), texels[size_t(9 * kSize + 40)], 0));
        Caps() = m_SavedCaps;
    }
    // The velocity buffer is two-channel half float where the device renders it, else four-channel.
    for (bool twoChannels : {true, false})
    {
        Caps().renderTextureFormatSupported[13] = twoChannels;
        auto& blur = MakeBlur(1);
        GetTemporaryRenderTexturePool().Cleanup();
        Frame(blur, source, "PostEffectMotionFormat");
        // The frame's full-size velocity buffer is back in the pool, ready for a request of its format.
        const size_t free = GetTemporaryRenderTexturePool().GetFreeCount();
        Managed::Ref<VornaEngine::RenderTexture> again =
            VornaEngine::RenderTexture::GetTemporaryWithFormat(kSize, kSize, 0, twoChannels ? 13 : PostEffects::kHalfFloatFormat);
        EXPECT_EQ(free - 1, GetTemporaryRenderTexturePool().GetFreeCount()) << twoChannels;
        VornaEngine::RenderTexture::ReleaseTemporary(again.Get());
        Caps() = m_SavedCaps;
    }
    // maxVelocity raised to 2, and lowered to the tile radius in the tiled modes only.
    const struct
    {
        int32_t mode;
        float given, stored;
    } clamps[] = {{2, 1.0f, 2.0f}, {2, 50.0f, 10.0f}, {1, 50.0f, 50.0f}, {4, 50.0f, 10.0f}, {3, 50.0f, 10.0f}};
    for (const auto& c : clamps)
    {
        auto& blur = MakeBlur(c.mode);
        blur.maxVelocity = c.given;
        Frame(blur, source, "PostEffectMotionClamp");
        EXPECT_FLOAT_EQ(c.stored, blur.maxVelocity) << c.mode << " " << c.given;
    }
    // Mode 3 without compute makes no compute material and draws the passes of mode 2.
    EXPECT_EQ(40, m_SavedCaps.shaderLevel) << "the player's ES 3.0 context";
    ASSERT_FALSE(m_SavedCaps.supportsComputeShaders && m_SavedCaps.shaderLevel >= PostEffects::kComputeShaderLevel);
    std::vector<Pixel> results[2];
    for (int32_t mode : {2, 3})
    {
        auto& blur = MakeBlur(mode);
        MoveSideways(blur);
        results[mode - 2] = Frame(blur, source, mode == 2 ? "PostEffectMotionTiled" : "PostEffectMotionFallback");
        EXPECT_FALSE(VornaEngine::Object::OperatorBool(blur.computeBlurMaterial.Get()));
        // No excluded layers: no proxy camera is looked for or made.
        EXPECT_FALSE(blur.proxyCamera);
    }
    std::string first;
    EXPECT_EQ(0, CountOff(results[0], ImageOf(texels), 8, 8.0f, first)) << first;
    EXPECT_EQ(0, WrongPixels(
                     results[1],
                     [&](int32_t x, int32_t y) {
                         const Pixel& p = At(results[0], x, y);
                         return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
                     },
                     0, first))
        << first;
    EXPECT_EQ(3, CameraMotionBlurEffect().DivRoundUp(17, 8));
    EXPECT_EQ(2, CameraMotionBlurEffect().DivRoundUp(16, 8));
}

// On an ES 3.1 context the device reports level 50 and compute, and mode 3 draws with its own material.
class CameraMotionBlurComputeGLESTest : public CameraMotionBlurGLESTest
{
protected:
    CameraMotionBlurComputeGLESTest() { m_ShellAPI = 4; }
};

TEST_F(CameraMotionBlurComputeGLESTest, TheComputeLevelMaterialReconstructsOverTheWholeNeighbourhood)
{
    EXPECT_EQ(50, Caps().shaderLevel);
    EXPECT_TRUE(Caps().supportsComputeShaders);
    auto& blur = MakeBlur(3);
    MoveSideways(blur);
    const std::vector<Pixel> texels = ColourChecker();
    const FloatImage image = ImageOf(texels);
    const std::vector<Pixel> pixels = Frame(blur, SourceOf(texels), "PostEffectMotionCompute");
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(blur.computeBlurMaterial.Get()));
    std::string first;
    EXPECT_EQ(0, CountOff(pixels, image, 16, 16.0f, first)) << first;
    EXPECT_GT(CountOff(pixels, image, 8, 8.0f, first), 100) << "not the fallback's filter";
}
} // namespace

namespace
{
// A sideways camera move over a split depth: the left half near (its texels move about 5.5 along
// x), the right half far (almost still). Mode 4's final pass weighs each tap by how much of the
// neighbourhood's motion its own reaches; mode 2's does not. So the two frames agree wherever the
// motion is even and part only in the band beside the depth step, where still texels take in
// taps of moving ones. The velocity display shows |velocity| / the tile ratio × its scale in red
// and green whatever the mode: the near half bright red, the far half almost black.
TEST_F(CameraMotionBlurGLESTest, TheAlternativeFinalPassPartsFromModeTwoOnlyAtTheDepthStepAndTheVelocityDisplayShowsTheMotion)
{
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& source = SourceOf(texels);
    std::vector<Pixel> depth(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            depth[size_t(y * kSize + x)] = x < kSize / 2 ? Pixel{50, 50, 50, 255} : Pixel{240, 240, 240, 255};
    auto frame = [&](int32_t mode, bool showVelocity, float displayScale, const char* name) {
        auto& blur = MakeBlur(mode);
        Texture2D& texture = m_Scene.NewTexture(kSize, kSize, depth);
        static const ShaderPropertyName s_Name(PostNames::kCameraDepthTexture);
        GetGlobalShaderPassContext()->properties.SetTextureId(s_Name.id, texture.GetTextureID(), kTexDim2D);
        blur.preview = true;
        blur.previewScale = VornaEngine::Vector3{0.3f, 0.0f, 0.0f};
        blur.maxVelocity = 8.0f;
        blur.showVelocity = showVelocity;
        blur.showVelocityScale = displayScale;
        return Frame(blur, source, name);
    };
    const std::vector<Pixel> tiled = frame(2, false, 1.0f, "PostEffectMotionSplitTiled");
    const std::vector<Pixel> alternative = frame(4, false, 1.0f, "PostEffectMotionSplitAlternative");
    int32_t partedNearStep = 0, partedElsewhere = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const bool parted = !Near(At(tiled, x, y), At(alternative, x, y), 2);
            (x >= 26 && x < 42 ? partedNearStep : partedElsewhere) += parted ? 1 : 0;
        }
    EXPECT_EQ(0, partedElsewhere) << "even motion: the same frame";
    EXPECT_GT(partedNearStep, kSize) << "beside the step the taps are weighed by their own motion";
    int32_t blurredNear = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < 24; ++x)
            blurredNear += Near(At(tiled, x, y), texels[size_t(y * kSize + x)], 8) ? 0 : 1;
    EXPECT_GT(blurredNear, kSize) << "the near half is blurred across the checker's edges";

    // Both modes draw the display instead; halving its scale halves the red.
    for (int32_t mode : {2, 4})
    {
        const std::vector<Pixel> shown = frame(mode, true, 1.0f, "PostEffectMotionShowVelocity");
        const std::vector<Pixel> half = frame(mode, true, 0.5f, "PostEffectMotionShowVelocityHalf");
        const Pixel nearTexel = At(shown, 12, 20);
        EXPECT_GT(nearTexel[0], 150) << mode << ": about 5.5 of the ratio 8";
        EXPECT_EQ(0, nearTexel[1]) << mode << ": no vertical motion";
        EXPECT_EQ(0, nearTexel[2]) << mode;
        EXPECT_LT(At(shown, 52, 20)[0], 20) << mode << ": the far half almost still";
        EXPECT_NEAR(At(half, 12, 20)[0], nearTexel[0] / 2.0, 1.5) << mode;
    }
}
} // namespace
