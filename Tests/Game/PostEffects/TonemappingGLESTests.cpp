// Tonemapping on GLES: the adaptive pyramid's sizes, the baked curve, the clamps, the invalid
// operator and the square too small to measure, each frame handing back its temporaries; the
// exposure operators and the curve over a half-float source, and the adaptive operator over two
// frames of flat luminance and its adaptation toward a brighter image at two rates, against the
// shader worked on the CPU.
#include <cmath>
#include <functional>

#include "Game/PostEffects/TonemappingEffect.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Animation/Keyframe.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Game/PostEffects/LensEffectRig.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"

namespace
{
using namespace lenseffecttest;

// Has to equal the literal 4.0 in the scaling shader of HdrSourceOf, since the CPU side of these
// tests multiplies by this constant: a byte of 100 becomes 100 / 255 * 4 = 1.569 on both sides.
constexpr float kHdrScale = 4.0f;

class TonemappingGLESTest : public LensEffectGLESTest
{
protected:
    // The shader is assigned by hand and the other settings stay at the effect's defaults, so a
    // test that depends on one sets it on the returned reference before running a frame.
    PostEffects::TonemappingEffect& MakeTonemapping(int32_t type)
    {
        auto& tone = MakePostEffect<PostEffects::TonemappingEffect>();
        tone.tonemapShader = PostShader(PostNames::kTonemapperShader);
        tone.tonemapperType = type;
        return tone;
    }
    // A half-float image of the texels times four.
    RenderTexture& HdrSourceOf(const std::vector<Pixel>& texels)
    {
        auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(texture);
        texture->Reset();
        texture->SetWidth(kSize);
        texture->SetHeight(kSize);
        texture->SetColorFormat(PostEffects::kHalfFloatFormat);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        texture->SetWrapMode(kTexWrapClamp);
        // The scaling runs on the GPU because Pixel holds bytes and cannot carry a value above 1;
        // the result lands in the half-float target, where values up to 4 survive.
        static const ShaderTemplate s_Scale{"Test/Scale", "", {PostEffectPass({}, "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * 4.0;")}};
        BlitWithMaterial(*GetGlobalShaderPassContext(), &m_Scene.NewTexture(kSize, kSize, texels), texture,
                         m_Scene.NewMaterial(ShaderOf(s_Scale), nullptr, Vector4f(1, 1, 1, 1)), -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        return *texture;
    }
    // Takes (time, value) pairs in the order given. An empty list gives a curve without keys,
    // which the empty-curve case relies on.
    static Managed::Ref<VornaEngine::AnimationCurve> CurveOf(std::vector<std::pair<float, float>> keys)
    {
        Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
        curve->Construct();
        for (const auto& [time, value] : keys)
            curve->AddKey(VornaEngine::Keyframe::ConstructTimeValue(time, value));
        return curve;
    }
};

// Red grows with x, green with y and blue with both, so the three channels put different inputs
// through the operator under test. The casts to a byte do not wrap while kSize is at most 64: 63 *
// 4 = 252 and (63 + 63) * 2 = 252.
std::vector<Pixel> HdrRamp()
{
    std::vector<Pixel> texels(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            texels[size_t(y * kSize + x)] = Pixel{uint8_t(x * 4), uint8_t(y * 4), uint8_t((x + y) * 2), 255};
    return texels;
}

TEST_F(TonemappingGLESTest, TheAdaptivePyramidFollowsTheSquaresWidth)
{
    struct Case
    {
        int32_t size;
        std::vector<int32_t> levels;
    };
    // Each level is half the one before, rounded down, until 1: 300 gives 150, 75, 37, 18, 9, 4,
    // 2, 1, while 2 goes straight to its single level of 1.
    const Case cases[] = {{256, {128, 64, 32, 16, 8, 4, 2, 1}}, {300, {150, 75, 37, 18, 9, 4, 2, 1}}, {2, {1}}};
    RenderTexture& source = NewRenderTexture(320, 200);
    for (const Case& c : cases)
        for (int32_t type : {5, 6})
        {
            auto& tone = MakeTonemapping(type);
            tone.adaptiveTextureSize = c.size;
            Run(tone, source, std::to_string(c.size));
            // The extra one is the measuring square itself, so size 256 must leave 8 + 1 = 9 free
            // textures. An exact count catches both a temporary that was not handed back and one
            // taken beyond the pyramid.
            EXPECT_EQ(c.levels.size() + 1, GetTemporaryRenderTexturePool().GetFreeCount()) << c.size;
            EXPECT_TRUE(PoolHolds(c.size, c.size, tone.adaptationFormat)) << c.size;
            for (int32_t level : c.levels)
                EXPECT_TRUE(PoolHolds(level, level, tone.adaptationFormat)) << c.size << ": " << level;
        }
}

// The two-channel format, number 13, is preferred when the device supports it; otherwise the
// half-float format is used. EnsureAdaptationTexture returns true when it makes the target and
// false when one is already there, so a new effect is needed for each setting of the capability.
TEST_F(TonemappingGLESTest, TheAdaptationTargetsFormatByWhatTheDeviceOffers)
{
    for (bool twoChannelHalves : {true, false})
    {
        Caps().renderTextureFormatSupported[13] = twoChannelHalves;
        auto& tone = MakeTonemapping(5);
        EXPECT_TRUE(tone.EnsureAdaptationTexture());
        EXPECT_FALSE(tone.EnsureAdaptationTexture()) << "kept once made";
        EXPECT_EQ(twoChannelHalves ? 13 : PostEffects::kHalfFloatFormat, tone.adaptationFormat);
        EXPECT_EQ(PostEffects::kPostEffectHideFlags, tone.adaptationTexture->GetHideFlags());
    }
}

TEST_F(TonemappingGLESTest, CurveClampsAndFailures)
{
    RenderTexture& source = NewRenderTexture(320, 200);
    // The curve (0, 0)–(4, 1): range 4, sent as a scale of 0.25; every step of the lookup baked.
    auto& curved = MakeTonemapping(1);
    // The range is the time of the last key, and the shader receives its reciprocal: 1 / 4 = 0.25.
    curved.remapCurve = CurveOf({{0.0f, 0.0f}, {4.0f, 1.0f}});
    Run(curved, source, "curve");
    EXPECT_FLOAT_EQ(0.25f, FloatOf(curved.tonemapMaterial.Get(), PostNames::kRangeScale));
    ASSERT_NE(nullptr, curved.curveTexture.Get());
    EXPECT_EQ(256, curved.curveTexture->GetWidth());
    EXPECT_EQ(1, curved.curveTexture->GetHeight());
    // Texel i holds the curve at time 4 * i / 255, so texel 0 is the first key and texel 255
    // exactly the last one. The tolerance is one step of an 8-bit channel.
    for (int32_t i : {0, 64, 128, 200, 255})
        EXPECT_NEAR(curved.remapCurve->Evaluate(4.0f * float(i) / 255.0f), curved.curveTexture->GetPixel(i, 0).r, 1.0f / 255.0f) << i;
    // A curve without keys becomes (0, 0)–(2, 1).
    auto& empty = MakeTonemapping(1);
    empty.remapCurve = CurveOf({});
    Run(empty, source, "empty curve");
    // The two keys are found in the effect's own remapCurve after the frame, and with the last key
    // at time 2 the scale sent is 1 / 2 = 0.5.
    EXPECT_EQ(2, empty.remapCurve->GetLength());
    EXPECT_FLOAT_EQ(0.5f, FloatOf(empty.tonemapMaterial.Get(), PostNames::kRangeScale));

    // The exposure is raised to 0.001 in the setting itself as well as in the value sent to the
    // material. The negative speed must come through untouched, because operator 0 measures no
    // luminance.
    auto& dark = MakeTonemapping(0);
    dark.exposureAdjustment = 0.0f;
    dark.adaptionSpeed = -1.0f;
    Run(dark, source, "exposure 0");
    EXPECT_FLOAT_EQ(0.001f, dark.exposureAdjustment);
    EXPECT_FLOAT_EQ(0.001f, FloatOf(dark.tonemapMaterial.Get(), PostNames::kExposure));
    EXPECT_FLOAT_EQ(-1.0f, dark.adaptionSpeed) << "only the adaptive frames raise it";
    auto& half = MakeTonemapping(4);
    Run(half, source, "operator 4");
    // Operator 4 is sent half the exposure: the default of 1.5 becomes 0.75. The CPU version of
    // the fixed operators repeats this with its scale of 0.5.
    EXPECT_FLOAT_EQ(0.75f, FloatOf(half.tonemapMaterial.Get(), PostNames::kExposure));

    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& image = SourceOf(texels);
    struct Failure
    {
        int32_t type, size;
        const char* error;
    };
    // Operator 9 has a usable square of 256 but no pass to map with; operator 5 is valid, but a
    // square of 1 halves to no level at all. Both log their own error and still have to deliver
    // the image.
    for (const Failure& f : {Failure{9, 256, PostNames::kNoAdaptiveOperator}, Failure{5, 1, PostNames::kNoLuminancePyramid}})
    {
        auto& tone = MakeTonemapping(f.type);
        tone.adaptiveTextureSize = f.size;
        tone.adaptionSpeed = 0.0f;
        tone.middleGrey = -2.0f;
        // The recorder exists before the frame is drawn, so that it sees the message logged during
        // it.
        PostLogRecorder log;
        const std::vector<Pixel> pixels = Frame(tone, image, "PostEffectTonemapCopied");
        EXPECT_TRUE(log.Has(f.error)) << f.type;
        EXPECT_TRUE(Near(At(pixels, 40, 9), texels[size_t(9 * kSize + 40)], 1)) << f.type << ": copied through";
        EXPECT_TRUE(Near(At(pixels, 3, 60), texels[size_t(60 * kSize + 3)], 1)) << f.type;
        // With the square of 256 both floors are applied, -2 and 0 each becoming 0.001, even
        // though the operator is then refused. With size 1 the two settings must not both have
        // been raised.
        EXPECT_EQ(f.size >= 2, tone.middleGrey == 0.001f && tone.adaptionSpeed == 0.001f) << f.type << ": raised on a measured frame";
    }

    // Clean-up, each when alive: the adaptation target, the material, the curve's lookup.
    auto& cleaned = MakeTonemapping(1);
    cleaned.remapCurve = CurveOf({{0.0f, 0.0f}, {1.0f, 1.0f}});
    Run(cleaned, source, "before clean-up");
    // A frame with the curve operator makes the material and the lookup but has no need of an
    // adaptation target, so it is made by hand to give OnDisable all three to destroy.
    cleaned.EnsureAdaptationTexture();
    cleaned.OnDisable();
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(cleaned.adaptationTexture.Get()));
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(cleaned.tonemapMaterial.Get()));
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(cleaned.curveTexture.Get()));
    // A second call finds the three objects already destroyed and has to pass over them.
    cleaned.OnDisable();
}

