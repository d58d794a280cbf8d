// The post-effects' base on GLES: the per-frame device check against faked capability records,
// real devices' compute support at ES 3.0 and 3.1, the hidden materials it makes or keeps, the
// copy-through of a frame that cannot draw, the per-frame temporaries and the one-texel border.
#include <algorithm>

#include "Game/PostEffects/FrameTemporaries.h"
#include "Game/PostEffects/PostEffectBase.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tests/Game/PostEffects/PostEffectRig.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
using namespace posteffecttest;

// Each row rewrites the current device's capability record, makes a new effect on its own camera
// and runs VerifySupport(needsDepth, needsHdr) once. A new effect per row matters because a failed
// check leaves the component disabled, which would spoil the next row.
TEST_F(PostEffectGLESTest, TheDeviceCheckFollowsTheCapabilityRecord)
{
    struct Case
    {
        const char* name;
        int32_t shaderLevel;
        bool computeShaders, renderTextures;
        int32_t colourTargets;
        bool depthFormat, halfFormat, needsDepth, needsHdr;
        bool result, compute, hdr;
        // The camera's depth mode expected afterwards, as bits: 3 is the starting 2 with bit 1
        // added, so asking for depth must keep what another effect set. Where the depth format is
        // missing the check fails and the mode stays 2.
        int32_t depthMode;
    };
    // The camera starts with the depth-and-normals bit (2) another effect asked for.
    const Case cases[] = {
        {"level 49 has no compute", 49, true, true, 1, true, true, false, false, true, false, true, 2},
        {"level 50 with compute", 50, true, true, 1, true, true, false, false, true, true, true, 2},
        {"level 50 without compute", 50, false, true, 1, true, true, false, false, true, false, true, 2},
        {"no render textures", 50, true, false, 1, true, true, false, false, false, true, false, 2},
        {"no image effects", 30, false, true, 0, true, true, false, false, false, false, true, 2},
        {"depth without its format", 30, false, true, 1, false, true, true, false, false, false, true, 2},
        {"depth with its format", 30, false, true, 1, true, true, true, false, true, false, true, 3},
        {"HDR without half floats", 30, false, true, 1, true, false, false, true, false, false, false, 2},
        {"no HDR need without half floats", 30, false, true, 1, true, false, false, false, true, false, false, 2},
    };
    for (const Case& c : cases)
    {
        // Starting from the saved copy leaves the fields that no row names at the device's own
        // values. The rows write the live record directly, so it has to be set before
        // VerifySupport reads it.
        Caps() = m_SavedCaps;
        Caps().shaderLevel = c.shaderLevel;
        Caps().supportsComputeShaders = c.computeShaders;
        Caps().supportsRenderTextures = c.renderTextures;
        Caps().maxColorRenderTargets = c.colourTargets;
        Caps().renderTextureFormatSupported[PostEffects::kDepthFormat] = c.depthFormat;
        Caps().renderTextureFormatSupported[PostEffects::kHalfFloatFormat] = c.halfFormat;
        auto& effect = MakePostEffect<PostEffects::PostEffectBase>();
        CameraOf(effect).SetDepthTextureMode(2);
        // The flag starts as the opposite of the expected value, so a match proves that the check
        // wrote it. In the first row it starts false and must end true.
        effect.hdrTexturesSupported = !c.hdr;
        // One outcome is seen in three places: the returned value, the effect's own flag and the
        // component's enabled state. A refused effect must switch itself off.
        EXPECT_EQ(c.result, effect.VerifySupport(c.needsDepth, c.needsHdr)) << c.name;
        EXPECT_EQ(c.result, effect.effectSupported) << c.name;
        EXPECT_EQ(c.result, effect.GetEnabled()) << c.name;
        // Compute needs both level 50 and the device's flag: 49 with the flag and 50 without it
        // both give false. It does not depend on the check's result, as the row without render
        // textures is refused and still reports compute.
        EXPECT_EQ(c.compute, effect.HasComputeSupport()) << c.name;
        // HDR needs render textures as well as the half-float format: the row without render
        // textures has the format and still expects false. Lacking HDR fails the check only where
        // the effect asked for it, as the last two rows show.
        EXPECT_EQ(c.hdr, effect.hdrTexturesSupported) << c.name;
        EXPECT_EQ(c.depthMode, CameraOf(effect).GetDepthTextureMode()) << c.name;
    }
}

