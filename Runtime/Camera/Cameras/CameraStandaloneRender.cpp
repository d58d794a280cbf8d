// Rendering a camera outside the camera loop (scripts' Camera.Render and Camera.RenderWithShader,
// and into the six faces of a cubemap): the device state it changes is saved first and put back
// after, including the camera that was current.
#include "Runtime/Camera/Cameras/Camera.h"

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/CameraDeviceState.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

// Keeps the active texture and the current camera as instance IDs, with 0 for none, so
// RestoreDeviceState looks them up again instead of using a pointer to an object that may be
// destroyed while rendering.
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

// Puts the camera back first and the device values after it: SetupRender may change the device,
// and the saved values written later have the last word.
void RestoreDeviceState(GfxDevice& device, ShaderPassContext& context, const SavedDeviceState& state)
{
    Object* object = state.currentCamera != 0 ? Object::IDToPointer(state.currentCamera) : nullptr;
    // The class is checked before the cast because the ID is looked up afresh. A camera that is
    // not found, or an object of another class, leaves no current camera.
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
    // Computes the clip planes from the device's view and projection, so it has to follow the
    // calls that restore both.
    SetupDeviceViewProjection(device);
}

namespace camerastandalonerender
{
// Rows of the rotation that makes each cube face's view direction the camera's forward axis.
constexpr float kFaceRotations[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};
} // namespace camerastandalonerender

// The translation is applied first, making the position the origin, and the face rotation second.
// For face 0 at (1, 2, 3), the point (6, 2, 3) becomes the offset (5, 0, 0) and then (0, 0, -5),
// straight ahead in a view that looks down -z. The face indexes the table directly and must be 0
// to 5.
Matrix4x4f CubeFaceWorldToCamera(int32_t face, const Vector3f& position)
{
    using namespace camerastandalonerender;
    Matrix4x4f rotation;
    rotation.SetIdentity();
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 3; ++column)
            rotation.Get(row, column) = kFaceRotations[face][row][column];
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    return rotation.Multiply(translation);
}

