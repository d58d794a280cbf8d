// The effects that carry something from frame to frame, on llvmpipe: the contrast stretch's
// adapted range in its 1 × 1 pair, the motion blur's history and the noise's held scratches and
// seeded draws; each frame read back against the effect's formula over the uploaded texels and
// checked to return every temporary it took.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/ImageEffects/ContrastStretchEffect.h"
#include "Game/ImageEffects/MotionBlurEffect.h"
#include "Game/ImageEffects/NoiseEffect.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Misc/TimeManager.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Screen.h"
#include "Tests/Game/ImageEffects/ImageEffectRig.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

using namespace imageeffecttest;

namespace
{
// A frame of exactly this length as the engine's clock reports it (a time scale of 0 for none).
void SetFrameLength(float seconds)
{
    // Brings the time manager to a state where its last Update measures just the chosen advance.
    // The maximum is raised to 10 seconds so that the longest frame used here is not cut short,
    // and the updates before the clock moves leave no earlier time to be counted in.
    TimeManager& time = GetTimeManager();
    time.SetMaximumDeltaTime(10.0f);
    time.SetTimeScale(seconds == 0.0f ? 0.0f : 1.0f);
    time.ResetTime(true);
    time.Update();
    time.Update();
    // For a length of 0 the clock still advances by half a second; the zero comes from the time
    // scale, not from a clock at rest.
    WorldTest::AdvanceClock(seconds == 0.0f ? 0.5 : double(seconds));
    time.Update();
}

void RestoreClock()
{
    // The time manager is shared with the other tests, and SetFrameLength may have left it with a
    // scale of 0 and the raised maximum.
    GetTimeManager().SetTimeScale(1.0f);
    GetTimeManager().SetMaximumDeltaTime(TimeManager::kDefaultMaximumDeltaTime);
}

// The count defaults to a whole frame; smaller sources and patterns pass width × height, which has
// to match the texture they fill.
std::vector<Pixel> Flat(const Pixel& pixel, int32_t count = kSize * kSize)
{
    return std::vector<Pixel>(size_t(count), pixel);
}

// Adds the clock's restoration, a checked frame and a whole-image comparison to the shared rig.
// Frame draws into m_Target whatever the size of the source.
class FrameToFrameEffectGLESTest : public ImageEffectGLESTest
{
protected:
    void TearDown() override
    {
        RestoreClock();
        ImageEffectGLESTest::TearDown();
    }
    ImageEffects::ContrastStretchEffect& MakeContrastStretch()
    {
        auto& effect = *NewEffectObject().AddComponentOfType<ImageEffects::ContrastStretchEffect>();
        // All four shaders are in place before Start, which disables an effect whose shaders it
        // cannot use.
        effect.luminanceShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kLuminanceShader)));
        effect.reduceShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kReduceShader)));
        effect.adaptShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kAdaptShader)));
        effect.applyShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kApplyShader)));
        effect.Start();
        return effect;
    }
    // One frame of the effect into the target, checked to return its temporaries.
    template<class Effect>
    void Frame(Effect& effect, RenderTexture& source)
    {
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        effect.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << "every temporary returned";
    }
    // Returns how many texels differ by more than the tolerance and describes the first of them.
    // The string stays untouched when none differs, so a caller can stream it into the failure
    // message without a check.
    int32_t CountOff(const std::vector<Pixel>& pixels, const std::vector<Pixel>& expected, int32_t tolerance, std::string& first)
    {
        int32_t wrong = 0;
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
                if (!Near(At(pixels, x, y), expected[size_t(y * kSize + x)], tolerance) && wrong++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " +
                            Describe(expected[size_t(y * kSize + x)]);
        return wrong;
    }
};
} // namespace

