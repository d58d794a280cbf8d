// The lit fixture's cube on its floor through a deferred path in the player, against the frame the
// same camera draws forward with the same lights: the lights added, each frame pair drawn, written
// as PNGs and compared pixel by pixel.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/RenderingCommandWriter.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureReadback.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"

namespace litfixturetest
{
struct ExtraLight
{
    const char* name;
    LightType type;
    Vector3f position;
    float pitchDegrees;
    float range;
    float spotAngle;
};
// The fixture's sun alone (no extra light), a point light on the floor beside the cube and a spot
// light over the floor.
inline const ExtraLight kPathExtraLights[] = {
    {"Sun", kLightDirectional, Vector3f(0, 0, 0), 0.0f, 0.0f, 0.0f},
    {"Point", kLightPoint, Vector3f(0.9f, -0.1f, -0.6f), 0.0f, 1.6f, 0.0f},
    {"Spot", kLightSpot, Vector3f(-0.6f, 1.6f, -0.6f), 90.0f, 4.0f, 70.0f},
};

// The extra light, or null for the sun (the fixture's own light).
inline Light* AddExtraLight(const ExtraLight& extra)
{
    if (extra.type == kLightDirectional)
        return nullptr;
    GameObject* holder = CreateGameObject((std::string("Fixture ") + extra.name + " Light").c_str());
    holder->QueryComponent<Transform>()->SetPosition(extra.position);
    holder->QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(extra.pitchDegrees * 3.14159265f / 180.0f, 0.0f, 0.0f)));
    auto* light = static_cast<Light*>(AddComponentByClassID(*holder, Light::kClassID));
    if (light == nullptr)
        return nullptr;
    light->GetWritableLightData().m_Type = extra.type;
    light->GetWritableLightData().m_Range = extra.range;
    light->GetWritableLightData().m_SpotAngle = extra.spotAngle;
    light->SetColor(ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f));
    light->SetIntensity(1.0f);
    return light;
}

// What one path frame differs in from its forward frame, and how much of it is lit or brighter
// than a reference frame (the sun's alone).
struct PathFrameComparison
{
    int32_t worst = 0, worstX = 0, worstY = 0, lit = 0, brightened = 0;
};

inline PathFrameComparison ComparePathFrame(const std::vector<uint8_t>& path, const std::vector<uint8_t>& forward,
                                            const std::vector<uint8_t>& reference)
{
    PathFrameComparison result;
    for (int32_t y = 0; y < kScreenSize; ++y)
        for (int32_t x = 0; x < kScreenSize; ++x)
        {
            const Rgba a = PixelAt(path, x, y), b = PixelAt(forward, x, y);
            const int32_t difference = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (difference > result.worst)
                result.worst = difference, result.worstX = x, result.worstY = y;
            result.lit += a.r + a.g + a.b > 60 ? 1 : 0;
            if (!reference.empty())
            {
                const Rgba sun = PixelAt(reference, x, y);
                result.brightened += a.r + a.g + a.b > sun.r + sun.g + sun.b + 30 ? 1 : 0;
            }
        }
    return result;
}

// The scene's draw calls of the last frame, counted as each object draws.
class PathDrawCounter
{
public:
    PathDrawCounter() { GetEngineCallbackRegistry().renderObject.Register(&Count); }
    ~PathDrawCounter() { GetEngineCallbackRegistry().renderObject.Unregister(&Count); }
    static void Reset() { s_Draws = -1; }
    static int32_t Draws() { return s_Draws; }

private:
    static void Count() { s_Draws = CurrentGfxDevice()->GetStats().Counters().drawCalls; }
    static inline int32_t s_Draws = -1;
};

// A frame of the camera on the path (put back on `restore` after); the scene's draw calls.
inline int32_t DrawPathFrame(litfixture::InProcessPlayer& player, Camera& camera, int32_t path, int32_t restore, std::vector<uint8_t>& pixels)
{
    camera.SetRenderingPath(path);
    PathDrawCounter::Reset();
    player.RunFrame();
    EXPECT_TRUE(player.ReadBackBuffer(pixels));
    camera.SetRenderingPath(restore);
    return PathDrawCounter::Draws();
}

