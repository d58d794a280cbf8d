/*
 * Holds a camera's settings and derives from them what rendering asks for: matrices, pixel
 * rectangles, rendering path, HDR use and sample count. Setters store a value and raise dirty
 * flags; the matrix getters rebuild on demand into cached members, while the "implicit" flags tell
 * whether a matrix or the aspect is derived or was set by the caller. Texture sizes, display sizes
 * and the player's rendering path come through a table of function pointers, where a null entry
 * selects a fallback. Changing the depth or the target of an added camera takes it out of the
 * render manager and puts it back. Helper objects such as the command buffers and the render loop
 * state are made on first use and owned by the camera.
 */
#include "Runtime/Camera/Cameras/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderCommandStream.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"
#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Camera/Cameras/Probes/ProbeManagers.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(Camera, s_CameraTransfer);

// Starts with null entries, filled in through GetCameraServices. The code here tests an entry
// before calling it, and a new call has to do the same.
CameraServices s_CameraServices = {};
// The three keyword indices stay -1 until InitializeClass runs with an initialized keyword map.
int32_t s_GammaColorSpaceKeyword = -1;
int32_t s_HDRKeyword = -1;
int32_t s_SoftParticlesKeyword = -1;

int32_t CurrentQualityAntiAliasing()
{
    // Without quality settings the answer is 0, which CalculateUsingHDR and GetMSAALevel both read
    // as no anti-aliasing.
    QualitySettings* settings = GetQualitySettingsUnchecked();
    return settings != nullptr ? settings->GetCurrent().antiAliasing : 0;
}

// An oblique near plane shows as a non-zero m20 or m21.
bool IsObliqueProjection(const Matrix4x4f& m)
{
    return m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f;
}
}

// The unchecked cast relies on the handler being registered under Camera's class ID in
// InitializeClass. The integer and the message data are not used.
void CameraTransformChangedThunk(Object& receiver, int32_t, MessageData&)
{
    static_cast<Camera&>(receiver).OnTransformChanged();
}

IMPLEMENT_OBJECT_CLASS(Camera, &Camera::InitializeClass, nullptr, &Camera::CleanupClass)

CameraServices& GetCameraServices()
{
    // Returned by reference so that other code can install its functions in the table.
    return s_CameraServices;
}

int32_t GetGammaColorSpaceKeyword()
{
    return s_GammaColorSpaceKeyword;
}

int32_t GetHDRKeyword()
{
    return s_HDRKeyword;
}

int32_t GetSoftParticlesKeyword()
{
    return s_SoftParticlesKeyword;
}

// The stored name "is ortho graphic" of older files is in the engine's field-rename table.
void Camera::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &s_CameraTransfer);
    InstallRenderSettingsProbeManagers();
    RegisterMessageHandler(kClassID, kOnTransformChanged, &CameraTransformChangedThunk, kMessageParamInt);
    // Keywords can only be created in an existing map; without one the indices keep their -1,
    // which is what the getters then return.
    if (ShaderKeywordMap::IsInitialized())
    {
        s_SoftParticlesKeyword = ShaderKeywordMap::Create("SOFTPARTICLES_ON");
        s_HDRKeyword = ShaderKeywordMap::Create("VORNA_HDR_ON");
        s_GammaColorSpaceKeyword = ShaderKeywordMap::Create("VORNA_COLORSPACE_GAMMA");
    }
}

void Camera::CleanupClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

// The shadow map cache exists for the camera's whole life, unlike the render loop state, command
// buffers and intermediate renderers, which wait for their first use.
Camera::Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_ShadowMapCache(ShadowMapCache::Create()) {}

Camera::~Camera()
{
    // CleanupBeforeDestroy normally has done this already. The pointers it nulled make a second
    // call do nothing.
    ReleaseFrameData();
    CameraRenderLoopState::Destroy(m_RenderLoopState);
    ShadowMapCache::Destroy(m_ShadowMapCache);
    if (m_CommandBuffers != nullptr)
        VORNA_DELETE(m_CommandBuffers, kMemRenderer);
}

// The last frame's culling result and intermediate renderers hold references to renderers'
// device buffers; they go on the main thread, before the batch-delete thread frees the camera,
// since the device's buffer lists are the main thread's.
void Camera::ReleaseFrameData()
{
    if (m_CullingResult != nullptr)
        VORNA_DELETE(m_CullingResult, kMemCulling);
    // Nulled so that the release can be repeated, and so that GetIntermediateRenderers below
    // builds a new list instead of returning a freed one.
    m_CullingResult = nullptr;
    if (m_IntermediateRenderers != nullptr)
        VORNA_DELETE(m_IntermediateRenderers, kMemRenderer);
    m_IntermediateRenderers = nullptr;
}

