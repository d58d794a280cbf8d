// The one-material image effects on llvmpipe: a 64 × 64 source filled from a CPU image is drawn
// through each effect's shader (the content builder's template, compiled in memory) into the
// forward loop's target and read back against the effect's formula over the same texels (±1,
// ±2 where the twirl samples between texels); with the support check, the material made on
// demand and after a switch off, and the values the distortion and edges hand their shaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Tests/Game/ImageEffects/ImageEffectRig.h"

using namespace imageeffecttest;

namespace
{
// The CPU reference for one texel, in the form CountWrong calls: all three channels are rebuilt
// from one luminance, so a colour's hue is lost and only its brightness counts.
Pixel SepiaOf(const std::vector<Pixel>& texels, int32_t x, int32_t y)
{
    const Pixel& t = texels[size_t(y * kSize + x)];
    const float l = (0.299f * t[0] + 0.587f * t[1] + 0.114f * t[2]) / 255.0f;
    // The offsets push the result past 0 and 1, and ToByte clamps it there. Black (l = 0) gives
    // (49, 0, 0), and white (l = 1) gives (255, 241, 199).
    return Pixel{ToByte(l + 0.191f), ToByte(l - 0.054f), ToByte(l - 0.221f), 255};
}
} // namespace

TEST_F(ImageEffectGLESTest, SepiaTonesEachTexelByItsLuminance)
{
    const std::vector<Pixel> texels = ColourChecker();
    auto& sepia = MakeEffect<ImageEffects::SepiaEffect>(Names::kSepiaShader);
    // MakeEffect has already run Start, which switches an effect off when it has no usable shader.
    // Stopping here keeps such a failure from showing up as a screen of wrong texels.
    ASSERT_TRUE(sepia.GetEnabled());
    const std::vector<Pixel> pixels = Render(sepia, SourceOf(texels), "Sepia");
    std::string first;
    // The message is streamed only after the comparison has failed, so by then CountWrong has
    // written the first wrong texel into it.
    EXPECT_EQ(0, CountWrong(pixels, &SepiaOf, texels, 1, first)) << first;
}

TEST_F(ImageEffectGLESTest, ATwirlTurnsTheInsideOfItsRadiusAndLeavesTheRestAlone)
{
    const std::vector<Pixel> texels = ColourChecker();
    auto& twirl = MakeEffect<ImageEffects::TwirlEffect>(Names::kTwirlShader);
    // No twirl property is set here, so the frame comes from the component's own defaults. The 50
    // degrees, the centre and the 0.3 radius in the reference below have to change together with
    // them.
    const std::vector<Pixel> pixels = Render(twirl, SourceOf(texels), "Twirl");
    // The shader's turn worked on the CPU: 50 degrees about (0.5, 0.5), fading out at 0.3.
    const float a = 50.0f * 0.017453292f;
    int32_t wrong = 0;
    // Counts texels the turn visibly changes in the reference itself. A pattern too flat to show
    // the turn would let the comparison pass while proving nothing.
    int32_t moved = 0;
    std::string first;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            // The offset of the texel's centre from the middle of the image: x = 32 gives 32.5 /
            // 64 − 0.5 = 0.0078.
            const float u = (x + 0.5f) / kSize - 0.5f;
            const float v = (y + 0.5f) / kSize - 0.5f;
            // The weight is 1 at the centre and falls in a straight line to 0 at a distance of
            // 0.3, about 19 texels. Halfway out, at 0.15, it is 0.5, and the clamp holds it at 0
            // beyond the radius.
            const float inside = std::clamp(1.0f - std::sqrt((u / 0.3f) * (u / 0.3f) + (v / 0.3f) * (v / 0.3f)), 0.0f, 1.0f);
            const float tu = std::cos(a) * u - std::sin(a) * v;
            const float tv = std::sin(a) * u + std::cos(a) * v;
            // The weight blends between the plain offset and the fully turned one, so it scales
            // the shift and not the angle. At weight 0 the sample falls on the texel's own centre
            // and returns that texel unchanged.
            const Rgb s = Sample(texels, 0.5f + u + (tu - u) * inside, 0.5f + v + (tv - v) * inside);
            const Pixel want{ToByte(s.r), ToByte(s.g), ToByte(s.b), 255};
            moved += inside > 0.0f && !Near(want, texels[size_t(y * kSize + x)], 1);
            // Outside the radius the frame is held to the source itself at ±1, tighter than the ±2
            // below. The increment stands last in the condition, so it runs only for a miss, and
            // only the first miss writes the message. A texel that fails both checks is counted
            // twice.
            if (inside == 0.0f && !Near(At(pixels, x, y), texels[size_t(y * kSize + x)], 1) && wrong++ == 0)
                first = "outside " + std::to_string(x) + "," + std::to_string(y);
            if (!Near(At(pixels, x, y), want, 2) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(want);
        }
    EXPECT_EQ(0, wrong) << first;
    EXPECT_GT(moved, 100) << "the turn shows";
}