// Real devices made on this context at ES 3.0 (shell API code 3) and ES 3.1 (code 4): the check
// reads the capability record each of them fills in.
TEST_F(PostEffectGLESTest, RealDevicesHaveComputeAtES31AndNotAtES30)
{
    struct Case
    {
        int32_t shellAPI, shaderLevel;
        bool compute;
    };
    for (const Case c : {Case{3, 40, false}, Case{4, 50, true}})
    {
        GfxDevice* device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, c.shellAPI);
        ASSERT_NE(nullptr, device) << c.shellAPI;
        // The record is copied into the rig's current one while the made device still exists,
        // since the next line destroys it. TearDown later puts the saved record back.
        Caps() = device->GetCapabilities();
        glestest::DestroyDevice(device);
        auto& effect = MakePostEffect<PostEffects::PostEffectBase>();
        EXPECT_TRUE(effect.VerifySupport()) << c.shellAPI;
        EXPECT_EQ(c.shaderLevel, Caps().shaderLevel) << c.shellAPI;
        EXPECT_EQ(c.compute, effect.computeSupported) << c.shellAPI;
        EXPECT_EQ(c.compute, effect.HasComputeSupport()) << c.shellAPI;
    }
}

TEST_F(PostEffectGLESTest, MaterialsAreKeptForTheirShaderAndMadeAnewForAnother)
{
    auto& effect = MakePostEffect<PostEffects::PostEffectBase>();
    VornaEngine::Shader* border = PostShader(PostNames::kBorderFillShader);
    VornaEngine::Shader* copy = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kSepiaShader)));
    // Both variants must behave alike for a supported shader, so they run the same steps on one
    // effect, which has to remain enabled and supported throughout.
    for (bool ifSupported : {false, true})
    {
        auto ensure = [&](VornaEngine::Shader* shader, VornaEngine::Material* material) {
            return ifSupported ? effect.EnsureMaterialIfSupported(shader, material) : effect.EnsureMaterial(shader, material);
        };
        Managed::Ref<VornaEngine::Material> first = ensure(border, nullptr);
        ASSERT_NE(first.Get(), nullptr) << ifSupported;
        EXPECT_EQ(PostEffects::kPostEffectHideFlags, first->GetHideFlags());
        EXPECT_EQ(border, first->GetShader().Get());
        EXPECT_TRUE(first->UsesShader(border));
        EXPECT_FALSE(first->UsesShader(copy));
        EXPECT_FALSE(first->UsesShader(nullptr));
        // Passing back a material that already uses the shader returns that same object, so an
        // effect may call this repeatedly without piling up materials.
        EXPECT_EQ(first.Get(), ensure(border, first.Get()).Get()) << "kept";
        // A material of another shader is replaced, not switched over: the result is a new object,
        // and the one passed in stays alive with its caller.
        Managed::Ref<VornaEngine::Material> other = ensure(copy, first.Get());
        EXPECT_NE(first.Get(), other.Get()) << "made anew";
        EXPECT_EQ(copy, other->GetShader().Get());
        EXPECT_TRUE(VornaEngine::Object::OperatorBool(first.Get())) << "the old material is not destroyed";
        EXPECT_TRUE(effect.GetEnabled() && effect.effectSupported);
    }
}

