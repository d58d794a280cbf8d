// The older depth of field on GLES over a depth whose left half lies at the focal distance and
// whose right half lies far: the checker keeps its texels on the left and takes the blur chain's
// values on the right; with the call-level cases of its clamps, dividers, focus and bokeh; and a
// near object whose blur the foreground pass spreads over the focused texels beside it.
#include "Game/PostEffects/GridMeshBuilders.h"
#include "Game/PostEffects/LegacyDepthOfFieldEffect.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tests/Game/PostEffects/DepthOfFieldRig.h"

namespace
{
using namespace posteffecttest;
using PostEffects::LegacyDepthOfFieldEffect;

constexpr float kSpread = 16.0f;

class LegacyDepthOfFieldGLESTest : public DepthOfFieldGLESTest
{
protected:
    LegacyDepthOfFieldEffect& MakeDof()
    {
        auto& dof = MakePostEffect<LegacyDepthOfFieldEffect>();
        SetUpCamera(dof);
        dof.blurShader = PostShader(PostNames::kLegacyDofBlurShader);
        dof.dofShader = PostShader(PostNames::kLegacyDofShader);
        dof.bokehShader = PostShader(PostNames::kLegacyBokehShader);
        dof.focalPoint = kDofFocalPoint;
        // A sharp zone a little wider than the 8-bit depth's error at the focus.
        dof.focalSize = 0.1f;
        dof.maxBlurSpread = kSpread;
        PublishSplitDepth();
        return dof;
    }
    // The chain of resolution 4 with two low blurs on the CPU: the circle into alpha, the medium
    // copy and its blur, the low copy and its hexagonal blur, the defocused mix and the composite.
    RgbaImage Reference(const std::vector<Pixel>& checker, const LegacyDepthOfFieldEffect& dof)
    {
        const float focal = dof.focalDistance01;
        const float slope = 1.0f / dof.focalEndCurve;
        const float half = dof.focalSize / (kDofFar - kDofNear) * 0.5f;
        RgbaImage source{kSize, kSize, {}};
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const float away = StoredDepth01(x, y) - focal;
                const float coc = std::clamp((std::abs(away) - half) * slope, 0.0f, 1.0f);
                const Pixel& p = checker[size_t(y * kSize + x)];
                source.texels.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, Stored(coc)});
            }
        const float s = kSpread / 512.0f;
        auto down = [](const RgbaImage& in) { return RgbaPass(in.width / 2, in.height / 2, [&](float u, float v) { return in.Sample(u, v); }); };
        RgbaImage medium = ThreeTaps(ThreeTaps(down(source), 0.0f, s), s, 0.0f);
        RgbaImage low = down(medium);
        low = ThreeTaps(ThreeTaps(low, 0.0f, s), s, 0.0f);
        low = ThreeTaps(ThreeTaps(low, s, s), s, -s);
        const RgbaImage defocus = RgbaPass(medium.width, medium.height, [&](float u, float v) {
            const auto m = medium.Sample(u, v);
            auto mixed = Mix(m, low.Sample(u, v), std::clamp(m[3], 0.0f, 1.0f));
            mixed[3] = m[3];
            return mixed;
        });
        return RgbaPass(kSize, kSize, [&](float u, float v) {
            const auto c = source.Sample(u, v);
            auto out = Mix(c, defocus.Sample(u, v), std::clamp(c[3], 0.0f, 1.0f));
            out[3] = 1.0f;
            return out;
        });
    }
};

TEST_F(LegacyDepthOfFieldGLESTest, TheFocusedHalfStaysSharpAndTheFarHalfTakesTheBlurChain)
{
    auto& dof = MakeDof();
    const std::vector<Pixel> checker = ColourChecker();
    RenderTexture& source = SourceOf(checker);
    // The second frame draws with temporaries the pool hands back clamped, as the reference samples.
    Frame(dof, source, "PostEffectLegacyDofWarm");
    const std::vector<Pixel> pixels = Frame(dof, source, "PostEffectLegacyDof");
    EXPECT_NEAR(0.3f, dof.focalDistance01, 1e-5f);
    const RgbaImage reference = Reference(checker, dof);
    ExpectSharpLeftBlurredRight(pixels, checker, [&](int32_t x, int32_t y) { return reference.At(x, y); }, 12);
}

