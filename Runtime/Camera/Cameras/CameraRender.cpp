// A camera's render of its culling result: the re-entry guard, the messages around it, the
// set-up of keywords, target, viewport and matrices, the render loop (a stand-in that clears and
// draws the skybox until a render loop is installed) and the post-render step.
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"

#include "Runtime/Camera/Cameras/RendererScene/BillboardParams.h"
#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/ImageFilters.h"
#include "Runtime/Camera/Cameras/CommandBuffers/LightCommandBuffers.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/ShadowSupport.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace camerarender
{
// A negative number means the keyword does not exist, and the call then does nothing.
void SetKeyword(ShaderPassContext& context, int32_t keyword, bool on)
{
    if (keyword < 0)
        return;
    if (on)
        context.keywords.Enable(keyword);
    else
        context.keywords.Disable(keyword);
}

// Null when no quality settings exist. Callers take that as no multisampling, no soft particles
// and billboards that don't face the camera position.
const QualitySetting* CurrentQuality()
{
    const QualitySettings* settings = GetQualitySettingsUnchecked();
    return settings != nullptr ? &settings->GetCurrent() : nullptr;
}

// The tier collects cascaded directional shadows into the screen-space texture.
bool CascadedScreenSpaceShadowsInUse(const DeviceCapabilities& caps)
{
    const GraphicsSettings* graphics = TryGetGraphicsSettings();
    return graphics != nullptr && graphics->GetTierSettings(caps.hardwareTier).useCascadedShadowMaps &&
           graphics->m_ScreenSpaceShadows.m_Mode != 0;
}

// Device multisampling, at least two samples in the quality level, and no request to avoid it.
bool CameraMultisamples()
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    const QualitySetting* quality = CurrentQuality();
    return caps.supportsMSAA && quality != nullptr && quality->antiAliasing >= 2 && !caps.avoidsMultisampling;
}
} // namespace camerarender

// Renders the culling result the camera already holds; without one, or without a global pass
// context, it returns false. The switch asks the set-up to bind the camera's target.
bool Camera::Render()
{
    ShaderPassContext* context = GetGlobalShaderPassContext();
    return m_CullingResult != nullptr && context != nullptr && Render(*m_CullingResult, *context, kRenderSetupTarget);
}

// Runs the whole render in a fixed order: pre-render messages, depth textures, set-up, scene,
// halos, image filters, GUI layer, then the release of everything temporary. A false return comes
// before any state is changed, so a caller has nothing to undo.
bool Camera::Render(CameraCullingResult& result, ShaderPassContext& context, uint32_t switches)
{
    if (!IsValidToRender() || !result.cullingDone || !HasGfxDevice())
        return false;
    // The callbacks below can run scripts that call Render on this same camera. A nested render
    // would overwrite the depth textures, command buffer nodes and current target that the outer
    // one still uses.
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                            "(Camera.CopyFrom) if you wish to do this.",
                            GetInstanceID());
        return false;
    }
    // A render requested outside a frame has to open one before it issues device work.
    GfxDevice& device = *CurrentGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    // Raised before the first callback, so that a nested call from any of them meets the test
    // above.
    m_IsRendering = true;
    if (RenderManager* manager = TryGetRenderManager())
        manager->SetCurrentCamera(this);
    GetEngineCallbackRegistry().beforeCameraRender.Invoke(this);
    RendererScene* scene = TryGetRendererScene();
    // A replacement render sends no pre-render messages; OnPostRenderStep tests the same switch,
    // so the two stay paired. The scene is locked while the messages run.
    if ((switches & kRenderWithReplacement) == 0)
    {
        if (scene != nullptr)
            scene->LockForRendering(true);
        MessageData data;
        SendMessage(kOnPreRender, data);
        InvokeManagedCallback(kManagedCameraFireOnPreRender);
        if (scene != nullptr)
            scene->LockForRendering(false);
    }
    // Points into the result's shared scene, so it is valid just for this render and is set to
    // null again before returning.
    m_CommandBufferNodes = &GetSharedRendererScene(result).secondaryNodes;
    // Read after the pre-render messages, so a camera moved in OnPreRender is drawn from its new
    // place.
    RenderMatrices matrices;
    GetMatrices(matrices);
    // Each depth texture becomes the active target and sets the matrices for itself, so this has
    // to come before the camera's own set-up, not after it.
    RenderDepthTextures(context, result);
    // The filter preparation switch is added here and not for the depth textures, whose set-up
    // passes 0, so they leave the image filters alone.
    SetupRenderWithMatrices(context, matrices, switches | kRenderPrepareImageFilters);
    DoRender(result, context, switches, nullptr, nullptr);
    // A standalone render gets its effects even when the camera component is disabled.
    const bool asEnabled = (switches & kRenderStandalone) != 0 || GetEnabled();
    // Halos come before the filters, so the filters process them as part of the image. The false
    // argument selects the final stage.
    if (asEnabled && result.replacementShader == nullptr)
    {
        RenderHalosAndFlares(result, context);
        RunCommandBuffers(kCameraEventBeforeImageEffects, context);
        RenderImageFilterStage(context, false);
        RunCommandBuffers(kCameraEventAfterImageEffects, context);
    }
    RunCommandBuffers(kCameraEventAfterEverything, context);
    // The current target may still be one of the filters' temporaries. It is set back to the
    // camera's own texture, or 0, before those temporaries are released below.
    m_CurrentTargetTexture = HasTargetTexture() ? m_TargetTexture.GetInstanceID() : 0;
    m_IsRendering = false;
    // The GUI layer's elements are drawn on top of the scene.
    if (asEnabled && result.replacementShader == nullptr && GetCameraServices().renderGUILayer != nullptr)
        GetCameraServices().renderGUILayer(*this);
    result.CompleteJobs();
    // A render that skipped the final stage still gives its temporaries back.
    GetRenderLoopState().imageFilters.ReleaseTemporaries();
    // Released after the last command buffers of the render have run, since they may use textures
    // that earlier ones made.
    ReleaseLightCommandBufferTemporaries(result.activeLights);
    if (m_CommandBuffers != nullptr)
        m_CommandBuffers->ReleaseAllTemporaries();
    m_CommandBufferNodes = nullptr;
    ReleaseDepthTextures();
    return true;
}