// The reference is good until ReleaseFrameData deletes the list; ClearIntermediateRenderers
// empties it but keeps the object.
IntermediateRendererList& Camera::GetIntermediateRenderers()
{
    if (m_IntermediateRenderers == nullptr)
        m_IntermediateRenderers = VORNA_NEW(IntermediateRendererList, kMemRenderer)();
    return *m_IntermediateRenderers;
}

void Camera::ClearIntermediateRenderers()
{
    if (m_IntermediateRenderers != nullptr)
        m_IntermediateRenderers->Clear();
}

CameraRenderLoopState& Camera::GetRenderLoopState()
{
    if (m_RenderLoopState == nullptr)
        m_RenderLoopState = CameraRenderLoopState::Create();
    return *m_RenderLoopState;
}

CameraEventCommandBuffers& Camera::GetCommandBuffers()
{
    if (m_CommandBuffers == nullptr)
        m_CommandBuffers = VORNA_NEW(CameraEventCommandBuffers, kMemRenderer)(kCameraEventCount);
    return *m_CommandBuffers;
}

void Camera::RunCommandBuffers(int32_t event, ShaderPassContext& context)
{
    // A camera that was never given command buffers does not get an empty set made here, so the
    // common case costs two pointer tests.
    if (m_CommandBuffers != nullptr && m_CommandBufferNodes != nullptr)
        m_CommandBuffers->RunAll(event, context, *m_CommandBufferNodes);
}

RenderTexture* Camera::GetBuiltinTexture(int32_t type)
{
    // The camera target is looked up from the current target's ID on each call, so it follows a
    // change of target during rendering. Other types are answered by the render loop state, which
    // this call creates if needed.
    if (type == kBuiltinTargetCameraTarget)
        return RenderTexture::FindByInstanceID(m_CurrentTargetTexture);
    return GetRenderLoopState().GetBuiltinTexture(type);
}

// Reading and writing run through this one list, so the order of the calls and the name strings,
// spaces included, are part of the stored format. The aspect, the implicit flags, the layer cull
// distances and the depth texture mode are not stored.
template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 0x800);
    transfer.Transfer(m_Orthographic, "orthographic");
    // Pads after the bool so that the float that follows starts on an aligned offset. The two
    // bools further down share one such call.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_TargetEye, "m_TargetEye");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}

void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f);
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderingPathUsePlayerSettings;
    // A starting value only: while the aspect is implicit, AwakeFromLoad and AddToManager replace
    // it with the ratio of the target rectangle.
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    MarkAllMatricesDirty();
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, int32_t(kRenderingPathUsePlayerSettings), int32_t(kRenderingPathDeferredShading));
    // The near plane is settled first because the far limit is built on it: a perspective camera
    // loaded with 0 for both ends up with 0.01 and 0.02. An orthographic camera may keep a zero or
    // negative near plane.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The values just loaded can include a new depth or target, and the camera's place in the
    // manager depends on both, so an already added camera is added afresh.
    if ((mode & 1) == 0 && IsAddedToManager())
        ReaddToManager();
    if ((mode & 4) != 0 && s_CameraServices.addScriptImageEffects != nullptr)
        s_CameraServices.addScriptImageEffects(*this);
    MarkAllMatricesDirty();
    // The aspect is not serialized, so it has to be worked out again from the loaded viewport
    // rectangle and target.
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    ReleaseFrameData();
    // The LOD manager knows the camera by its pointer, so it is told while the object still
    // exists.
    if (LODGroupManager* lod = GetLODGroupManager())
        lod->RemoveCamera(this);
    if (!HasTargetTexture() || s_CameraServices.releaseRenderTexture == nullptr)
        return;
    // The camera lets go of the texture first, so the release checks do not report it.
    const int32_t target = m_TargetTexture.GetInstanceID();
    m_TargetTexture.SetInstanceID(0);
    s_CameraServices.releaseRenderTexture(target);
}

