// The screen-space ambient occlusion on llvmpipe: the camera's depth-and-normals texture is an
// 8-bit texture of encoded values the test sets where the camera's own pass publishes it, the
// noise a 4 × 4 tile of rotations; the occlusion of a depth step is read back against its pass
// worked on the CPU over the same texels, a flat depth leaves the frame as it was, and the
// settings reach the shader clamped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/ImageEffects/AmbientOcclusionEffect.h"
#include "Game/ImageEffects/ColorEffects.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Game/ImageEffects/ImageEffectRig.h"

using namespace imageeffecttest;

namespace
{
// Renders with AmbientOcclusionEffect and holds the result against the same occlusion computed in
// plain C++. DepthStep and NoiseTile produce bytes that are both uploaded as textures and passed
// to OcclusionAt, so the two sides work from identical input. The fixture puts a camera and the
// effect on one object; a test publishes the depth-normals texture as a global shader property,
// then calls Frame and reads back the pixels or the material's vectors. The far distance, field of
// view and effect settings are repeated on the CPU side and have to change together with the
// fixture's.
struct Vec3
{
    float x, y, z;
};

Vec3 operator*(const Vec3& v, float s)
{
    return Vec3{v.x * s, v.y * s, v.z * s};
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr float kFar = 10.0f;

// A depth over the far distance in blue and alpha, a normal facing the camera in red and green.
Pixel EncodeFacing(float depth)
{
    // The whole part of depth × 255 goes into one byte and the remainder, scaled to 255, into the
    // next. For 0.3 that is 76.5, stored as 76 and 128, and depthOf reads back 76/255 + 128/65025,
    // about 0.30001. The depth has to lie between 0 and 1 to fit.
    const float v = depth * 255.0f;
    const float high = std::floor(v);
    return Pixel{128, 128, uint8_t(high), uint8_t(std::lround((v - high) * 255.0f))};
}

// Fills the left half of the frame with one depth and the right half with the other, row by row.
// Equal arguments give the flat depth that other tests use.
std::vector<Pixel> DepthStep(float left, float right)
{
    std::vector<Pixel> texels(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            texels[size_t(y * kSize + x)] = EncodeFacing(x < kSize / 2 ? left : right);
    return texels;
}

// Rotations in every direction, each texel its own.
std::vector<Pixel> NoiseTile()
{
    std::vector<Pixel> texels(16);
    // 97 is odd, so its multiples do not repeat modulo 256 within 16 steps and no two texels share
    // a red value.
    for (int32_t i = 0; i < 16; ++i)
        texels[size_t(i)] = Pixel{uint8_t((i * 97 + 31) % 256), uint8_t((i * 53 + 200) % 256), uint8_t((i * 29 + 90) % 256), 255};
    return texels;
}

// The numbers the effect would hand to its shader, already in the shader's form: the attenuation
// inverted and the minimum depth as a share of the far distance. The test fills it by position, so
// the order of the fields matters.
struct Settings
{
    float radius;
    float minDepth;
    float inverseAttenuation;
    float intensity;
    // Half the width and half the height of the view at the far distance.
    float farCorner[2];
};

// The occlusion pass for the texel at (x, y): the shader's steps in the same order over the
// nearest texels it samples, each sample's position nudged by a small fraction of a texel (a
// sample on a texel's edge may fall either way on the device).
float OcclusionAt(const std::vector<Pixel>& depthNormals, const std::vector<Pixel>& noise, int32_t x, int32_t y, int32_t samples, const Settings& s,
                  float nudgeX = 0.0f, float nudgeY = 0.0f)
{
    auto depthOf = [](const Pixel& p) { return p[2] / 255.0f + p[3] / 255.0f / 255.0f; };
    auto texel = [&](float u, float v) -> const Pixel& {
        // A sample that leaves the frame reads the nearest border texel instead.
        const int32_t tx = std::clamp(int32_t(std::floor(u * kSize + nudgeX)), 0, kSize - 1);
        const int32_t ty = std::clamp(int32_t(std::floor(v * kSize + nudgeY)), 0, kSize - 1);
        return depthNormals[size_t(ty * kSize + tx)];
    };
    const float u = (x + 0.5f) / kSize;
    const float v = (y + 0.5f) / kSize;
    const Pixel& dn = texel(u, v);
    const float depth = depthOf(dn);
    // A stored 128 decodes to about 0.007 rather than 0. That makes g almost 2 and the normal
    // about (0.014, 0.014, −1), so facing the camera means a negative z, towards smaller depths.
    const Vec3 nn{dn[0] / 255.0f * 3.5554f - 1.7777f, dn[1] / 255.0f * 3.5554f - 1.7777f, 1.0f};
    const float g = 2.0f / Dot(nn, nn);
    const Vec3 normal{g * nn.x, g * nn.y, 1.0f - g};
    // The tile repeats every 4 texels, which matches the repeat wrap mode that NoiseTexture sets.
    const Pixel& n = noise[size_t((y % 4) * 4 + x % 4)];
    Vec3 turn{n[0] / 255.0f * 2.0f - 1.0f, n[1] / 255.0f * 2.0f - 1.0f, n[2] / 255.0f * 2.0f - 1.0f};
    // No byte maps to exactly 0 (that would take 127.5), so the vector has a length to divide by.
    turn = turn * (1.0f / std::sqrt(Dot(turn, turn)));
    const float eye = depth * kFar;
    // At this depth the view is 2 × farCorner × depth wide, so the quotient is the radius as a
    // share of the frame. With a corner of 5.77, radius 1 and depth 0.6 that is 1 / 6.93 = 0.144,
    // about 9 of 64 texels; at depth 0.3 it is twice as much. The lower bound keeps a depth of 0
    // from dividing by zero.
    const float reachX = s.radius / (2.0f * s.farCorner[0] * std::max(depth, 0.0001f));
    const float reachY = s.radius / (2.0f * s.farCorner[1] * std::max(depth, 0.0001f));
    float occlusion = 0.0f;
    for (int32_t i = 0; i < samples; ++i)
    {
        const float k = (float(i) + 0.5f) / float(samples);
        // The samples descend evenly from one pole of a sphere to the other: with 4 of them z is
        // 0.75, 0.25, −0.25 and −0.75. The scale applied below lengthens them along the way from
        // about 0.34 to 0.91 of the radius.
        const float z = 1.0f - 2.0f * k;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float a = float(i) * 2.3999631f;
        const Vec3 spiral = Vec3{r * std::cos(a), r * std::sin(a), z} * (0.25f + (1.0f - 0.25f) * k);
        // Mirrors the sample at the plane across the unit vector turn. Its length stays the same,
        // while the direction differs from one noise texel to the next.
        const float d = 2.0f * Dot(turn, spiral);
        Vec3 dir{spiral.x - d * turn.x, spiral.y - d * turn.y, spiral.z - d * turn.z};
        const float side = Dot(dir, normal);
        // A sample pointing into the surface is flipped to the normal's side. One lying exactly in
        // the surface shrinks to zero, reads its own texel and adds no occlusion.
        dir = dir * (side > 0.0f ? 1.0f : side < 0.0f ? -1.0f : 0.0f);
        // Positive when the stored surface lies in front of the sample point. On the far side at 6
        // units, a sample landing on the near half at 3 gives 6 + dir.z − 3, between about 2 and
        // 3. From the near side the difference is negative, so nothing is added there.
        const float zd = (eye + dir.z * s.radius) - depthOf(texel(u + dir.x * reachX, v + dir.y * reachY)) * kFar;
        // The threshold is a share of the far distance: 0.01 × 10 = 0.1 units. Beyond it the
        // weight falls with the gap, so a gap of 3 with an inverse attenuation of 1 counts 0.25.
        occlusion += zd > s.minDepth * kFar ? 1.0f / (1.0f + zd * s.inverseAttenuation) : 0.0f;
    }
    return std::clamp(1.0f - s.intensity * occlusion / float(samples), 0.0f, 1.0f);
}

class AmbientOcclusionGLESTest : public ImageEffectGLESTest
{
protected:
    // Prepares the camera and the shader before Start, because Start decides whether the effect
    // stays enabled. A null noise leaves the effect without a tile, which changes the noise scale
    // it computes.
    ImageEffects::AmbientOcclusionEffect& MakeOcclusion(Texture2D* noise)
    {
        VornaEngine::GameObject& object = NewEffectObject();
        m_Camera = object.AddComponentOfType<VornaEngine::Camera>().Get();
        m_Camera->SetFarClipPlane(kFar);
        m_Camera->SetFieldOfView(60.0f);
        m_Camera->SetAspect(1.0f);
        auto& effect = *object.AddComponentOfType<ImageEffects::AmbientOcclusionEffect>();
        effect.aoShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kAmbientOcclusionShader)));
        if (noise != nullptr)
            effect.noiseTexture = Wrap<VornaEngine::Texture>(*noise);
        effect.Start();
        return effect;
    }
    // Where the camera's depth-normals pass publishes its texture.
    void PublishDepthNormals(const std::vector<Pixel>& texels)
    {
        // The effect is not handed this texture; its shader finds it through the global property,
        // so a test has to publish before it renders.
        Texture2D& texture = m_Scene.NewTexture(kSize, kSize, texels);
        static const ShaderPropertyName s_Name(Names::kDepthNormalsTexture);
        GetGlobalShaderPassContext()->properties.SetTextureId(s_Name.id, texture.GetTextureID(), kTexDim2D);
    }
    Texture2D& NoiseTexture()
    {
        Texture2D& noise = m_Scene.NewTexture(4, 4, NoiseTile());
        noise.SetWrapMode(kTexWrapRepeat);
        return noise;
    }
    void Frame(ImageEffects::AmbientOcclusionEffect& effect, RenderTexture& source, RenderTexture& destination)
    {
        // The count is compared with its own earlier value, so temporaries already in use do not
        // disturb the check.
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        effect.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(destination));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << "every temporary returned";
    }
    VornaEngine::Vector4 Vector(ImageEffects::AmbientOcclusionEffect& effect, const char* name)
    {
        return effect.aoMaterial->GetVectorByName(System::String::New(name).Get());
    }

    VornaEngine::Camera* m_Camera = nullptr;
};
} // namespace