// Only the values left in the material matter here, so OnRenderImage is called directly, without
// the read-back and picture that Render adds.
TEST_F(ImageEffectGLESTest, TheDistortionHandsItsShaderTheTurnMirroredOnAnUpsideDownSource)
{
    auto& twirl = MakeEffect<ImageEffects::TwirlEffect>(Names::kTwirlShader);
    // An off-centre y is needed to see the mirroring: 0.5 would map onto itself, while 0.2 becomes
    // 1 − 0.2 = 0.8.
    twirl.centrePoint = VornaEngine::Vector2{0.5f, 0.2f};
    struct Case
    {
        bool upsideDown;
        float twist;
        float angle;
        float centreY;
    };
    // The upside-down source expects both the angle's sign and the centre's y to change. The zero
    // twist follows it to show that nothing from the mirrored frame remains in the material.
    const Case cases[] = {{false, 50.0f, 50.0f, 0.2f}, {true, 50.0f, -50.0f, 0.8f}, {false, 0.0f, 0.0f, 0.2f}};
    for (const Case& c : cases)
    {
        // A fresh source for each case, because the flip is stored in the texture and would carry
        // over into the next one.
        RenderTexture& source = SourceOf(ColourChecker());
        if (c.upsideDown)
        {
            // A device without the GL conventions draws textures upside down and says so in the texel height.
            DeviceCapabilities& caps = m_Device->GetMutableCapabilities();
            // The capability belongs to the whole device, so it is lowered only around
            // SetTexelSizeFlip and put back at once. The drawing that follows then runs under the
            // device's real setting.
            const bool conventions = caps.usesOpenGLConventions;
            caps.usesOpenGLConventions = false;
            source.SetTexelSizeFlip(false);
            caps.usesOpenGLConventions = conventions;
        }
        // Confirms that the flip took hold. Without it the mirrored case could be checked against
        // a source that is still upright.
        ASSERT_EQ(c.upsideDown, source.GetTexelSize().y < 0.0f);
        twirl.twistDegrees = c.twist;
        twirl.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        VornaEngine::Material& material = *twirl.GetEffectMaterial();
        // The shader receives radians: 50 degrees times π / 180 is about 0.8727.
        EXPECT_FLOAT_EQ(c.angle * 0.017453292f, material.GetFloatByName(System::String::New(Names::kAngle).Get())) << c.upsideDown;
        const VornaEngine::Vector4 centre = material.GetVectorByName(System::String::New(Names::kCenterRadius).Get());
        EXPECT_FLOAT_EQ(c.centreY, centre.y) << c.upsideDown;
        // The radius travels in z of the same vector as the centre. It is the component's default,
        // since the test leaves it unset.
        EXPECT_FLOAT_EQ(0.3f, centre.z);
    }
}

