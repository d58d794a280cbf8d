// Global fog and sun shafts on GLES: the far-plane corner rays, the camera values copied, the
// shafts' clamps and target sizes with every temporary returned, and the frames against the
// shaders worked on the CPU: fog over a depth ramp, shafts from a sun behind the camera (the image
// unchanged) and from one at the centre over a bright sky.
#include <cmath>

#include "Game/PostEffects/FogAndSunShaftsEffects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/PostEffects/LensEffectRig.h"

namespace
{
using namespace lenseffecttest;
using VornaEngine::Vector3;

// The tangent of half the 60° field of view, which is half the view's height at distance 1.
// Expectations built on it hold only while the camera keeps that angle.
constexpr float kTan30 = 0.57735027f;

class FogAndSunShaftsGLESTest : public LensEffectGLESTest
{
protected:
    // The camera values are repeated as plain numbers in the expectations: far 100 and aspect 1 in
    // the ray offsets, near 0.5 and the rest in the checks of the copied fields. Change them
    // together.
    PostEffects::GlobalFogEffect& MakeFog()
    {
        auto& fog = MakePostEffect<PostEffects::GlobalFogEffect>();
        fog.fogShader = PostShader(PostNames::kGlobalFogShader);
        VornaEngine::Camera& camera = CameraOf(fog);
        camera.SetNearClipPlane(0.5f);
        camera.SetFarClipPlane(100.0f);
        camera.SetFieldOfView(60.0f);
        camera.SetAspect(1.0f);
        return fog;
    }
    PostEffects::SunShaftsEffect& MakeShafts()
    {
        auto& shafts = MakePostEffect<PostEffects::SunShaftsEffect>();
        shafts.shaftsShader = PostShader(PostNames::kSunShaftsShader);
        shafts.clearShader = PostShader(PostNames::kBorderFillShader);
        // Starts from no depth texture, so the bit found after a frame shows whether the shafts
        // asked for it.
        CameraOf(shafts).SetDepthTextureMode(0);
        return shafts;
    }
    // Returns a raw pointer to the transform of a new scene object, so it is usable only as long
    // as that object lives.
    VornaEngine::Transform* SunAt(const Vector3& position)
    {
        VornaEngine::Transform* sun = NewEffectObject().GetTransform().Get();
        sun->SetPosition(position);
        return sun;
    }
};

TEST_F(FogAndSunShaftsGLESTest, TheCornerRaysLieOnTheFarPlaneInTheMatrixRows)
{
    // Field of view 60 at aspect 1.5: toRight = right × near × tan 30° × 1.5.
    float length = 0.0f;
    const VornaEngine::Matrix4x4 rays =
        PostEffects::FogCornerRays(0.3f, 1000.0f, 60.0f, 1.5f, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}, &length);
    // The rows go clockwise from the top left. Row 0 is (-866, 577, 1000): 0.577 × 1.5 × 1000
    // across, 0.577 × 1000 up and the far distance ahead. The near distance of 0.3 cancels out of
    // the result.
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int32_t row = 0; row < 4; ++row)
    {
        const VornaEngine::Vector4 r{rays.GetElement(row, 0), rays.GetElement(row, 1), rays.GetElement(row, 2), rays.GetElement(row, 3)};
        EXPECT_NEAR(corners[row][0] * kTan30 * 1.5f * 1000.0f, r.x, 0.05f) << row;
        EXPECT_NEAR(corners[row][1] * kTan30 * 1000.0f, r.y, 0.05f) << row;
        EXPECT_NEAR(1000.0f, r.z, 0.05f) << row;
        EXPECT_EQ(0.0f, r.w) << row;
    }
    // The length of one corner ray. 3.25 is 1.5² + 1², the squared aspect plus the squared height,
    // so the root is 1.443 and the length about 1443.
    EXPECT_NEAR(1000.0f * std::sqrt(kTan30 * kTan30 * 3.25f + 1.0f), length, 0.05f);

    auto& fog = MakeFog();
    // Replaces the aspect of 1 from MakeFog; the 96 × 64 target has the same ratio of 1.5, so
    // camera and target agree.
    CameraOf(fog).SetAspect(1.5f);
    Run(fog, NewRenderTexture(96, 64), "fog");
    EXPECT_EQ(0.5f, fog.cameraNear);
    EXPECT_EQ(100.0f, fog.cameraFar);
    EXPECT_EQ(60.0f, fog.cameraFieldOfView);
    EXPECT_FLOAT_EQ(1.5f, fog.cameraAspect);
}

