#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Tests/EngineClassesForTests.h"

namespace forwardlooptest
{
namespace
{
class ForwardLoopEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
        StartRegisteredClassesForTests();
    }
    void TearDown() override { CleanupAllClasses(); }
};
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ForwardLoopEnvironment);

} // namespace

void ForwardLoopGLESTest::SetUp()
{
    GLESContextTest::SetUp();
    m_OwnsJobs = !IsMainJobSystemCreated();
    if (m_OwnsJobs)
        CreateMainJobSystem();
    m_OwnsMap = GetNativeTextureMap() == nullptr;
    if (m_OwnsMap)
        CreateNativeTextureMap();
    InstallGLESTextureCodec();
    m_Previous = CurrentGfxDeviceUnchecked();
    m_Device = glestest::CreateDevice(kGfxRendererOpenGLES3x, 3);
    ASSERT_NE(nullptr, m_Device);
    InstallGfxDevice(m_Device);
    ShaderPropertySheet::CreateShared();
    InstallRenderTextureCameraWiring();
    InstallForwardRenderLoop();
    CreateRenderManager();
    m_Target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Target->Reset();
    m_Target->SetWidth(64);
    m_Target->SetHeight(64);
    m_Target->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

void ForwardLoopGLESTest::TearDown()
{
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    for (GameObject* gameObject : m_Objects)
        if (Camera* camera = gameObject->QueryComponent<Camera>())
            camera->SetTargetTexture(0);
    for (GameObject* gameObject : m_Objects)
        DestroyObjectHighLevel(gameObject);
    RendererScene::ForEachDirty(true);
    for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
        DestroySingleObject(*it);
    DestroySingleObject(m_Target);
    GetRenderManager().SetCurrentCamera(nullptr);
    UninstallForwardRenderLoop();
    RemoveRenderTextureCameraWiring();
    DestroyGlobalShaderProperties();
    InstallGfxDevice(m_Previous);
    GfxDevice* device = m_Device;
    glestest::DestroyDevice(device);
    UninstallGLESTextureCodec();
    if (m_OwnsMap)
        DestroyNativeTextureMap();
    if (m_OwnsJobs)
        DestroyMainJobSystem();
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

void ForwardLoopGLESTest::RenderCamera(Camera& camera)
{
    RendererScene::ForEachDirty(true);
    ASSERT_TRUE(camera.Cull());
    ASSERT_TRUE(camera.Render());
}

std::vector<Pixel> ForwardLoopGLESTest::ReadBack()
{
    std::vector<Pixel> pixels(64 * 64);
    const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(m_Target->GetMainTextureID());
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            pixels[size_t(y * 64 + x)] = glestest::ReadTexel(name, kTexDim2D, -1, x, y);
    return pixels;
}
} // namespace forwardlooptest