TEST_F(LegacyDepthOfFieldGLESTest, CasesOfClampsDividersFocusAndBokeh)
{
    const std::vector<Pixel> checker = ColourChecker();
    RenderTexture& source = SourceOf(checker);
    // Smoothness is raised to 0.1 and stored.
    {
        auto& dof = MakeDof();
        dof.smoothness = 0.05f;
        Frame(dof, source, "PostEffectLegacyDofSmooth");
        EXPECT_FLOAT_EQ(0.1f, dof.smoothness);
    }
    // A focus target sets the focus at its viewport depth over the far plane.
    {
        auto& dof = MakeDof();
        VornaEngine::GameObject& target = NewEffectObject();
        target.GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 0.0f, 5.5f});
        dof.focusTarget = target.GetTransform();
        Frame(dof, source, "PostEffectLegacyDofTarget");
        EXPECT_NEAR(5.5f / kDofFar, dof.focalDistance01, 1e-5f);
    }
    // Dividers by resolution on a 1024 × 768 source: medium and defocus, then low.
    {
        RenderTexture& large = NewRenderTexture(1024, 768);
        const struct
        {
            int32_t resolution, medium[2], low[2];
        } sizes[] = {{4, {512, 384}, {256, 192}}, {2, {1024, 768}, {512, 384}}, {3, {512, 384}, {512, 384}}};
        for (const auto& size : sizes)
        {
            auto& dof = MakeDof();
            dof.resolution = size.resolution;
            const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
            dof.AllocateTextures(false, Wrap<VornaEngine::RenderTexture>(large), dof.GetDivider(), dof.GetLowDivider(dof.GetDivider()));
            EXPECT_EQ(size.medium[0], dof.mediumTexture->GetWidth()) << size.resolution;
            EXPECT_EQ(size.medium[1], dof.defocusTexture->GetHeight()) << size.resolution;
            EXPECT_EQ(size.low[0], dof.lowTexture->GetWidth()) << size.resolution;
            EXPECT_EQ(size.low[1], dof.lowTexture->GetHeight()) << size.resolution;
            EXPECT_FALSE(dof.foregroundTexture);
            dof.ReleaseTextures();
            EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount());
        }
    }
    // An unsupported or a missing bokeh shader switches bokeh off by the first frame, for good.
    for (bool missing : {false, true})
    {
        auto& dof = MakeDof();
        dof.bokeh = true;
        dof.bokehShader = missing ? nullptr : UnsupportedShader();
        Frame(dof, source, "PostEffectLegacyDofNoBokeh");
        EXPECT_FALSE(dof.bokeh) << missing;
        EXPECT_FALSE(dof.bokehSupported) << missing;
        EXPECT_TRUE(dof.GetEnabled()) << missing;
        dof.bokehShader = PostShader(PostNames::kLegacyBokehShader);
        Frame(dof, source, "PostEffectLegacyDofNoBokehAgain");
        EXPECT_FALSE(dof.bokeh) << "stays off";
    }
    // Quality 2 with the focus at the near plane draws as quality 1.
    std::vector<Pixel> byQuality[2];
    for (int32_t quality : {1, 2})
    {
        auto& dof = MakeDof();
        dof.quality = quality;
        dof.focalPoint = kDofNear;
        Frame(dof, source, "PostEffectLegacyDofWarm");
        byQuality[quality - 1] = Frame(dof, source, quality == 1 ? "PostEffectLegacyDofQuality1" : "PostEffectLegacyDofQuality2");
    }
    int32_t differing = 0;
    for (size_t i = 0; i < byQuality[0].size(); ++i)
        differing += !Near(byQuality[0][i], byQuality[1][i], 0);
    EXPECT_EQ(0, differing);
    // Quality 2 with the focus beyond the near plane runs the foreground blurs; with nothing nearer
    // than the focus the image is that of the background alone. (The foreground path draws its
    // background into the source, so each frame gets a fresh one.)
    std::vector<Pixel> foreground[2];
    for (int32_t quality : {1, 2})
    {
        auto& dof = MakeDof();
        dof.quality = quality;
        Frame(dof, SourceOf(checker), "PostEffectLegacyDofWarm");
        foreground[quality - 1] = Frame(dof, SourceOf(checker), quality == 1 ? "PostEffectLegacyDofBackground" : "PostEffectLegacyDofForeground");
    }
    differing = 0;
    std::string first;
    for (size_t i = 0; i < foreground[0].size(); ++i)
        if (!Near(foreground[0][i], foreground[1][i], 1) && differing++ == 0)
            first = std::to_string(i % kSize) + "," + std::to_string(i / kSize) + ": " + Describe(foreground[1][i]) + " for " + Describe(foreground[0][i]);
    EXPECT_EQ(0, differing) << first;
    // Bokeh on: the sprites come from the cached grid meshes, which go when the effect is disabled.
    {
        auto& dof = MakeDof();
        dof.bokeh = true;
        dof.bokehTexture = Wrap<VornaEngine::Texture>(m_Scene.NewTexture(1, 1, {Pixel{255, 255, 255, 255}}));
        dof.bokehThresholdLuminance = 0.0f;
        dof.bokehThresholdContrast = -1.0f;
        const std::vector<Pixel> withBokeh = Frame(dof, source, "PostEffectLegacyDofBokeh");
        EXPECT_TRUE(dof.bokeh);
        EXPECT_TRUE(PostEffects::QuadMeshBuilder::HasValidMeshes());
        EXPECT_EQ(16 * 16, PostEffects::QuadMeshBuilder::currentCount) << "one quad per texel of the bokeh textures";
        EXPECT_GT(At(withBokeh, kSize - 12, 20)[0] + At(withBokeh, kSize - 12, 20)[1], 0);
        dof.OnDisable();
        EXPECT_FALSE(PostEffects::QuadMeshBuilder::meshes);
    }
}