void Camera::AddToManager()
{
    if (RenderManager* manager = TryGetRenderManager())
        manager->AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Position and view-projection history start at the present pose. Otherwise the first
    // UpdateVelocity would report the whole distance from an old position as movement. The aspect
    // is settled before this, since the stored matrix depends on it.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f::zero;
    StorePreviousViewProjection();
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = TryGetRenderManager())
        manager->RemoveCamera(*this);
}

void Camera::ReaddToManager()
{
    RenderManager* manager = TryGetRenderManager();
    if (manager == nullptr)
        return;
    // Removing and adding again makes the manager place the camera by its present depth and
    // target.
    manager->RemoveCamera(*this);
    manager->AddCamera(*this);
}

void Camera::OnTransformChanged()
{
    // The projection does not depend on the transform, so its flags are left alone. With a
    // caller-set view matrix the flags are raised too, but the getter then keeps the matrix as it
    // is.
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

void Camera::SetProjectionInputsDirty()
{
    m_DirtyProjection = true;
    // World-to-clip needs its own flag because GetProjectionMatrix clears the projection flag.
    // After a field of view change, a caller that asks for the projection first would otherwise
    // leave the combined matrix stale.
    m_DirtyWorldToClip = true;
    m_DirtySkyboxProjection = true;
}

void Camera::MarkAllMatricesDirty()
{
    m_DirtyWorldToCamera = true;
    SetProjectionInputsDirty();
}

// --- Settings ---

void Camera::SetFieldOfView(float degrees)
{
    m_FieldOfView = degrees;
    SetProjectionInputsDirty();
}

// The clip plane setters store what they are given. Limits are applied in CheckConsistency, and
// IsValidToRender turns down a far plane that is not beyond the near one.
void Camera::SetNearClipPlane(float nearPlane)
{
    m_NearClip = nearPlane;
    SetProjectionInputsDirty();
}

void Camera::SetFarClipPlane(float farPlane)
{
    m_FarClip = farPlane;
    SetProjectionInputsDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    SetProjectionInputsDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    SetProjectionInputsDirty();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    // From here on, changes of viewport or target leave the aspect alone until ResetAspect is
    // called.
    m_ImplicitAspect = false;
    SetProjectionInputsDirty();
}

void Camera::ResetAspect()
{
    const Rectf rect = GetTargetPixelRect();
    // A 1920 by 1080 rectangle gives about 1.78. An empty target falls back to 1, which avoids a
    // division by zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_ImplicitAspect = true;
    SetProjectionInputsDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (GetEnabled() && IsActive())
        ReaddToManager();
}

// The array parameter is really a pointer, so the caller must supply kLayerCount values whatever
// the signature seems to check.
void Camera::SetLayerCullDistances(const float distances[kLayerCount])
{
    std::copy(distances, distances + kLayerCount, m_LayerCullDistances);
}

void Camera::SetDepthTextureMode(uint32_t mode)
{
    // Motion vectors without depth are not refused: the depth bit is added with a warning, so the
    // stored mode keeps the rule that the first implies the second.
    if ((mode & kDepthTextureMotionVectors) != 0 && (mode & kDepthTextureDepth) == 0)
    {
        WarningStringObject("Motion vectors require depth texture. Adding this flag to depthTexureMode", GetInstanceID());
        mode |= kDepthTextureDepth;
    }
    m_DepthTextureMode = mode;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    // Stored unclamped; the part outside the target is cut off when GetTargetPixelRect builds the
    // pixel rectangle.
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

// --- Targets ---

bool Camera::HasTargetTexture() const
{
    CameraTargetTextureInfo info;
    // A non-zero ID is not enough: a texture that cannot be described counts as no target, as does
    // a missing service.
    return m_TargetTexture.GetInstanceID() != 0 && s_CameraServices.describeRenderTexture != nullptr &&
           s_CameraServices.describeRenderTexture(m_TargetTexture.GetInstanceID(), info);
}

void Camera::SetTargetTexture(int32_t renderTextureInstanceID)
{
    CameraTargetTextureInfo info;
    const bool described = renderTextureInstanceID != 0 && s_CameraServices.describeRenderTexture != nullptr &&
                           s_CameraServices.describeRenderTexture(renderTextureInstanceID, info);
    // With no texture, or one that cannot be described, the camera draws to the device's main
    // surfaces. The requested ID is still handed on as the target, while the owning texture of the
    // surface is recorded as 0.
    if (!described && HasGfxDevice())
    {
        info.colorSurface = CurrentGfxDevice()->GetMainColorSurface();
        info.depthSurface = CurrentGfxDevice()->GetMainDepthSurface();
    }
    const int32_t owner = described ? renderTextureInstanceID : 0;
    SetTargetBuffers(renderTextureInstanceID, 1, &info.colorSurface, info.depthSurface, &owner);
}

void Camera::SetTargetBuffers(int32_t renderTextureInstanceID, int32_t count, RenderSurfaceBase* const* colorSurfaces,
                              RenderSurfaceBase* depthSurface, const int32_t* colorSurfaceTextures)
{
    // The limit keeps the comparison and the loop below inside the fixed-size member arrays.
    count = std::clamp(count, 0, int32_t(kMaxTargetBuffers));
    if (renderTextureInstanceID == m_TargetTexture.GetInstanceID())
    {
        const bool sameBuffers = count == m_TargetColorBufferCount && depthSurface == m_TargetDepthBuffer &&
                                 std::memcmp(colorSurfaces, m_TargetColorBuffers, sizeof(RenderSurfaceBase*) * size_t(count)) == 0;
        // For a real texture the same ID is enough to stop here. With ID 0 the surfaces decide,
        // since a caller can pass different loose buffers under that same ID.
        if (renderTextureInstanceID != 0 || sameBuffers)
            return;
    }
    m_TargetTexture.SetInstanceID(renderTextureInstanceID);
    // Every slot is written, so a smaller count leaves nothing of the old target behind: going
    // from three buffers to one nulls slots 1 and 2.
    for (int32_t i = 0; i < kMaxTargetBuffers; ++i)
    {
        m_TargetColorBuffers[i] = i < count ? colorSurfaces[i] : nullptr;
        m_TargetBufferTextures[i] = i < count && colorSurfaceTextures != nullptr ? colorSurfaceTextures[i] : 0;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depthSurface;
    // Has to come after the buffers are stored, because the size behind the aspect is read from
    // them.
    if (m_ImplicitAspect)
        ResetAspect();
    // A new target can move the camera between the on-screen and off-screen lists.
    if (IsAddedToManager())
        ReaddToManager();
}

// --- Rectangles ---

void Camera::GetTargetSize(int32_t& width, int32_t& height) const
{
    // The sources are tried from the most specific to the most general: the target texture, the
    // first colour buffer if it is not the back buffer, the chosen display, then the screen.
    // Without a screen manager the size is 0 by 0, which callers must allow for.
    CameraTargetTextureInfo info;
    if (m_TargetTexture.GetInstanceID() != 0 && s_CameraServices.describeRenderTexture != nullptr &&
        s_CameraServices.describeRenderTexture(m_TargetTexture.GetInstanceID(), info))
    {
        width = info.width;
        height = info.height;
        return;
    }
    const RenderSurfaceBase* color = m_TargetColorBufferCount > 0 ? m_TargetColorBuffers[0] : nullptr;
    if (color != nullptr && color->isBackBuffer == 0)
    {
        width = color->width;
        height = color->height;
        return;
    }
    if (m_TargetDisplay != 0 && s_CameraServices.getDisplayRenderingSize != nullptr &&
        s_CameraServices.getDisplayRenderingSize(m_TargetDisplay, width, height))
        return;
    const ScreenManager* screen = GetScreenManagerInstance();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}

Rectf Camera::GetTargetPixelRect() const
{
    int32_t width = 0;
    int32_t height = 0;
    GetTargetSize(width, height);
    const float w = float(width);
    const float h = float(height);
    const Rectf& n = m_NormalizedViewPortRect;
    // The intersection keeps the rectangle on the target. On a 1920 by 1080 target, a viewport of
    // (0.5, 0, 1, 1) first becomes (960, 0, 1920, 1080) and is then cut to a width of 960.
    return Rectf(n.x * w, n.y * h, n.width * w, n.height * h).Intersect(Rectf(0.0f, 0.0f, w, h));
}

RectInt Camera::GetTargetPixelRectInt() const
{
    return RoundRectToInt(GetTargetPixelRect());
}

void Camera::SetPixelRect(const Rectf& rect)
{
    int32_t width = 0;
    int32_t height = 0;
    GetTargetSize(width, height);
    // The inverse of GetTargetPixelRect, without its clipping. A target with no size cannot be
    // divided by, so the viewport becomes empty, and IsValidToRender then rejects the camera.
    if (width > 0 && height > 0)
        m_NormalizedViewPortRect = Rectf(rect.x / float(width), rect.y / float(height), rect.width / float(width), rect.height / float(height));
    else
        m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_ImplicitAspect)
        ResetAspect();
}

Rectf Camera::GetCurrentTargetPixelRect() const
{
    const int32_t current = m_CurrentTargetTexture;
    CameraTargetTextureInfo info;
    // When the current target is neither the camera's texture nor the owner of its first colour
    // buffer, the viewport does not apply and the rectangle covers that whole texture. A texture
    // that cannot be described falls back to the camera's own rectangle.
    if (current != 0 && current != m_TargetTexture.GetInstanceID() && current != m_TargetBufferTextures[0] &&
        s_CameraServices.describeRenderTexture != nullptr && s_CameraServices.describeRenderTexture(current, info))
        return Rectf(0.0f, 0.0f, float(info.width), float(info.height));
    return GetTargetPixelRect();
}

// --- Matrices ---

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // Rebuilt only while derived from the transform; a matrix set by the caller survives transform
    // changes. The transform's scale is left out, so scaling the object does not distort the view,
    // and a camera without a transform gets the identity before the flip.
    if (m_DirtyWorldToCamera && m_ImplicitWorldToCamera)
    {
        const GameObject* gameObject = GetGameObjectPtr();
        const Transform* transform = gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
        m_WorldToCameraMatrix = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
        // Scale(1, 1, -1) on the left: the camera looks down -z of its view space.
        for (int column = 0; column < 4; ++column)
            m_WorldToCameraMatrix.Get(2, column) = -m_WorldToCameraMatrix.Get(2, column);
    }
    m_DirtyWorldToCamera = false;
    return m_WorldToCameraMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    // Inverted anew on each call; a caller that needs it repeatedly should keep the result.
    Matrix4x4f inverse;
    GetWorldToCameraMatrix().Invert(inverse);
    return inverse;
}

void Camera::BuildProjectionMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane, Matrix4x4f& out) const
{
    // The orthographic size is half the height: size 5 with aspect 2 spans -10 to 10 across and -5
    // to 5 up. The field of view is ignored in that case.
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * aspect, m_OrthographicSize * aspect, -m_OrthographicSize, m_OrthographicSize, nearPlane, farPlane);
    else
        out.SetPerspective(fieldOfView, aspect, nearPlane, farPlane);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyProjection && m_ImplicitProjection)
        BuildProjectionMatrix(m_FieldOfView, m_Aspect, m_NearClip, m_FarClip, m_ProjectionMatrix);
    // Cleared for a caller-set matrix too, as there is nothing to rebuild; otherwise
    // GetWorldToClipMatrix would see it as dirty on every call.
    m_DirtyProjection = false;
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClip || m_DirtyProjection || m_DirtyWorldToCamera)
    {
        // The product is projection times view, so a world position goes through the view matrix
        // first. The two getters bring their own caches up to date on the way.
        m_WorldToClipMatrix = GetProjectionMatrix();
        m_WorldToClipMatrix.Multiply(GetWorldToCameraMatrix());
        m_DirtyWorldToClip = false;
    }
    return m_WorldToClipMatrix;
}

