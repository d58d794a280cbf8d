// Cameras drawing through the deferred paths on the GLES device: the graphics settings that name
// the paths' shaders, a script mapper with the copy the camera's intermediate target is blitted
// back with, and a perspective camera (orthographic ones always draw forward).
#pragma once

#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/DeferredPathManagers.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"

namespace forwardlooptest
{
// Within one step per channel.
inline bool NearRGB(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel[0] - r) <= 1 && std::abs(pixel[1] - g) <= 1 && std::abs(pixel[2] - b) <= 1;
}

// The light's colour: multiplied (or added, by the pass's blend) into the light target.
inline const char kDeferredLightColorSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nuniform vec4 _LightColor;\nout vec4 color;\n"
    "void main() { color = vec4(_LightColor.rgb, 1.0); }\n#endif\n";

class DeferredPathGLESTest : public ForwardLightsGLESTest
{
protected:
    void SetUp() override
    {
        ForwardLightsGLESTest::SetUp();
        std::fill(std::begin(s_Kept), std::end(s_Kept), nullptr);
        CreateBuiltinTextures();
        m_Device->GetMutableCapabilities().InitializeDerived();
        m_Managers.Install(m_Scene, m_Assets);
        m_Graphics = m_Managers.graphics;
        m_Mapper = m_Managers.mapper;
    }
    void TearDown() override
    {
        for (const char* name : {"icosahedron.fbx", "icosphere.fbx"})
            SetDeferredLightVolumeMesh(name, nullptr);
        m_Managers.RestoreMapper();
        // The camera's intermediate target, a pooled texture, is still bound after the render.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        ForwardLightsGLESTest::TearDown();
        m_Managers.RestoreGraphics();
        DestroyBuiltinTextures();
    }

    Camera& NewDeferredCamera(int32_t path)
    {
        Camera& camera = NewCamera();
        camera.SetOrthographic(false);
        camera.SetRenderingPath(path);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
        return camera;
    }

    // A cube around the unit sphere as both sphere volumes of the lights (the built-in resources
    // are not loaded here); its own renderer sits far behind the camera.
    void UseCubeLightVolumes()
    {
        MeshRenderer& volume =
            NewCube(NewMaterial(NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}}), nullptr, Vector4f(1, 1, 1, 1)),
                    Vector3f(0, 0, 0), 1.0f);
        volume.GetTransform()->SetPosition(Vector3f(0, 0, -100));
        const Mesh* mesh = dynamic_cast<Mesh*>(Object::IDToPointer(volume.GetSharedMeshID()));
        for (const char* name : {"icosahedron.fbx", "icosphere.fbx"})
            SetDeferredLightVolumeMesh(name, mesh);
    }

    // The camera's built-in textures as they stand at the event, in s_Kept after each render (their
    // textures go back to the pool untouched when the camera is done).
    static void KeepBuiltinTexturesAt(Camera& camera, int32_t event)
    {
        s_KeptCamera = &camera;
        RenderingCommandBuffer* buffer = new RenderingCommandBuffer();
        RenderingCommandWriter(*buffer).RunPluginCallback(&KeepBuiltinTextures, 0);
        camera.GetCommandBuffers().Add(event, buffer);
        buffer->Release();
    }
    static void KeepBuiltinTextures(int32_t)
    {
        for (int32_t i = 0; i < kKeptCount; ++i)
            s_Kept[i] = s_KeptCamera->GetRenderLoopState().GetBuiltinTexture(i);
    }

    static constexpr int32_t kKeptCount = 16;
    static inline RenderTexture* s_Kept[kKeptCount] = {};
    static inline Camera* s_KeptCamera = nullptr;
    DeferredPathManagers m_Managers;
    GraphicsSettings* m_Graphics = nullptr;
    ScriptMapper* m_Mapper = nullptr;
};
} // namespace forwardlooptest