TEST_F(FogAndSunShaftsGLESTest, FogOverADepthRampMatchesTheShaderOnTheCpu)
{
    std::vector<Pixel> depthTexels(size_t(kSize * kSize));
    // Depth rises from 0 at the left to 252/255 at the right, so the ramp stays just short of the
    // far plane.
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            depthTexels[size_t(y * kSize + x)] = Pixel{uint8_t(x * 4), 0, 0, 255};
    Publish(PostNames::kCameraDepthTexture, depthTexels);
    const std::vector<Pixel> texels = ColourChecker();
    RenderTexture& source = SourceOf(texels);
    // Rolled a quarter turn, the screen's x runs up the world: the height fog then tells the
    // left corners' rays from the right ones'.
    struct Case
    {
        int32_t mode;
        bool rolled;
    };
    // Mode 0 multiplies distance and height fog, and mode 1 uses distance alone.
    for (const Case& each : {Case{0, false}, Case{1, false}, Case{0, true}})
    {
        const int32_t mode = each.mode;
        auto& fog = MakeFog();
        if (each.rolled)
            CameraOf(fog).GetTransform()->SetEulerAngles(Vector3{0.0f, 0.0f, 90.0f});
        VornaEngine::Transform& view = *CameraOf(fog).GetTransform();
        const Vector3 right = view.GetRightAxis(), up = view.GetUpAxis(), forward = view.GetForwardAxis();
        // Confirms that the roll took effect before the frame relies on it: the right axis is
        // vertical when rolled and level otherwise.
        EXPECT_NEAR(each.rolled ? 1.0f : 0.0f, std::abs(right.y), 1e-5f);
        fog.fogMode = mode;
        fog.startDistance = 10.0f;
        fog.globalDensity = 5.0f;
        fog.heightScale = 20.0f;
        const std::string name = "PostEffectGlobalFog" + std::to_string(mode) + (each.rolled ? "Rolled" : "");
        const std::vector<Pixel> pixels = Frame(fog, source, name.c_str());
        std::string first;
        const int32_t wrong = WrongPixels(
            pixels,
            [&](int32_t x, int32_t y) {
                const float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
                const float d = float(x * 4) / 255.0f;
                // The point seen by the pixel, in the camera's own axes. Depth scales the whole
                // far-plane ray, so the sideways parts grow with d as well as the forward part.
                const Vector3 offset{d * 100.0f * (2.0f * u - 1.0f) * kTan30, d * 100.0f * (2.0f * v - 1.0f) * kTan30, d * 100.0f};
                // Distance counts from the start distance of 10, and 0.05 goes with the density of
                // 5. A point 30 away gets 1 - exp(-1) = 0.63, and a point nearer than 10 gets
                // none.
                const float distanceFog = 1.0f - std::exp(-std::max(offset.GetMagnitude() - 10.0f, 0.0f) * 0.05f);
                // Only the y parts of the axes are needed for the height. No camera position is
                // added, so this is the height above the camera.
                const float worldY = offset.x * right.y + offset.y * up.y + offset.z * forward.y;
                // Full strength at or below the camera's height, then thinning: 20 above, it is
                // down to exp(-1) = 0.37.
                const float heightFog = std::exp(-std::max(worldY, 0.0f) / 20.0f);
                return Mix(RgbOf(texels[size_t(y * kSize + x)]), Rgb{0.5f, 0.5f, 0.5f}, mode == 0 ? distanceFog * heightFog : distanceFog);
            },
            2, first);
        EXPECT_EQ(0, wrong) << name << " " << first;
        // Column 1 has depth 4/255, less than 2 units away, so the source must come through
        // exactly; hence the tolerance of 0.
        EXPECT_TRUE(Near(At(pixels, 1, 40), texels[size_t(40 * kSize + 1)], 0)) << name << ": nearer than the start, clear";
    }
}

TEST_F(FogAndSunShaftsGLESTest, ShaftRoundsAndTargetSizes)
{
    struct Case
    {
        const char* name;
        int32_t rounds, resolution;
        bool depth;
        int32_t storedRounds, width, height;
    };
    // The rounds are kept within 1 to 4. Of the 640 × 480 source, resolution 2 keeps the full size
    // and 1 takes half; 0 takes a quarter, and so does an unknown value such as 5.
    const Case cases[] = {
        {"no rounds", 0, 1, true, 1, 320, 240},         {"nine rounds", 9, 1, true, 4, 320, 240},
        {"high resolution", 2, 2, true, 2, 640, 480},   {"low resolution", 2, 0, true, 2, 160, 120},
        {"an unknown resolution", 2, 5, true, 2, 160, 120}, {"the skybox mask", 2, 1, false, 2, 320, 240},
    };
    RenderTexture& source = NewRenderTexture(640, 480);
    for (const Case& c : cases)
    {
        auto& shafts = MakeShafts();
        shafts.radialBlurIterations = c.rounds;
        shafts.resolution = c.resolution;
        shafts.useDepthTexture = c.depth;
        Run(shafts, source, c.name);
        // The clamped number is written back to the effect's own field, so the caller's setting
        // changes with the frame.
        EXPECT_EQ(c.storedRounds, shafts.radialBlurIterations) << c.name;
        // Looked up after Run has finished, when a target of the reduced size has to be back in
        // the pool.
        EXPECT_TRUE(PoolHolds(c.width, c.height, PostEffects::kDefaultFrameFormat)) << c.name;
        EXPECT_EQ(c.depth ? 1 : 0, CameraOf(shafts).GetDepthTextureMode()) << c.name;
    }
}

