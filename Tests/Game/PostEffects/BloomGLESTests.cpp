// The bloom on GLES: its field rules and HDR decision against faked capability records, its
// flare paths returning every temporary, the copy-through of a frame it cannot draw, the fast
// path over one bright block against the same passes worked on the CPU, and its preparation's
// materials, kept or made anew as EnsureMaterial decides (an override's decision included).
#include <cmath>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Game/PostEffects/BloomRig.h"

namespace bloomtest
{
// The class registration below names this assembly as the home of the test's own class.
VORNA_ASSEMBLY(GetBloomTestAssembly, "GamePostEffectsTests.dll")

// A bloom deciding its materials itself: every one is the material it is given.
class DecidingBloom : public PostEffects::BloomEffect
{
    VORNA_CLASS(DecidingBloom, PostEffects::BloomEffect)
public:
    // Both arguments are ignored, so neither the shader nor the material already in the field can
    // influence the answer. Until given is set, the answer is null.
    Managed::Ref<VornaEngine::Material> EnsureMaterial(VornaEngine::Shader*, VornaEngine::Material*) override
    {
        ++calls;
        return given;
    }
    Managed::Ref<VornaEngine::Material> given;
    // Counts over the object's whole life and is not reset between preparations, so a test
    // compares it with a running total.
    int32_t calls = 0;
};
} // namespace bloomtest

// The registration stands outside the namespace and so spells out the full names. Override()
// declares the method as replacing the base's EnsureMaterial and not as a new one beside it.
VORNA_CLASS_BEGIN(bloomtest::DecidingBloom, "PostEffectsTests", "DecidingBloom", bloomtest::GetBloomTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(EnsureMaterial).Override();
VORNA_CLASS_END

namespace
{
using namespace bloomtest;

TEST_F(BloomGLESTest, TheFastPathOfOneBrightBlockMatchesItsPassesOnTheCpu)
{
    auto& bloom = MakeBloom();
    // Quality 0 chooses the fast path. The threshold of 0.5, the two rounds and the spread of 2.5
    // used below are defaults left as they are.
    bloom.quality = 0;
    bloom.bloomIntensity = 0.8f;
    const std::vector<Pixel> texels = BrightBlock();
    const std::vector<Pixel> pixels = Frame(bloom, SourceOf(texels), "PostEffectBloomFast");

    const FloatImage source = ImageOf(texels);
    // The image shrinks in two steps, to a half and then to a quarter. One step straight to a
    // quarter would read fewer source texels and give other values at the block's edges.
    const FloatImage half = Pass(32, 32, [&](float u, float v) { return source.Sample(u, v); });
    const FloatImage quarter = Pass(16, 16, [&](float u, float v) { return half.Sample(u, v); });
    // The threshold is subtracted, not just compared: 1.0 leaves 0.5, and anything up to 0.5
    // leaves 0.
    FloatImage second = Pass(16, 16, [&](float u, float v) {
        const Rgb t = quarter.Sample(u, v);
        return Rgb{std::max(t.r - 0.5f, 0.0f), std::max(t.g - 0.5f, 0.0f), std::max(t.b - 0.5f, 0.0f)};
    });
    for (int32_t i = 0; i < 2; ++i)
    {
        // Each round spreads wider than the one before: 2.5 in the first and 1.25 * 2.5 = 3.125 in
        // the second, both divided by 512 to become a texture step.
        const float spread = (1.0f + 0.25f * float(i)) * 2.5f;
        second = ThreeTapBlur(ThreeTapBlur(second, 0.0f, spread / 512.0f), spread / 512.0f, 0.0f);
    }
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const Rgb b = second.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            const Rgb s = source.At(x, y);
            // The 0.8 is the bloomIntensity set at the top of the test; the two must change
            // together.
            return Rgb{s.r + b.r * 0.8f, s.g + b.g * 0.8f, s.b + b.b * 0.8f};
        },
        3, first);
    EXPECT_EQ(0, wrong) << first;
    // This pixel lies outside the block, so any light in it has come from the blur.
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
        // The iteration count found in the field after the frame, and whether the effect then
        // chose HDR.
        int32_t storedIterations;
        bool useHdr;
    };
    // Iterations are held to 1..10. HDR mode 0 follows the source, 1 forces HDR but still needs
    // the half-float format, and 2 rules it out. The last four cases keep HDR off and take the
    // flare modes through both qualities.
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
        // The capabilities start afresh for each case, or the missing half floats of one would
        // carry over to the next. They are set before the bloom is made, so that its first check
        // sees them.
        Caps() = m_SavedCaps;
        Caps().renderTextureFormatSupported[PostEffects::kHalfFloatFormat] = c.halfFloats;
        auto& bloom = MakeBloom();
        bloom.bloomBlurIterations = c.iterations;
        bloom.hdrMode = c.hdrMode;
        bloom.quality = c.quality;
        bloom.flareMode = c.flareMode;
        bloom.flareIntensity = c.flareIntensity;
        // The pixels are not compared here; the frame is drawn so that the effect applies its
        // field rules and runs the chosen flare path.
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
    // Both rounds lack the flare shader. The first also has no colour targets at all, which makes
    // the effect unsupported and not merely switched off.
    for (bool noImageEffects : {true, false})
    {
        Caps() = m_SavedCaps;
        Caps().maxColorRenderTargets = noImageEffects ? 0 : m_SavedCaps.maxColorRenderTargets;
        auto& bloom = MakeBloom();
        // A missing shader switches the effect off and leaves it supported: the frame meets a null material.
        bloom.flareShader = nullptr;
        const std::vector<Pixel> pixels = Frame(bloom, source, "PostEffectBloomCopied");
        // The real capabilities return as soon as the frame is done, so neither the checks nor
        // later work runs on the faked ones.
        Caps() = m_SavedCaps;
        EXPECT_FALSE(bloom.GetEnabled()) << noImageEffects;
        // Telling the two apart matters: with a shader missing the effect is off but still counts
        // as supported, and without colour targets it does not.
        EXPECT_EQ(!noImageEffects, bloom.effectSupported) << noImageEffects;
        EXPECT_TRUE(Near(At(pixels, 40, 9), texels[size_t(9 * kSize + 40)], 1)) << noImageEffects;
        EXPECT_TRUE(Near(At(pixels, 3, 60), texels[size_t(60 * kSize + 3)], 1)) << noImageEffects;
    }
}