// The plain variant disables the effect when it gets no material, while the IfSupported variant
// leaves it running without one. A missing shader is logged by both, but an unsupported one only
// by the plain variant.
TEST_F(PostEffectGLESTest, MissingAndUnsupportedShadersInBothVariants)
{
    struct Case
    {
        const char* name;
        bool unsupported, ifSupported;
        bool enabled, supported;
        const char* log;
    };
    // The first and third rows differ in the supported flag: a missing shader disables the effect
    // but leaves effectSupported true, whereas an unsupported shader clears both.
    const Case cases[] = {
        {"no shader", false, false, false, true, PostNames::kNoShader},
        {"no shader, if supported", false, true, true, true, PostNames::kNoShader},
        {"unsupported shader", true, false, false, false, PostNames::kUnsupportedShaderAfter},
        {"unsupported shader, if supported", true, true, true, true, nullptr},
    };
    for (const Case& c : cases)
    {
        auto& effect = MakePostEffect<PostEffects::PostEffectBase>();
        VornaEngine::Shader* shader = c.unsupported ? UnsupportedShader() : nullptr;
        ASSERT_TRUE(shader == nullptr || !shader->GetIsSupported());
        // The recorder is made after the effect and the shader, so messages from their creation
        // are not counted, and it ends with the iteration, so no row sees another's messages. The
        // silent row depends on both.
        PostLogRecorder log;
        Managed::Ref<VornaEngine::Material> material = c.ifSupported ? effect.EnsureMaterialIfSupported(shader, nullptr) : effect.EnsureMaterial(shader, nullptr);
        EXPECT_EQ(nullptr, material.Get()) << c.name;
        EXPECT_EQ(c.enabled, effect.GetEnabled()) << c.name;
        EXPECT_EQ(c.supported, effect.effectSupported) << c.name;
        if (c.log != nullptr)
            EXPECT_TRUE(log.Has(c.log) && log.Has(System::String::ToUTF8(VornaEngine::Object::Describe(&effect).Get()))) << c.name;
        else
            EXPECT_TRUE(log.messages.empty()) << c.name;
    }
}

TEST_F(PostEffectGLESTest, TheBaseWarnsThatItsPreparationIsNotTheEffectsOwn)
{
    auto& effect = MakePostEffect<PostEffects::PostEffectBase>();
    PostLogRecorder log;
    // The flag is cleared by hand to show that PrepareResources reports it: false at first, then
    // true once OnEnable has set it again.
    effect.effectSupported = false;
    EXPECT_FALSE(effect.PrepareResources());
    effect.OnEnable();
    EXPECT_TRUE(effect.PrepareResources());
    EXPECT_TRUE(log.Has(PostNames::kNoOwnPreparationAfter));
    // Unlike the calls before it, LogShaderCheck is expected to turn the effect off, so it has to
    // come after the checks on PrepareResources.
    EXPECT_FALSE(effect.LogShaderCheck(UnsupportedShader()));
    EXPECT_TRUE(log.Has(PostNames::kShaderCheckMiddle));
    EXPECT_FALSE(effect.GetEnabled());
    EXPECT_FALSE(effect.effectSupported);
}

TEST_F(PostEffectGLESTest, TheFourteenOperationsAreVirtualInTheirOrder)
{
    // VerifySupport stands here three times because it is overloaded. The name alone cannot tell
    // the overloads apart, so each lookup also takes the parameter count at the same index in
    // counts: 0, 1 and 2. The two arrays must be edited together.
    const char* const order[] = {"EnsureMaterial", "EnsureMaterialIfSupported", "OnEnable", "VerifySupport", "PrepareResources",
                                 "Start", "VerifySupport", "VerifySupport", "HasComputeSupport", "ReportDisabled", "LogShaderCheck",
                                 "DisableUnsupported", "DrawEdgeBorder", "EffectHook"};
    const Managed::Class& klass = Managed::ClassOf<PostEffects::PostEffectBase>::Get();
    const int32_t counts[] = {2, 2, 0, 0, 0, 0, 1, 2, 0, 0, 1, 0, 2, 0};
    const std::vector<Managed::Method*>& methods = klass.GetMethods();
    // Starting at -1 lets the first operation sit at index 0 and still pass the strict comparison
    // below.
    ptrdiff_t previous = -1;
    for (size_t i = 0; i < std::size(order); ++i)
    {
        // The search stops at this class, so an inherited method of the same name and count cannot
        // stand in for a missing one.
        const Managed::Method* method = klass.FindMethod(order[i], counts[i], Managed::kSearchThisClassOnly);
        ASSERT_NE(method, nullptr) << order[i];
        EXPECT_TRUE(method->IsVirtual()) << order[i];
        const ptrdiff_t at = std::find(methods.begin(), methods.end(), method) - methods.begin();
        // Positions must rise but need not be adjacent, so other methods may lie between these
        // without failing the test.
        EXPECT_GT(at, previous) << order[i] << " after the operations before it";
        previous = at;
    }
}