TEST_F(FogAndSunShaftsGLESTest, ASunBehindTheCameraLeavesTheImageUnchanged)
{
    // The depth is at its maximum everywhere, so the whole image counts as sky and only the sun's
    // position can keep the shafts away.
    Publish(PostNames::kCameraDepthTexture, std::vector<Pixel>(size_t(kSize * kSize), Pixel{255, 0, 0, 255}));
    auto& shafts = MakeShafts();
    shafts.sunTransform = SunAt(Vector3{0.0f, 0.0f, -10.0f});
    const std::vector<Pixel> texels = ColourChecker();
    const std::vector<Pixel> pixels = Frame(shafts, SourceOf(texels), "PostEffectSunShaftsBehind");
    std::string first;
    EXPECT_EQ(0, WrongPixels(pixels, [&](int32_t x, int32_t y) { return RgbOf(texels[size_t(y * kSize + x)]); }, 1, first)) << first;
}

TEST_F(FogAndSunShaftsGLESTest, ASunAtTheCentreOverABrightSkyMatchesThePassesOnTheCpu)
{
    Publish(PostNames::kCameraDepthTexture, std::vector<Pixel>(size_t(kSize * kSize), Pixel{255, 0, 0, 255}));
    std::vector<Pixel> texels(size_t(kSize * kSize), Pixel{90, 100, 120, 255});
    // The bright square covers 26 to 37 on both axes and so is centred on 32, in line with the
    // sun.
    for (int32_t y = 26; y < 38; ++y)
        for (int32_t x = 26; x < 38; ++x)
            texels[size_t(y * kSize + x)] = Pixel{255, 250, 220, 255};
    auto& shafts = MakeShafts();
    shafts.sunTransform = SunAt(Vector3{0.0f, 0.0f, 50.0f});
    const std::vector<Pixel> pixels = Frame(shafts, SourceOf(texels), "PostEffectSunShaftsCentre");

    const FloatImage source = ImageOf(texels);
    // The resolution is left at its default, which the half size here has to match.
    const int32_t low = kSize / 2;
    FloatImage b = Pass(low, low, [&](float u, float v) {
        // Brightness fades linearly with the distance from the sun and would reach zero at 0.75. A
        // corner is 0.707 away and still keeps about 0.06.
        const float mask = std::clamp(1.0f - std::hypot(u - 0.5f, v - 0.5f) / 0.75f, 0.0f, 1.0f);
        const Rgb c = source.Sample(u, v);
        return Rgb{c.r * mask, c.g * mask, c.b * mask};
    });
    // The border is blackened after the mask and before the blur. The order matters, because the
    // blur passes read these texels and mix them with their neighbours.
    for (int32_t i = 0; i < low; ++i)
        for (int32_t edge : {0, low - 1})
        {
            b.texels[size_t(edge * low + i)] = Rgb{0, 0, 0};
            b.texels[size_t(i * low + edge)] = Rgb{0, 0, 0};
        }
    // Each radius is a fraction of the way to the sun, used per sample step. In the last pass it
    // is 0.0586, so the fifth step reaches 29% of the way; in the first it reaches under 2%.
    const float radii[4] = {2.5f / 768.0f, 6.0f * 2.5f / 768.0f, 12.0f * 2.5f / 768.0f, 18.0f * 2.5f / 768.0f};
    for (float r : radii)
        b = Pass(low, low, [&](float u, float v) {
            Rgb sum{0, 0, 0};
            // Six equally weighted samples, the first being the pixel itself and the others
            // stepping toward the sun.
            for (int32_t j = 0; j < 6; ++j)
            {
                const Rgb t = SampleRepeating(b, u + float(j) * (0.5f - u) * r, v + float(j) * (0.5f - v) * r);
                sum = Rgb{sum.r + t.r / 6.0f, sum.g + t.g / 6.0f, sum.b + t.b / 6.0f};
            }
            return sum;
        });
    std::string first;
    const int32_t wrong = WrongPixels(
        pixels,
        [&](int32_t x, int32_t y) {
            const Rgb s = b.Sample((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
            const Rgb c = source.At(x, y);
            // A screen blend, which can only brighten: without shafts the colour stays as it is.
            // For c = 0.5 and s = 0.4 the shaft is 0.46 and the result 1 - 0.5 × 0.54 = 0.73.
            auto screen = [](float c, float s) { return 1.0f - (1.0f - c) * (1.0f - std::clamp(s * 1.15f, 0.0f, 1.0f)); };
            return Rgb{screen(c.r, s.r), screen(c.g, s.g), screen(c.b, s.b)};
        },
        4, first);
    EXPECT_EQ(0, wrong) << first;
    // The pixel lies six columns left of the bright square, where the source red is 90, so the
    // gain has to come from the blur.
    EXPECT_GT(At(pixels, 20, 32)[0], 90 + 20) << "the shafts brighten the sky beside the sun";
}
} // namespace