TEST_F(AmbientOcclusionGLESTest, ADepthStepDarkensTheFarSideAsItsOcclusionPassWorkedOnTheCPU)
{
    Texture2D& noise = NoiseTexture();
    auto& effect = MakeOcclusion(&noise);
    ASSERT_TRUE(effect.GetEnabled());
    EXPECT_TRUE(effect.supportedOnDevice);
    // Masked, because the camera's mode may carry other flags as well.
    EXPECT_EQ(ImageEffects::kDepthTextureModeDepthNormals, m_Camera->GetDepthTextureMode() & ImageEffects::kDepthTextureModeDepthNormals);
    const std::vector<Pixel> depthNormals = DepthStep(0.3f, 0.6f);
    PublishDepthNormals(depthNormals);
    const std::vector<Pixel> tile = NoiseTile();
    // On a white source the output colour is the occlusion factor itself.
    RenderTexture& white = SourceOf(std::vector<Pixel>(size_t(kSize * kSize), Pixel{255, 255, 255, 255}));
    // Full size and no blur make one output texel correspond to one occlusion texel, as
    // OcclusionAt assumes.
    effect.downsample = 1;
    effect.blurSize = 0;
    effect.sampleRadius = 1.0f;
    const float corner = std::tan(60.0f * 0.017453292f * 0.5f) * kFar;
    // The radius is set on the effect above; the minimum depth, attenuation and intensity are not,
    // so these three numbers have to agree with the effect's defaults. An aspect of 1 makes both
    // corners tan(30°) × 10, about 5.77.
    const Settings settings{1.0f, 0.01f, 1.0f, 1.5f, {corner, corner}};
    // The pass index is the quality unchanged: 4, 8 and 16 samples.
    for (int32_t quality : {0, 1, 2})
    {
        effect.sampleQuality = quality;
        Frame(effect, white, *m_Target);
        const std::vector<Pixel> pixels = ReadBackFrame(("ImageEffectOcclusion" + std::to_string(quality)).c_str());
        int32_t wrong = 0;
        int32_t darkened = 0;
        std::string first;
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const uint8_t value = ToByte(OcclusionAt(depthNormals, tile, x, y, 4 << quality, settings));
                // Counted on the CPU's value, so that the check below proves the scene has
                // occlusion to compare and is not white throughout.
                darkened += value < 250 ? 1 : 0;
                bool near = false;
                // A texel passes if one of the nine nudged results is within 1 of the device's
                // value. The first miss is kept for the message.
                for (float nudgeX : {0.0f, -0.01f, 0.01f})
                    for (float nudgeY : {0.0f, -0.01f, 0.01f})
                    {
                        const uint8_t nudged = ToByte(OcclusionAt(depthNormals, tile, x, y, 4 << quality, settings, nudgeX, nudgeY));
                        near = near || Near(At(pixels, x, y), Pixel{nudged, nudged, nudged, 255}, 1);
                    }
                if (!near && wrong++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + std::to_string(value);
            }
        EXPECT_EQ(0, wrong) << "quality " << quality << ", first " << first;
        EXPECT_GT(darkened, 64) << "the step's far side is occluded";
        EXPECT_TRUE(Near(At(pixels, 5, 30), Pixel{255, 255, 255, 255}, 0)) << "the near side is not";
    }
}

