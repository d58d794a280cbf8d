// The ambient obscurance from a built scene: the lit fixture's cube stands on a floor of its
// material and its camera carries the obscurance, which runs after the opaque geometry on the
// camera's own depth texture. The player's own start-up on it ("-scene") reads back, wherever a
// pixel lies clear of edges, the lit reference of what the pixel shows darkened by the obscurance
// worked on the CPU over the depth of the cube and floor cast through every pixel.
#include <cmath>
#include <optional>

#include "Tests/Game/PostEffects/ObscuranceReference.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"

namespace
{
using namespace litfixturetest;
using obscurancereference::Vec3;

enum class Surface
{
    kNone,
    kTop,
    kFront,
    kFloor,
};

struct Hit
{
    Surface surface = Surface::kNone;
    // Along the view direction: the distance in front of the camera.
    float depth = 0.0f;
    int32_t texelX = 0, texelY = 0;
};

int32_t TexelOf(float coordinate)
{
    return std::clamp(int32_t(std::floor(coordinate * 2.0f)), 0, 1);
}

// What the ray through (x, y) of the screen (from the bottom left, in pixels) meets first.
Hit Cast(float x, float y)
{
    const float size = float(litfixture::kScreenSize);
    const float tangent = std::tan(kLitFixtureFieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float sx = (x / size * 2.0f - 1.0f) * tangent, sy = (y / size * 2.0f - 1.0f) * tangent;
    // The camera looks at the origin from above and in front: +x to the right.
    const Vec3 eye{kLitFixtureCameraPosition.x, kLitFixtureCameraPosition.y, kLitFixtureCameraPosition.z};
    const float length = std::sqrt(obscurancereference::Dot(eye, eye));
    const Vec3 forward{-eye.x / length, -eye.y / length, -eye.z / length};
    const Vec3 up{0.0f, forward.z, -forward.y};
    const Vec3 ray{forward.x + sx, forward.y + up.y * sy, forward.z + up.z * sy};
    Hit hit;
    auto consider = [&](Surface surface, float t, float u, float v) {
        if (t > 0.0f && (hit.surface == Surface::kNone || t < hit.depth))
            hit = Hit{surface, t, TexelOf(u), TexelOf(v)};
    };
    // The top face at y = 0.5 and the front face at z = −0.5; the others face away.
    float t = (0.5f - eye.y) / ray.y;
    Vec3 p{eye.x + ray.x * t, 0.5f, eye.z + ray.z * t};
    if (std::fabs(p.x) <= 0.5f && std::fabs(p.z) <= 0.5f)
        consider(Surface::kTop, t, p.x + 0.5f, p.z + 0.5f);
    t = (-0.5f - eye.z) / ray.z;
    p = Vec3{eye.x + ray.x * t, eye.y + ray.y * t, -0.5f};
    if (std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 0.5f)
        consider(Surface::kFront, t, p.x + 0.5f, p.y + 0.5f);
    const float h = kLitFixtureFloorHalfSize;
    t = (-0.5f - eye.y) / ray.y;
    p = Vec3{eye.x + ray.x * t, -0.5f, eye.z + ray.z * t};
    if (std::fabs(p.x) <= h && std::fabs(p.z) <= h && !(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 0.5f))
        consider(Surface::kFloor, t, (p.x + h) / (2.0f * h), (p.z + h) / (2.0f * h));
    return hit;
}

// The lit reference of the pixel, or nothing when it lies on or by an edge of what it shows.
std::optional<Rgba> LitReference(int32_t x, int32_t y)
{
    const Hit centre = Cast(float(x) + 0.5f, float(y) + 0.5f);
    for (const float dx : {-0.6f, 0.6f})
        for (const float dy : {-0.6f, 0.6f})
        {
            const Hit near = Cast(float(x) + 0.5f + dx, float(y) + 0.5f + dy);
            if (near.surface != centre.surface || near.texelX != centre.texelX || near.texelY != centre.texelY)
                return std::nullopt;
        }
    if (centre.surface == Surface::kNone)
        return ReferenceColor(GoldenPixel{x, y, FixtureArea::kBackground, 0, 0});
    // The light points straight down: full on the top face and the floor, none on the front.
    return LitReferenceColor(kLitFixtureTexels[centre.texelY * 2 + centre.texelX], centre.surface == Surface::kFront ? 0.0f : 1.0f);
}

class LitFixtureObscurance : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "lit", litfixture::kScreenSize, litfixture::kScreenSize,
                                  {"-scene", kLitFixtureObscuranceScene}))
            << "the content builder could not build the lit fixture";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }

    static inline litfixture::FixtureSuite s_Suite;
};
} // namespace

TEST_F(LitFixtureObscurance, TheCreaseOfCubeAndFloorDarkensAsTheObscuranceOfTheirDepth)
{
    ASSERT_TRUE(s_Suite.IsRunning());
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(s_Suite.RunFramesAndRead(1, pixels));
    EXPECT_TRUE(WriteFramePNG("LitFixtureObscurance", kScreenSize, kScreenSize, pixels));

    const float size = float(kScreenSize);
    const float focal = 1.0f / std::tan(kLitFixtureFieldOfView * 0.5f * 3.14159265f / 180.0f);
    const obscurancereference::CameraDepth depth{
        kScreenSize, kScreenSize,
        [](int32_t x, int32_t y) {
            const Hit hit = Cast(float(x) + 0.5f, float(y) + 0.5f);
            return hit.surface == Surface::kNone ? -kLitFixtureFarPlane : -hit.depth;
        },
        [](int32_t x, int32_t y) { return Cast(float(x) + 0.5f, float(y) + 0.5f).surface == Surface::kNone; }};
    const obscurancereference::ObscuranceSettings settings{{-2.0f / (size * focal), -2.0f / (size * focal), 1.0f / focal, 1.0f / focal},
                                                           kLitFixtureObscuranceRadius,
                                                           kLitFixtureObscuranceIntensity,
                                                           [](int32_t x, int32_t y) { return LitFixtureObscuranceTurn(x, y) / 255.0f; }};
    int32_t checked = 0, darkened = 0, wrong = 0;
    for (int32_t y = 0; y < kScreenSize; ++y)
        for (int32_t x = 0; x < kScreenSize; ++x)
        {
            const std::optional<Rgba> lit = LitReference(x, y);
            if (!lit)
                continue;
            auto expected = [&](float nudgeX, float nudgeY) {
                const float ao = std::lround(obscurancereference::ObscuranceAt(depth, settings, (float(x) + 0.5f) / size, (float(y) + 0.5f) / size,
                                                                                nudgeX, nudgeY) *
                                             255.0f) /
                                 255.0f;
                auto shade = [&](int32_t c) { return int32_t(std::lround(float(c) * ao)); };
                return Rgba{shade(lit->r), shade(lit->g), shade(lit->b), lit->a};
            };
            ++checked;
            darkened += expected(0.0f, 0.0f).r < lit->r * 9 / 10 ? 1 : 0;
            bool near = false;
            for (const float nudgeX : {0.0f, -0.02f, 0.02f})
                for (const float nudgeY : {0.0f, -0.02f, 0.02f})
                    near = near || Matches(expected(nudgeX, nudgeY), PixelAt(pixels, x, y), 2);
            if (!near && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << Matches(expected(0.0f, 0.0f), PixelAt(pixels, x, y), 2).message();
        }
    EXPECT_EQ(0, wrong);
    EXPECT_GT(checked, 3000) << "most of the frame lies clear of edges";
    EXPECT_GT(darkened, 40) << "the crease is darkened";
}
