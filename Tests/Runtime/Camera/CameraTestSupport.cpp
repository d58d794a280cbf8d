#include "Tests/Runtime/Camera/CameraTestSupport.h"

#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScreenForTests.h"

namespace
{
constexpr int32_t kCameraScreenWidth = 800;
constexpr int32_t kCameraScreenHeight = 600;

bool DescribeCameraTestTexture(int32_t instanceID, CameraTargetTextureInfo& info)
{
    // The first entry with the ID wins; for an unknown ID info is left untouched and the answer is
    // false.
    for (const CameraTestTexture& texture : CameraTestTextures())
    {
        if (texture.instanceID == instanceID)
        {
            info = texture.info;
            return true;
        }
    }
    return false;
}
}

std::vector<CameraTestTexture>& CameraTestTextures()
{
    static std::vector<CameraTestTexture> s_Textures;
    return s_Textures;
}

void CameraTest::SetUp()
{
    // The factory has to be in place before the screen manager is created from it.
    SetScreenManagerFactory(&ScreenForTests<&kCameraScreenWidth, &kCameraScreenHeight>::Make);
    CreateScreenManager();
    ASSERT_NE(nullptr, StartGraphicsDevice(0));
    // Cameras render with the global pass context; a suite that made one keeps it.
    m_OwnsPassContext = GetGlobalShaderPassContext() == nullptr;
    ShaderPropertySheet::CreateShared();
    GetCameraServices().describeRenderTexture = &DescribeCameraTestTexture;
    // Table entries keep pointers into m_Surfaces, so it must not reallocate: up to 16 textures
    // per test fit, a 17th could leave the earlier pointers dangling.
    m_Surfaces.reserve(16);
}

void CameraTest::TearDown()
{
    for (GameObject* gameObject : m_Objects)
        DestroyObjectHighLevel(gameObject);
    m_Objects.clear();
    GetCameraServices() = CameraServices{};
    CameraTestTextures().clear();
    if (m_OwnsPassContext)
        DestroyGlobalShaderProperties();
    ReleaseGfxDevice();
    DestroyScreenManager();
    SetScreenManagerFactory(nullptr);
    GetRenderManager().SetCurrentCamera(nullptr);
}

Camera& CameraTest::MakeCamera(const char* name, float depth)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject);
    Camera& camera = *static_cast<Camera*>(AddComponentByClassID(*gameObject, Camera::kClassID));
    if (depth != 0.0f)
        camera.SetDepth(depth);
    return camera;
}

void CameraTest::DestroyLast()
{
    // Needs at least one object in the list, since back() on an empty vector is undefined.
    DestroyObjectHighLevel(m_Objects.back());
    m_Objects.pop_back();
}

RenderSurfaceBase* CameraTest::AddRenderTexture(int32_t instanceID, int32_t width, int32_t height, int32_t antiAliasing)
{
    RenderSurfaceBase surface = {};
    surface.width = width;
    surface.height = height;
    surface.isColor = 1;
    m_Surfaces.push_back(surface);
    CameraTargetTextureInfo info;
    info.width = width;
    info.height = height;
    info.antiAliasing = antiAliasing;
    // Points at the element in m_Surfaces, not at the local surface, which ends with this call.
    info.colorSurface = &m_Surfaces.back();
    CameraTestTextures().push_back(CameraTestTexture{instanceID, info});
    return &m_Surfaces.back();
}

Light& AddLightObject(std::vector<GameObject*>& objects, int32_t type, const Vector3f& position, float range)
{
    GameObject* gameObject = CreateGameObject("Light");
    objects.push_back(gameObject);
    gameObject->GetTransform<Transform>()->SetPosition(position);
    Light& light = *static_cast<Light*>(AddComponentByClassID(*gameObject, Light::kClassID));
    SharedLightData& data = light.GetWritableLightData();
    data.m_Type = type;
    data.m_Range = range;
    return light;
}
