// The camera tests' scene: a screen of 800×600, the null device, cameras on game objects of
// their own, and camera services that describe render textures from a small table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GameObject;
class Light;

// The recorded device calls that start with the prefix ("Clear ", say), in order.
inline std::vector<std::string> CallsStartingWith(const std::vector<std::string>& calls, const char* prefix)
{
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

// A light of the type and range on a new game object at the position, kept in objects; the
// caller sets what else it needs, then refreshes the light's data.
Light& AddLightObject(std::vector<GameObject*>& objects, int32_t type, const Vector3f& position, float range);

// A fake render texture the services describe.
struct CameraTestTexture
{
    int32_t instanceID;
    CameraTargetTextureInfo info;
};

class CameraTest : public testing::Test
{
protected:
    static constexpr int32_t kScreenWidth = 800;
    static constexpr int32_t kScreenHeight = 600;

    void SetUp() override;
    void TearDown() override;

    Camera& MakeCamera(const char* name, float depth = 0.0f);
    // Destroys the game object made last.
    void DestroyLast();
    // Describes the instance ID as a render texture of that size from now on.
    RenderSurfaceBase* AddRenderTexture(int32_t instanceID, int32_t width, int32_t height, int32_t antiAliasing = 1);

    std::vector<GameObject*> m_Objects;
    std::vector<RenderSurfaceBase> m_Surfaces;
    bool m_OwnsPassContext = false;
};

// The textures the services describe, cleared by each test's tear-down.
std::vector<CameraTestTexture>& CameraTestTextures();
