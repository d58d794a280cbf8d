// The colour-correction effects on GLES: tone curves baked into tables and read per channel, a
// 3D lookup built as identity or converted from a strip, and the unsharp-mask contrast chain,
// each against its CPU reference, the depth curves mixed in by the camera's depth, with the
// call-level cases of their tables and support checks.
#include "Game/PostEffects/ColorCurvesEffect.h"
#include "Game/PostEffects/ColorLookupEffect.h"
#include "Game/PostEffects/ContrastEnhanceEffect.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Graphics/Texture3D.h"
#include "Tests/Game/PostEffects/PostEffectRig.h"

namespace
{
using namespace posteffecttest;
using VornaEngine::Color;

// A straight line from (0, a) to (1, b): Hermite keys whose slopes are the line's.
Managed::Ref<VornaEngine::AnimationCurve> Line(float a, float b)
{
    Managed::Ref<System::Array> keys = System::Array::NewOf<VornaEngine::Keyframe>(2);
    keys->At<VornaEngine::Keyframe>(0) = VornaEngine::Keyframe{0.0f, a, b - a, b - a};
    keys->At<VornaEngine::Keyframe>(1) = VornaEngine::Keyframe{1.0f, b, b - a, b - a};
    Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
    curve->ConstructWithKeys(keys.Get());
    return curve;
}

// Every 8-bit value once per channel, in three different orders.
std::vector<Pixel> AllLevels()
{
    std::vector<Pixel> texels(size_t(kSize * kSize));
    for (int32_t i = 0; i < kSize * kSize; ++i)
        texels[size_t(i)] = Pixel{uint8_t(i % 256), uint8_t((i * 7 + 3) % 256), uint8_t((i * 13 + 100) % 256), 255};
    return texels;
}

// An n²-wide strip of n slices: slice k holds blue k, x within it red, y downward green, each inverted.
Managed::Ref<VornaEngine::Texture2D> InvertingStrip(int32_t n, int32_t height)
{
    const int32_t width = n * n;
    Managed::Ref<VornaEngine::Texture2D> strip = Managed::New<VornaEngine::Texture2D>();
    strip->ConstructWithMipmapLinear(width, height, 5, false, false);
    strip->SetName(System::String::New("GradingStrip").Get());
    Managed::Ref<System::Array> colors = System::Array::New(Managed::ClassOf<Color>::Get(), width * height);
    const float last = float(n - 1);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            colors->At<Color>(x + y * width) = Color{1.0f - float(x % n) / last, 1.0f - float(n - 1 - y) / last, 1.0f - float(x / n) / last, 1.0f};
    strip->SetPixelsDefault(colors.Get());
    strip->ApplyDefault();
    return strip;
}

class ColourCorrectionGLESTest : public PostEffectGLESTest
{
protected:
    PostEffects::ColorCurvesEffect& MakeCurves()
    {
        auto& curves = MakePostEffect<PostEffects::ColorCurvesEffect>();
        curves.curvesShader = PostShader(PostNames::kCurvesShader);
        curves.depthCurvesShader = PostShader(PostNames::kDepthCurvesShader);
        curves.selectiveShader = PostShader(PostNames::kSelectiveColorShader);
        curves.depthCurve = Line(0.0f, 1.0f);
        curves.depthRedCurve = Line(0.0f, 1.0f);
        curves.depthGreenCurve = Line(0.0f, 1.0f);
        curves.depthBlueCurve = Line(0.0f, 1.0f);
        return curves;
    }
    PostEffects::ColorLookupEffect& MakeLookup()
    {
        Caps().supports3DTextures = true;
        auto& lookup = MakePostEffect<PostEffects::ColorLookupEffect>();
        lookup.lutShader = PostShader(PostNames::kLookupShader);
        return lookup;
    }
};

TEST_F(ColourCorrectionGLESTest, CurvesInvertRedKeepGreenAndFlattenBlueOverEveryLevel)
{
    auto& curves = MakeCurves();
    curves.redCurve = Line(1.0f, 0.0f);
    curves.greenCurve = Line(0.0f, 1.0f);
    curves.blueCurve = Line(0.5f, 0.5f);
    // A texel of the fourth rows, which no bake writes.
    curves.PrepareResources();
    curves.rgbCurveTexture->SetPixel(7, 3, Color{0.2f, 0.4f, 0.6f, 1.0f});
    const std::vector<Pixel> texels = AllLevels();
    const std::vector<Pixel> pixels = Frame(curves, SourceOf(texels), "PostEffectCurves");
    EXPECT_FALSE(curves.bakeOnNextFrame);
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const Pixel& t = texels[size_t(y * kSize + x)];
            return Rgb{1.0f - t[0] / 255.0f, t[1] / 255.0f, 0.5f};
        },
        1, first);
    EXPECT_EQ(0, wrong) << first;
    const Color untouched = curves.rgbCurveTexture->GetPixel(7, 3);
    EXPECT_NEAR(0.2f, untouched.r, 0.01f);
    EXPECT_NEAR(0.6f, untouched.b, 0.01f);
    for (VornaEngine::Texture2D* table : {curves.rgbCurveTexture.Get(), curves.depthRgbCurveTexture.Get(), curves.depthCurveTexture.Get()})
        EXPECT_EQ(52, table->GetHideFlags());
    EXPECT_EQ(256, curves.rgbCurveTexture->GetWidth());
    EXPECT_EQ(4, curves.depthRgbCurveTexture->GetHeight());
    EXPECT_EQ(1, curves.depthCurveTexture->GetHeight());
}