TEST_F(FrameToFrameEffectGLESTest, TheContrastStretchSpreadsTheFramesLuminanceRangeOverTheWholeScale)
{
    // Greys from 30 to 219 across the frame: the range the reduction finds, stretched to 0–255.
    std::vector<Pixel> texels(size_t(kSize * kSize));
    std::vector<Pixel> expected(texels.size());
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            // x runs to 63, so the brightest grey is 30 + 3 × 63 = 219 and the range is 189 wide.
            // At x = 21 the grey of 93 stretches to 63 / 189, a third of the scale, which is 85.
            const uint8_t grey = uint8_t(30 + 3 * x);
            texels[size_t(y * kSize + x)] = Pixel{grey, grey, grey, 255};
            const uint8_t stretched = ToByte(float(grey - 30) / 189.0f);
            expected[size_t(y * kSize + x)] = Pixel{stretched, stretched, stretched, 255};
        }
    auto& stretch = MakeContrastStretch();
    ASSERT_TRUE(stretch.GetEnabled());
    // A rate of 1 adopts the new range entirely in one frame, so the expected values need no
    // account of what the pair held before.
    stretch.adaptRate = 1.0f;
    SetFrameLength(1.0f);
    Frame(stretch, SourceOf(texels));
    std::string first;
    EXPECT_EQ(0, CountOff(ReadBackFrame("ImageEffectContrastStretch"), expected, 1, first)) << first;
    // The index switches between 0 and 1 with each of the two frames here, as one texture is read
    // while the other is written.
    EXPECT_EQ(1, stretch.adaptIndex);

    // A flat grey inside the limits is stretched only to them: (0.4 − 0.2) / (0.6 − 0.2).
    Frame(stretch, SourceOf(Flat(Pixel{102, 102, 102, 255})));
    EXPECT_EQ(0, stretch.adaptIndex) << "the pair swapped back";
    // 102 / 255 is 0.4, halfway between the limits, hence 128.
    EXPECT_TRUE(Near(At(ReadBack(), 20, 20), Pixel{128, 128, 128, 255}, 1)) << Describe(At(ReadBack(), 20, 20));
}

TEST_F(FrameToFrameEffectGLESTest, TheContrastStretchBlendIsFrameRateIndependentAndClamped)
{
    auto& stretch = MakeContrastStretch();
    RenderTexture& source = SourceOf(Flat(Pixel{102, 102, 102, 255}));
    struct Case
    {
        float frame;
        float rate;
        float blend;
    };
    // The expected blend is 1 − (1 − rate)^(30 × seconds). At a thirtieth of a second it equals
    // the rate; 0.1 seconds at 0.5 gives 1 − 0.5³ = 0.875. A frame of no length is raised to 0.01
    // and a very long one approaches 1.
    const Case cases[] = {{1.0f / 30.0f, 0.02f, 0.02f}, {0.1f, 0.5f, 0.875f}, {0.0f, 0.02f, 0.01f}, {10.0f, 0.5f, 1.0f}};
    for (const Case& c : cases)
    {
        stretch.adaptRate = c.rate;
        SetFrameLength(c.frame);
        Frame(stretch, source);
        const VornaEngine::Vector4 parameters = stretch.GetAdaptMaterial()->GetVectorByName(System::String::New(Names::kAdaptParameters).Get());
        EXPECT_NEAR(c.blend, parameters.x, 1e-4f) << c.frame;
        // The limits 0.2 and 0.6 stay the same whatever the frame length.
        EXPECT_FLOAT_EQ(0.2f, parameters.y);
        EXPECT_FLOAT_EQ(0.6f, parameters.z);
    }
}