const Matrix4x4f& Camera::GetCullingMatrix() const
{
    // Refreshed on every call, so the returned reference shows the state at the latest call and a
    // later one overwrites it.
    m_CullingMatrix = GetWorldToClipMatrix();
    return m_CullingMatrix;
}

// Gives the sky the camera's side planes with a near plane of the caller's choosing. The work is
// done on the copy in out, so the cached skybox matrix keeps its own near plane.
void Camera::GetSkyboxProjectionMatrix(float nearPlane, Matrix4x4f& out) const
{
    if (m_DirtySkyboxProjection && m_ImplicitSkyboxProjection)
    {
        BuildProjectionMatrix(m_FieldOfView, m_Aspect, m_NearClip, m_FarClip, m_SkyboxProjectionMatrix);
        m_DirtySkyboxProjection = false;
    }
    out = m_SkyboxProjectionMatrix;
    const float farPlane = m_FarClip;
    // A bottom row of (0, 0, 0, 1) means an orthographic matrix. Only the two depth terms change:
    // for near 1 and far 3 they become -1 and -2, which takes view depth z = -1 to -1 and z = -3
    // to 1.
    if (out.Get(3, 0) == 0.0f && out.Get(3, 1) == 0.0f && out.Get(3, 2) == 0.0f && out.Get(3, 3) == 1.0f)
    {
        out.Get(2, 2) = -2.0f / (farPlane - nearPlane);
        out.Get(2, 3) = -(nearPlane + farPlane) / (farPlane - nearPlane);
        return;
    }
    // The same side planes, their extents at the old near plane scaled to the new one.
    const float oldNear = m_NearClip;
    // For a matrix whose first and second diagonal terms are 1 and which is centred, an old near
    // of 0.3 gives extents of -0.3 to 0.3. A new near of 0.6 scales them by 2 to -0.6 to 0.6, so
    // the viewing angle stays the same.
    const float scale = nearPlane / oldNear;
    const float left = oldNear * (out.Get(0, 2) - 1.0f) / out.Get(0, 0);
    const float right = oldNear * (out.Get(0, 2) + 1.0f) / out.Get(0, 0);
    const float bottom = oldNear * (out.Get(1, 2) - 1.0f) / out.Get(1, 1);
    const float top = oldNear * (out.Get(1, 2) + 1.0f) / out.Get(1, 1);
    out.SetFrustum(left * scale, right * scale, bottom * scale, top * scale, nearPlane, farPlane);
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    // The view matrix is now the caller's until ResetWorldToCameraMatrix. Only the combined matrix
    // needs a rebuild.
    m_ImplicitWorldToCamera = false;
    m_DirtyWorldToClip = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClip = true;
    // An oblique near plane is meant for the scene's clipping, and the sky cannot recover its
    // depth range from it. The skybox projection therefore stays as it was, derived or set, when
    // such a matrix arrives.
    if (!IsObliqueProjection(matrix))
    {
        m_SkyboxProjectionMatrix = matrix;
        m_ImplicitSkyboxProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    m_ImplicitSkyboxProjection = true;
    SetProjectionInputsDirty();
}

// Reads the near distance out of a caller-set projection. If the upper 3 by 3 part has any term
// off the diagonal, as with off-centre or oblique matrices, the near clip setting is returned
// instead.
float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjection)
        return m_NearClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && m.Get(row, column) != 0.0f)
                return m_NearClip;
    // The near plane is the sum of the fourth and third rows. For a perspective matrix with near 1
    // and far 3, whose depth terms are -2 and -3, the normal has length 3 and the distance is 3 /
    // 3 = 1.
    const Vector3f normal(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2));
    return -(m.Get(3, 3) + m.Get(2, 3)) / Magnitude(normal);
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjection)
        return m_FarClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && m.Get(row, column) != 0.0f)
                return m_FarClip;
    // The far plane is the fourth row minus the third. With the same near 1 and far 3, the normal
    // has length 1 and the distance is 3 / 1 = 3.
    const Vector3f normal(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    return (m.Get(3, 3) - m.Get(2, 3)) / Magnitude(normal);
}