TEST_F(ColourCorrectionGLESTest, CurveCasesKeepTheirTablesOrSwitchOff)
{
    // Curves not all set: the tables stay as they were and the frame still reads them.
    auto& partial = MakeCurves();
    partial.redCurve = Line(1.0f, 0.0f);
    partial.PrepareResources();
    for (int32_t x = 0; x < 256; ++x)
        for (int32_t row = 0; row < 3; ++row)
            partial.rgbCurveTexture->SetPixel(x, row, Color{0.25f, 0.25f, 0.25f, 1.0f});
    partial.rgbCurveTexture->ApplyDefault();
    const std::vector<Pixel> kept = Frame(partial, SourceOf(ColourChecker()), "PostEffectCurvesPartial");
    EXPECT_TRUE(Near(At(kept, 20, 30), Pixel{64, 64, 64, 255}, 1)) << Describe(At(kept, 20, 30));

    // The selective pass swaps the chosen colour after the curves, through a temporary; the depth
    // curves are not needed for that.
    auto& selective = MakeCurves();
    selective.depthCurve = nullptr;
    selective.depthRedCurve = nullptr;
    selective.redCurve = Line(0.0f, 1.0f);
    selective.greenCurve = Line(0.0f, 1.0f);
    selective.blueCurve = Line(0.0f, 1.0f);
    selective.selectiveCorrection = true;
    selective.selectiveFromColor = Color{200.0f / 255.0f, 100.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    selective.selectiveToColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
    std::vector<Pixel> two(size_t(kSize * kSize), Pixel{200, 100, 50, 255});
    for (int32_t i = 0; i < kSize * kSize / 2; ++i)
        two[size_t(i)] = Pixel{20, 200, 20, 255};
    const std::vector<Pixel> swapped = Frame(selective, SourceOf(two), "PostEffectCurvesSelective");
    EXPECT_TRUE(Near(At(swapped, 10, 50), Pixel{0, 0, 255, 255}, 1)) << Describe(At(swapped, 10, 50));
    EXPECT_TRUE(Near(At(swapped, 10, 10), Pixel{20, 200, 20, 255}, 1)) << Describe(At(swapped, 10, 10));

    // The advanced mode needs depth even without the depth correction.
    Caps().renderTextureFormatSupported[PostEffects::kDepthFormat] = false;
    auto& advanced = MakeCurves();
    advanced.mode = 1;
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> copied = Frame(advanced, SourceOf(texels), "PostEffectCurvesNoDepth");
    EXPECT_FALSE(advanced.GetEnabled());
    EXPECT_TRUE(Near(At(copied, 40, 9), texels[size_t(9 * kSize + 40)], 0));
}

// The depth correction: near curves that keep every level, far curves that invert them, and a
// depth curve that makes the farness the depth itself. Over a depth rising from left to right each
// texel is its own colour mixed toward its inverse by its column's depth; without the correction
// the same frame keeps the image as it was.
TEST_F(ColourCorrectionGLESTest, TheDepthCurvesMixTheFarCurvesInByTheCamerasDepth)
{
    std::vector<Pixel> depth(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const uint8_t d = uint8_t(x * 255 / (kSize - 1));
            depth[size_t(y * kSize + x)] = Pixel{d, d, d, 255};
        }
    Texture2D& depthTexture = m_Scene.NewTexture(kSize, kSize, depth);
    static const ShaderPropertyName s_DepthName(PostNames::kCameraDepthTexture);
    GetGlobalShaderPassContext()->properties.SetTextureId(s_DepthName.id, depthTexture.GetTextureID(), kTexDim2D);
    const std::vector<Pixel> texels = AllLevels();
    RenderTexture& source = SourceOf(texels);
    for (bool corrected : {true, false})
    {
        auto& curves = MakeCurves();
        curves.redCurve = Line(0.0f, 1.0f);
        curves.greenCurve = Line(0.0f, 1.0f);
        curves.blueCurve = Line(0.0f, 1.0f);
        curves.depthRedCurve = Line(1.0f, 0.0f);
        curves.depthGreenCurve = Line(1.0f, 0.0f);
        curves.depthBlueCurve = Line(1.0f, 0.0f);
        curves.useDepthCorrection = corrected;
        const std::vector<Pixel> pixels = Frame(curves, source, corrected ? "PostEffectCurvesByDepth" : "PostEffectCurvesWithoutDepth");
        EXPECT_EQ(corrected, (CameraOf(curves).GetDepthTextureMode() & 1) != 0) << "the correction asks the camera for depth";
        std::string first;
        const int32_t wrong = WrongPixels(
            pixels,
            [&](int32_t x, int32_t y) {
                const Pixel& t = texels[size_t(y * kSize + x)];
                const float farness = corrected ? float(depth[size_t(y * kSize + x)][0]) / 255.0f : 0.0f;
                auto mix = [&](uint8_t level) { return level / 255.0f + (1.0f - 2.0f * level / 255.0f) * farness; };
                return Rgb{mix(t[0]), mix(t[1]), mix(t[2])};
            },
            2, first);
        EXPECT_EQ(0, wrong) << corrected << " " << first;
    }
}

TEST_F(ColourCorrectionGLESTest, AnInvertingStripGradesEveryPointOfItsGrid)
{
    auto& lookup = MakeLookup();
    lookup.Convert(InvertingStrip(16, 16).Get(), System::String::New("Grading/Invert.png").Get());
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(lookup.lookupTexture.Get()));
    EXPECT_EQ(16, lookup.lookupTexture->GetWidth());
    EXPECT_EQ("Grading/Invert.png", System::String::ToUTF8(lookup.lookupSourcePath.Get()));
    // Points of the 16-step grid: (i, j, k) / 15 across the image.
    std::vector<Pixel> texels(size_t(kSize * kSize));
    for (int32_t p = 0; p < kSize * kSize; ++p)
        texels[size_t(p)] = Pixel{uint8_t((p % 16) * 17), uint8_t(((p / 16) % 16) * 17), uint8_t(((p / 256) % 16) * 17), 255};
    const std::vector<Pixel> pixels = Frame(lookup, SourceOf(texels), "PostEffectLookupInvert");
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const Pixel& t = texels[size_t(y * kSize + x)];
            return Rgb{1.0f - t[0] / 255.0f, 1.0f - t[1] / 255.0f, 1.0f - t[2] / 255.0f};
        },
        1, first);
    EXPECT_EQ(0, wrong) << first;

    // In linear colour space the lookup is taken on the gamma-encoded colour: grey 64 stays near 64.
    static const PlayerSettingsGraphicsHooks s_LinearHooks = {[] { return true; }, [] { return true; }, nullptr};
    PlayerSettings settings(kMemManager, kCreateObjectDefault);
    settings.m_ActiveColorSpace = 1;
    RenderTexture& grey = SourceOf(std::vector<Pixel>(size_t(kSize * kSize), Pixel{64, 64, 64, 255}));
    Caps().hasSRGBReadWrite = true; // the fixture puts the capabilities back
    std::vector<Pixel> linear;
    {
        // The settings and the hooks are put back however the frame ends, for later cases.
        struct LinearSettings
        {
            Object* previous = GetManagerFromContext(kPlayerSettingsSlot);
            explicit LinearSettings(PlayerSettings& settings)
            {
                SetManagerInContext(kPlayerSettingsSlot, &settings);
                SetPlayerSettingsGraphicsHooks(&s_LinearHooks);
            }
            ~LinearSettings()
            {
                SetPlayerSettingsGraphicsHooks(nullptr);
                SetManagerInContext(kPlayerSettingsSlot, previous);
            }
        } linearSettings(settings);
        linear = Frame(lookup, grey, "PostEffectLookupLinear");
    }
    Caps().hasSRGBReadWrite = false;
    EXPECT_TRUE(Near(At(linear, 10, 10), Pixel{64, 64, 64, 255}, 2)) << Describe(At(linear, 10, 10));
    const std::vector<Pixel> gamma = Frame(lookup, grey, "PostEffectLookupGamma");
    EXPECT_TRUE(Near(At(gamma, 10, 10), Pixel{191, 191, 191, 255}, 1)) << Describe(At(gamma, 10, 10));
}