TEST_F(BloomGLESTest, AMasklessFlareMaskOnOneTextureLeavesItAlone)
{
    auto& bloom = MakeBloom();
    // ApplyFlareMask is called without a frame around it, so the materials it may draw with have
    // to be prepared first.
    ASSERT_TRUE(bloom.PrepareResources());
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& texture = SourceOf(texels);
    // Source and destination are the same texture and no mask is set, so there is nothing to draw
    // and the pixels must stay exactly as they were.
    bloom.ApplyFlareMask(Wrap<VornaEngine::RenderTexture>(texture), Wrap<VornaEngine::RenderTexture>(texture));
    EXPECT_TRUE(Near(At(ReadBack(&texture), 40, 9), texels[size_t(9 * kSize + 40)], 0));
    // With a separate destination the image still has to arrive there, even though no mask changes
    // it.
    RenderTexture& other = NewRenderTexture();
    bloom.ApplyFlareMask(Wrap<VornaEngine::RenderTexture>(texture), Wrap<VornaEngine::RenderTexture>(other));
    EXPECT_TRUE(Near(At(ReadBack(&other), 40, 9), texels[size_t(9 * kSize + 40)], 0)) << "copied into the other";
    // The direct calls and read-backs worked on other textures, so the fixture's target is made
    // active again.
    RenderTexture::SetActive(m_Target, 0, 0, 0, 0);
}
// Each preparation keeps a material while its shader is there and supported and the material
// still made from it, makes one anew for a changed shader or a destroyed material, and leaves none
// for a missing or unsupported shader (the effect switched off); the other three stay as they are.
TEST_F(BloomGLESTest, ThePreparationKeepsOrRemakesEachMaterialAsEnsureMaterialDecides)
{
    using MaterialField = Managed::Ref<VornaEngine::Material> PostEffects::BloomEffect::*;
    using ShaderField = Managed::Ref<VornaEngine::Shader> PostEffects::BloomEffect::*;
    // What should become of the one material whose case is being tried; the other three are
    // expected to be kept every time.
    enum Outcome
    {
        kKept,
        kMadeAnew,
        kNone,
    };
    // Each case names its material and shader by member pointers, so one loop can change and check
    // any of the four pairs.
    struct Case
    {
        const char* name;
        MaterialField material;
        ShaderField shader;
        int32_t change;
        Outcome outcome;
        bool enabled, supported;
    };
    enum
    {
        kNoChange,
        kOtherShaderOnTheMaterial,
        kMaterialDestroyed,
        kShaderMissing,
        kShaderUnsupported,
    };
    using PostEffects::BloomEffect;
    // The two flags differ on purpose: a missing shader switches the effect off yet leaves it
    // supported, while an unsupported one clears both.
    const Case cases[] = {
        {"nothing changed", &BloomEffect::blendMaterial, &BloomEffect::blendShader, kNoChange, kKept, true, true},
        {"the blur material on another shader", &BloomEffect::blurMaterial, &BloomEffect::blurShader, kOtherShaderOnTheMaterial, kMadeAnew, true, true},
        {"the flare material destroyed", &BloomEffect::flareMaterial, &BloomEffect::flareShader, kMaterialDestroyed, kMadeAnew, true, true},
        {"no blend shader", &BloomEffect::blendMaterial, &BloomEffect::blendShader, kShaderMissing, kNone, false, true},
        {"an unsupported bright-pass shader", &BloomEffect::brightPassMaterial, &BloomEffect::brightPassShader, kShaderUnsupported, kNone, false, false},
    };
    // The order here is the order of the before array, so index i means the same material in both
    // loops.
    const MaterialField fields[] = {&BloomEffect::blendMaterial, &BloomEffect::flareMaterial, &BloomEffect::blurMaterial, &BloomEffect::brightPassMaterial};
    for (const Case& c : cases)
    {
        auto& bloom = MakeBloom();
        ASSERT_TRUE(bloom.PrepareResources()) << c.name;
        // The pointers are taken after a first successful preparation, so each one is a finished
        // material that the second preparation may keep or replace.
        VornaEngine::Material* before[4];
        for (int32_t i = 0; i < 4; ++i)
            before[i] = (bloom.*fields[i]).Get();
        // Remembered before the change, since the field may hold something else afterwards. Once
        // the material is destroyed, this pointer is used for comparing and no longer followed.
        VornaEngine::Material* changed = (bloom.*c.material).Get();
        switch (c.change)
        {
        case kOtherShaderOnTheMaterial:
            // The blur material now carries the blend shader while the blur shader field is
            // untouched. The material exists and its shader runs, so the mismatch alone has to
            // cause the remake.
            changed->SetShader(PostShader(PostNames::kBloomBlendShader));
            break;
        case kMaterialDestroyed:
            VornaEngine::Object::DestroyImmediateDefault(changed);
            break;
        case kShaderMissing:
            bloom.*c.shader = nullptr;
            break;
        case kShaderUnsupported:
            bloom.*c.shader = UnsupportedShader();
            break;
        default:
            break;
        }
        // The result follows support and not the enabled state: with the blend shader missing it
        // is still true although the effect has been switched off.
        EXPECT_EQ(c.supported, bloom.PrepareResources()) << c.name;
        EXPECT_EQ(c.enabled, bloom.GetEnabled()) << c.name;
        EXPECT_EQ(c.supported, bloom.effectSupported) << c.name;
        for (int32_t i = 0; i < 4; ++i)
        {
            VornaEngine::Material* now = (bloom.*fields[i]).Get();
            // Holds in the failing cases as well, so trouble with one shader must not make the
            // preparation drop or rebuild the other materials.
            if (fields[i] != c.material)
                EXPECT_EQ(before[i], now) << c.name << ": material " << i << " kept";
            else if (c.outcome == kKept)
                EXPECT_EQ(before[i], now) << c.name;
            else if (c.outcome == kNone)
                EXPECT_EQ(nullptr, now) << c.name;
            else
            {
                // An assertion, not an expectation, because the lines below follow the pointer.
                ASSERT_NE(nullptr, now) << c.name;
                EXPECT_NE(changed, now) << c.name;
                EXPECT_TRUE(now->UsesShader((bloom.*c.shader).Get())) << c.name;
                // A remade material needs the same hide flags as any other the effects create for
                // themselves.
                EXPECT_EQ(PostEffects::kPostEffectHideFlags, now->GetHideFlags()) << c.name;
            }
        }
    }
}