// A near object: a square close to the near plane in front of a scene all at the focus. The
// square's own texels blur at either quality; quality 2 also blurs the foreground over its edges,
// so in-focus texels just outside the square take in its colours there, while the in-focus texels
// away from it stay sharp at both qualities.
TEST_F(LegacyDepthOfFieldGLESTest, AtQualityTwoANearObjectsBlurSpreadsOverTheFocusedTexelsBesideIt)
{
    const std::vector<Pixel> checker = ColourChecker();
    const float focal01 = (kDofFocalPoint - kDofNear) / (kDofFar - kDofNear);
    std::vector<Pixel> depth(size_t(kSize * kSize));
    auto inSquare = [](int32_t x, int32_t y) { return x >= 24 && x < 40 && y >= 24 && y < 40; };
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const uint8_t d = DeviceDepth(inSquare(x, y) ? 0.02f : focal01);
            depth[size_t(y * kSize + x)] = Pixel{d, d, d, 255};
        }
    std::vector<Pixel> frames[2];
    for (int32_t quality : {1, 2})
    {
        auto& dof = MakeDof();
        dof.quality = quality;
        Texture2D& texture = m_Scene.NewTexture(kSize, kSize, depth);
        static const ShaderPropertyName s_Name(PostNames::kCameraDepthTexture);
        GetGlobalShaderPassContext()->properties.SetTextureId(s_Name.id, texture.GetTextureID(), kTexDim2D);
        Frame(dof, SourceOf(checker), "PostEffectLegacyDofWarm");
        frames[quality - 1] = Frame(dof, SourceOf(checker), quality == 1 ? "PostEffectLegacyDofNearObject" : "PostEffectLegacyDofNearObjectForeground");
    }
    int32_t blurredInside = 0, spreadBeside = 0, changedAway = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const Pixel& own = checker[size_t(y * kSize + x)];
            const bool beside = !inSquare(x, y) && x >= 20 && x < 44 && y >= 20 && y < 44;
            const bool away = x < 14 || x >= 50 || y < 14 || y >= 50;
            if (inSquare(x, y))
                blurredInside += !Near(At(frames[0], x, y), own, 8) && !Near(At(frames[1], x, y), own, 8) ? 1 : 0;
            else if (beside)
            {
                EXPECT_TRUE(Near(At(frames[0], x, y), own, 2)) << "quality 1 keeps the focus beside the square sharp at " << x << ", " << y;
                spreadBeside += !Near(At(frames[1], x, y), own, 8) ? 1 : 0;
            }
            else if (away)
                changedAway += !Near(At(frames[0], x, y), own, 2) || !Near(At(frames[1], x, y), own, 2) ? 1 : 0;
        }
    EXPECT_GT(blurredInside, 16 * 16 / 4) << "the near square is out of focus";
    EXPECT_GT(spreadBeside, (24 * 24 - 16 * 16) / 2) << "its blur reaches over its edges";
    EXPECT_EQ(0, changedAway);
}
} // namespace