namespace camerastandalonerender
{
// A readable ARGB32 or RGB24 cubemap, or a cube render texture; errors name the camera.
bool CheckCubemapTarget(const Texture& target, int32_t cameraID)
{
    if (const Cubemap* cubemap = dynamic_cast<const Cubemap*>(&target))
    {
        if (!cubemap->IsReadable())
        {
            ErrorStringObject("Unable to render to cubemap, make sure it's marked as'Readable'", cameraID);
            return false;
        }
        const TextureFormat format = cubemap->GetTextureFormat();
        if (format > 0 && format != kTexFormatARGB32 && format != kTexFormatRGB24)
        {
            ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24", cameraID);
            return false;
        }
        return true;
    }
    const RenderTexture* texture = dynamic_cast<const RenderTexture*>(&target);
    if (texture == nullptr)
    {
        ErrorStringObject("A valid Cubemap texture or render texture must be provided", cameraID);
        return false;
    }
    if (texture->GetDimension() != kTexDimCUBE)
    {
        ErrorStringObject("Render texture must be a cubemap", cameraID);
        return false;
    }
    return true;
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
    // Runs before the state is saved, so a device change made by a callback is part of what gets
    // restored.
    GetEngineCallbackRegistry().beforeStandaloneCameraRender.Invoke(this);

    SavedDeviceState saved;
    // Has to come before SetCurrentCamera, or this camera would be recorded as the previous one.
    SaveDeviceState(device, saved);
    if (RenderManager* manager = TryGetRenderManager())
        manager->SetCurrentCamera(this);
    // Done before culling, because the aspect shapes the volume that is culled against.
    if (m_ImplicitAspect)
        ResetAspect();
    CameraCullingResult result;
    CustomCull(replacementShader, replacementTag, result);
    // Only a frame begun here is ended here; a call made inside a running frame leaves it open for
    // its owner.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    // A device that cannot draw still gets its state back.
    if (device.IsDeviceUsable())
    {
        UpdateVelocity();
        Render(result, *context, switches | kRenderStandalone | (replacementShader != nullptr ? uint32_t(kRenderWithReplacement) : 0u));
    }
    // Restoring makes device calls of its own, so it happens while the frame is still open.
    RestoreDeviceState(device, *context, saved);
    if (beganFrame)
        device.EndFrame();
    ClearIntermediateRenderers();
}

// Draws each face whose bit is set in faceMask into one square 2D temporary and copies it to the
// target: a mask of 5 (binary 101) renders faces 0 and 2. The failure returns after BeginFrame
// first close a frame that was begun here.
bool Camera::RenderToCubemap(Texture* target, uint32_t faceMask)
{
    using namespace camerastandalonerender;
    if (target == nullptr)
    {
        ErrorStringObject("A valid Cubemap texture or render texture must be provided", GetInstanceID());
        return false;
    }
    if (!CheckCubemapTarget(*target, GetInstanceID()))
        return false;
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    ShaderPassContext* context = GetGlobalShaderPassContext();
    // Render textures are needed for a plain Cubemap too, because its faces are drawn into one
    // before they are read back.
    if (!caps.supportsRenderTextures || !caps.supportsCubemapRenderTextures || !HasGfxDevice() || context == nullptr)
        return false;
    GfxDevice& device = *CurrentGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    if (!device.IsDeviceUsable())
    {
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    Cubemap* cubemap = dynamic_cast<Cubemap*>(target);
    RenderTexture* cubeTexture = dynamic_cast<RenderTexture*>(target);
    // CheckCubemapTarget lets only these two types through, so when cubemap is null cubeTexture is
    // not.
    const int32_t size = cubemap != nullptr ? cubemap->GetDataWidth() : cubeTexture->GetWidth();
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    // Takes the color format and sample count of a render texture target; a Cubemap gets the
    // default format and one sample.
    RenderTexture* temporary =
        pool.Acquire(size, size, kDepthFormat24, cubeTexture != nullptr ? cubeTexture->GetColorFormat() : kRTFormatDefault, 0, 0, 0,
                     cubeTexture != nullptr ? cubeTexture->GetAntiAliasing() : 1);
    if (temporary == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture", GetInstanceID());
        if (beganFrame)
            device.EndFrame();
        return false;
    }

    SavedDeviceState saved;
    SaveDeviceState(device, saved);
    if (RenderManager* manager = TryGetRenderManager())
        manager->SetCurrentCamera(this);
    const int32_t savedTarget = GetTargetTextureInstanceID();
    const int32_t savedPath = m_RenderingPath;
    const float savedFieldOfView = m_FieldOfView;
    const float savedAspect = m_Aspect;
    const bool savedImplicitAspect = m_ImplicitAspect;
    SetTargetTexture(temporary->GetInstanceID());
    // With 90 degrees and aspect 1 the sides of each view lie 45 degrees off its axis, so the six
    // views meet without gaps or overlap. Clearing m_ImplicitAspect keeps the square aspect from
    // being treated as one to recompute.
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    // The fields above are written directly, so the projection inputs have to be marked dirty by
    // hand; the same holds after they are put back below.
    SetProjectionInputsDirty();
    // The two deferred paths are replaced by forward for the duration of the call; other paths
    // stay as they are.
    const int32_t path = GetRenderingPath();
    if (path == kRenderingPathDeferredLighting || path == kRenderingPathDeferredShading)
        m_RenderingPath = kRenderingPathForward;
    const Vector3f position = GetPosition();
    // The face rotations mirror the view: front faces wind the other way.
    device.SetUserFrontFaceFlip(true);
    if (cubeTexture != nullptr)
        cubeTexture->DiscardContents(true, true);

    for (int32_t face = 0; face < 6; ++face)
    {
        if ((faceMask & (1u << face)) == 0)
            continue;
        // Repeated for each face, because the copy into a cube render texture makes a face of the
        // target active.
        RenderTexture::SetActive(temporary, 0, -1, 0, 0);
        SetWorldToCameraMatrix(CubeFaceWorldToCamera(face, position));
        CameraCullingResult result;
        // Each face looks in another direction, so one culling result cannot serve them all.
        CustomCull(nullptr, 0, result);
        UpdateVelocity();
        Render(result, *context, kRenderStandalone | kRenderSetupTarget);
        ClearIntermediateRenderers();
        // The face is copied out before the next pass draws over the shared temporary. The
        // device's flip state is passed on because it decides the row order.
        if (cubemap != nullptr)
            cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, device.GetProjectionFlipY(), false);
        else if (Material* copy = GetBlitCopyMaterial())
        {
            RenderTexture::SetActive(cubeTexture, 0, face, 0, 0);
            BlitWithMaterial(*context, temporary, cubeTexture, *copy, -1, false, face, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        }
    }

    // The camera's own settings come back before RestoreDeviceState: this camera may be the one
    // that was current, and its SetupRender would then run with the cube face values.
    ResetWorldToCameraMatrix();
    m_RenderingPath = savedPath;
    m_FieldOfView = savedFieldOfView;
    m_Aspect = savedAspect;
    m_ImplicitAspect = savedImplicitAspect;
    SetProjectionInputsDirty();
    SetTargetTexture(savedTarget);
    RestoreDeviceState(device, *context, saved);
    device.SetUserFrontFaceFlip(false);
    // Goes back to the pool only after RestoreDeviceState has set the earlier active target again.
    pool.Release(temporary);
    if (cubemap != nullptr)
    {
        cubemap->SetStoredColorSpaceNoApply(1);
        // Runs once after the last face, not once per face.
        cubemap->Apply(false, false);
    }
    if (beganFrame)
        device.EndFrame();
    return true;
}
