// The newer depth of field on GLES: the disc blur over the split depth against its CPU reference;
// on an ES 3.1 context one bright out-of-focus texel on black spawns one point, read back from the
// GPU, drawn as one sprite of the reference's footprint; with the call-level cases of its clamps,
// its fallback without compute and its precedence of the focus display.
#include "Game/PostEffects/ScatterDepthOfFieldEffect.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tests/Game/PostEffects/DepthOfFieldRig.h"

namespace
{
using namespace posteffecttest;
using PostEffects::ScatterDepthOfFieldEffect;

class ScatterDepthOfFieldGLESTest : public DepthOfFieldGLESTest
{
protected:
    ScatterDepthOfFieldEffect& MakeDof()
    {
        auto& dof = MakePostEffect<ScatterDepthOfFieldEffect>();
        SetUpCamera(dof);
        dof.dofShader = PostShader(PostNames::kScatterDofShader);
        dof.bokehShader = PostShader(PostNames::kScatterBokehShader);
        dof.focalLength = kDofFocalPoint;
        PublishSplitDepth();
        return dof;
    }
    // The circle of the aperture model per texel, as the 8-bit alpha holds it.
    float Coc(const ScatterDepthOfFieldEffect& dof, int32_t x, int32_t y) const
    {
        const float away = std::abs(StoredDepth01(x, y) - dof.focalDistance01);
        return Stored(std::clamp((away - dof.focalSize * 0.1f) * dof.aperture / 10.0f * 10.0f, 0.0f, 1.0f));
    }
    RgbaImage WithCoc(const std::vector<Pixel>& texels, const ScatterDepthOfFieldEffect& dof) const
    {
        RgbaImage image{kSize, kSize, {}};
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const Pixel& p = texels[size_t(y * kSize + x)];
                image.texels.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, Coc(dof, x, y)});
            }
        return image;
    }
    static RgbaImage Half(const RgbaImage& in)
    {
        return RgbaPass(in.width / 2, in.height / 2, [&](float u, float v) { return in.Sample(u, v); });
    }
    // The disc of the centre and two rings of eight taps, the radius w texels times the circle.
    static RgbaImage WideDisc(const RgbaImage& in, float w)
    {
        return RgbaPass(in.width, in.height, [&](float u, float v) {
            const auto c = in.Sample(u, v);
            std::array<float, 4> sum = c;
            for (int32_t ring = 1; ring <= 2; ++ring)
                for (int32_t k = 0; k < 8; ++k)
                {
                    const float a = (float(k) + float(ring) * 0.5f) * 6.2831853f / 8.0f;
                    const float r = w * c[3] * float(ring) * 0.5f;
                    const auto t = in.Sample(u + std::cos(a) * r / float(in.width), v + std::sin(a) * r / float(in.height));
                    for (size_t i = 0; i < 3; ++i)
                        sum[i] += t[i];
                }
            return std::array<float, 4>{sum[0] / 17.0f, sum[1] / 17.0f, sum[2] / 17.0f, c[3]};
        });
    }
};

TEST_F(ScatterDepthOfFieldGLESTest, TheDiscBlurKeepsTheFocusedHalfAndBlursTheFarHalfAsTheReference)
{
    auto& dof = MakeDof();
    const std::vector<Pixel> checker = ColourChecker();
    RenderTexture& source = SourceOf(checker);
    Frame(dof, source, "PostEffectScatterDofWarm");
    const std::vector<Pixel> pixels = Frame(dof, source, "PostEffectScatterDofDisc");
    const RgbaImage image = WithCoc(checker, dof);
    const RgbaImage blurred = WideDisc(Half(image), dof.blurWidth);
    ExpectSharpLeftBlurredRight(
        pixels, checker,
        [&](int32_t x, int32_t y) {
            const float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
            return Mix(image.At(x, y), blurred.Sample(u, v), std::clamp(image.At(x, y)[3] * 2.0f, 0.0f, 1.0f));
        },
        8);
}