// Each light of kPathExtraLights through the camera's own path and forward: the frames written as
// "<pathName><light>" and "<forwardName><light>", each path frame the forward one within the
// tolerance, the path drawing more than the forward loop's one draw a renderer (its passes and the
// lights), the frame lit and each extra light brightening it beyond the sun's.
inline void ExpectEachLightsFrameMatchesTheForwardFrame(litfixture::InProcessPlayer& player, Camera& camera, const char* pathName,
                                                        const char* forwardName, int32_t tolerance)
{
    const PathDrawCounter counter;
    const int32_t path = camera.GetRenderingPath();
    // The start-up's frames first.
    for (int32_t frame = 0; frame < 2; ++frame)
        player.RunFrame();
    std::vector<uint8_t> sunOnly;
    for (const ExtraLight& extra : kPathExtraLights)
    {
        Light* light = AddExtraLight(extra);
        ASSERT_TRUE(extra.type == kLightDirectional || light != nullptr) << extra.name;
        std::vector<uint8_t> drawn, forward;
        const int32_t pathDraws = DrawPathFrame(player, camera, path, path, drawn);
        const int32_t forwardDraws = DrawPathFrame(player, camera, Camera::kRenderingPathForward, path, forward);
        if (light != nullptr)
            DestroyObjectHighLevel(&light->GetGameObject());
        EXPECT_TRUE(WriteFramePNG(std::string(pathName) + extra.name, kScreenSize, kScreenSize, drawn));
        EXPECT_TRUE(WriteFramePNG(std::string(forwardName) + extra.name, kScreenSize, kScreenSize, forward));
        EXPECT_GT(pathDraws, forwardDraws) << extra.name;
        const PathFrameComparison result = ComparePathFrame(drawn, forward, sunOnly);
        EXPECT_TRUE(Matches(PixelAt(forward, result.worstX, result.worstY), PixelAt(drawn, result.worstX, result.worstY), tolerance))
            << extra.name << ": the forward pixel against the path's one at (" << result.worstX << ", " << result.worstY << ")";
        EXPECT_GT(result.lit, kScreenSize * kScreenSize / 8) << extra.name << ": the frame is dark";
        if (sunOnly.empty())
            sunOnly = drawn;
        else
            EXPECT_GT(result.brightened, 20) << extra.name << ": the light brightens nothing";
    }
}
// The camera's depth-and-normals texture as the frame's last camera event sees it published.
class DepthNormalsReadBack
{
public:
    // A frame of the camera asking for the texture, on its own path; the texture's texels (rows
    // from the bottom), empty when none was published.
    static std::vector<uint8_t> Draw(litfixture::InProcessPlayer& player, Camera& camera)
    {
        s_Texels.clear();
        camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
        RenderingCommandBuffer* buffer = new RenderingCommandBuffer();
        RenderingCommandWriter(*buffer).RunPluginCallback(&Read, 0);
        camera.GetCommandBuffers().Add(kCameraEventAfterEverything, buffer);
        buffer->Release();
        player.RunFrame();
        camera.GetCommandBuffers().RemoveAllForEvent(kCameraEventAfterEverything);
        camera.SetDepthTextureMode(0);
        return s_Texels;
    }

private:
    static void Read(int32_t)
    {
        const ShaderPropertySheet& globals = GetGlobalShaderPassContext()->properties;
        const TextureProperty* texture =
            globals.GetTextureAtOffset(globals.FindPropertyOffset(ShaderPropertyName::Find("_CameraDepthNormalsTexture")));
        if (texture == nullptr || texture->textureID == 0)
            return;
        const auto name = GLuint(uintptr_t(CurrentGfxDevice()->GetNativeTexturePointer(texture->textureID)));
        s_Texels = glestest::ReadTexture(name, kScreenSize, kScreenSize);
    }
    static inline std::vector<uint8_t> s_Texels;
};

// The texture's encoding of a world direction seen by the camera: the view-space normal (z
// towards the camera) stereographically, scaled into red and green.
inline Rgba EncodedViewNormal(const Camera& camera, const Vector3f& worldNormal)
{
    const Vector3f n = camera.GetWorldToCameraMatrix().MultiplyVector3(worldNormal);
    const auto channel = [&](float v) { return int32_t(std::lround((v / (n.z + 1.0f) / 3.5554f + 0.5f) * 255.0f)); };
    return {channel(n.x), channel(n.y), 0, 0};
}