// Halos are drawn first, then the render manager's OnRenderObject step, both into the target the
// scene was drawn to.
void Camera::RenderHalosAndFlares(const CameraCullingResult& result, ShaderPassContext& context)
{
    if (GetCameraServices().renderHalos != nullptr)
        GetCameraServices().renderHalos(result, context, GetWorldToCameraMatrix());
    if (RenderManager* manager = TryGetRenderManager())
        manager->InvokeOnRenderObject();
}

void Camera::DoRender(CameraCullingResult& result, ShaderPassContext& context, uint32_t switches,
                      RenderLoopCallback callback, void* data)
{
    // Tested again because the pre-render messages ran since Render made the same test and may
    // have changed the camera.
    if (!IsValidToRender())
        return;
    RendererScene* scene = TryGetRendererScene();
    if (scene != nullptr)
    {
        // Begin, lock, unlock and end must nest, so the steps after the loop undo these two in
        // reverse order.
        scene->BeginCameraRender();
        scene->LockForRendering(true);
    }
    const CameraServices& services = GetCameraServices();
    if (callback != nullptr)
        callback(*this, result, data);
    else if (services.renderCulledCamera != nullptr)
        services.renderCulledCamera(*this, result);
    else
    {
        Clear(context, false);
        RenderSkybox();
    }
    // The loop has finished sampling the shadow maps by now, so their temporary textures can go
    // back.
    m_ShadowMapCache->ReleaseTemporaryTexturesInMap();
    if (scene != nullptr)
    {
        scene->LockForRendering(false);
        scene->EndCameraRender();
    }
    // Runs with the scene unlocked again, so OnPostRender handlers are not called under the loop's
    // lock.
    OnPostRenderStep(switches);
}

// Messages depend on the replacement switch, while the service call depends on the camera being
// enabled or standalone, so a standalone replacement render gets the second without the first.
void Camera::OnPostRenderStep(uint32_t switches)
{
    if ((switches & kRenderWithReplacement) == 0)
    {
        MessageData data;
        SendMessage(kOnPostRender, data);
        InvokeManagedCallback(kManagedCameraFireOnPostRender);
    }
    if (((switches & kRenderStandalone) != 0 || GetEnabled()) && GetCameraServices().afterCameraRender != nullptr)
        GetCameraServices().afterCameraRender(*this);
    // A flipped winding left by the loop would turn front faces into back faces in whatever is
    // drawn next.
    if (GfxDevice* device = CurrentGfxDevice())
        device->SetWindingFlip(false);
}