Matrix4x4f Camera::GetNonJitteredViewProjection() const
{
    // A copy, because the conversion to the device's clip space must not reach the cached
    // projection. Without a device the plain product is returned.
    Matrix4x4f projection = GetProjectionMatrix();
    if (HasGfxDevice())
    {
        const GfxDevice& device = *CurrentGfxDevice();
        device.ConvertToDeviceProjection(projection, device.GetCapabilities().usesOpenGLClipSpace, device.GetProjectionFlipY());
    }
    projection.Multiply(GetWorldToCameraMatrix());
    return projection;
}

void Camera::StorePreviousViewProjection()
{
    m_PreviousViewProjectionMatrix = GetNonJitteredViewProjection();
}

void Camera::SaveMatrixState(MatrixState& state) const
{
    // Going through the getters settles pending rebuilds before the copy. The skybox matrix is
    // taken raw: if it is derived, the restore marks it dirty and it is built again when next
    // needed.
    state.worldToCamera = GetWorldToCameraMatrix();
    state.projection = GetProjectionMatrix();
    state.skyboxProjection = m_SkyboxProjectionMatrix;
    state.implicitWorldToCamera = m_ImplicitWorldToCamera;
    state.implicitProjection = m_ImplicitProjection;
    state.implicitSkyboxProjection = m_ImplicitSkyboxProjection;
}