// A subclass's own EnsureMaterial decides every material of every preparation, also one the
// base's rule would keep.
TEST_F(BloomGLESTest, ThePreparationAsksAnOverridingEnsureMaterialForEveryMaterial)
{
    // Made through the general maker because the type differs from MakeBloom's, so the four
    // shaders have to be set by hand.
    auto& bloom = MakePostEffect<DecidingBloom>();
    bloom.blendShader = PostShader(PostNames::kBloomBlendShader);
    bloom.flareShader = PostShader(PostNames::kLensFlareShader);
    bloom.blurShader = PostShader(PostNames::kBloomBlurShader);
    bloom.brightPassShader = PostShader(PostNames::kBloomBrightPassShader);
    Managed::Ref<VornaEngine::Material> given = Managed::New<VornaEngine::Material>();
    // Built from the blur shader, so it truly fits one of the four fields; in the other three, the
    // base's rule would not accept it.
    given->ConstructWithShader(bloom.blurShader.Get());
    bloom.given = given;
    // The first round meets fields that are still empty apart from the blur one, the second meets
    // all four already filled with the given material.
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        // The blur field holds a material of the blur shader, which the device runs.
        bloom.blurMaterial = given;
        EXPECT_TRUE(bloom.PrepareResources()) << pass;
        // Four calls per preparation, 4 after the first and 8 after the second. A shortcut that
        // skipped the call for a material that already fits would leave the count short.
        EXPECT_EQ(4 * (pass + 1), bloom.calls) << pass;
        for (VornaEngine::Material* material : {bloom.blendMaterial.Get(), bloom.flareMaterial.Get(), bloom.blurMaterial.Get(), bloom.brightPassMaterial.Get()})
            EXPECT_EQ(given.Get(), material) << pass;
    }
    // All four fields share this one material, so it is destroyed once.
    VornaEngine::Object::DestroyImmediateDefault(given.Get());
}
} // namespace