// Without an installed callback there is no managed code to tell, and the call does nothing.
void Camera::InvokeManagedCallback(int32_t callback)
{
    if (GetCameraServices().invokeManagedCameraCallback != nullptr)
        GetCameraServices().invokeManagedCameraCallback(*this, callback);
}

// The position is the translation column of the inverted view matrix, so it agrees with the view
// in use. An unrotated view that translates by (0, 0, -5) gives the position (0, 0, 5).
void Camera::GetMatrices(RenderMatrices& matrices) const
{
    matrices.worldToCamera = GetWorldToCameraMatrix();
    matrices.projection = GetProjectionMatrix();
    Matrix4x4f cameraToWorld;
    matrices.worldToCamera.Invert(cameraToWorld);
    matrices.position = Vector3f(cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3));
}

void Camera::SetupRender(ShaderPassContext& context, uint32_t switches)
{
    RenderMatrices matrices;
    GetMatrices(matrices);
    SetupRenderWithMatrices(context, matrices, switches);
}

// Decides which depth textures this render needs and sets the soft-particles keyword to match. For
// example, a perspective forward camera that asks for depth-normals alone and has no screen-space
// shadows gets that texture, and the keyword stays off because no depth is made.
void Camera::RenderDepthTextures(ShaderPassContext& context, CameraCullingResult& result)
{
    using namespace camerarender;
    const int32_t soft = GetSoftParticlesKeyword();
    // Turned off first, so a value left by the previous camera cannot carry over.
    SetKeyword(context, soft, false);
    const QualitySetting* quality = CurrentQuality();
    // Soft particles need a perspective camera and the quality switch.
    const bool noSoft = m_Orthographic || quality == nullptr || !quality->softParticles;
    const int32_t path = GetRenderingPath();
    const bool deferred = path == kRenderingPathDeferredLighting || path == kRenderingPathDeferredShading;
    if (deferred && !noSoft)
        SetKeyword(context, soft, true);
    // Other bits of the mode are dropped, so the zero test below sees just the two texture
    // requests.
    uint32_t want = m_DepthTextureMode & (kDepthTextureDepth | kDepthTextureDepthNormals);
    // No device keeps a native depth buffer for the deferred paths; their G-buffer gives normals.
    if (deferred)
        want = (want | kDepthTextureDepth) & ~uint32_t(kDepthTextureDepthNormals);
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // Screen-space shadow collection reads scene depth, so a forward camera with such shadows gets
    // a depth texture even when its mode doesn't ask for one.
    if (path == kRenderingPathForward && result.replacementShader == nullptr && result.activeLights.hasDirectionalShadows &&
        CascadedScreenSpaceShadowsInUse(caps) && ShadowsUseScreenSpaceDepth())
        want |= kDepthTextureDepth;
    if (want == 0 || !caps.renderTextureFormatSupported[kRTFormatDepth] || !IsValidToRender() || !caps.supportsRenderTextures)
        return;
    // Placed after the early return, so a forward camera on a device without depth textures keeps
    // the keyword off.
    if ((want & kDepthTextureDepth) != 0 && !noSoft)
        SetKeyword(context, soft, true);
    if ((want & kDepthTextureDepth) != 0)
        RenderDepthTexture(context, result);
    if ((want & kDepthTextureDepthNormals) != 0)
        RenderDepthNormalsTexture(context, result);
}

// With both elements zero, projected depth depends on view-space z and not on x or y. A projection
// with an oblique near plane fails this, and the camera then asks for no depth texture on behalf
// of its shadows.
bool Camera::ShadowsUseScreenSpaceDepth() const
{
    const Matrix4x4f& projection = GetProjectionMatrix();
    return AreShadowsEnabled(kLightDirectional) && projection.Get(2, 0) == 0.0f && projection.Get(2, 1) == 0.0f;
}