void Camera::RestoreMatrixState(const MatrixState& state)
{
    m_WorldToCameraMatrix = state.worldToCamera;
    m_ProjectionMatrix = state.projection;
    m_SkyboxProjectionMatrix = state.skyboxProjection;
    m_ImplicitWorldToCamera = state.implicitWorldToCamera;
    m_ImplicitProjection = state.implicitProjection;
    m_ImplicitSkyboxProjection = state.implicitSkyboxProjection;
    // Caller-set matrices come back exactly as saved, while derived ones are rebuilt from the
    // settings in force now, not those at the time of the save.
    MarkAllMatricesDirty();
}

// --- Queries ---

Vector3f Camera::GetPosition() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

float Camera::GetShadowDistance() const
{
    QualitySettings* settings = GetQualitySettingsUnchecked();
    const float distance = settings != nullptr ? settings->GetCurrent().shadowDistance : m_FarClip;
    // Shadows cannot reach past the far plane: a quality distance of 150 with a far plane of 50
    // gives 50. Without quality settings the far plane is the distance.
    return std::min(distance, m_FarClip);
}

void Camera::UpdateVelocity()
{
    const Vector3f position = GetPosition();
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    // Movement since the last call times the inverse frame time: 0.1 units at 50 frames a second
    // is a speed of 5. Call it once a frame, since a second call sees no movement and sets the
    // velocity to zero.
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    m_LastPosition = position;
}

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    // The viewport must have some area and overlap the unit square; one that starts at x = 1 is
    // wholly outside. Part of it may hang over the edge, as the pixel rectangle is clipped.
    if (r.width <= 1e-5f || r.height <= 1e-5f || r.x >= 1.0f || r.x + r.width <= 0.0f || r.y >= 1.0f || r.y + r.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip || (!m_Orthographic && m_NearClip <= 0.0f))
        return false;
    // The absolute value lets negative sizes and angles through; only values near zero, which
    // would make the projection degenerate, are turned down.
    return std::fabs(m_Orthographic ? m_OrthographicSize : m_FieldOfView) >= 1e-6f;
}