TEST_F(ScatterDepthOfFieldGLESTest, CasesOfClampsTheFallbackAndTheFocusDisplay)
{
    const std::vector<Pixel> checker = ColourChecker();
    RenderTexture& source = SourceOf(checker);
    // Clamps stored back every frame.
    {
        auto& dof = MakeDof();
        dof.aperture = -3.0f;
        dof.maxBlurSize = 0.0f;
        dof.focalSize = 5.0f;
        Frame(dof, source, "PostEffectScatterDofClamps");
        EXPECT_FLOAT_EQ(0.0f, dof.aperture);
        EXPECT_FLOAT_EQ(0.1f, dof.maxBlurSize);
        EXPECT_FLOAT_EQ(2.0f, dof.focalSize);
    }
    // The scattered type without compute makes no bokeh material and draws the disc blur.
    std::vector<Pixel> byType[2];
    for (int32_t type : {0, 1})
    {
        auto& dof = MakeDof();
        dof.blurType = type;
        Frame(dof, source, "PostEffectScatterDofWarm");
        byType[type] = Frame(dof, source, type == 0 ? "PostEffectScatterDofType0" : "PostEffectScatterDofType1");
        EXPECT_FALSE(VornaEngine::Object::OperatorBool(dof.bokehMaterial.Get()));
        EXPECT_FALSE(dof.pointBuffer);
    }
    int32_t differing = 0;
    for (size_t i = 0; i < byType[0].size(); ++i)
        differing += !Near(byType[0][i], byType[1][i], 0);
    EXPECT_EQ(0, differing);
    // With near blur the circles take the widened foreground's; with nothing near, the image is the same.
    {
        auto& dof = MakeDof();
        dof.nearBlur = true;
        Frame(dof, source, "PostEffectScatterDofWarm");
        const std::vector<Pixel> nearBlurred = Frame(dof, source, "PostEffectScatterDofNearBlur");
        int32_t changed = 0;
        for (size_t i = 0; i < nearBlurred.size(); ++i)
            changed += !Near(nearBlurred[i], byType[0][i], 0);
        EXPECT_EQ(0, changed);
    }
    // The full-resolution disc doubles the working width for its frame only.
    {
        auto& dof = MakeDof();
        dof.highResolution = true;
        for (const char* name : {"PostEffectScatterDofHigh", "PostEffectScatterDofHighAgain"})
        {
            Frame(dof, source, name);
            EXPECT_FLOAT_EQ(4.0f, dof.blurWidth) << name;
        }
    }
    // The focus display comes first, whatever the blur: in focus black, far white.
    {
        auto& dof = MakeDof();
        dof.visualizeFocus = true;
        dof.blurType = 1;
        dof.highResolution = true;
        const std::vector<Pixel> pixels = Frame(dof, source, "PostEffectScatterDofFocus");
        EXPECT_TRUE(Near(At(pixels, 8, 8), Pixel{0, 0, 0, 255}, 0)) << Describe(At(pixels, 8, 8));
        EXPECT_TRUE(Near(At(pixels, 56, 8), Pixel{255, 255, 255, 255}, 0)) << Describe(At(pixels, 56, 8));
    }
}

// On an ES 3.1 context: compute, random-write targets and indirect draws run for real.
class ScatterBokehGLESTest : public ScatterDepthOfFieldGLESTest
{
protected:
    ScatterBokehGLESTest() { m_ShellAPI = 4; }
    std::vector<int32_t> ReadArguments(ScatterDepthOfFieldEffect& dof)
    {
        std::vector<int32_t> arguments(4, -1);
        const auto* native = static_cast<const ComputeBuffer*>(dof.drawArgsBuffer->GetNativeBuffer());
        CurrentGfxDevice()->GetCompute()->ReadComputeBuffer(native->GetBufferId(), arguments.data(), 16);
        return arguments;
    }
};