TEST_F(ImageEffectGLESTest, AnEffectWithoutItsShaderSwitchesOffAndAMaterialIsMadeAgainAfterASwitchOff)
{
    // With a null name MakeEffect leaves the shader field unset but still runs Start, and that is
    // where the effect turns itself off.
    auto& missing = MakeEffect<ImageEffects::SepiaEffect>(nullptr);
    EXPECT_FALSE(missing.GetEnabled()) << "no shader: off at start";

    auto& sepia = MakeEffect<ImageEffects::SepiaEffect>(Names::kSepiaShader);
    // The pointer is kept across the switch off below, so that the same wrapper can be asked
    // whether its native object is still alive.
    VornaEngine::Material* first = sepia.GetEffectMaterial();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, sepia.GetEffectMaterial()) << "kept while the effect runs";
    EXPECT_EQ(ImageEffects::kEffectMaterialHideFlags, first->GetHideFlags());
    auto& other = MakeEffect<ImageEffects::SepiaEffect>(Names::kSepiaShader);
    EXPECT_NE(first, other.GetEffectMaterial()) << "each instance owns its own";
    sepia.SetEnabled(false);
    // The wrapper pointer itself is not null here. OperatorBool is what tells a destroyed object
    // from a living one, so a plain null check would not do.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(first)) << "destroyed when switched off";
    sepia.SetEnabled(true);
    // Enabling alone is not what the test relies on: it is this getter that has to hand out a
    // living material again, and a different one from the first.
    VornaEngine::Material* second = sepia.GetEffectMaterial();
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(second));
    EXPECT_NE(first, second);
}