// The fixed operators map each channel by itself, without regard to the pixel's luminance, so one
// float-to-float function per operator predicts the whole image.
TEST_F(TonemappingGLESTest, TheFixedOperatorsOfAHalfFloatSourceMatchTheShaderOnTheCpu)
{
    const std::vector<Pixel> texels = HdrRamp();
    RenderTexture& source = HdrSourceOf(texels);
    // Builds the mapping of an operator that takes an exposure: the input is multiplied by the
    // default exposure 1.5 and by the operator's own scale. With a scale of 1 an input of 1.569
    // reaches the operator as 2.353, and operator 0 then gives 1 - 2^-2.353 = 0.804.
    auto exposure = [](float (*map)(float), float scale) {
        return [map, scale](float v) { return map(v * 1.5f * scale); };
    };
    Managed::Ref<VornaEngine::AnimationCurve> curve = CurveOf({{0.0f, 0.0f}, {4.0f, 1.0f}});
    // The lookup of 256 stored steps, read between its texels.
    auto lookup = [&](float v) {
        const float t = std::clamp(v * 0.25f, 0.0f, 1.0f) * 255.0f;
        // The cap of 254 keeps i + 1 inside the lookup. An input of 2 gives t = 127.5, halfway
        // between texels 127 and 128; an input of 4 or more gives t = 255, so i = 254 with a
        // fraction of 1, which is texel 255 itself.
        const int32_t i = std::min(int32_t(t), 254);
        auto texel = [&](int32_t k) { return Stored(curve->Evaluate(4.0f * float(k) / 255.0f)); };
        return texel(i) + (texel(i + 1) - texel(i)) * (t - float(i));
    };
    struct Case
    {
        int32_t type;
        std::function<float(float)> map;
    };
    // Operator 3 reaches 1 at x = 2, where 2 * 1.5 / 3 = 1, and goes beyond it above that;
    // operators 0, 2 and 4 approach 1 without reaching it.
    const Case cases[] = {
        {0, exposure([](float x) { return 1.0f - std::exp2(-x); }, 1.0f)},
        {1, lookup},
        {2, exposure([](float x) { return x / (1.0f + x); }, 1.0f)},
        {3, exposure([](float x) { return x * (1.0f + x * 0.25f) / (1.0f + x); }, 1.0f)},
        {4, exposure([](float x) { return x / std::sqrt(1.0f + x * x); }, 0.5f)},
    };
    for (const Case& c : cases)
    {
        auto& tone = MakeTonemapping(c.type);
        tone.remapCurve = curve;
        const std::string name = "PostEffectTonemapOperator" + std::to_string(c.type);
        const std::vector<Pixel> pixels = Frame(tone, source, name.c_str());
        std::string first;
        const int32_t wrong = WrongPixels(
            pixels,
            [&](int32_t x, int32_t y) {
                const Rgb s = RgbOf(texels[size_t(y * kSize + x)]);
                return Rgb{c.map(s.r * kHdrScale), c.map(s.g * kHdrScale), c.map(s.b * kHdrScale)};
            },
            2, first);
        EXPECT_EQ(0, wrong) << c.type << " " << first;
    }
}

