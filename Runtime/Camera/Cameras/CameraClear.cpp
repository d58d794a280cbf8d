// Clearing a camera's target by its clear flags and drawing its skybox.
#include "Runtime/Camera/Cameras/Camera.h"

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace cameraclear
{
// Used where the colour will be covered by the sky or must survive from earlier drawing.
constexpr GfxClearFlags kClearDepthStencil = GfxClearFlags::Depth | GfxClearFlags::Stencil;

// A skybox the camera can draw: a material and someone to draw it.
Material* DrawableSkybox(const Camera& camera)
{
    // Without a draw callback the answer is null even if a material is set, so Clear falls back to
    // the background colour instead of leaving the colour for a sky that never comes.
    return GetCameraServices().drawSkybox != nullptr ? camera.GetSkyboxMaterial() : nullptr;
}
} // namespace cameraclear

Material* Camera::GetSkyboxMaterial() const
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

void Camera::Clear(ShaderPassContext& context, bool colorOnly)
{
    using namespace cameraclear;
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    Material* skybox = DrawableSkybox(*this);
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GfxClearFlags bits = GfxClearFlags::All;
    // The sky will cover the colour, so only depth and stencil need clearing, unless the device
    // prefers full clears. A skybox camera with nothing drawable takes the other branch and clears
    // everything to the background colour.
    if (skybox != nullptr && m_ClearFlags == kClearSkybox)
        bits = device->GetCapabilities().prefersFullClears ? GfxClearFlags::All : kClearDepthStencil;
    else
    {
        const ColorRGBAf& c = m_BackGroundColor;
        const bool linear = IsShaderColorSpaceLinear();
        // Only r, g and b are converted for linear rendering; alpha is passed on as it is.
        color[0] = linear ? ShaderGammaToLinear(c.r) : c.r;
        color[1] = linear ? ShaderGammaToLinear(c.g) : c.g;
        color[2] = linear ? ShaderGammaToLinear(c.b) : c.b;
        color[3] = c.a;
        // Leaves before the scissor is touched, so there is nothing to restore.
        if (m_ClearFlags == kClearNothing)
            return;
        if (m_ClearFlags == kClearDepthOnly)
            bits = kClearDepthStencil;
    }
    const RectInt scissor = RoundRectToInt(GetCurrentTargetPixelRect());
    // Confines the clear to this camera's rectangle. It has to be disabled afterwards, or later
    // draws would be clipped to it too.
    device->SetScissorRect(GfxRectInt{scissor.x, scissor.y, scissor.width, scissor.height});
    // This intersects the bits, so a depth-only camera ends up with no bits rather than gaining a
    // colour clear.
    if (colorOnly)
        bits &= GfxClearFlags::Color;
    GraphicsHelper::Clear(bits, color, 1.0f, 0, context);
    device->DisableScissor();
}

// The before and after command buffers run even if no sky is drawn; a null context skips them but
// not the sky.
void Camera::RenderSkybox()
{
    ShaderPassContext* context = GetGlobalShaderPassContext();
    if (context != nullptr)
        RunCommandBuffers(kCameraEventBeforeSkybox, *context);
    if (m_ClearFlags == kClearSkybox)
        if (Material* skybox = cameraclear::DrawableSkybox(*this))
            GetCameraServices().drawSkybox(*this, *skybox);
    if (context != nullptr)
        RunCommandBuffers(kCameraEventAfterSkybox, *context);
}

// Without a device or a drawable skybox nothing happens, not even the depth clear. Otherwise the
// device keeps the skybox projection and the camera's view on return.
void Camera::ClearWithSkybox(ShaderPassContext& context, bool clearDepth, Camera* camera)
{
    GfxDevice* device = CurrentGfxDevice();
    Material* skybox = camera != nullptr ? cameraclear::DrawableSkybox(*camera) : nullptr;
    if (device == nullptr || skybox == nullptr)
        return;
    Matrix4x4f projection;
    camera->GetSkyboxProjectionMatrix(camera->GetNearClipPlane(), projection);
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(camera->GetWorldToCameraMatrix());
    SetupDeviceViewProjection(*device);
    if (clearDepth)
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GraphicsHelper::Clear(cameraclear::kClearDepthStencil, black, 1.0f, 0, context);
    }
    GetCameraServices().drawSkybox(*camera, *skybox);
}