TEST_F(ImageEffectGLESTest, EdgesSendTheSquareOfTheirThresholdAndDarkenOnlyAColourSplit)
{
    // Two flat halves, red for x up to 31 and blue from 32, so the only edge is the vertical line
    // between those two columns.
    std::vector<Pixel> split(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            split[size_t(y * kSize + x)] = x < kSize / 2 ? Pixel{200, 40, 40, 255} : Pixel{40, 40, 200, 255};
    auto& edges = MakeEffect<ImageEffects::EdgeDetectionEffect>(Names::kEdgeDetectionShader);
    edges.edgeThreshold = 0.5f;
    const std::vector<Pixel> pixels = Render(edges, SourceOf(split), "Edges");
    // The property holds the plain threshold and the shader gets its square: 0.5 × 0.5 = 0.25. It
    // is read after Render, once the frame has filled the material.
    EXPECT_FLOAT_EQ(0.25f, edges.GetEffectMaterial()->GetFloatByName(System::String::New(Names::kEdgeThreshold).Get()));
    for (int32_t x = 0; x < kSize; ++x)
    {
        // The columns on both sides of the border, 31 and 32, turn black. Columns 30 and 33 must
        // already keep their source colour, so the line is exactly two texels wide.
        const bool atSplit = x == kSize / 2 - 1 || x == kSize / 2;
        const Pixel want = atSplit ? Pixel{0, 0, 0, 255} : split[size_t(32 * kSize + x)];
        EXPECT_TRUE(Near(At(pixels, x, 32), want, 1)) << x << ": " << Describe(At(pixels, x, 32));
    }
}

namespace
{
// A point-filtered ramp of 256 texels: (i, i / 2, 255 − i).
std::vector<Pixel> RampTexels()
{
    // The three channels run differently, so a lookup that mixes them up shows: texel 100 is (100,
    // 50, 155).
    std::vector<Pixel> ramp;
    for (int32_t i = 0; i < 256; ++i)
        ramp.push_back(Pixel{uint8_t(i), uint8_t(i / 2), uint8_t(255 - i), 255});
    return ramp;
}

// Point sampling of the ramp, with the texels built once on first use. The clamp matters at the
// top, where u = 1 gives index 256, and wherever a shift carries u past 1.
const Pixel& RampAt(float u)
{
    static const std::vector<Pixel> ramp = RampTexels();
    return ramp[size_t(std::clamp(int32_t(std::floor(u * 256.0f)), 0, 255))];
}

// The luminance plus the 0.1 shift picks one ramp texel for all three channels. Black reads index
// 25 (0.1 × 256 = 25.6) and gives (25, 12, 230), while white runs past the end and gives (255,
// 127, 0).
Pixel GrayscaleOf(const std::vector<Pixel>& texels, int32_t x, int32_t y)
{
    const Pixel& t = texels[size_t(y * kSize + x)];
    const Pixel& r = RampAt((0.299f * t[0] + 0.587f * t[1] + 0.114f * t[2]) / 255.0f + 0.1f);
    return Pixel{r[0], r[1], r[2], 255};
}

// Each channel looks up its own place and takes only its own component there. A byte b lands on
// ramp texel b, since b / 255 × 256 lies just above b, so (100, 100, 100) becomes (100, 50, 155).
Pixel ColorRampOf(const std::vector<Pixel>& texels, int32_t x, int32_t y)
{
    const Pixel& t = texels[size_t(y * kSize + x)];
    return Pixel{RampAt(t[0] / 255.0f)[0], RampAt(t[1] / 255.0f)[1], RampAt(t[2] / 255.0f)[2], 255};
}
} // namespace

TEST_F(ImageEffectGLESTest, GrayscaleAndTheColourRampLookTheirTexelsUpInTheRamp)
{
    const std::vector<Pixel> texels = ColourChecker();
    // The same RampTexels feed the texture and RampAt, so the shader and the reference cannot
    // drift apart.
    Texture2D& ramp = m_Scene.NewTexture(256, 1, RampTexels());
    RenderTexture& source = SourceOf(texels);
    std::string first;

    auto& gray = MakeEffect<ImageEffects::GrayscaleEffect>(Names::kGrayscaleShader);
    gray.rampTexture = Wrap<VornaEngine::Texture>(ramp);
    // Has to equal the 0.1 written into GrayscaleOf.
    gray.rampShift = 0.1f;
    EXPECT_EQ(0, CountWrong(Render(gray, source, "Grayscale"), &GrayscaleOf, texels, 1, first)) << first;

    auto& remap = MakeEffect<ImageEffects::ColorCorrectionRampEffect>(Names::kColorRampShader);
    remap.rampTexture = Wrap<VornaEngine::Texture>(ramp);
    EXPECT_EQ(0, CountWrong(Render(remap, source, "ColorRamp"), &ColorRampOf, texels, 1, first)) << first;
}

TEST_F(ImageEffectGLESTest, AVortexTurnsMostNearItsCentre)
{
    const std::vector<Pixel> texels = ColourChecker();
    auto& vortex = MakeEffect<ImageEffects::VortexEffect>(Names::kVortexShader);
    const std::vector<Pixel> pixels = Render(vortex, SourceOf(texels), "Vortex");
    // The angle here and the 0.4 radius below stand for the component's defaults, as no vortex
    // property is set.
    const float angle = 50.0f * 0.017453292f;
    int32_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const float u = (x + 0.5f) / kSize - 0.5f;
            const float v = (y + 0.5f) / kSize - 0.5f;
            // Here the angle itself fades, where the twirl fades the shift. At a distance of 0.2
            // the turn is 25 degrees, and from 0.4 outwards it is 0, which leaves the texel as it
            // was.
            const float a = angle * std::clamp(1.0f - std::sqrt((u / 0.4f) * (u / 0.4f) + (v / 0.4f) * (v / 0.4f)), 0.0f, 1.0f);
            // A pure rotation keeps the distance from the centre, so texels inside the radius only
            // ever read from inside it.
            const Rgb s = Sample(texels, 0.5f + std::cos(a) * u - std::sin(a) * v, 0.5f + std::sin(a) * u + std::cos(a) * v);
            const Pixel want{ToByte(s.r), ToByte(s.g), ToByte(s.b), 255};
            if (!Near(At(pixels, x, y), want, 2) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(want);
        }
    EXPECT_EQ(0, wrong) << first;
}

namespace
{
// The blur without spread passes: four taps a source texel to each side of every quarter-size
// texel's centre, rounded to 8 bits, then that quarter-size image stretched back with bilinear
// filtering.
std::vector<Pixel> QuarterBlurOf(const std::vector<Pixel>& texels)
{
    // 64 / 4 = 16 texels a side.
    constexpr int32_t q = kSize / 4;
    std::vector<Pixel> quarter(size_t(q * q));
    for (int32_t j = 0; j < q; ++j)
        for (int32_t i = 0; i < q; ++i)
        {
            // The centre of a quarter-size texel falls on a corner between source texels: i = 0
            // gives 0.5 / 16, which is 2 source texels in.
            const float u = (i + 0.5f) / q;
            const float v = (j + 0.5f) / q;
            float sum = 0.0f;
            // One texel away from that corner each tap lands on another corner and averages 2 × 2
            // texels. Together the four average the whole 4 × 4 block under the quarter-size
            // texel.
            static const float kTaps[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
            for (const float (&o)[2] : kTaps)
                sum += Sample(texels, u + o[0] / kSize, v + o[1] / kSize).r * 0.25f;
            // Only red is sampled and then copied to the other channels, so this reference holds
            // for grey images alone.
            quarter[size_t(j * q + i)] = Pixel{ToByte(sum), ToByte(sum), ToByte(sum), 255};
        }
    std::vector<Pixel> out(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            // The position in quarter-size texels, relative to their centres. It runs from −0.375
            // at x = 0, hence the clamping in the lookup. Column 24 of the white block lies at
            // 5.625, between a black and a white texel, and reads 0.625, or 159.
            const float fx = (x + 0.5f) / kSize * q - 0.5f;
            const float fy = (y + 0.5f) / kSize * q - 0.5f;
            const int32_t x0 = int32_t(std::floor(fx));
            const int32_t y0 = int32_t(std::floor(fy));
            auto at = [&](int32_t tx, int32_t ty) { return quarter[size_t(std::clamp(ty, 0, q - 1) * q + std::clamp(tx, 0, q - 1))][0] / 255.0f; };
            const float wx = fx - x0;
            const float wy = fy - y0;
            const float value = (at(x0, y0) * (1 - wx) + at(x0 + 1, y0) * wx) * (1 - wy) + (at(x0, y0 + 1) * (1 - wx) + at(x0 + 1, y0 + 1) * wx) * wy;
            out[size_t(y * kSize + x)] = Pixel{ToByte(value), ToByte(value), ToByte(value), 255};
        }
    return out;
}
} // namespace

TEST_F(ImageEffectGLESTest, TheBlurWithoutSpreadPassesIsItsQuarterSizeDownsampleStretchedBack)
{
    const std::vector<Pixel> texels = WhiteBlock();
    VornaEngine::GameObject& object = NewEffectObject();
    // Built by hand because MakeEffect sets a field called effectShader, and the blur takes its
    // shader in filterShader.
    auto& blur = *object.AddComponentOfType<ImageEffects::BlurEffect>();
    blur.filterShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kBlurShader)));
    blur.iterationCount = 0;
    blur.Start();
    ASSERT_TRUE(blur.GetEnabled());
    EXPECT_EQ(ImageEffects::kSharedBlurMaterialHideFlags, blur.GetBlurMaterial()->GetHideFlags());
    // Taken as a baseline before the frame, so the check covers what this frame borrows and not
    // what was already out.
    const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
    const std::vector<Pixel> pixels = Render(blur, SourceOf(texels), "Blur");
    EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << "every temporary returned";
    const std::vector<Pixel> expected = QuarterBlurOf(texels);
    int32_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            if (!Near(At(pixels, x, y), expected[size_t(y * kSize + x)], 2) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(expected[size_t(y * kSize + x)]);
    EXPECT_EQ(0, wrong) << first;

    // A second blur shares the material; switching either off destroys it for both.
    auto& second = *object.AddComponentOfType<ImageEffects::BlurEffect>();
    second.filterShader = blur.filterShader;
    EXPECT_EQ(blur.GetBlurMaterial(), second.GetBlurMaterial());
    // Held from before the switch off, because asking the getter afterwards would make a new
    // material and hide that the shared one is gone.
    VornaEngine::Material* shared = blur.GetBlurMaterial();
    second.SetEnabled(false);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(shared));
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(blur.GetBlurMaterial())) << "made again on the next use";
}

