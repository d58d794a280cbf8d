// The optimized blur and the antialiasing filters on GLES: their field rules, the mode choice and
// its fall-backs, each frame returning its temporaries, and one blurred block, one softened edge
// and one exact copy against the CPU.
#include "Game/PostEffects/BlurAndAntialiasingEffects.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tests/Game/PostEffects/PostEffectRig.h"

namespace
{
using namespace posteffecttest;

// The fixture for both effects. Its two helpers attach a new effect and fill in its shaders but
// leave the other fields at their defaults, so a test sets what it cares about between the helper
// and the first frame.
class BlurAndAntialiasingGLESTest : public PostEffectGLESTest
{
protected:
    PostEffects::OptimizedBlurEffect& MakeBlur()
    {
        auto& blur = MakePostEffect<PostEffects::OptimizedBlurEffect>();
        blur.blurShader = PostShader(PostNames::kOptimizedBlurShader);
        return blur;
    }
    PostEffects::AntialiasingEffect& MakeAntialiasing()
    {
        // Slot i takes entry i of the shader names and the tests index the same order by mode
        // number, so the two lists must stay in step.
        auto& aa = MakePostEffect<PostEffects::AntialiasingEffect>();
        Managed::Ref<VornaEngine::Shader>* const shaders[7] = {&aa.mode0Shader, &aa.mode1Shader, &aa.mode2Shader, &aa.mode3Shader,
                                                               &aa.mode4Shader, &aa.mode5Shader, &aa.mode6Shader};
        for (int32_t i = 0; i < 7; ++i)
            *shaders[i] = PostShader(PostNames::kAntialiasingShaders[i]);
        return aa;
    }
};

TEST_F(BlurAndAntialiasingGLESTest, TheBlurOfOneBlockMatchesItsPassesOnTheCpu)
{
    struct Case
    {
        int32_t downsample, iterations;
    };
    // The source and its CPU copy are made once and shared by the cases, while each case gets a
    // new effect.
    const std::vector<Pixel> texels = WhiteBlock();
    RenderTexture& source = SourceOf(texels);
    const FloatImage image = ImageOf(texels);
    // The cases cover full, half and quarter size; the last one runs no iterations, which leaves
    // just the resampling down and back up.
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 1}, Case{1, 0}})
    {
        auto& blur = MakeBlur();
        blur.downsample = c.downsample;
        blur.blurIterations = c.iterations;
        const std::string name = "PostEffectOptimizedBlur" + std::to_string(c.downsample) + "x" + std::to_string(c.iterations);
        const std::vector<Pixel> pixels = Frame(blur, source, name);
        const int32_t size = kSize >> c.downsample;
        // The tap distance is counted in texels of the reduced image and shrinks with it, so the
        // first iteration covers the same part of the source at each size: 3/64, 1.5/32 and
        // 0.75/16 are all 0.046875 of the width. Later iterations add one reduced texel each, so
        // with downsample 1 the second one uses 2.5/32.
        const float k = 3.0f / float(1 << c.downsample);
        FloatImage work = Pass(size, size, [&](float u, float v) { return image.Sample(u, v); });
        // The inner call blurs vertically and the outer one horizontally, and each iteration
        // starts from the result of the one before.
        for (int32_t i = 0; i < c.iterations; ++i)
            work = ThreeTapBlur(ThreeTapBlur(work, 0.0f, (k + float(i)) / float(size)), (k + float(i)) / float(size), 0.0f);
        std::string first;
        const int32_t wrong = WrongPixels(
            pixels, [&](int32_t x, int32_t y) { return work.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize); }, 3, first);
        EXPECT_EQ(0, wrong) << name << " " << first;
        EXPECT_TRUE(blur.GetEnabled());
    }
}

TEST_F(BlurAndAntialiasingGLESTest, EdgeBlendSoftensAHardEdgeAndModeSevenCopies)
{
    // Left half black, right half white: one hard vertical edge.
    std::vector<Pixel> texels(size_t(kSize * kSize), Pixel{0, 0, 0, 255});
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = kSize / 2; x < kSize; ++x)
            texels[size_t(y * kSize + x)] = Pixel{255, 255, 255, 255};
    RenderTexture& source = SourceOf(texels);
    const FloatImage image = ImageOf(texels);
    // The mode is not set here, so this frame also pins down which filter a new effect uses.
    auto& aa = MakeAntialiasing();
    const std::vector<Pixel> soft = Frame(aa, source, "PostEffectAntialiasingEdge");
    std::string first;
    const int32_t wrong = WrongPixels(
        soft,
        [&](int32_t x, int32_t y) {
            // Just the red channel is worked out, which is enough because the image is grey. At
            // the borders this asks for coordinates of -1 and kSize, so At has to accept them.
            const Rgb c = image.At(x, y), n = image.At(x, y + 1), s = image.At(x, y - 1), e = image.At(x + 1, y), w = image.At(x - 1, y);
            const float lo = std::min({c.r, n.r, s.r, e.r, w.r}), hi = std::max({c.r, n.r, s.r, e.r, w.r});
            // A smoothstep over the local contrast from 0.05 to 0.2, then halved: flat areas keep
            // their colour, and a strong edge moves at most halfway to the mean of its four
            // neighbours.
            const float t = std::clamp((hi - lo - 0.05f) / (0.2f - 0.05f), 0.0f, 1.0f);
            const float edge = t * t * (3.0f - 2.0f * t) * 0.5f;
            const float around = (n.r + s.r + e.r + w.r) * 0.25f;
            const float v = c.r + (around - c.r) * edge;
            return Rgb{v, v, v};
        },
        2, first);
    EXPECT_EQ(0, wrong) << first;
    // Texel 31 is the last black column. One of its four neighbours is white, so the mean is 0.25,
    // the edge weight is 0.5 and the result is 0.125, or 32 of 255.
    EXPECT_TRUE(Near(At(soft, 31, 10), Pixel{32, 32, 32, 255}, 2)) << Describe(At(soft, 31, 10));

    // The shader slots end at 6, so mode 7 has no material and the frame must equal the source
    // exactly, with no tolerance.
    aa.mode = 7;
    const std::vector<Pixel> copied = Frame(aa, source, "PostEffectAntialiasingCopy");
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            ASSERT_TRUE(Near(At(copied, x, y), texels[size_t(y * kSize + x)], 0)) << x << "," << y;
}