TEST_F(PostEffectGLESTest, AFrameScopeReturnsItsTemporariesOnEveryWayOut)
{
    // The pool is shared, so the test compares with the count at its start instead of expecting
    // zero.
    const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
    try
    {
        // The scope object lives inside the try block, so its destructor runs while the exception
        // unwinds, before the count is taken at the end.
        PostEffects::FrameTemporaries temporaries;
        VornaEngine::RenderTexture* a = temporaries.Take(16, 16, PostEffects::kDefaultFrameFormat);
        temporaries.Take(8, 8, PostEffects::kDefaultFrameFormat);
        // Release also clears the caller's pointer, which guards against using a texture the pool
        // may hand out again. Two taken and one released leave one above the starting count.
        temporaries.Release(a);
        EXPECT_EQ(nullptr, a);
        EXPECT_EQ(inUse + 1, GetTemporaryRenderTexturePool().GetInUseCount());
        // Leaving by an exception while one temporary is still held shows that the return does not
        // depend on reaching the end of the block.
        Managed::Raise<System::InvalidOperationException>();
    }
    catch (const Managed::ManagedException&)
    {
    }
    EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << "every temporary returned";
}

TEST_F(PostEffectGLESTest, TheEdgeBorderCoversOneTexelAtEachSide)
{
    struct Case
    {
        int32_t width, height;
    };
    // At 8 × 8 the border is 28 red texels around 36 blue ones. At 4 × 2 both rows are edges, so
    // no blue may remain: the strips must cover a target with no inside.
    for (const Case c : {Case{8, 8}, Case{4, 2}})
    {
        auto& effect = MakePostEffect<PostEffects::PostEffectBase>();
        Managed::Ref<VornaEngine::Material> material = effect.EnsureMaterial(PostShader(PostNames::kBorderFillShader), nullptr);
        material->SetColorByName(System::String::New(PostNames::kBorderColor).Get(), VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
        RenderTexture& target = NewRenderTexture(c.width, c.height);
        VornaEngine::Graphics::SetRenderTarget(Wrap<VornaEngine::RenderTexture>(target));
        // The colour is cleared to blue, so a texel the border misses, or one it wrongly covers
        // with red, shows in the comparison.
        VornaEngine::GL::Internal_Clear(false, true, VornaEngine::Color{0.0f, 0.0f, 1.0f, 1.0f});
        effect.DrawEdgeBorder(Wrap<VornaEngine::RenderTexture>(target), material.Get());
        // Read through the rig's 64-wide window: only the target's own texels count.
        const std::vector<Pixel> pixels = ReadBack(&target);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
            {
                const bool edge = x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1;
                EXPECT_EQ(Describe(edge ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255}), Describe(At(pixels, x, y))) << c.width << "x" << c.height << " at " << x << "," << y;
            }
    }
    // The loop leaves its own small target active, so the rig's target is made active again before
    // the test ends.
    RenderTexture::SetActive(m_Target, 0, 0, 0, 0);
}
} // namespace