int32_t Camera::GetRenderingPath() const
{
    int32_t path = m_RenderingPath;
    // The player's choice is resolved first and then passes the same checks as a path set on the
    // camera, so it can also end up as forward.
    if (path == kRenderingPathUsePlayerSettings)
        path = s_CameraServices.getPlayerRenderingPath != nullptr ? s_CameraServices.getPlayerRenderingPath() : kRenderingPathForward;
    if (path == kRenderingPathVertexLit || path == kRenderingPathForward)
        return path;
    if (path != kRenderingPathDeferredLighting && path != kRenderingPathDeferredShading)
        return kRenderingPathForward;
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    const bool pathSupported = path == kRenderingPathDeferredLighting ? caps.supportsDeferredLighting : caps.supportsDeferredShading;
    // Both deferred paths need a perspective camera without an oblique near plane as well as
    // device support; if any condition fails, the camera renders forward. The projection is
    // fetched through its getter, so a pending change counts.
    if (pathSupported && caps.supportsRenderTextures && !m_Orthographic && !IsObliqueProjection(GetProjectionMatrix()))
        return path;
    return kRenderingPathForward;
}

bool Camera::CalculateUsingHDR() const
{
    if (!m_HDR || !HasGfxDevice())
        return false;
    const GfxDevice& device = *CurrentGfxDevice();
    const DeviceCapabilities& caps = device.GetCapabilities();
    const int32_t format = int32_t(device.GetDefaultHDRRenderTextureFormat());
    // The range test comes before the lookup because the format indexes the capability table.
    if (format < 0 || format >= kCapsRenderTextureFormatCount || !caps.renderTextureFormatSupported[format])
        return false;
    const int32_t path = GetRenderingPath();
    if (path == kRenderingPathDeferredShading && !caps.supportsHDRWithDeferredShading)
        return false;
    // With quality anti-aliasing on, a forward camera gives up HDR: a setting of 4 gives false, 0
    // gives true. The deferred paths keep HDR, since GetMSAALevel gives them one sample anyway.
    return CurrentQualityAntiAliasing() == 0 || path == kRenderingPathDeferredLighting || path == kRenderingPathDeferredShading;
}