TEST_F(FrameToFrameEffectGLESTest, TheContrastStretchReducesAnySizeToOneTexelAndKeepsItsPairOnlyWhileEnabled)
{
    auto& stretch = MakeContrastStretch();
    // With a rate of 1 the result for one size does not depend on the size rendered before it.
    stretch.adaptRate = 1.0f;
    SetFrameLength(0.5f);
    // 1 × 1 skips the halving; 1 × 300 halves its height alone.
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {1, 300}, {6, 5}};
    for (const auto& [width, height] : sizes)
    {
        Frame(stretch, SourceOf(Flat(Pixel{230, 230, 230, 255}, width * height), width, height));
        // (0.9 − 0.2) / (0.9 − 0.2): the flat bright frame at the top of its range.
        EXPECT_TRUE(Near(At(ReadBack(), 32, 32), Pixel{255, 255, 255, 255}, 1)) << width << "x" << height << " " << Describe(At(ReadBack(), 32, 32));
    }
    // Kept as a plain pointer so that the test can ask after the disabling whether the engine
    // texture behind it is gone.
    VornaEngine::RenderTexture* first = stretch.GetAdaptTarget(0);
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(first));
    EXPECT_EQ(1, first->GetWidth());
    EXPECT_EQ(61, first->GetHideFlags());
    // Disabling has to destroy both textures and also empty their array slots, so that enabling
    // makes new ones instead of finding dead references.
    stretch.SetEnabled(false);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(first));
    EXPECT_EQ(nullptr, stretch.adaptTargets->GetRef(0));
    EXPECT_EQ(nullptr, stretch.adaptTargets->GetRef(1));
    stretch.SetEnabled(true);
    // The new pair exists as soon as the effect is enabled, before another frame is rendered.
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(stretch.GetAdaptTarget(1))) << "a fresh pair";
}

TEST_F(FrameToFrameEffectGLESTest, TheMotionBlurKeepsATrailOfEarlierFramesInItsHistory)
{
    auto& blur = MakeEffect<ImageEffects::MotionBlurEffect>(Names::kMotionBlurShader);
    ASSERT_TRUE(blur.GetEnabled());
    const Pixel a{200, 40, 100, 255};
    const Pixel b{20, 240, 0, 255};
    RenderTexture& first = SourceOf(Flat(a));
    RenderTexture& second = SourceOf(Flat(b));
    struct Case
    {
        float trail;
        float stored;
    };
    // A trail of 1 keeps 0.92 of A under 0.08 of B; −1 keeps none.
    for (const Case& c : {Case{1.0f, 0.92f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}})
    {
        // A trail of none first fills the history with A alone.
        blur.trailAmount = -1.0f;
        Frame(blur, first);
        blur.trailAmount = c.trail;
        // Mixing A with a history of A gives A at any trail, so this frame checks that the blend
        // neither darkens nor drifts.
        Frame(blur, first);
        EXPECT_TRUE(Near(At(ReadBack(), 10, 10), a, 1)) << "a still image stays itself";
        Frame(blur, second);
        // The limited value is written back into the field: 1 becomes 0.92 and −1 becomes 0.
        EXPECT_FLOAT_EQ(c.stored, blur.trailAmount);
        const float keep = c.stored;
        // The history still holds pure A when B arrives, so one blend gives the result. For a
        // trail of 0.5 the red is 0.5 × 200 + 0.5 × 20 = 110; for 0.92 it is 184 + 1.6, rounded to
        // 186.
        const Pixel want{ToByte((keep * a[0] + (1 - keep) * b[0]) / 255.0f), ToByte((keep * a[1] + (1 - keep) * b[1]) / 255.0f),
                         ToByte((keep * a[2] + (1 - keep) * b[2]) / 255.0f), 255};
        const std::vector<Pixel> pixels = ReadBackFrame("ImageEffectMotionBlur");
        EXPECT_TRUE(Near(At(pixels, 30, 40), want, 1)) << c.trail << ": " << Describe(At(pixels, 30, 40)) << " for " << Describe(want);
        // The shader receives the share of the new frame, the complement of the trail: 0.08 for a
        // trail of 0.92.
        EXPECT_FLOAT_EQ(1.0f - keep, blur.GetEffectMaterial()->GetFloatByName(System::String::New(Names::kAccumulationBlend).Get()));
    }

    // A new size starts the trail afresh from the new frame; the softened trail returns its copy.
    // Held, so that the destroyed texture's memory is not taken by its successor.
    Managed::Ref<VornaEngine::RenderTexture> history = blur.historyTexture;
    // The strongest trail makes the check below telling: had any of the old history survived the
    // change of size, the output would not be plain B.
    blur.trailAmount = 0.92f;
    blur.softenTrail = true;
    Frame(blur, SourceOf(Flat(b, 32 * 32), 32, 32));
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(history.Get()));
    EXPECT_EQ(32, blur.historyTexture->GetWidth());
    EXPECT_EQ(61, blur.historyTexture->GetHideFlags());
    EXPECT_TRUE(Near(At(ReadBack(), 5, 5), b, 1)) << Describe(At(ReadBack(), 5, 5));
    // The reference is renewed to the 32-pixel history, so the last check covers the texture that
    // disabling has to destroy.
    history = blur.historyTexture;
    blur.SetEnabled(false);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(history.Get()));
}