// On a flat image the mean of the logarithms equals the logarithm of one pixel, so the expected
// average needs no simulated pyramid. The second frame must match the first, since the adapted
// value already equals the new measurement and the blend has nowhere to move.
TEST_F(TonemappingGLESTest, TheAdaptiveOperatorOverTwoFramesOfFlatLuminance)
{
    const Pixel flat{100, 50, 25, 255};
    RenderTexture& source = HdrSourceOf(std::vector<Pixel>(size_t(kSize * kSize), flat));
    auto& tone = MakeTonemapping(5);
    const Rgb c{100.0f / 255.0f * kHdrScale, 50.0f / 255.0f * kHdrScale, 25.0f / 255.0f * kHdrScale};
    const float lum = c.r * 0.2126f + c.g * 0.7152f + c.b * 0.0722f;
    for (const char* frame : {"PostEffectTonemapAdaptiveFirst", "PostEffectTonemapAdaptiveSecond"})
    {
        const std::vector<Pixel> pixels = Frame(tone, source, frame);
        // The square is measured in the adaptation format: with two channels, without blue.
        const float measured = tone.adaptationFormat == 13 ? c.r * 0.2126f + c.g * 0.7152f : lum;
        // The 0.0001 keeps the logarithm finite for black, and the 0.001 added to the average
        // keeps the division below away from zero. Both have to follow the shader's constants.
        const float average = std::exp(std::log(measured + 0.0001f));
        const float scaled = lum * 0.4f / (average + 0.001f);
        const float mapped = scaled * (1.0f + scaled / 4.0f) / (1.0f + scaled);
        // The colour is scaled by mapped / lum, which keeps its hue. Measured with three channels:
        // lum = 0.9227, scaled = 0.3995, mapped = 0.314, so red goes from 1.569 to 0.534, or about
        // 136 as a byte.
        const Rgb want{c.r * mapped / lum, c.g * mapped / lum, c.b * mapped / lum};
        std::string first;
        EXPECT_EQ(0, WrongPixels(pixels, [&](int32_t, int32_t) { return want; }, 2, first)) << frame << " " << first;
        EXPECT_TRUE(VornaEngine::Object::OperatorBool(tone.adaptationTexture.Get())) << "kept between frames";
    }
}