TEST_F(ImageEffectGLESTest, TheGlowClampsItsSettingsEachFrameAndReturnsItsTemporaries)
{
    auto& glow = *NewEffectObject().AddComponentOfType<ImageEffects::GlowEffect>();
    glow.Start();
    EXPECT_FALSE(glow.GetEnabled()) << "no downsample shader";
    // The failed Start left the component off, and the second Start below expects to find it on.
    glow.SetEnabled(true);
    glow.downsampleShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowDownsampleShader)));
    glow.blurShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowBlurShader)));
    glow.compositeShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowCompositeShader)));
    glow.Start();
    ASSERT_TRUE(glow.GetEnabled());
    RenderTexture& source = SourceOf(WhiteBlock());
    struct Case
    {
        float strength;
        float spread;
        int32_t passes;
        float readStrength;
        float readSpread;
        float blurAlpha;
    };
    // The first case clamps strength from above and spread from below, the second clamps spread
    // from above and exceeds the pass limit, and the third lies in range and must come back
    // unchanged. The third has to stay last, because the read-back after the loop looks at its
    // frame.
    const Case cases[] = {{12.0f, 0.2f, 3, 10.0f, 0.5f, 1.25f}, {5.0f, 1.5f, 40, 5.0f, 1.0f, 1.25f}, {1.0f, 0.7f, 0, 1.0f, 0.7f, 0.25f}};
    for (const Case& c : cases)
    {
        glow.glowStrength = c.strength;
        glow.blurTapSpread = c.spread;
        glow.blurPassCount = c.passes;
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        glow.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << c.strength;
        // The clamped values are written back to the component's own fields, so a script reading
        // them after the frame sees 10 and not 12.
        EXPECT_FLOAT_EQ(c.readStrength, glow.glowStrength);
        EXPECT_FLOAT_EQ(c.readSpread, glow.blurTapSpread);
        EXPECT_LE(glow.blurPassCount, 30);
        const VornaEngine::Color blurColour = glow.GetBlurMaterial()->GetColorByName(System::String::New("_Color").Get());
        EXPECT_FLOAT_EQ(c.blurAlpha, blurColour.a) << c.strength;
    }
    // The last frame, without spread passes, adds over the unchanged image: the block stays white,
    // its surround brightens and the far corners stay dark.
    const std::vector<Pixel> pixels = ReadBack();
    EXPECT_TRUE(Near(At(pixels, 32, 32), Pixel{255, 255, 255, 255}, 1)) << Describe(At(pixels, 32, 32));
    // Two texels left of the block, which starts at x = 24.
    EXPECT_GT(At(pixels, 22, 32)[0], 0) << "the glow spreads past the block";
    EXPECT_EQ(0, At(pixels, 2, 2)[0]) << "far corners stay dark";
}