TEST_F(FrameToFrameEffectGLESTest, TheNoiseDrawsItsPlacementsAndStrengthsInOrderAndAddsThePatterns)
{
    auto& noise = *NewEffectObject().AddComponentOfType<ImageEffects::NoiseEffect>();
    noise.Start();
    EXPECT_FALSE(noise.GetEnabled()) << "no shaders";
    // Start has switched the effect off for want of shaders, so it is enabled again before the
    // second attempt.
    noise.SetEnabled(true);
    noise.basicShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kNoiseBasicShader)));
    noise.secondShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kNoiseSecondShader)));
    noise.Start();
    ASSERT_TRUE(noise.GetEnabled());
    EXPECT_FALSE(noise.secondUnsupported);
    noise.grainPattern = Wrap<VornaEngine::Texture>(m_Scene.NewTexture(8, 8, Flat(Pixel{191, 191, 191, 255}, 64)));
    // 191 and 64 lie equally far from the middle, one above and one below: 2 × 191 / 255 − 1 =
    // 0.498 and 2 × 64 / 255 − 1 = −0.498. The patterns therefore push in opposite directions.
    // Their different shapes, 8 × 8 and 16 × 4, keep a swap of width and height from passing
    // unnoticed.
    noise.scratchPattern = Wrap<VornaEngine::Texture>(m_Scene.NewTexture(16, 4, Flat(Pixel{64, 64, 64, 255}, 64)));
    // The rate of 0 and the maximum of 9 are out of range on purpose; the frame has to bring them
    // to 1 and 5 before it draws.
    noise.scratchRate = 0.0f;
    noise.grainStrengthMax = 9.0f;
    SetFrameLength(0.25f);
    RenderTexture& source = SourceOf(Flat(Pixel{128, 128, 128, 255}));

    // The same seed is set again after the frame, so the test can repeat the effect's draws and
    // compare them one by one.
    VornaEngine::Random::InitState(41);
    Frame(noise, source);
    // The same draws in the written order, the scratch rate clamped to 1 first.
    VornaEngine::Random::InitState(41);
    // Each draw advances the generator, so moving one of these lines would change the values after
    // it. The hold lies between 0 and 2 seconds.
    const float hold = VornaEngine::Random::GetValue() * 2.0f / 1.0f;
    const float scratchX = VornaEngine::Random::GetValue();
    const float scratchY = VornaEngine::Random::GetValue();
    const float grainX = VornaEngine::Random::GetValue();
    const float grainY = VornaEngine::Random::GetValue();
    const float wobbleX = VornaEngine::Random::GetValue() * 0.01f;
    const float wobbleY = VornaEngine::Random::GetValue() * 0.01f;
    const float grainStrength = VornaEngine::Random::Range(0.1f, 5.0f);
    const float scratchStrength = VornaEngine::Random::Range(0.05f, 0.25f);
    EXPECT_FLOAT_EQ(1.0f, noise.scratchRate);
    EXPECT_FLOAT_EQ(5.0f, noise.grainStrengthMax);
    // The frame that draws the hold also uses up its own 0.25 seconds of it.
    EXPECT_FLOAT_EQ(hold - 0.25f, noise.scratchHold);
    EXPECT_LE(hold, 2.0f);
    VornaEngine::Material& material = *noise.CurrentMaterial();
    EXPECT_EQ(noise.basicMaterial.Get(), &material) << "basic only";
    const float width = float(VornaEngine::Screen::GetWidth());
    const float height = float(VornaEngine::Screen::GetHeight());
    const VornaEngine::Vector4 grain = material.GetVectorByName(System::String::New(Names::kGrainPlacement).Get());
    EXPECT_FLOAT_EQ(grainX, grain.x);
    EXPECT_FLOAT_EQ(grainY, grain.y);
    // The placement scales with screen size over pattern size. The grain has a further factor of
    // 0.5, while the scratches below have none.
    EXPECT_FLOAT_EQ(width / 8.0f * 0.5f, grain.z);
    EXPECT_FLOAT_EQ(height / 8.0f * 0.5f, grain.w);
    const VornaEngine::Vector4 scratch = material.GetVectorByName(System::String::New(Names::kScratchPlacement).Get());
    // The wobble goes into the shader's value but not into the stored offset, which is compared
    // with the bare scratchX after the next frame.
    EXPECT_FLOAT_EQ(scratchX + wobbleX, scratch.x);
    EXPECT_FLOAT_EQ(scratchY + wobbleY, scratch.y);
    EXPECT_FLOAT_EQ(width / 16.0f, scratch.z);
    EXPECT_FLOAT_EQ(height / 4.0f, scratch.w);
    const VornaEngine::Vector4 strengths = material.GetVectorByName(System::String::New(Names::kNoiseStrengths).Get());
    EXPECT_FLOAT_EQ(grainStrength, strengths.x);
    EXPECT_FLOAT_EQ(scratchStrength, strengths.y);
    // Flat patterns shift every texel alike: by (2·191/255 − 1)·grain + (2·64/255 − 1)·scratch.
    const float value = 128.0f / 255.0f + (2.0f * 191.0f / 255.0f - 1.0f) * grainStrength + (2.0f * 64.0f / 255.0f - 1.0f) * scratchStrength;
    const Pixel want{ToByte(value), ToByte(value), ToByte(value), 255};
    const std::vector<Pixel> pixels = ReadBackFrame("ImageEffectNoise");
    EXPECT_TRUE(Near(At(pixels, 7, 50), want, 1)) << Describe(At(pixels, 7, 50)) << " for " << Describe(want);

    // The scratches hold their place until their time runs out.
    noise.scratchHold = 0.5f;
    Frame(noise, source);
    // The generator has moved on since the first frame, so an unchanged offset shows that no new
    // place was drawn.
    EXPECT_FLOAT_EQ(scratchX, noise.scratchOffsetX);
    EXPECT_FLOAT_EQ(0.25f, noise.scratchHold);
}