// The linear depth over the far distance that blue and alpha hold.
inline float DecodedDepth(const Rgba& texel)
{
    return texel.b / 255.0f + texel.a / (255.0f * 255.0f);
}
} // namespace litfixturetest

namespace litfixturetest
{
// Where the depth-normals frame is read: a point of the floor and of the cube's front face, and
// the background, which keeps the texture's clear.
struct DepthNormalsPoint
{
    const char* what;
    int32_t x, y;
    Vector3f worldNormal;
    bool background;
};
inline const DepthNormalsPoint kDepthNormalsPoints[] = {
    {"floor", 10, 15, Vector3f(0, 1, 0), false},
    {"front face", 32, 25, Vector3f(0, 0, -1), false},
    {"background", 4, 60, Vector3f(0, 0, 0), true},
};

// The depth-normals texture of the camera on its path, read back against the one its forward
// frame draws through the graphics settings' depth-normals shader (both written as PNGs): each
// point's normal as the camera sees it, the background as cleared, and every pixel's normal and
// depth the forward texture's within a few steps.
inline void ExpectTheDepthNormalsTextureMatchesTheForwardOne(litfixture::InProcessPlayer& player, Camera& camera, const char* pathName)
{
    const int32_t path = camera.GetRenderingPath();
    camera.SetRenderingPath(Camera::kRenderingPathForward);
    const std::vector<uint8_t> forward = DepthNormalsReadBack::Draw(player, camera);
    camera.SetRenderingPath(path);
    const std::vector<uint8_t> drawn = DepthNormalsReadBack::Draw(player, camera);
    ASSERT_EQ(size_t(kScreenSize * kScreenSize * 4), forward.size()) << "the forward camera published no depth-normals texture";
    ASSERT_EQ(size_t(kScreenSize * kScreenSize * 4), drawn.size()) << pathName << " published no depth-normals texture";
    EXPECT_TRUE(WriteFramePNG("LitFixtureForwardDepthNormals", kScreenSize, kScreenSize, forward));
    EXPECT_TRUE(WriteFramePNG(std::string(pathName) + "DepthNormals", kScreenSize, kScreenSize, drawn));
    for (const DepthNormalsPoint& point : kDepthNormalsPoints)
        for (const std::vector<uint8_t>* texels : {&forward, &drawn})
        {
            const Rgba texel = PixelAt(*texels, point.x, point.y);
            const char* which = texels == &forward ? "forward" : pathName;
            if (point.background)
            {
                EXPECT_TRUE(Matches(Rgba{128, 128, 255, 255}, texel, 1)) << which << ": " << point.what;
                continue;
            }
            const Rgba normal = EncodedViewNormal(camera, point.worldNormal);
            EXPECT_TRUE(Matches(Rgba{normal.r, normal.g, 0, 0}, Rgba{texel.r, texel.g, 0, 0}, 3)) << which << ": " << point.what;
            EXPECT_GT(DecodedDepth(texel), 0.0f) << which << ": " << point.what;
            EXPECT_LT(DecodedDepth(texel), 0.5f) << which << ": " << point.what;
        }
    int32_t worstNormal = 0;
    float worstDepth = 0.0f;
    for (int32_t y = 0; y < kScreenSize; ++y)
        for (int32_t x = 0; x < kScreenSize; ++x)
        {
            const Rgba a = PixelAt(forward, x, y), b = PixelAt(drawn, x, y);
            worstNormal = std::max({worstNormal, std::abs(a.r - b.r), std::abs(a.g - b.g)});
            worstDepth = std::max(worstDepth, std::fabs(DecodedDepth(a) - DecodedDepth(b)));
        }
    EXPECT_LE(worstNormal, 4) << pathName;
    EXPECT_LE(worstDepth, 0.002f) << pathName;
}
} // namespace litfixturetest

namespace litfixturetest
{
// The fixture's sun turned to shine from behind at a slant towards the front left, casting hard shadows of full
// strength, so the cube's shadow falls on the floor in view; put back as it was when destroyed.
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
} // namespace litfixturetest

namespace litfixturetest
{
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
