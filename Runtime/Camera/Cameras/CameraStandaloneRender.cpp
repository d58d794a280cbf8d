// Rendering a camera outside the camera loop (scripts' Camera.Render and Camera.RenderWithShader):
// the device state it changes is saved first and put back after, including the camera that was
// current.
#include "Runtime/Camera/Cameras/Camera.h"

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace camerastandalonerender
{
struct SavedDeviceState
{
    GfxRectInt viewport;
    GfxRectInt scissor;
    bool scissorEnabled;
    int32_t activeTexture;
    bool sRGBWrite;
    int32_t currentCamera;
    Matrix4x4f view;
    Matrix4x4f world;
    Matrix4x4f projection;
};

void SaveDeviceState(const GfxDevice& device, SavedDeviceState& state)
{
    state.viewport = device.GetViewport();
    state.scissor = device.GetScissorRect();
    state.scissorEnabled = device.IsScissorEnabled();
    const RenderTexture* active = RenderTexture::GetActive(0);
    state.activeTexture = active != nullptr ? active->GetInstanceID() : 0;
    state.sRGBWrite = device.GetSRGBWrite();
    const RenderManager* manager = TryGetRenderManager();
    const Camera* current = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    state.currentCamera = current != nullptr ? current->GetInstanceID() : 0;
    state.view = device.GetViewMatrix();
    state.world = device.GetWorldMatrix();
    state.projection = device.GetProjectionMatrix();
}

// The saved camera, when it still exists, becomes current again with its render set-up; then
// the saved target, viewport, scissor and matrices come back.
void RestoreDeviceState(GfxDevice& device, ShaderPassContext& context, const SavedDeviceState& state)
{
    Object* object = state.currentCamera != 0 ? Object::IDToPointer(state.currentCamera) : nullptr;
    Camera* camera = object != nullptr && object->GetClassID() == Camera::kClassID ? static_cast<Camera*>(object) : nullptr;
    if (RenderManager* manager = TryGetRenderManager())
        manager->SetCurrentCamera(camera);
    if (camera != nullptr)
        camera->SetupRender(context, 0);
    RenderTexture::SetActive(RenderTexture::FindByInstanceID(state.activeTexture), 0, -1, 0, 0);
    device.SetSRGBWrite(state.sRGBWrite);
    device.SetViewport(state.viewport);
    if (state.scissorEnabled)
        device.SetScissorRect(state.scissor);
    else
        device.DisableScissor();
    device.SetViewMatrix(state.view);
    device.SetWorldMatrix(state.world);
    device.SetProjectionMatrix(state.projection);
    SetupDeviceViewProjection(device);
}
} // namespace camerastandalonerender

void Camera::StandaloneRender(uint32_t switches, Shader* replacementShader, int32_t replacementTag)
{
    using namespace camerastandalonerender;
    ShaderPassContext* context = GetGlobalShaderPassContext();
    if (!HasGfxDevice() || context == nullptr)
        return;
    GfxDevice& device = *CurrentGfxDevice();
    if (PlayerLoopHook prepareRenderers = GetPlayerLoopRenderSteps().PrepareRenderersForFrame)
        prepareRenderers();
    // The camera's canvases come from the standalone-render callbacks: the frame's camera
    // hand-over would queue world canvases for every camera a second time.
    InvokeCanvasBatchingHooks();
    GetEngineCallbackRegistry().beforeStandaloneCameraRender.Invoke(this);

    SavedDeviceState saved;
    SaveDeviceState(device, saved);
    if (RenderManager* manager = TryGetRenderManager())
        manager->SetCurrentCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    CameraCullingResult result;
    CustomCull(replacementShader, replacementTag, result);
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    // A device that cannot draw still gets its state back.
    if (device.IsDeviceUsable())
    {
        UpdateVelocity();
        Render(result, *context, switches | kRenderStandalone | (replacementShader != nullptr ? uint32_t(kRenderWithReplacement) : 0u));
    }
    RestoreDeviceState(device, *context, saved);
    if (beganFrame)
        device.EndFrame();
    ClearIntermediateRenderers();
}