// The texture is passed by reference to the camera's member, so ReleaseDepthTextures later finds
// it. On success it is active, cleared and has the camera's matrices set; null means the caller
// must skip its pass.
RenderTexture* Camera::BeginCameraTexture(RenderTexture*& texture, const char* name, int32_t depthFormat, int32_t colorFormat,
                                          const ColorRGBAf& clearColor, ShaderPassContext& context)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    pool.Release(texture);
    texture = pool.Acquire(-1, -1, depthFormat, colorFormat, 0, 0, 0, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(0);
    // Must be active before the clear, which acts on the bound target.
    RenderTexture::SetActive(texture, 0, -1, 0, 0);
    const float color[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    CurrentGfxDevice()->Clear(GfxClearFlags::All, color, 1.0f, 0);
    RenderMatrices matrices;
    GetMatrices(matrices);
    // Switches of 0 neither bind the camera's target nor prepare filters, so the new texture stays
    // active for the pass.
    SetupRenderWithMatrices(context, matrices, 0);
    return texture;
}

// Called once the pass has drawn. Both shader names receive the same texture.
void Camera::PublishCameraTexture(RenderTexture& texture, const ShaderPropertyName& current, const ShaderPropertyName& last,
                                  ShaderPassContext& context)
{
    CurrentGfxDevice()->SetProjectionFlipSign(false);
    context.properties.SetTextureId(current.id, texture.GetTextureID(), kTexDim2D);
    context.properties.SetTextureId(last.id, texture.GetTextureID(), kTexDim2D);
}

// The service is tested before the texture is acquired, so no texture is taken from the pool
// without a pass to fill it. Command buffers before the pass run with the cleared texture active;
// those after it run once shaders can read the result.
void Camera::RenderDepthTexture(ShaderPassContext& context, CameraCullingResult& result)
{
    const CameraServices& services = GetCameraServices();
    if (services.renderDepthPass == nullptr ||
        BeginCameraTexture(m_DepthTexture, "Camera DepthTexture", kDepthFormat24, kRTFormatDepth, ColorRGBAf(1, 1, 1, 1), context) == nullptr)
        return;
    RunCommandBuffers(kCameraEventBeforeDepthTexture, context);
    services.renderDepthPass(*this, result, context);
    static const ShaderPropertyName s_Depth("_CameraDepthTexture");
    static const ShaderPropertyName s_LastDepth("_LastCameraDepthTexture");
    PublishCameraTexture(*m_DepthTexture, s_Depth, s_LastDepth, context);
    RunCommandBuffers(kCameraEventAfterDepthTexture, context);
}

// Follows the same steps as the depth texture, but also needs a shader from the graphics settings.
void Camera::RenderDepthNormalsTexture(ShaderPassContext& context, CameraCullingResult& result)
{
    const CameraServices& services = GetCameraServices();
    const GraphicsSettings* graphics = TryGetGraphicsSettings();
    if (services.renderDepthNormalsPass == nullptr || graphics == nullptr || graphics->m_DepthNormals.m_Mode == 0)
        return;
    // Gives null when the setting is empty or holds an object that isn't a shader; the pass is
    // then skipped.
    const Shader* shader = dynamic_cast<const Shader*>(graphics->m_DepthNormals.m_Shader.Get());
    const bool depth16 = services.getPlayerUses16BitDepthBuffer != nullptr && services.getPlayerUses16BitDepthBuffer();
    if (shader == nullptr || BeginCameraTexture(m_DepthNormalsTexture, "Camera DepthNormalsTexture", depth16 ? kDepthFormat16 : kDepthFormat24,
                                                kRTFormatARGB32, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), context) == nullptr)
        return;
    RunCommandBuffers(kCameraEventBeforeDepthNormalsTexture, context);
    services.renderDepthNormalsPass(*this, result, context, *shader);
    static const ShaderPropertyName s_DepthNormals("_CameraDepthNormalsTexture");
    static const ShaderPropertyName s_LastDepthNormals("_LastCameraDepthNormalsTexture");
    PublishCameraTexture(*m_DepthNormalsTexture, s_DepthNormals, s_LastDepthNormals, context);
    RunCommandBuffers(kCameraEventAfterDepthNormalsTexture, context);
}

// The members are nulled because BeginCameraTexture releases what they hold; a pointer left here
// would be given back to the pool twice.
void Camera::ReleaseDepthTextures()
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    pool.Release(m_DepthTexture);
    pool.Release(m_DepthNormalsTexture);
    m_DepthTexture = nullptr;
    m_DepthNormalsTexture = nullptr;
}

