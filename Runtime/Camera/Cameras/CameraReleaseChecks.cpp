// What a camera does when a render texture it renders into loses its GPU resources: it falls
// back to the back buffer and reports the release.
#include "Runtime/Camera/Cameras/CameraReleaseChecks.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

// Instance IDs are compared, not pointers. The camera's target is set back to 0 before the error
// is logged, so the camera no longer names the texture when the message goes out.
void Camera::OnTargetTextureReleased(int32_t renderTextureInstanceID)
{
    // An ID of 0 stands for no texture; without the first test a zero ID would match a camera that
    // has no target.
    if (renderTextureInstanceID == 0 || renderTextureInstanceID != m_TargetTexture.GetInstanceID())
        return;
    SetTargetTexture(0);
    ErrorStringObject("Releasing render texture that is set as Camera.targetTexture!", GetInstanceID());
}

void Camera::OnRenderTextureReleased(const RenderSurfaceBase* surface, int32_t renderTextureInstanceID)
{
    // A null surface must not count as a match, because an unset depth buffer or colour slot is
    // null too.
    bool isBuffer = surface != nullptr && surface == m_TargetDepthBuffer;
    for (int32_t i = 0; i < kMaxTargetBuffers && surface != nullptr; ++i)
        isBuffer = isBuffer || m_TargetColorBuffers[i] == surface;
    const bool isTarget = renderTextureInstanceID != 0 && renderTextureInstanceID == m_TargetTexture.GetInstanceID();
    if (!isBuffer && !isTarget)
        return;
    // One matching surface resets the whole set, colour and depth. A count of 1 with a null first
    // slot is the form SetActiveRenderTarget binds for the back buffer.
    for (int32_t i = 0; i < kMaxTargetBuffers; ++i)
    {
        m_TargetColorBuffers[i] = nullptr;
        m_TargetBufferTextures[i] = 0;
    }
    m_TargetColorBufferCount = 1;
    m_TargetDepthBuffer = nullptr;
    // A camera with a target texture stays silent here; OnTargetTextureReleased reports that case.
    if (isBuffer && m_TargetTexture.GetInstanceID() == 0)
        ErrorStringObject("Releasing render texture whose render buffer is set as Camera's target buffer with "
                          "Camera.SetTargetBuffers!",
                          GetInstanceID());
}

namespace camerareleasechecks
{
// The cameras are gathered into a temporary array before the first call, so the function runs over
// a fixed list.
template<class Function>
void ForEachCamera(Function function)
{
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindObjectsOfType(Camera::kClassID, cameras, false);
    for (Object* camera : cameras)
        function(static_cast<Camera&>(*camera));
}
} // namespace camerareleasechecks

void CamerasOnRenderTextureReleased(RenderTexture& texture)
{
    const int32_t id = texture.GetInstanceID();
    camerareleasechecks::ForEachCamera([id](Camera& camera) { camera.OnTargetTextureReleased(id); });
}

void CamerasOnRenderSurfaceReleased(RenderTexture& texture, RenderSurfaceBase* surface)
{
    const int32_t id = texture.GetInstanceID();
    camerareleasechecks::ForEachCamera([id, surface](Camera& camera) { camera.OnRenderTextureReleased(surface, id); });
}