TEST_F(ScatterBokehGLESTest, OneBrightOutOfFocusTexelSpawnsOneSpriteOfTheReferenceFootprint)
{
    EXPECT_EQ(50, Caps().shaderLevel);
    auto& dof = MakeDof();
    dof.blurType = 1;
    dof.bokehScale = 2.5f;
    dof.bokehIntensity = 2.5f;
    dof.bokehThreshold = 0.1f;
    dof.bokehTexture = Wrap<VornaEngine::Texture>(m_Scene.NewTexture(1, 1, {Pixel{255, 255, 255, 255}}));
    // A white texel on the far side: a quarter of one half-size texel, (24, 10).
    std::vector<Pixel> texels(size_t(kSize * kSize), Pixel{0, 0, 0, 255});
    texels[size_t(20 * kSize + 48)] = Pixel{255, 255, 255, 255};
    const std::vector<Pixel> pixels = Frame(dof, SourceOf(texels), "PostEffectScatterBokeh");
    ASSERT_TRUE(dof.drawArgsBuffer);
    ASSERT_TRUE(dof.pointBuffer);
    const auto* points = static_cast<const ComputeBuffer*>(dof.pointBuffer->GetNativeBuffer());
    const auto* arguments = static_cast<const ComputeBuffer*>(dof.drawArgsBuffer->GetNativeBuffer());
    EXPECT_EQ((std::array<uint64_t, 3>{90000, 28, 2}), (std::array<uint64_t, 3>{points->GetCount(), points->GetStride(), points->GetType()}));
    EXPECT_EQ((std::array<uint64_t, 3>{1, 16, 256}), (std::array<uint64_t, 3>{arguments->GetCount(), arguments->GetStride(), arguments->GetType()}));
    EXPECT_EQ((std::vector<int32_t>{1, 1, 0, 0}), ReadArguments(dof)) << "one point counted, drawn once";

    // The sprite: 2.5 × 2 = 5 half-size texels square around (24, 10), a quarter white times 2.5.
    const float lit = Stored(0.25f * 2.5f);
    const RgbaImage sprite = RgbaPass(kSize / 2, kSize / 2, [&](float u, float v) {
        const int32_t x = int32_t(u * kSize / 2), y = int32_t(v * kSize / 2);
        const float c = x >= 22 && x <= 26 && y >= 8 && y <= 12 ? lit : 0.0f;
        return std::array<float, 4>{c, c, c, 1.0f};
    });
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            if (x < kDofSplit)
                return Rgb{0, 0, 0};
            const auto s = sprite.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            return Rgb{s[0], s[1], s[2]};
        },
        8, first);
    EXPECT_EQ(0, wrong) << first;
    EXPECT_GT(At(pixels, 48, 20)[0], 140) << "the sprite's middle";

    // At full resolution the same texel spawns its one point from the full-size image.
    dof.highResolution = true;
    const std::vector<Pixel> high = Frame(dof, SourceOf(texels), "PostEffectScatterBokehHigh");
    EXPECT_EQ((std::vector<int32_t>{1, 1, 0, 0}), ReadArguments(dof));
    EXPECT_GT(At(high, 48, 20)[0], 140) << "the full-size sprite's middle";
    dof.highResolution = false;

    // Thresholds reach the bokeh material clamped to [0.005, 4].
    for (const auto& [given, passed] : {std::pair{10.0f, 4.0f}, std::pair{0.0f, 0.005f}})
    {
        dof.bokehThreshold = given;
        Frame(dof, SourceOf(texels), "PostEffectScatterBokehThreshold");
        EXPECT_FLOAT_EQ(passed, dof.bokehMaterial->GetVectorByName(System::String::New(PostNames::kBokehParams).Get()).z) << given;
    }
    dof.OnDisable();
    EXPECT_FALSE(dof.pointBuffer);
    EXPECT_FALSE(dof.drawArgsBuffer);
}
} // namespace