TEST_F(ColourCorrectionGLESTest, LookupCasesOfTablesStripsAndDevices)
{
    // No table yet: the first frame makes the identity one, and the image comes back as it was.
    auto& lookup = MakeLookup();
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> identity = Frame(lookup, SourceOf(texels), "PostEffectLookupIdentity");
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(lookup.lookupTexture.Get()));
    EXPECT_EQ(16, lookup.lookupTexture->GetHeight());
    std::string first;
    EXPECT_EQ(0, WrongPixels(
                     identity,
                     [&](int32_t x, int32_t y) {
                         const Pixel& t = texels[size_t(y * kSize + x)];
                         return Rgb{t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f};
                     },
                     1, first))
        << first;

    // Strips: a height that is the square root of the width, and nothing else.
    const struct
    {
        int32_t width, height;
        bool valid;
    } strips[] = {{256, 16, true}, {1024, 32, true}, {256, 15, false}};
    for (const auto& strip : strips)
    {
        Managed::Ref<VornaEngine::Texture2D> texture = Managed::New<VornaEngine::Texture2D>();
        texture->ConstructWithMipmapLinear(strip.width, strip.height, 5, false, false);
        EXPECT_EQ(strip.valid, lookup.ValidDimensions(texture.Get())) << strip.width << " x " << strip.height;
    }
    EXPECT_FALSE(lookup.ValidDimensions(nullptr));
    PostLogRecorder log;
    VornaEngine::Texture3D* before = lookup.lookupTexture.Get();
    lookup.lookupSourcePath = System::String::New("old.png");
    Managed::Ref<VornaEngine::Texture2D> uneven = InvertingStrip(16, 15);
    lookup.Convert(uneven.Get(), System::String::New("new.png").Get());
    EXPECT_TRUE(log.Has("GradingStrip")) << "the warning names the strip";
    EXPECT_EQ("", System::String::ToUTF8(lookup.lookupSourcePath.Get()));
    EXPECT_EQ(before, lookup.lookupTexture.Get());
    lookup.Convert(nullptr, System::String::New("none.png").Get());
    EXPECT_TRUE(log.Has(PostNames::kNoLookupStrip));
    EXPECT_EQ(before, lookup.lookupTexture.Get());

    // Without 3D textures the image is copied and the effect stays on.
    Caps().supports3DTextures = false;
    auto& flat = MakePostEffect<PostEffects::ColorLookupEffect>();
    flat.lutShader = PostShader(PostNames::kLookupShader);
    flat.lookupTexture = nullptr;
    const std::vector<Pixel> copied = Frame(flat, SourceOf(texels), "PostEffectLookupNo3D");
    EXPECT_TRUE(flat.GetEnabled());
    EXPECT_TRUE(flat.effectSupported);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(flat.lookupTexture.Get())) << "no table made";
    EXPECT_TRUE(Near(At(copied, 40, 9), texels[size_t(9 * kSize + 40)], 0));
}