// The blur and the glow work at a quarter of their source's sides (integer division): the frame
// leaves a temporary of that size free in the pool, which a script asking for that size takes.
TEST_F(ImageEffectGLESTest, TheBlurAndTheGlowWorkAtAQuarterOfTheirSourcesSides)
{
    VornaEngine::GameObject& object = NewEffectObject();
    auto& blur = *object.AddComponentOfType<ImageEffects::BlurEffect>();
    blur.filterShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kBlurShader)));
    auto& glow = *object.AddComponentOfType<ImageEffects::GlowEffect>();
    glow.downsampleShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowDownsampleShader)));
    glow.blurShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowBlurShader)));
    glow.compositeShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowCompositeShader)));
    struct Case
    {
        bool glow;
        int32_t width, height;
        int32_t quarterWidth, quarterHeight;
    };
    // Integer division drops the remainder: 6 × 5 gives 1 × 1 and 1023 × 767 gives 255 × 191.
    for (const Case& c : {Case{false, 6, 5, 1, 1}, Case{true, 1023, 767, 255, 191}, Case{false, 64, 64, 16, 16}})
    {
        RenderTexture& source = NewRenderTexture(c.width, c.height);
        RenderTexture& target = NewRenderTexture(c.width, c.height);
        TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
        // Empties the pool first, so that the free count after the frame covers only this frame's
        // temporaries.
        pool.Cleanup();
        if (c.glow)
            glow.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(target));
        else
            blur.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(target));
        EXPECT_EQ(0u, pool.GetInUseCount()) << c.width;
        const size_t free = pool.GetFreeCount();
        // Also keeps free − 1 below from wrapping round, as the count is unsigned.
        ASSERT_GT(free, 0u) << c.width;
        // A request that matches a free temporary takes it and lowers the count by one. A size the
        // frame never used would be created new and leave the count as it was, which is how a
        // wrong size is caught.
        Managed::Ref<VornaEngine::RenderTexture> quarter = VornaEngine::RenderTexture::GetTemporaryWithDepth(c.quarterWidth, c.quarterHeight, 0);
        EXPECT_EQ(free - 1, pool.GetFreeCount()) << c.width << " x " << c.height << ": no " << c.quarterWidth << " x " << c.quarterHeight << " temporary";
        VornaEngine::RenderTexture::ReleaseTemporary(quarter.Get());
        // The frame drew into this case's own target, so the rig's target is made current again.
        RenderTexture::SetActive(m_Target, 0, 0, 0, 0);
    }
}
