#include "Runtime/Player/RenderTextureCameraWiring.h"

#include <cmath>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraReleaseChecks.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace rendertexturecamerawiring
{
RenderTexture* FindRenderTexture(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(RenderTexture::kClassID) ? static_cast<RenderTexture*>(object)
                                                                                      : nullptr;
}

bool DescribeRenderTexture(int32_t instanceID, CameraTargetTextureInfo& info)
{
    RenderTexture* texture = FindRenderTexture(instanceID);
    if (texture == nullptr)
        return false;
    info.width = texture->GetWidth();
    info.height = texture->GetHeight();
    info.antiAliasing = texture->GetAntiAliasing();
    info.colorSurface = texture->GetColorSurface();
    info.depthSurface = texture->GetDepthSurface();
    return true;
}

void ReleaseRenderTexture(int32_t instanceID)
{
    if (RenderTexture* texture = FindRenderTexture(instanceID))
        texture->Release();
}

// Corners rounded with floor(x + 0.5).
GfxRectInt RoundRect(const Rectf& rect)
{
    const int32_t x0 = int32_t(std::floor(rect.x + 0.5f));
    const int32_t y0 = int32_t(std::floor(rect.y + 0.5f));
    const int32_t x1 = int32_t(std::floor(rect.x + rect.width + 0.5f));
    const int32_t y1 = int32_t(std::floor(rect.y + rect.height + 0.5f));
    return GfxRectInt{x0, y0, x1 - x0, y1 - y0};
}

bool GetCurrentCamera(CurrentCameraInfo& info)
{
    RenderManager* manager = TryGetRenderManager();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    const RectInt target = camera->GetTargetPixelRectInt();
    info.targetPixelRect = GfxRectInt{target.x, target.y, target.width, target.height};
    info.currentTargetPixelRect = RoundRect(camera->GetCurrentTargetPixelRect());
    info.hdr = camera->GetUsingHDR();
    info.rendering = camera->IsRendering();
    return true;
}

void CamerasOnRenderTextureDestroyed(RenderTexture& texture)
{
    if (RenderManager* manager = TryGetRenderManager())
        manager->OnRenderTextureDestroyed(texture.GetInstanceID());
}

const RenderTargetCameraHooks s_Hooks = {&GetCurrentCamera, &CamerasOnRenderTextureDestroyed, &CamerasOnRenderSurfaceReleased,
                                         &CamerasOnRenderTextureReleased};
} // namespace rendertexturecamerawiring

void InstallRenderTextureCameraWiring()
{
    CameraServices& services = GetCameraServices();
    services.describeRenderTexture = &rendertexturecamerawiring::DescribeRenderTexture;
    services.releaseRenderTexture = &rendertexturecamerawiring::ReleaseRenderTexture;
    SetRenderTargetCameraHooks(&rendertexturecamerawiring::s_Hooks);
}

void RemoveRenderTextureCameraWiring()
{
    CameraServices& services = GetCameraServices();
    services.describeRenderTexture = nullptr;
    services.releaseRenderTexture = nullptr;
    SetRenderTargetCameraHooks(nullptr);
}
