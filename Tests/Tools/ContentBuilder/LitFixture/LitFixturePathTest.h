// The lit fixture's cube on its floor through a deferred path in the player, against the frame the
// same camera draws forward with the same lights: the lights added, each frame pair drawn, written
// as PNGs and compared pixel by pixel.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/PngFilesForTests.h"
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
} // namespace litfixturetest