TEST_F(ColourCorrectionGLESTest, ContrastEnhanceSharpensAStepEdgeAsTheChainOnTheCpu)
{
    // A light band on dark, its steps away from the quarter copy's texel edges; the image's edges
    // agree, whatever the temporaries' wrap.
    std::vector<Pixel> texels(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            texels[size_t(y * kSize + x)] = x >= 30 && x < 46 ? Pixel{180, 170, 160, 255} : Pixel{60, 70, 80, 255};
    const FloatImage image = ImageOf(texels);
    const FloatImage half = Pass(32, 32, [&](float u, float v) { return image.Sample(u, v); });
    const FloatImage quarter = Pass(16, 16, [&](float u, float v) { return half.Sample(u, v); });
    for (float intensity : {1.5f, 0.0f})
    {
        auto& contrast = MakePostEffect<PostEffects::ContrastEnhanceEffect>();
        contrast.blurShader = PostShader(PostNames::kSeparableBlurShader);
        contrast.compositeShader = PostShader(PostNames::kContrastCompositeShader);
        contrast.intensity = intensity;
        contrast.blurSpread = 1.5f;
        const std::vector<Pixel> pixels = Frame(contrast, SourceOf(texels), intensity > 0.0f ? "PostEffectContrastEdge" : "PostEffectContrastNone");
        const FloatImage blurred = ThreeTapBlur(ThreeTapBlur(quarter, 0.0f, 1.5f / 16.0f), 1.5f / 16.0f, 0.0f);
        std::string first;
        const int32_t wrong = WrongPixels(
            pixels,
            [&](int32_t x, int32_t y) {
                const Rgb c = image.At(x, y);
                const Rgb b = blurred.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
                return Rgb{c.r + (c.r - b.r) * intensity, c.g + (c.g - b.g) * intensity, c.b + (c.b - b.b) * intensity};
            },
            3, first);
        EXPECT_EQ(0, wrong) << intensity << " " << first;
        // Even at intensity 0 both blurs ran: the last offsets are the horizontal ones.
        const VornaEngine::Vector4 offsets = contrast.blurMaterial->GetVectorByName(System::String::New(PostNames::kOffsets).Get());
        EXPECT_FLOAT_EQ(1.5f / 16.0f, offsets.x);
        EXPECT_FLOAT_EQ(0.0f, offsets.y);
        if (intensity > 0.0f)
        {
            EXPECT_LT(At(pixels, 28, 20)[0], 60) << "the dark side darkened at the step";
            EXPECT_GT(At(pixels, 31, 20)[0], 180) << "the light side lightened at the step";
        }
    }
}
} // namespace