// The adaptation rate: after a first frame of a dark flat image (taken as it is), each frame of a
// bright one blends the adapted log luminance toward the bright one's by 0.0125 × adaptionSpeed.
// So after four bright frames the image is mapped by that mix, the faster speed nearer the
// bright image's own key and the slower still near the dark one's; a blend that ignored the
// speed, or took each measurement as it is, lands elsewhere.
TEST_F(TonemappingGLESTest, TheAdaptationBlendsTowardABrighterImageAtItsRate)
{
    const Pixel dark{40, 20, 10, 255};
    const Pixel bright{200, 160, 120, 255};
    RenderTexture& darkSource = HdrSourceOf(std::vector<Pixel>(size_t(kSize * kSize), dark));
    RenderTexture& brightSource = HdrSourceOf(std::vector<Pixel>(size_t(kSize * kSize), bright));
    auto hdr = [](const Pixel& p) { return Rgb{p[0] / 255.0f * kHdrScale, p[1] / 255.0f * kHdrScale, p[2] / 255.0f * kHdrScale}; };
    std::vector<Pixel> last[2];
    int32_t slot = 0;
    // The slow speed comes first, so last[0] is the slow image and last[1] the fast one in the
    // final comparison. The effect is made anew for each speed; a kept one would start from the
    // previous speed's adapted value.
    for (float speed : {1.5f, 20.0f})
    {
        auto& tone = MakeTonemapping(5);
        tone.adaptionSpeed = speed;
        Frame(tone, darkSource, "PostEffectTonemapAdaptDark");
        // The square is measured in the adaptation format: with two channels, without blue.
        auto logMeasured = [&](const Rgb& c) {
            const float measured = tone.adaptationFormat == 13 ? c.r * 0.2126f + c.g * 0.7152f : c.r * 0.2126f + c.g * 0.7152f + c.b * 0.0722f;
            return std::log(measured + 0.0001f);
        };
        float adapted = logMeasured(hdr(dark));
        // The rates are 0.01875 and 0.25. After four frames the part of the way covered is 1 -
        // 0.98125^4, about 7 %, for the slow speed and 1 - 0.75^4, about 68 %, for the fast one.
        const float rate = 0.0125f * speed;
        for (int32_t frame = 0; frame < 4; ++frame)
        {
            last[slot] = Frame(tone, brightSource, speed < 2.0f ? "PostEffectTonemapAdaptSlow" : "PostEffectTonemapAdaptFast");
            // Repeats the blend in log space once per drawn frame. Blending the luminances
            // themselves would give another mean and miss the tolerance of 2.
            adapted += (logMeasured(hdr(bright)) - adapted) * rate;
        }
        const Rgb c = hdr(bright);
        const float lum = c.r * 0.2126f + c.g * 0.7152f + c.b * 0.0722f;
        const float scaled = lum * 0.4f / (std::exp(adapted) + 0.001f);
        const float mapped = scaled * (1.0f + scaled / 4.0f) / (1.0f + scaled);
        const Rgb want{c.r * mapped / lum, c.g * mapped / lum, c.b * mapped / lum};
        std::string first;
        // With three channels measured, green comes to about 1.10 at the slow speed, which is full
        // white in a byte, and to about 0.49, or 124, at the fast one. That leaves ample room for
        // the margin of 10 checked at the end.
        EXPECT_EQ(0, WrongPixels(last[slot], [&](int32_t, int32_t) { return want; }, 2, first)) << speed << " " << first;
        ++slot;
    }
    // Adapted to less light, the slow one shows the bright image brighter than the fast one.
    EXPECT_GT(At(last[0], 10, 10)[1], At(last[1], 10, 10)[1] + 10);
}
} // namespace