// Chooses the texture the scene is drawn into and sets the device and shader state for it. HDR use
// is worked out first, because the keyword and the filters' temporaries depend on it.
void Camera::SetupRenderWithMatrices(ShaderPassContext& context, const RenderMatrices& matrices, uint32_t switches)
{
    using namespace camerarender;
    if (!HasGfxDevice())
        return;
    GfxDevice& device = *CurrentGfxDevice();
    m_UsingHDR = CalculateUsingHDR();
    SetKeyword(context, GetHDRKeyword(), m_UsingHDR);
    SetKeyword(context, GetGammaColorSpaceKeyword(), !IsShaderColorSpaceLinear());
    const bool needsOpaque = NeedsOpaqueStageTarget();
    ImageFilters& filters = GetRenderLoopState().imageFilters;
    // Has to precede the GetFirstTemporary call below, which picks the render's target.
    if ((switches & kRenderPrepareImageFilters) != 0)
        filters.Prepare(needsOpaque, m_UsingHDR, GetMSAALevel());
    // Zero makes SetActiveRenderTarget bind the camera's target buffers or the back buffer. It
    // stays zero when the filter targets are skipped.
    m_CurrentTargetTexture = 0;
    if (!SkipsImageFilterTargets(needsOpaque))
    {
        // A filter temporary takes precedence over the camera's own target texture, which the
        // final stage writes later.
        if (RenderTexture* temporary = filters.GetFirstTemporary())
        {
            m_CurrentTargetTexture = temporary->GetInstanceID();
            // With both filter lists empty, an opaque-stage target is required by the deferred
            // paths alone, so this case is a deferred camera without filters.
            if (needsOpaque && SupportsMultisampledIntermediates() && filters.GetOpaqueStageFilters().empty() &&
                filters.GetFinalStageFilters().empty())
                FlagTargetSurfacesForMSAA(temporary);
            // A camera that keeps its target's earlier contents starts from them.
            if (HasTargetTexture() && (m_ClearFlags == kClearDepthOnly || m_ClearFlags == kClearNothing))
                Blit(context, RenderTexture::FindByInstanceID(m_TargetTexture.GetInstanceID()), temporary);
        }
        else if (HasTargetTexture())
            m_CurrentTargetTexture = m_TargetTexture.GetInstanceID();
    }
    if ((switches & kRenderSetupTarget) != 0)
    {
        // When no usable texture comes back, the ID falls to 0 and the camera draws into its
        // buffers instead.
        RenderTexture* current = RenderTexture::GetCreatedIfMRTSupported(RenderTexture::FindByInstanceID(m_CurrentTargetTexture));
        m_CurrentTargetTexture = current != nullptr ? current->GetInstanceID() : 0;
        SetActiveRenderTargetAndViewport();
    }
    device.SetProjectionMatrix(matrices.projection);
    device.SetViewMatrix(matrices.worldToCamera);
    SetCameraShaderProps(context, matrices);
    const QualitySetting* quality = CurrentQuality();
    UpdateBillboardCameraParams(context.keywords, device.GetBuiltinParamValues(),
                                quality != nullptr && quality->billboardsFaceCameraPosition, matrices.worldToCamera,
                                GetPosition());
}

// True when the scene must be drawn into an intermediate texture up to the end of the opaque
// stage. With one final-stage filter and no opaque ones, a forward camera gets false without
// multisampling, but true with it if intermediates can be multisampled.
bool Camera::NeedsOpaqueStageTarget() const
{
    const int32_t path = GetRenderingPath();
    if (path == kRenderingPathDeferredLighting || path == kRenderingPathDeferredShading)
        return true;
    const ImageFilters& filters = const_cast<Camera*>(this)->GetRenderLoopState().imageFilters;
    if (!camerarender::CameraMultisamples())
        return !filters.GetOpaqueStageFilters().empty();
    if (!SupportsMultisampledIntermediates())
        return false;
    return !filters.GetOpaqueStageFilters().empty() || !filters.GetFinalStageFilters().empty();
}

void Camera::AddImageEffect(const ImageFilter& filter)
{
    GetRenderLoopState().imageFilters.AddImageFilter(filter);
}

void Camera::RemoveImageEffect(const ImageFilter& filter)
{
    GetRenderLoopState().imageFilters.RemoveImageFilter(filter);
}

// A null texture means the device's main surfaces.
void Camera::FlagTargetSurfacesForMSAA(RenderTexture* texture)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    RenderSurfaceBase* color = texture != nullptr ? texture->GetColorSurface() : device->GetMainColorSurface();
    RenderSurfaceBase* depth = texture != nullptr ? texture->GetDepthSurface() : device->GetMainDepthSurface();
    MarkMultisampledSurfaces(color, depth);
}

