// The ambient obscurance on GLES over depths published where the camera publishes its depth
// texture: a flat depth leaves the image as it was through every size and blur, a depth step
// darkens its deeper side as the passes worked on the CPU, it runs in the opaque stage, the
// projection follows the processed image's size, and without the depth format the image passes
// through.
#include "Game/PostEffects/AmbientObscuranceEffect.h"
#include "Runtime/Camera/Cameras/ImageFilters.h"
#include "Runtime/Camera/ScriptBindings/ScriptImageEffects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Game/PostEffects/LensEffectRig.h"
#include "Tests/Game/PostEffects/ObscuranceReference.h"

namespace
{
using namespace lenseffecttest;
using obscurancereference::CameraDepth;
using obscurancereference::ObscuranceSettings;

// With these planes the byte 153 stands for a distance of about 2.17 and 199 for about 3.36, so
// changing either plane moves the step that the tests' radius has to span.
constexpr float kNear = 1.0f;
constexpr float kFar = 10.0f;

// The red of the random tile's texel (x, y).
uint8_t NoiseRed(int32_t x, int32_t y)
{
    // The tile's upload and the CPU reference both take their noise from here, so the two sides
    // agree. As 97 is odd, the sixteen texels all differ: (0, 0) gives 31, (1, 0) gives 128, (0,
    // 1) gives 163. Nothing wraps here: (4, 0) would give the value of (0, 1).
    return uint8_t(((y * 4 + x) * 97 + 31) % 256);
}

// A near half on the left, a deeper one on the right (the bytes of an 8-bit depth).
std::vector<Pixel> DepthStep(uint8_t left, uint8_t right)
{
    // The right half starts at column kSize / 2. Passing the same byte twice makes a flat depth,
    // which is how the tests without a step use it.
    std::vector<Pixel> texels(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            texels[size_t(y * kSize + x)] = Pixel{x < kSize / 2 ? left : right, 0, 0, 255};
    return texels;
}

struct Sizing
{
    // downsample is a shift, not a divisor: the reference works at kSize >> downsample, so 0 keeps
    // the full size and 1 halves it.
    int32_t downsample, blurIterations;
};

// DepthOf and SettingsOf read the effect's camera and fields as they stand at the call, so a test
// calls them after its last change to either.
class AmbientObscuranceGLESTest : public LensEffectGLESTest
{
protected:
    // A radius that reaches across the depth steps the tests publish.
    PostEffects::AmbientObscuranceEffect& MakeObscurance(const Sizing& sizing, float intensity)
    {
        // The plain overload sets up the camera, shader and tile first; the fields set here then
        // replace the defaults. blurFilterDistance keeps its default, so the step test reads it
        // from the effect.
        auto& effect = MakeObscurance();
        effect.radius = 1.3f;
        effect.intensity = intensity;
        effect.downsample = sizing.downsample;
        effect.blurIterations = sizing.blurIterations;
        return effect;
    }
    PostEffects::AmbientObscuranceEffect& MakeObscurance()
    {
        auto& effect = MakePostEffect<PostEffects::AmbientObscuranceEffect>();
        VornaEngine::Camera& camera = CameraOf(effect);
        camera.SetNearClipPlane(kNear);
        camera.SetFarClipPlane(kFar);
        // A fixed field of view and aspect keep the projection independent of the target being
        // drawn, which matters where the processed image is 1000 by 600.
        camera.SetFieldOfView(60.0f);
        camera.SetAspect(1.0f);
        effect.aoShader = PostShader(PostNames::kObscuranceShader);
        std::vector<Pixel> noise(16);
        // Texels go in row by row: i = 5 is texel (1, 1), the same index that NoiseRed forms as y
        // * 4 + x.
        for (int32_t i = 0; i < 16; ++i)
            noise[size_t(i)] = Pixel{NoiseRed(i % 4, i / 4), 0, 0, 255};
        Texture2D& tile = m_Scene.NewTexture(4, 4, noise);
        // Repeating starts the 4 by 4 tile again for coordinates past 1; clamping would stretch
        // its edge texels over the rest of the image.
        tile.SetWrapMode(kTexWrapRepeat);
        effect.randomTexture = Wrap<VornaEngine::Texture>(tile);
        return effect;
    }
    // The depth bytes seen from the effect's camera, through the inverse of its projection.
    CameraDepth DepthOf(PostEffects::AmbientObscuranceEffect& effect, const std::vector<Pixel>& texels)
    {
        // Elements 10, 14, 11 and 15 are the z and w rows' terms for z and for the constant 1. In
        // a perspective projection x and y add nothing to either, so the depth alone gives the
        // position along the view axis after the divide by w.
        const VornaEngine::Matrix4x4 inverse = CameraOf(effect).GetProjectionMatrix().GetInverse();
        const float* e = inverse.Elements();
        // The four matrix terms are copied because the inverse ends with this method. The texels
        // are held by reference, so the vector passed in must outlive the returned CameraDepth.
        auto z = [&texels, e0 = e[10], e1 = e[14], e2 = e[11], e3 = e[15]](int32_t x, int32_t y) {
            // The byte goes to 0..1 and then to the clip range -1..1: 153 becomes 0.6 and then
            // 0.2.
            const float ndc = texels[size_t(y * kSize + x)][0] / 255.0f * 2.0f - 1.0f;
            return (e0 * ndc + e1) / (e2 * ndc + e3);
        };
        return CameraDepth{kSize, kSize, z, [&texels](int32_t x, int32_t y) { return texels[size_t(y * kSize + x)][0] == 255; }};
    }
    ObscuranceSettings SettingsOf(PostEffects::AmbientObscuranceEffect& effect)
    {
        // The projection vector is made for kSize even when the effect downsamples, since it
        // belongs to the processed image and not to the smaller target.
        const VornaEngine::Vector4 info = PostEffects::ObscuranceProjectionInfo(CameraOf(effect).GetProjectionMatrix(), kSize, kSize);
        return ObscuranceSettings{{info.x, info.y, info.z, info.w}, effect.radius, effect.intensity,
                                  [](int32_t x, int32_t y) { return NoiseRed(x, y) / 255.0f; }};
    }
};

TEST_F(AmbientObscuranceGLESTest, AFlatDepthLeavesTheImageAsItWasThroughEverySizeAndBlur)
{
    // Equal bytes on both sides leave no step, so nothing may occlude whatever the radius or the
    // strong intensity of 3.
    Publish(PostNames::kCameraDepthTexture, DepthStep(150, 150));
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& source = SourceOf(texels);
    const PostLogRecorder log;
    // Halving and blurring are first tried apart and then together, so a failure's name tells
    // which of them changed the image.
    for (const Sizing c : {Sizing{0, 0}, Sizing{1, 0}, Sizing{0, 1}, Sizing{1, 2}})
    {
        auto& effect = MakeObscurance(c, 3.0f);
        // Without a random texture the material's own default turns every texel alike.
        if (c.blurIterations == 2)
            effect.randomTexture = nullptr;
        const std::string name = "PostEffectObscuranceFlat" + std::to_string(c.downsample) + "x" + std::to_string(c.blurIterations);
        const std::vector<Pixel> pixels = Frame(effect, source, name.c_str());
        // Bit 1 of the mode is the request for the depth texture. The other bits are masked out
        // and may have any value.
        EXPECT_EQ(1, CameraOf(effect).GetDepthTextureMode() & 1) << name << ": the camera's depth asked for";
        std::string first;
        EXPECT_EQ(0, WrongPixels(pixels, [&](int32_t x, int32_t y) { return RgbOf(texels[size_t(y * kSize + x)]); }, 1, first))
            << name << " " << first;
    }
    // The recorder was in place before the first effect was made, so this also covers the case
    // whose random texture is null.
    EXPECT_EQ(std::vector<std::string>{}, log.messages);
}

TEST_F(AmbientObscuranceGLESTest, ADepthStepDarkensItsDeeperSideAsThePassesOnTheCpu)
{
    // The two bytes lie about 1.19 apart in depth, within the radius of 1.3, so the near half can
    // occlude the far one.
    const std::vector<Pixel> depthTexels = DepthStep(153, 199);
    Publish(PostNames::kCameraDepthTexture, depthTexels);
    const Rgb colour{200.0f / 255.0f, 180.0f / 255.0f, 160.0f / 255.0f};
    RenderTexture& source = SourceOf(std::vector<Pixel>(size_t(kSize * kSize), Pixel{200, 180, 160, 255}));
    for (const Sizing c : {Sizing{0, 0}, Sizing{1, 1}})
    {
        auto& effect = MakeObscurance(c, 2.0f);
        const std::string name = "PostEffectObscuranceStep" + std::to_string(c.downsample) + "x" + std::to_string(c.blurIterations);
        const std::vector<Pixel> pixels = Frame(effect, source, name.c_str());
        const CameraDepth depth = DepthOf(effect, depthTexels);
        const ObscuranceSettings settings = SettingsOf(effect);
        const int32_t size = kSize >> c.downsample;
        // The occlusion term is a single number, stored in all three channels so that the rig's
        // colour passes can resample and blur it.
        FloatImage term = Pass(size, size, [&](float u, float v) {
            const float ao = obscurancereference::ObscuranceAt(depth, settings, u, v);
            return Rgb{ao, ao, ao};
        });
        // The smaller term is brought back to full size before any blur, which is why the blur
        // step below is a fraction of kSize and not of size.
        if (c.downsample > 0)
            term = Pass(kSize, kSize, [&](float u, float v) { return SampleRepeating(term, u, v); });
        const float step = effect.blurFilterDistance / float(kSize);
        // Each round blurs across first and then down, the order the settings test finds as well
        // when it reads the last blur axis.
        for (int32_t i = 0; i < c.blurIterations; ++i)
            term = ThreeTapBlurRepeating(ThreeTapBlurRepeating(term, step, 0.0f), 0.0f, step);
        std::string first;
        const int32_t wrong = WrongPixels(
            pixels,
            [&](int32_t x, int32_t y) {
                const float ao = term.At(x, y).r;
                return Rgb{colour.r * ao, colour.g * ao, colour.b * ao};
            },
            2, first);
        EXPECT_EQ(0, wrong) << name << " " << first;
        // These three pixels are checked apart from the reference, which would also agree if
        // neither side darkened anything. Column 34 is just right of the step and must lose more
        // than a twentieth of its 200.
        EXPECT_LT(At(pixels, 34, 20)[0], 190) << name << ": the deeper side by the step darkened";
        EXPECT_TRUE(Near(At(pixels, 28, 20), Pixel{200, 180, 160, 255}, 1)) << name << ": the nearer side not";
        EXPECT_TRUE(Near(At(pixels, 60, 20), Pixel{200, 180, 160, 255}, 1)) << name << ": nor the deeper side beyond the radius";
    }
}

// Its render callback's marker puts it in the camera's opaque stage.
TEST_F(AmbientObscuranceGLESTest, ItRunsInTheOpaqueStage)
{
    auto& effect = MakeObscurance();
    // The filter's flags are read from the native behaviour behind the script object; no frame is
    // drawn for it.
    const ImageFilter filter = ScriptImageFilterOf(*static_cast<GameBehaviour*>(effect.GetCachedPtr()));
    EXPECT_TRUE(filter.opaqueStage);
    EXPECT_FALSE(filter.transformsToLDR);
}

// The projection vector is made for the processed image, not the screen; the other settings
// reach the material as they are.
TEST_F(AmbientObscuranceGLESTest, TheSettingsFollowTheProcessedImagesSize)
{
    Publish(PostNames::kCameraDepthTexture, DepthStep(150, 150));
    auto& effect = MakeObscurance();
    effect.radius = 0.4f;
    effect.intensity = 1.5f;
    effect.blurFilterDistance = 2.0f;
    // Unequal sides show up a swapped width and height, and their ratio differs from the camera's
    // aspect of 1.
    RenderTexture& large = NewRenderTexture(1000, 600);
    RenderTexture& target = NewRenderTexture(1000, 600);
    GetTemporaryRenderTexturePool().Cleanup();
    effect.OnRenderImage(Wrap<VornaEngine::RenderTexture>(large), Wrap<VornaEngine::RenderTexture>(target));
    EXPECT_EQ(0u, GetTemporaryRenderTexturePool().GetInUseCount());
    const VornaEngine::Matrix4x4 projection = CameraOf(effect).GetProjectionMatrix();
    const float* p = projection.Elements();
    const VornaEngine::Vector4 info = VectorOf(effect.aoMaterial.Get(), PostNames::kProjectionInfo);
    // At 60 degrees and aspect 1, p[0] and p[5] are about 1.732 and p[2] and p[6] are 0. That
    // gives scales of about -0.00115 and -0.00192 and offsets of about 0.577, so columns 0 to 1000
    // run from 0.577 to -0.577.
    EXPECT_FLOAT_EQ(-2.0f / (1000.0f * p[0]), info.x);
    EXPECT_FLOAT_EQ(-2.0f / (600.0f * p[5]), info.y);
    EXPECT_FLOAT_EQ((1.0f - p[2]) / p[0], info.z);
    EXPECT_FLOAT_EQ((1.0f + p[6]) / p[5], info.w);
    EXPECT_FLOAT_EQ(0.4f, FloatOf(effect.aoMaterial.Get(), PostNames::kRadius));
    EXPECT_FLOAT_EQ(0.16f, FloatOf(effect.aoMaterial.Get(), PostNames::kSquaredRadius));
    EXPECT_FLOAT_EQ(1.5f, FloatOf(effect.aoMaterial.Get(), PostNames::kIntensity));
    EXPECT_FLOAT_EQ(2.0f, FloatOf(effect.aoMaterial.Get(), PostNames::kBlurFilterDistance));
    // The last blur ran down the image.
    const VornaEngine::Vector4 axis = VectorOf(effect.aoMaterial.Get(), PostNames::kBlurAxis);
    EXPECT_FLOAT_EQ(0.0f, axis.x);
    EXPECT_FLOAT_EQ(1.0f, axis.y);
    // Switched off, the effect destroys its material.
    effect.OnDisable();
    EXPECT_EQ(nullptr, effect.aoMaterial.Get());
    // OnRenderImage was called directly and drew into other textures, so the fixture's own target
    // is made active again.
    RenderTexture::SetActive(m_Target, 0, 0, 0, 0);
}

TEST_F(AmbientObscuranceGLESTest, WithoutTheDepthFormatTheImagePassesThrough)
{
    // The format is withdrawn before the effect is made, so that its first check already finds it
    // missing.
    Caps().renderTextureFormatSupported[PostEffects::kDepthFormat] = false;
    auto& effect = MakeObscurance();
    // Starting from no requested textures lets the check after the frame show that the effect
    // asked for none before it switched itself off.
    CameraOf(effect).SetDepthTextureMode(0);
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> pixels = Frame(effect, SourceOf(texels), "PostEffectObscuranceNoDepth");
    EXPECT_FALSE(effect.GetEnabled());
    EXPECT_EQ(0, CameraOf(effect).GetDepthTextureMode());
    std::string first;
    // The tolerance is 0 here: a pass-through must return each byte exactly.
    EXPECT_EQ(0, WrongPixels(pixels, [&](int32_t x, int32_t y) { return RgbOf(texels[size_t(y * kSize + x)]); }, 0, first)) << first;
}
} // namespace