TEST_F(AmbientOcclusionGLESTest, AFlatDepthLeavesTheFrameAsItWasThroughTheBlurAndTheSmallerTarget)
{
    Texture2D& noise = NoiseTexture();
    auto& effect = MakeOcclusion(&noise);
    PublishDepthNormals(DepthStep(0.5f, 0.5f));
    const std::vector<Pixel> texels = ColourChecker();
    // Downsampling and blur stay at the effect's defaults. Without occlusion the factor is 1
    // everywhere, so neither may change the image.
    Frame(effect, SourceOf(texels), *m_Target);
    const std::vector<Pixel> pixels = ReadBack();
    int32_t wrong = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            wrong += Near(At(pixels, x, y), texels[size_t(y * kSize + x)], 1) ? 0 : 1;
    EXPECT_EQ(0, wrong);
}

TEST_F(AmbientOcclusionGLESTest, TheSettingsReachTheShaderClampedAndTheSizesFollowTheSource)
{
    auto& effect = MakeOcclusion(nullptr);
    PublishDepthNormals(DepthStep(0.5f, 0.5f));
    RenderTexture& large = NewRenderTexture(1000, 600);
    RenderTexture& target = NewRenderTexture(1000, 600);
    struct Case
    {
        int32_t downsample;
        int32_t blurSize;
        float radius;
        float minDepth;
        float attenuation;
        float intensity;
        int32_t readDownsample;
        int32_t readBlur;
        VornaEngine::Vector4 parameters;
    };
    // The first row is within the limits and passes unchanged; the other two leave the ranges at
    // both ends, so a radius of 5 becomes 1 and one of 0.01 becomes 0.05. The third parameter is
    // the reciprocal of the attenuation: 0 ends as 5, the inverse of a lower limit of 0.2, and 4
    // ends as 0.5, the inverse of an upper limit of 2.
    const Case cases[] = {
        {2, 2, 0.4f, 0.01f, 1.0f, 1.5f, 2, 2, {0.4f, 0.01f, 1.0f, 1.5f}},
        {0, -3, 5.0f, 0.0f, 0.0f, 9.0f, 1, 0, {1.0f, 0.00001f, 5.0f, 4.0f}},
        {9, 7, 0.01f, 0.9f, 4.0f, 0.1f, 6, 4, {0.05f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        effect.downsample = c.downsample;
        effect.blurSize = c.blurSize;
        effect.sampleRadius = c.radius;
        effect.minDepth = c.minDepth;
        effect.attenuation = c.attenuation;
        effect.intensity = c.intensity;
        Frame(effect, large, target);
        // The limited values are written back into the effect's own fields, not just sent to the
        // shader.
        EXPECT_EQ(c.readDownsample, effect.downsample);
        EXPECT_EQ(c.readBlur, effect.blurSize);
        const VornaEngine::Vector4 parameters = Vector(effect, Names::kOcclusionParameters);
        EXPECT_FLOAT_EQ(c.parameters.x, parameters.x) << c.downsample;
        EXPECT_FLOAT_EQ(c.parameters.y, parameters.y) << c.downsample;
        EXPECT_FLOAT_EQ(c.parameters.z, parameters.z) << c.downsample;
        EXPECT_FLOAT_EQ(c.parameters.w, parameters.w) << c.downsample;
        // Without a noise texture the scale is the occlusion texture's size.
        const VornaEngine::Vector4 scale = Vector(effect, Names::kNoiseScale);
        // The division is done in integers, as texture sizes need: 1000 / 6 gives 166.
        EXPECT_FLOAT_EQ(float(1000 / c.readDownsample), scale.x);
        EXPECT_FLOAT_EQ(float(600 / c.readDownsample), scale.y);
    }
    // The last blur ran down the image: its offset is a texel step of the source's height.
    effect.downsample = 2;
    effect.blurSize = 2;
    Frame(effect, large, target);
    const VornaEngine::Vector4 offset = Vector(effect, Names::kTexelOffset);
    EXPECT_FLOAT_EQ(0.0f, offset.x);
    EXPECT_FLOAT_EQ(2.0f / 600.0f, offset.y);
    const VornaEngine::Vector4 corner = Vector(effect, Names::kFarCorner);
    EXPECT_NEAR(std::tan(0.5235988f) * kFar, corner.y, 1e-4f);
    EXPECT_FLOAT_EQ(kFar, corner.z);
    RenderTexture::SetActive(m_Target, 0, 0, 0, 0);
}

TEST_F(AmbientOcclusionGLESTest, AnUnsupportedFrameShowsTheImageAndAShaderOfOtherPassesSwitchesItOff)
{
    auto& effect = MakeOcclusion(nullptr);
    const std::vector<Pixel> texels = ColourChecker();
    // Set by hand to reach the unsupported path at rendering time, after Start has accepted the
    // shader.
    effect.supportedOnDevice = false;
    Frame(effect, SourceOf(texels), *m_Target);
    EXPECT_FALSE(effect.GetEnabled());
    EXPECT_TRUE(Near(At(ReadBack(), 40, 9), texels[size_t(9 * kSize + 40)], 1)) << "the source copied over";

    VornaEngine::GameObject& object = NewEffectObject();
    object.AddComponentOfType<VornaEngine::Camera>();
    auto& onePass = *object.AddComponentOfType<ImageEffects::AmbientOcclusionEffect>();
    // A shader that works for another effect but lacks the passes this one needs, so Start has to
    // turn it down.
    onePass.aoShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kSepiaShader)));
    onePass.Start();
    EXPECT_FALSE(onePass.supportedOnDevice);
    EXPECT_FALSE(onePass.GetEnabled());
}