TEST_F(FrameToFrameEffectGLESTest, TheNoiseUsesItsSecondMaterialOnlyWhenAskedAndSupported)
{
    auto& noise = *NewEffectObject().AddComponentOfType<ImageEffects::NoiseEffect>();
    noise.basicShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kNoiseBasicShader)));
    noise.secondShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kNoiseSecondShader)));
    struct Case
    {
        bool basicOnly;
        bool secondUnsupported;
        bool second;
    };
    // The four rows cover both flags completely; the second material is chosen in the one case
    // where neither is set.
    for (const Case& c : {Case{true, false, false}, Case{false, false, true}, Case{false, true, false}, Case{true, true, false}})
    {
        noise.basicOnly = c.basicOnly;
        noise.secondUnsupported = c.secondUnsupported;
        // Start is never called in this test, so asking for the current material is what creates
        // it.
        VornaEngine::Material* material = noise.CurrentMaterial();
        EXPECT_EQ(c.second ? noise.secondMaterial.Get() : noise.basicMaterial.Get(), material) << c.basicOnly << c.secondUnsupported;
        EXPECT_EQ(61, material->GetHideFlags());
    }
    // The loop has visited both choices, so both materials exist. Their pointers are taken before
    // the disabling to check that it destroys the unused one as well.
    VornaEngine::Material* basic = noise.basicMaterial.Get();
    VornaEngine::Material* second = noise.secondMaterial.Get();
    noise.SetEnabled(false);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(basic));
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(second));
}
