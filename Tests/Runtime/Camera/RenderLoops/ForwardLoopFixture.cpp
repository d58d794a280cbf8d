#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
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
void ForwardLightsGLESTest::SetUp()
{
    ForwardLoopGLESTest::SetUp();
    m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Quality->Reset();
    m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
    SetManagerInContext(kQualitySettingsSlot, m_Quality);
}

void ForwardLightsGLESTest::TearDown()
{
    SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
    DestroySingleObject(m_Quality);
    ForwardLoopGLESTest::TearDown();
}

Light& ForwardLightsGLESTest::AddLight(int32_t type, const Vector3f& position, const ColorRGBAf& color, float range)
{
    GameObject* lamp = CreateGameObject("Lamp");
    m_Objects.push_back(lamp);
    lamp->GetTransform<Transform>()->SetPosition(position);
    Light& light = *static_cast<Light*>(AddComponentByClassID(*lamp, Light::kClassID));
    SharedLightData& data = light.GetWritableLightData();
    data.m_Type = type;
    data.m_Range = range;
    light.RefreshLightData();
    light.SetColor(color);
    light.SetIntensity(1.0f);
    return light;
}

void ForwardLightsGLESTest::SetPixelLightCount(int32_t count)
{
    for (QualitySetting& level : m_Quality->m_QualitySettings)
        level.pixelLightCount = count;
}
} // namespace forwardlooptest