// Returns the number of samples, with 1 meaning no multisampling. A target texture that can be
// described decides by its own setting; the quality level counts only without one.
int32_t Camera::GetMSAALevel() const
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    const int32_t path = GetRenderingPath();
    if (!caps.supportsMSAA || path == kRenderingPathDeferredLighting || path == kRenderingPathDeferredShading)
        return 1;
    CameraTargetTextureInfo info;
    if (m_TargetTexture.GetInstanceID() != 0 && s_CameraServices.describeRenderTexture != nullptr &&
        s_CameraServices.describeRenderTexture(m_TargetTexture.GetInstanceID(), info))
        return info.antiAliasing;
    // Multisampled intermediate targets need multisampled renderbuffers.
    if (!caps.supportsMultisampleRenderbuffers)
        return 1;
    const int32_t antiAliasing = CurrentQualityAntiAliasing();
    return antiAliasing > 1 && !caps.avoidsMultisampling ? antiAliasing : 1;
}

// Copies pose, layer and settings. The culling result, intermediate renderers, render loop state,
// command buffers and shadow map cache stay each camera's own: they are owned pointers, and
// sharing them would free them twice. A new setting has to be added to this list by hand.
void Camera::CopyFrom(const Camera& other)
{
    GameObject* gameObject = GetGameObjectPtr();
    const GameObject* otherObject = other.GetGameObjectPtr();
    if (gameObject != nullptr && otherObject != nullptr)
    {
        Transform* transform = gameObject->GetTransform<Transform>();
        const Transform* otherTransform = otherObject->GetTransform<Transform>();
        if (transform != nullptr && otherTransform != nullptr)
        {
            transform->SetLocalScale(otherTransform->GetLocalScale());
            transform->SetPosition(otherTransform->GetPosition());
            transform->SetRotation(NormalizeSafe(otherTransform->GetRotation()));
        }
        gameObject->SetLayer(otherObject->GetLayer());
    }
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    m_SkyboxProjectionMatrix = other.m_SkyboxProjectionMatrix;
    m_FieldOfView = other.m_FieldOfView;
    m_CullingMatrix = other.m_CullingMatrix;
    m_TargetTexture = other.m_TargetTexture;
    std::copy(other.m_TargetColorBuffers, other.m_TargetColorBuffers + kMaxTargetBuffers, m_TargetColorBuffers);
    m_TargetColorBufferCount = other.m_TargetColorBufferCount;
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    std::copy(other.m_TargetBufferTextures, other.m_TargetBufferTextures + kMaxTargetBuffers, m_TargetBufferTextures);
    m_TargetDisplay = other.m_TargetDisplay;
    m_TargetEye = other.m_TargetEye;
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    // m_NormalizedViewPortRect through m_StereoMirrorMode, in declaration order.
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_RenderingPath = other.m_RenderingPath;
    std::copy(other.m_LayerCullDistances, other.m_LayerCullDistances + kLayerCount, m_LayerCullDistances);
    m_Aspect = other.m_Aspect;
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_DepthTextureMode = other.m_DepthTextureMode;
    // The dirty and implicit flags travel with the cached matrices, because a flag is only true of
    // the matrix it came with. A caller-set matrix thus stays caller-set in the copy, and a
    // pending rebuild stays pending.
    m_DirtyWorldToCamera = other.m_DirtyWorldToCamera;
    m_DirtyProjection = other.m_DirtyProjection;
    m_DirtyWorldToClip = other.m_DirtyWorldToClip;
    m_DirtySkyboxProjection = other.m_DirtySkyboxProjection;
    m_ImplicitWorldToCamera = other.m_ImplicitWorldToCamera;
    m_ImplicitProjection = other.m_ImplicitProjection;
    m_ImplicitSkyboxProjection = other.m_ImplicitSkyboxProjection;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_Orthographic = other.m_Orthographic;
    m_OcclusionCulling = other.m_OcclusionCulling;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_HDR = other.m_HDR;
    m_UsingHDR = other.m_UsingHDR;
    m_StereoSeparation = other.m_StereoSeparation;
    m_StereoConvergence = other.m_StereoConvergence;
    m_StereoMirrorMode = other.m_StereoMirrorMode;
}

// The template's body is in this source file, so each transfer type used elsewhere needs its
// instantiation here, or linking fails.
template void Camera::Transfer(BinaryWriteTransfer&);
template void Camera::Transfer(BinaryReadTransfer&);
template void Camera::Transfer(ReferenceRemapTransfer&);
template void Camera::Transfer(TypeTreeBuildTransfer&);
template void Camera::Transfer(SwappedBinaryReadTransfer&);
template void Camera::Transfer(ConvertingReadTransfer&);