// Runs one stage's filters. After the opaque stage it also moves the camera to the texture the
// final stage will read, so that transparent drawing lands there.
void Camera::RenderImageFilterStage(ShaderPassContext& context, bool opaqueStage)
{
    ImageFilters& filters = GetRenderLoopState().imageFilters;
    const bool needsOpaque = NeedsOpaqueStageTarget();
    const bool skips = SkipsImageFilterTargets(needsOpaque);
    const dynamic_array<ImageFilter>& stage = opaqueStage ? filters.GetOpaqueStageFilters() : filters.GetFinalStageFilters();
    // The opaque stage reads what the scene was drawn into; the final stage's source depends on
    // whether an opaque stage or a skip came before.
    RenderTexture* source = opaqueStage ? filters.GetFirstTemporary() : filters.GetFinalStageSource(needsOpaque, skips);
    // A camera that drew straight into its own target hands that image to the filters.
    if (skips && !stage.empty() && source != nullptr)
    {
        // The filters read a texture, so the pixels the camera drew are copied into their source
        // first, over the camera's rectangle.
        const RectInt rect = RoundRectToInt(GetCurrentTargetPixelRect());
        source->GrabPixels(rect.x, rect.y, rect.width, rect.height);
    }
    RenderTexture* target = RenderTexture::FindByInstanceID(m_TargetTexture.GetInstanceID());
    filters.DoRender(context, target, needsOpaque, opaqueStage, skips, m_UsingHDR);
    // The final stage ends here, as does an opaque stage that moved no image; in those cases the
    // bound target is left as it is.
    if (!opaqueStage || skips || (stage.empty() && !needsOpaque))
        return;
    RenderTexture* next = filters.GetFinalStageSource(needsOpaque, skips);
    m_CurrentTargetTexture = next != nullptr ? next->GetInstanceID() : 0;
    SetActiveRenderTarget();
}

// True when the camera draws straight to the back buffer and not into a filter temporary. A
// solid-colour camera on the back buffer, with no opaque-stage need, gives true at 4 samples and
// false without multisampling.
bool Camera::SkipsImageFilterTargets(bool needsOpaque) const
{
    if (needsOpaque || HasTargetTexture())
        return false;
    // A first colour buffer that is not the back buffer is an off-screen target, which rules out
    // skipping.
    const RenderSurfaceBase* color = m_TargetColorBufferCount > 0 ? m_TargetColorBuffers[0] : nullptr;
    if (color != nullptr && color->isBackBuffer == 0)
        return false;
    // Without multisampling, a camera that doesn't clear colour still skips, since it adds to the
    // image already in the back buffer.
    if (!camerarender::CameraMultisamples())
        return m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor;
    return true;
}

// The viewport depends on what was really bound, so the target is set first and its answer picks
// the rectangle.
void Camera::SetActiveRenderTargetAndViewport()
{
    const bool backBuffer = SetActiveRenderTarget();
    if (HasGfxDevice())
        SetDeviceViewport(*CurrentGfxDevice(), backBuffer ? GetTargetPixelRect() : GetCurrentTargetPixelRect());
}

// Binds the current texture if it still exists, otherwise the camera's target buffers. Returns
// true when the back buffer is bound, and also when there is no device.
bool Camera::SetActiveRenderTarget()
{
    if (!HasGfxDevice())
        return true;
    GfxDevice& device = *CurrentGfxDevice();
    if (RenderTexture* current = RenderTexture::FindByInstanceID(m_CurrentTargetTexture))
    {
        RenderSurfaceBase* color = current->GetColorSurface();
        RenderTexture::SetActiveMRT(1, &color, current->GetDepthSurface(), &current, 0, -1, 0, 0);
    }
    else
    {
        // The ID may name a texture that is gone, so it is replaced by that of the first target
        // buffer, which is 0 for the back buffer.
        m_CurrentTargetTexture = m_TargetBufferTextures[0];
        // A camera without buffers renders into the back buffer: one missing colour entry.
        const int32_t count = m_TargetColorBufferCount > 0 ? m_TargetColorBufferCount : 1;
        RenderTexture* textures[kMaxTargetBuffers] = {};
        for (int32_t i = 0; i < count; ++i)
            textures[i] = RenderTexture::FindByInstanceID(m_TargetBufferTextures[i]);
        RenderTexture::SetActiveMRT(count, m_TargetColorBuffers, m_TargetDepthBuffer, textures, 0, -1, 0, 0);
    }
    // Asks the device what is bound instead of trusting the request; no bound colour surface
    // counts as the back buffer.
    const RenderSurfaceBase* bound = device.GetBoundColorSurface(0);
    return bound == nullptr || bound->isBackBuffer != 0;
}
