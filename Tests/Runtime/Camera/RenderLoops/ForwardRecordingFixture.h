// A camera render on a recording device: the device and shader globals installed with the forward
// loop and the render manager; the case's objects and assets destroyed at the end, then the pooled
// textures (they belong to this device), the loop and the globals.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Tests/Runtime/Camera/RenderLoops/ShaderGlobalsForTests.h"

namespace forwardlooptest
{
template <class Device>
class ForwardRecordingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Globals.Start(m_Device);
        InstallForwardRenderLoop();
        CreateRenderManager();
    }
    void TearDown() override
    {
        DestroyScene();
        StopRecording();
    }
    void DestroyScene()
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        m_Objects.clear();
        RendererScene::ForEachDirty(true);
        for (Object* asset : m_Assets)
            DestroySingleObject(asset);
        m_Assets.clear();
    }
    void StopRecording()
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        GetTemporaryRenderTexturePool().Cleanup();
        UninstallForwardRenderLoop();
        m_Globals.Stop();
    }

    Device m_Device;
    ShaderGlobalsForTests m_Globals;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
};
} // namespace forwardlooptest
