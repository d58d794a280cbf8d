/*
 * Brings up the device and the global services a camera render depends on, draws into one render
 * texture and reads it back through GL. Start and Stop are a pair: Start notes what was there
 * before, and Stop uses those notes to restore it. In between, RenderCamera fills the target and
 * ReadBack returns its pixels row by row, in the layout At indexes.
 */
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"

#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/PngFilesForTests.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Player/RenderTextureCameraWiring.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace forwardlooptest
{
void ForwardLoopTarget::StartForwardLoop(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
    m_Jobs.Acquire();
    // Remembers whether the map was made here, so that Stop leaves one that already existed in
    // place.
    m_OwnsMap = GetNativeTextureMap() == nullptr;
    if (m_OwnsMap)
        CreateNativeTextureMap();
    InstallDeviceTextureCodec();
    m_Previous = CurrentGfxDeviceUnchecked();
    m_Device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, m_ShellAPI);
    // A failure returns from this function at once, so none of the steps below runs without a
    // device.
    ASSERT_NE(nullptr, m_Device);
    InstallGfxDevice(m_Device);
    ShaderPropertySheet::CreateShared();
    InstallRenderTextureCameraWiring();
    InstallForwardRenderLoop();
    CreateRenderManager();
    m_Target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Target->Reset();
    m_Target->SetWidth(m_Width);
    m_Target->SetHeight(m_Height);
    m_Target->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

void ForwardLoopTarget::StopForwardLoop()
{
    // The active target is cleared before m_Target is destroyed, so it is not left pointing at a
    // dead texture.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    if (m_Target != nullptr)
        DestroySingleObject(m_Target);
    m_Target = nullptr;
    GetRenderManager().SetCurrentCamera(nullptr);
    UninstallForwardRenderLoop();
    RemoveRenderTextureCameraWiring();
    DestroyGlobalShaderProperties();
    // The previous device goes back in before this one is destroyed, so the installed device is
    // never a destroyed one.
    InstallGfxDevice(m_Previous);
    GfxDevice* device = m_Device;
    glestest::DestroyDevice(device);
    m_Device = nullptr;
    UninstallDeviceTextureCodec();
    if (m_OwnsMap)
        DestroyNativeTextureMap();
    m_Jobs.Release();
    // Catches a GL error left by the case or by the teardown above, so the context must still be
    // current here.
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

void ForwardLoopTarget::DestroySceneAndStop(std::vector<GameObject*>& objects, std::vector<Object*>& assets)
{
    for (GameObject* gameObject : objects)
        if (Camera* camera = gameObject->QueryComponent<Camera>())
            camera->SetTargetTexture(0);
    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
    RendererScene::ForEachDirty(true);
    // In reverse, a material goes before its shader and texture, which had to exist before it was
    // made.
    for (auto it = assets.rbegin(); it != assets.rend(); ++it)
        DestroySingleObject(*it);
    // Pooled textures name objects of this case's GL context.
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolForCleanup())
        pool->Cleanup();
    StopForwardLoop();
}

// Pending scene changes are flushed before culling. A failed assertion ends only this helper, and
// the calling test carries on.
void ForwardLoopTarget::RenderCamera(Camera& camera)
{
    RendererScene::ForEachDirty(true);
    ASSERT_TRUE(camera.Cull());
    ASSERT_TRUE(camera.Render());
}

std::vector<Pixel> ForwardLoopTarget::ReadBack(RenderTexture* texture)
{
    std::vector<Pixel> pixels(size_t(m_Width * m_Height));
    const RenderTexture& source = texture != nullptr ? *texture : *m_Target;
    // The pointer value is the GL texture name itself, not an address to read from.
    const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(source.GetMainTextureID());
    for (int32_t y = 0; y < m_Height; ++y)
        for (int32_t x = 0; x < m_Width; ++x)
            pixels[size_t(y * m_Width + x)] = glestest::ReadTexel(name, kTexDim2D, -1, x, y);
    return pixels;
}

// Each pixel becomes four bytes in read-back order, so a 64 x 64 target gives 16384 bytes.
std::vector<Pixel> ForwardLoopTarget::ReadBackFrame(const char* name, RenderTexture* texture)
{
    std::vector<Pixel> pixels = ReadBack(texture);
    std::vector<uint8_t> bytes;
    for (const Pixel& pixel : pixels)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    WriteFramePNG(name, m_Width, m_Height, bytes);
    return pixels;
}
} // namespace forwardlooptest
