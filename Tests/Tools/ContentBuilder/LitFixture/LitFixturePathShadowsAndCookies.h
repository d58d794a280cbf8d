// The lit fixture's camera on a deferred path with the sun's shadow and with light cookies, read
// back against the frames the same camera draws forward.
#pragma once

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePathTest.h"

namespace litfixturetest
{
// The fixture's sun turned to shine from behind at a slant towards the front left, casting hard
// shadows of full strength, so the cube's shadow falls on the floor in view; put back as it was
// when destroyed.
class SlantedShadowingSun
{
public:
    SlantedShadowingSun()
    {
        LightManager* lights = GetLightManager();
        m_Sun = lights != nullptr ? lights->FindBrightestDirectionalLight(false) : nullptr;
        if (m_Sun == nullptr)
            return;
        Transform& transform = *m_Sun->GetGameObject().QueryComponent<Transform>();
        m_Rotation = transform.GetRotation();
        m_Shadows = m_Sun->GetLightData().m_Shadows;
        transform.SetRotation(EulerToQuaternion(Vector3f(50.0f * 3.14159265f / 180.0f, 220.0f * 3.14159265f / 180.0f, 0.0f)));
        Set(1, 1.0f);
    }
    ~SlantedShadowingSun()
    {
        if (m_Sun == nullptr)
            return;
        m_Sun->GetGameObject().QueryComponent<Transform>()->SetRotation(m_Rotation);
        Set(m_Shadows.m_Type, m_Shadows.m_Strength);
    }
    bool Found() const { return m_Sun != nullptr; }
    // Shadows of the type (0 none) and strength.
    void Set(int32_t type, float strength)
    {
        m_Sun->GetWritableLightData().m_Shadows.m_Type = type;
        m_Sun->GetWritableLightData().m_Shadows.m_Strength = strength;
        m_Sun->RefreshLightData();
    }

private:
    Light* m_Sun = nullptr;
    Quaternionf m_Rotation;
    ShadowSettings m_Shadows;
};

// Whether the forward frames darken (x, y) by the shadow.
inline bool ShadowDarkens(const std::vector<uint8_t>& lit, const std::vector<uint8_t>& shadowed, int32_t x, int32_t y)
{
    const Rgba a = PixelAt(lit, x, y), b = PixelAt(shadowed, x, y);
    return b.r + b.g + b.b + 60 < a.r + a.g + a.b;
}

// The camera's own path and forward with the slanted sun, with and without its shadow: each path
// frame is the forward one within the tolerance, but along the shadow's edge (pixels with both
// shadowed and lit ones of the forward frame within three pixels: the paths look their maps up from
// differently fitted maps and from the depth buffer rather than the vertices, so the edge falls up
// to three pixels apart), and the shadow darkens part of the floor on both.
inline void ExpectTheSunsShadowMatchesTheForwardFrame(litfixture::InProcessPlayer& player, Camera& camera, const char* pathName,
                                                      int32_t tolerance)
{
    const PathDrawCounter counter;
    const int32_t path = camera.GetRenderingPath();
    // The map covers the fixture, not the quality level's far distance, so its texels are small.
    QualitySettings& quality = GetQualitySettings();
    const float shadowDistance = quality.GetCurrent().shadowDistance;
    quality.SetShadowDistance(6.0f);
    SlantedShadowingSun sun;
    ASSERT_TRUE(sun.Found());
    // [shadows][path, forward]
    std::vector<uint8_t> frames[2][2];
    for (const int32_t shadows : {0, 1})
    {
        sun.Set(shadows, 1.0f);
        // The first path frame after the sun's shadows change fits its map apart from the
        // forward frame's (its edge soft and a few texels off); the compared frame is the next.
        DrawPathFrame(player, camera, path, path, frames[shadows][0]);
        DrawPathFrame(player, camera, path, path, frames[shadows][0]);
        DrawPathFrame(player, camera, Camera::kRenderingPathForward, path, frames[shadows][1]);
        const std::string suffix = shadows != 0 ? "SunShadow" : "SlantedSun";
        EXPECT_TRUE(WriteFramePNG(pathName + suffix, kScreenSize, kScreenSize, frames[shadows][0]));
        EXPECT_TRUE(WriteFramePNG("LitFixtureForward" + suffix, kScreenSize, kScreenSize, frames[shadows][1]));
    }
    quality.SetShadowDistance(shadowDistance);
    int32_t darkened[2] = {0, 0}, awayFromTheEdge = 0, alongTheEdge = 0;
    for (int32_t y = 0; y < kScreenSize; ++y)
        for (int32_t x = 0; x < kScreenSize; ++x)
        {
            for (int32_t drawn = 0; drawn < 2; ++drawn)
                darkened[drawn] += ShadowDarkens(frames[0][drawn], frames[1][drawn], x, y) ? 1 : 0;
            EXPECT_TRUE(Matches(PixelAt(frames[0][1], x, y), PixelAt(frames[0][0], x, y), tolerance)) << "unshadowed at " << x << ", " << y;
            if (Matches(PixelAt(frames[1][1], x, y), PixelAt(frames[1][0], x, y), tolerance))
                continue;
            bool shadowedNear = false, litNear = false;
            for (int32_t ny = std::max(y - 3, 0); ny <= std::min(y + 3, kScreenSize - 1); ++ny)
                for (int32_t nx = std::max(x - 3, 0); nx <= std::min(x + 3, kScreenSize - 1); ++nx)
                    (ShadowDarkens(frames[0][1], frames[1][1], nx, ny) ? shadowedNear : litNear) = true;
            (shadowedNear && litNear ? alongTheEdge : awayFromTheEdge) += 1;
        }
    EXPECT_EQ(0, awayFromTheEdge) << pathName << ": shadowed pixels beyond the tolerance away from the shadow's edge";
    EXPECT_LE(alongTheEdge, kScreenSize) << pathName << ": more than an edge's worth of the shadow's pixels differ";
    EXPECT_GT(darkened[0], 200) << pathName << ": the sun's shadow darkens little";
    EXPECT_GT(darkened[1], 200) << "forward: the sun's shadow darkens little";
}
// A cookie made as code makes one: a 2 x 2 texture of these alphas, bilinear and clamped, or a cube
// of one alpha a face (+x, -x, +y, -y, +z, -z).
inline Texture* MakeCookie(bool cube, const uint8_t (&alphas)[6])
{
    const int32_t classID = cube ? Cubemap::kClassID : Texture2D::kClassID;
    auto* texture = static_cast<Texture2D*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    const int32_t size = cube ? 1 : 2;
    if (!texture->Allocate(size, size, kTexFormatRGBA32, 0, cube ? Cubemap::kFaceCount : 1, 1, nullptr))
        return nullptr;
    for (int32_t image = 0; image < (cube ? Cubemap::kFaceCount : 1); ++image)
    {
        uint8_t* pixels = const_cast<uint8_t*>(texture->GetTextureData()->GetImagePixels(image));
        for (int32_t texel = 0; texel < size * size; ++texel)
        {
            const uint8_t alpha = alphas[cube ? image : texel];
            const uint8_t rgba[4] = {255, 255, 255, alpha};
            std::memcpy(pixels + texel * 4, rgba, 4);
        }
    }
    texture->SetFilterMode(kTexFilterBilinear);
    texture->SetWrapMode(kTexWrapClamp);
    texture->UploadImageData();
    return texture;
}

inline void SetCookie(Light& light, Texture* cookie, float size)
{
    light.GetWritableLightData().m_Cookie = PPtr<Texture>(cookie);
    light.GetWritableLightData().m_CookieSize = size;
    light.RefreshLightData();
}

// The fixture's sun with a 2 x 2 cookie over 2 units of the floor (it then lights in the forward
// loop's additive pass, not its base pass), then the point light beside the cube with a cube cookie:
// each path frame is the forward one within the tolerance, but for at most a line's worth of pixels
// on the objects' edges (there the path's light comes from the surface its depth and normals hold,
// and its colour from the one its final pass draws last), and each cookie changes the frame.
inline void ExpectEachCookiedLightMatchesTheForwardFrame(litfixture::InProcessPlayer& player, Camera& camera, const char* pathName,
                                                         int32_t tolerance)
{
    const PathDrawCounter counter;
    const int32_t path = camera.GetRenderingPath();
    LightManager* lights = GetLightManager();
    Light* sun = lights != nullptr ? lights->FindBrightestDirectionalLight(false) : nullptr;
    ASSERT_NE(nullptr, sun);
    const uint8_t flatAlphas[6] = {255, 40, 140, 0, 0, 0};
    const uint8_t faceAlphas[6] = {255, 40, 255, 90, 40, 255};
    struct Case
    {
        const char* name;
        bool cube;
        const uint8_t (&alphas)[6];
    };
    const Case cases[] = {{"SunCookie", false, flatAlphas}, {"PointCookie", true, faceAlphas}};
    for (const Case& c : cases)
    {
        Texture* cookie = MakeCookie(c.cube, c.alphas);
        ASSERT_NE(nullptr, cookie) << c.name;
        Light* light = c.cube ? AddExtraLight(kPathExtraLights[1]) : sun;
        ASSERT_NE(nullptr, light) << c.name;
        std::vector<uint8_t> plain, drawn, forward;
        DrawPathFrame(player, camera, Camera::kRenderingPathForward, path, plain);
        SetCookie(*light, cookie, 2.0f);
        // As with shadows, the path's frame after the change is the compared one.
        DrawPathFrame(player, camera, path, path, drawn);
        DrawPathFrame(player, camera, path, path, drawn);
        DrawPathFrame(player, camera, Camera::kRenderingPathForward, path, forward);
        SetCookie(*light, nullptr, 10.0f);
        if (light != sun)
            DestroyObjectHighLevel(&light->GetGameObject());
        DestroySingleObject(cookie);
        EXPECT_TRUE(WriteFramePNG(std::string(pathName) + c.name, kScreenSize, kScreenSize, drawn));
        EXPECT_TRUE(WriteFramePNG(std::string("LitFixtureForward") + c.name, kScreenSize, kScreenSize, forward));
        int32_t differing = 0, changed = 0;
        for (int32_t y = 0; y < kScreenSize; ++y)
            for (int32_t x = 0; x < kScreenSize; ++x)
            {
                differing += Matches(PixelAt(forward, x, y), PixelAt(drawn, x, y), tolerance) ? 0 : 1;
                const Rgba a = PixelAt(plain, x, y), b = PixelAt(forward, x, y);
                changed += std::abs(a.r + a.g + a.b - b.r - b.g - b.b) > 30 ? 1 : 0;
            }
        EXPECT_LE(differing, kScreenSize) << pathName << c.name << ": pixels beyond the tolerance";
        EXPECT_GT(changed, 100) << c.name << ": the cookie changes little of the forward frame";
    }
}
} // namespace litfixturetest