TEST_F(BlurAndAntialiasingGLESTest, ModesChooseTheirMaterialAndFallBackToACopy)
{
    // One mode with at most one shader replaced by an unsupported one (-1 for none), and what must
    // hold after the frame. The expectations are separate because they can differ: with mode 5's
    // shader unsupported, mode 1 still has its material, yet the effect is switched off and the
    // frame is a copy. Mode 6's shader matters just when mode 6 is chosen, and even then the
    // effect stays enabled.
    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t unsupportedMode;
        bool enabled, material, drawn;
        // The source's anisotropy after the frame: modes 2, 4 and 6 leave it at 0.
        int32_t aniso;
    };
    const Case cases[] = {
        {"mode 7", 7, -1, true, false, false, 1},
        {"mode -1", -1, -1, true, false, false, 1},
        {"mode 0", 0, -1, true, true, true, 1},
        {"mode 2", 2, -1, true, true, true, 0},
        {"mode 3", 3, -1, true, true, true, 1},
        {"mode 4", 4, -1, true, true, true, 0},
        {"mode 6", 6, -1, true, true, true, 0},
        {"mode 6, unsupported", 6, 6, true, false, false, 1},
        {"mode 1 beside an unsupported mode 6", 1, 6, true, true, true, 1},
        {"mode 5 unsupported", 1, 5, false, true, false, 1},
    };
    const std::vector<Pixel> texels = WhiteBlock();
    RenderTexture& source = SourceOf(texels);
    for (const Case& c : cases)
    {
        auto& aa = MakeAntialiasing();
        aa.mode = c.mode;
        Managed::Ref<VornaEngine::Shader>* const shaders[7] = {&aa.mode0Shader, &aa.mode1Shader, &aa.mode2Shader, &aa.mode3Shader,
                                                               &aa.mode4Shader, &aa.mode5Shader, &aa.mode6Shader};
        // The replacement has to come after MakeAntialiasing, which fills all seven slots, and
        // before the frame.
        if (c.unsupportedMode >= 0)
            *shaders[c.unsupportedMode] = UnsupportedShader();
        const std::vector<Pixel> pixels = Frame(aa, source, std::string("PostEffectAntialiasingMode"));
        EXPECT_EQ(c.enabled, aa.GetEnabled()) << c.name;
        EXPECT_EQ(c.material, VornaEngine::Object::OperatorBool(aa.CurrentMaterial())) << c.name;
        // The block's corner is where every filter blends: a copy leaves it white.
        const bool copied = Near(At(pixels, 24, 24), Pixel{255, 255, 255, 255}, 0) && Near(At(pixels, 23, 24), Pixel{0, 0, 0, 255}, 0);
        // A copy keeps both the white corner and the black texel to its left, so a filter that
        // changes either one counts as drawn.
        EXPECT_EQ(!c.drawn, copied) << c.name << ": " << Describe(At(pixels, 24, 24)) << " " << Describe(At(pixels, 23, 24));
        EXPECT_EQ(c.aniso, source.GetSettings().m_Aniso) << c.name;
        // The source is shared by all cases, so the level is put back; otherwise the 0 left by
        // mode 2 would still be there when mode 3 expects 1.
        source.SetAnisoLevel(1);
    }
}
} // namespace

namespace
{
using namespace posteffecttest;

// This runs on the base fixture, so it sets up the blur itself, and it calls PrepareResources
// directly instead of rendering frames.
TEST_F(PostEffectGLESTest, SwitchingTheBlurOffDestroysItsMaterialAndTheNextFrameMakesAnother)
{
    auto& blur = MakePostEffect<PostEffects::OptimizedBlurEffect>();
    blur.blurShader = PostShader(PostNames::kOptimizedBlurShader);
    ASSERT_TRUE(blur.PrepareResources());
    // Kept aside so that the destroyed material can still be compared with the field afterwards.
    Managed::Ref<VornaEngine::Material> first = blur.blurMaterial;
    blur.OnDisable();
    // OperatorBool reports whether the object is alive, not whether the pointer is set. The field
    // still points at the destroyed material, so a plain null check would take it for usable, and
    // PrepareResources has to notice that it is dead to make another.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(first.Get()));
    EXPECT_EQ(first.Get(), blur.blurMaterial.Get()) << "the field keeps the dead reference";
    ASSERT_TRUE(blur.PrepareResources());
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(blur.blurMaterial.Get()));
    EXPECT_NE(first.Get(), blur.blurMaterial.Get());
}
} // namespace
