/*
 * Renders one culled camera from start to finish. RenderCameraWithLoopContext creates a context,
 * whose Run captures the camera's matrices, turns the visible nodes into opaque and transparent
 * sort records, and draws them. Opaque records go through deferred shading, legacy deferred or
 * forward rendering, followed by the skybox, motion vectors, opaque image filters and finally the
 * transparent records. Records a deferred loop hands back are drawn forward by FinishDeferredPath,
 * and objects drawn outside the deferred loop are then added to the camera's depth textures.
 * InstallForwardRenderLoop connects these entry points to the camera services.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LegacyDeferredLoop.h"
#include "Runtime/Camera/RenderLoops/MotionVectorPass.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace renderloopcontext
{
// Puts the device's wireframe flag back however Run is left.
struct WireframeScope
{
    explicit WireframeScope(GfxDevice& device) : device(device), saved(device.GetWireframe()) {}
    ~WireframeScope() { device.SetWireframe(saved); }
    WireframeScope(const WireframeScope&) = delete;
    WireframeScope& operator=(const WireframeScope&) = delete;
    GfxDevice& device;
    bool saved;
};

// A shader without runtime data gets queue 2000, the same fallback BuildSortRecords uses for a
// replacement shader.
int32_t QueueOfShader(const Shader& shader)
{
    const Lumisyn::RuntimeShader* runtime = shader.GetRuntimeShader();
    return runtime != nullptr ? runtime->renderQueue : 2000;
}
} // namespace renderloopcontext

RenderLoopContext* RenderLoopContext::Create(Camera& camera, SharedRendererScene& scene, CameraRenderLoopState& state)
{
    RenderLoopContext* context = VORNA_NEW(RenderLoopContext, kMemTempJobAlloc)();
    // The previous render released the pointer this replaces.
    state.context = context;
    // renderNodes points into the scene, so this reference keeps it valid until the destructor
    // gives it back.
    scene.AddRef();
    context->camera = &camera;
    context->owner = &state;
    context->sharedScene = &scene;
    context->renderNodes = &scene.renderNodes;
    return context;
}

RenderLoopContext::~RenderLoopContext()
{
    // Balances the AddRef in Create.
    if (sharedScene != nullptr)
        sharedScene->Release(kMemTempJobAlloc);
}

// Must run before BuildSortRecords, which reads the view matrix, camera position and sort mode set
// here.
void RenderLoopContext::SetupCameraData(CameraRenderLoopState& state, bool skipCallbacks, bool hasReplacement)
{
    worldToCamera = camera->GetWorldToCameraMatrix();
    projection = camera->GetProjectionMatrix();
    cameraPosition = camera->GetPosition();
    targetPixelRect = camera->GetCurrentTargetPixelRect();
    const int32_t mode = camera->GetTransparencySortMode();
    // Mode 2 forces sorting by view depth, and mode 0 uses it for orthographic cameras only. In
    // the remaining cases records sort by distance from the camera position.
    sortByViewDepth = mode == 2 || (mode == 0 && camera->GetOrthographic());
    skipQueueCallbacks = skipCallbacks;
    hasReplacementShader = hasReplacement;
    state.ClearBuiltinTextures();
}

// Appends one record for each material slot that can be drawn, so a node with three usable
// materials gives three records. Slots queued up to kQueueLastOpaque go to the opaque list, the
// others to the transparent one. The lists are not cleared here, so a context is meant to be
// filled once.
void RenderLoopContext::BuildSortRecords(const Shader* replacement, int32_t replacementTag)
{
    const uint32_t nodeCount = renderNodes->GetWrittenCount();
    const float* m = worldToCamera.GetPtr();
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const RenderNode& node = renderNodes->GetNode(i);
        const uint32_t casting = (node.GetFlags() & kRendererShadowCastingMask) >> kRendererShadowCastingShift;
        // Nodes with this shadow-casting value get no record, so nothing drawn from the two lists
        // includes them.
        if (casting == 3)
            continue;
        const Vector3f c = node.worldAABB.m_Center;
        // Only the third row of the column-major view matrix is needed for the centre's
        // camera-space z, which is negative in front of the camera.
        const float z = m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
        const Vector3f toCenter = c - cameraPosition;
        // Both measures rise towards zero as an object in front comes nearer, so one sort order
        // serves both. At depths 10 and 2 straight ahead, z gives -10 and -2 and the distance form
        // gives -100 and -4. The distance stays squared, which keeps the order without a square
        // root.
        const float d = sortByViewDepth ? z : -(toCenter.x * toCenter.x + toCenter.y * toCenter.y + toCenter.z * toCenter.z);
        for (int32_t j = 0; j < node.materialCount; ++j)
        {
            const RenderNodeMaterial& slot = node.materials[j];
            if (slot.sharedData == nullptr || slot.sharedData->shader == nullptr)
                continue;
            const Shader& shader = *slot.sharedData->shader;
            // Stays -1 without a replacement shader; ObjectDrawKey stores that as "none".
            int32_t subShader = -1;
            // A queue set on the material wins; a negative value means the queue is taken from the
            // shader.
            int32_t queue = slot.customRenderQueue;
            if (replacement != nullptr)
            {
                // A negative result means the replacement has nothing for this material, so the
                // slot is left out altogether.
                subShader = FindReplacementSubShader(shader, replacement, replacementTag, *slot.sharedData);
                if (subShader < 0)
                    continue;
                if (queue < 0)
                {
                    const Lumisyn::RuntimeShader* runtime = replacement->GetRuntimeShader();
                    // The queue comes from the chosen sub-shader of the replacement, not from the
                    // material's own shader, because the replacement is what gets drawn.
                    queue = runtime != nullptr ? runtime->GetSubShaderRenderQueue(subShader) : 2000;
                }
            }
            else if (queue < 0)
                queue = renderloopcontext::QueueOfShader(shader);
            RenderSortRecord record;
            record.shader = replacement != nullptr ? replacement : &shader;
            record.materialInstanceID = slot.sharedData->material;
            record.nodeIndex = i;
            record.renderQueue = int16_t(queue);
            // Kept to 16 bits so that it fits the low half of batchKey.
            record.subMeshIndex = uint16_t(node.subMeshIndices[j] & 0xFFFFu);
            record.subShaderIndex = int16_t(subShader);
            record.materialIndex = uint16_t(j);
            // A positive bias makes the object count as farther away: -25 with a bias of 2 becomes
            // -27. When sorting by distance, the bias therefore acts on squared units.
            record.sortDistance = d - node.sortingDistanceBias;
            // Negated so that depth is positive in front of the camera, whichever measure
            // sortDistance uses.
            record.viewDepth = -z;
            // Equal keys mean the same mesh and sub-mesh: handle 5 with sub-mesh 2 gives 0x50002.
            record.batchKey = (node.meshHandle << 16) | record.subMeshIndex;
            (queue <= kQueueLastOpaque ? opaqueRecords : transparentRecords).push_back(record);
        }
    }
}

// The order of the stages matters: opaque objects lay down colour and depth, the skybox and opaque
// image filters follow, and transparent objects come last so that they blend over the finished
// background.
void RenderLoopContext::Run(CameraRenderLoopState& state, int32_t path, const CameraCullingResult& result, ShadowMapCache& cache,
                            bool skipCallbacks)
{
    shadowMaps = &cache;
    GfxDevice& device = *CurrentGfxDevice();
    ShaderPassContext& passContext = *GetGlobalShaderPassContext();
    const renderloopcontext::WireframeScope wireframe(device);
    SetupCameraData(state, skipCallbacks, result.replacementShader != nullptr);
    BuildSortRecords(result.replacementShader, result.replacementTag);
    // Output is converted to sRGB on write only when shaders work in linear space.
    device.SetSRGBWrite(IsShaderColorSpaceLinear());
    renderPath = path;
    // The forward path leaves this untouched, and the final AddObjectsToCameraTextures call then
    // has nothing to add to.
    DeferredPathOutputs outputs;
    if (path == kRenderLoopPathDeferredShading)
    {
        // Receives the opaque records the deferred loop does not draw itself; FinishDeferredPath
        // draws them forward.
        dynamic_array<RenderSortRecord> leftovers(kMemTempJobAlloc);
        RenderDeferredShading(*this, opaqueRecords, leftovers, result, outputs);
        FinishDeferredPath(path, result, outputs, leftovers, passContext);
    }
    else if (path == kRenderLoopPathLegacyDeferred)
    {
        dynamic_array<RenderSortRecord> leftovers(kMemTempAlloc);
        RenderLegacyDeferredLighting(*this, opaqueRecords, leftovers, result, outputs);
        FinishDeferredPath(path, result, outputs, leftovers, passContext);
    }
    else
    {
        camera->RunCommandBuffers(kCameraEventBeforeForwardOpaque, passContext);
        ForwardShaderRenderLoop::Render(*this, opaqueRecords, result, passContext, ForwardPassOptions{true, false, true});
        camera->RunCommandBuffers(kCameraEventAfterForwardOpaque, passContext);
    }
    camera->RenderSkybox();
    RenderMotionVectors(*this);
    // A replacement shader skips the opaque image filters together with the command buffers on
    // either side, while the transparent events below still run.
    if (!hasReplacementShader)
    {
        camera->RunCommandBuffers(kCameraEventBeforeImageEffectsOpaque, passContext);
        camera->RenderImageFilterStage(passContext, true);
        camera->RunCommandBuffers(kCameraEventAfterImageEffectsOpaque, passContext);
    }
    camera->RunCommandBuffers(kCameraEventBeforeForwardAlpha, passContext);
    ForwardShaderRenderLoop::Render(*this, transparentRecords, result, passContext, ForwardPassOptions{false, false, false});
    camera->RunCommandBuffers(kCameraEventAfterForwardAlpha, passContext);
    // Only a deferred path reports camera textures to add the transparent records to.
    AddObjectsToCameraTextures(outputs.depthTexture, outputs.depthNormalsTexture, transparentRecords, outputs.depthUsesOwnBuffer, false,
                               false, passContext);
}

// Draws the leftovers with the forward loop, then adds them to the depth-normals texture. The
// order of the fog steps matters: fog goes off before the forward loop and comes back on after the
// last draw.
void RenderLoopContext::FinishDeferredPath(int32_t path, const CameraCullingResult& result, const DeferredPathOutputs& outputs,
                                           const dynamic_array<RenderSortRecord>& leftovers, ShaderPassContext& passContext)
{
    if (leftovers.empty())
        return;
    // Deferred shading fogs its objects in the final pass; its leftovers must not fog twice.
    RenderSettings* settings = path == kRenderLoopPathDeferredShading ? GetRenderSettings() : nullptr;
    // Null settings, as on the legacy deferred path, leave fog as it is. Remembering the old state
    // also keeps the restore below from turning on fog that was off.
    const bool fog = settings != nullptr && settings->GetFog();
    if (fog)
        settings->SetFog(false);
    ForwardShaderRenderLoop::Render(*this, leftovers, result, passContext, ForwardPassOptions{true, true, false, 128});
    // The first true skips the depth texture, so leftovers can reach only the depth-normals
    // texture; the transparent records in Run may reach both.
    AddObjectsToCameraTextures(outputs.depthTexture, outputs.depthNormalsTexture, leftovers, outputs.depthUsesOwnBuffer, true, true,
                               passContext);
    if (fog)
        settings->SetFog(true);
}

// Draws records into the depth and depth-normals textures so that they also hold objects the
// deferred loop did not draw. The two parts have separate conditions, but both need a depth
// texture and at least one record.
void RenderLoopContext::AddObjectsToCameraTextures(RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                                   const dynamic_array<RenderSortRecord>& records, bool depthUsesOwnBuffer,
                                                   bool skipDepthTexture, bool keepProjection, ShaderPassContext& passContext)
{
    if (depthTexture == nullptr || records.empty())
        return;
    RenderTexture* target = RenderTexture::FindByInstanceID(camera->GetCurrentTargetTexture());
    // Null binds the device's own depth surface.
    RenderSurfaceBase* targetDepth = target != nullptr ? target->GetDepthSurface() : nullptr;
    // 36 is 4 plus 32, so keepProjection leaves the 32 out of both SetupRender calls below.
    const uint32_t setupFlags = keepProjection ? 4u : 36u;
    const uint32_t mode = camera->GetDepthTextureMode();
    if (!skipDepthTexture && GetDeviceCapabilities().depthBufferSampleable && (mode & Camera::kDepthTextureDepth) != 0)
    {
        // A texture with its own buffer is bound whole. Otherwise only its colour surface is
        // bound, paired with the camera target's depth, so the objects are tested against the
        // depth already there.
        if (depthUsesOwnBuffer)
            RenderTexture::SetActive(depthTexture, 0, -1, 0, 0);
        else
        {
            RenderSurfaceBase* color = depthTexture->GetColorSurface();
            RenderTexture::SetActiveMRT(1, &color, targetDepth, &depthTexture, 0, -1, 0, 0);
        }
        DepthPass::CreateForRecords(records, *sharedScene, worldToCamera, ReplacementShader{}, false, passContext);
        // The active target was switched for this pass, so the camera is set up again before
        // anything else draws.
        camera->SetupRender(passContext, setupFlags);
    }
    const GraphicsSettings* graphics = TryGetGraphicsSettings();
    // Null when there are no graphics settings, when the mode is 0, or when the configured object
    // is not a Shader; each case ends in the return below.
    const Shader* depthNormals =
        graphics != nullptr && graphics->m_DepthNormals.m_Mode != 0 ? dynamic_cast<const Shader*>(graphics->m_DepthNormals.m_Shader.Get()) : nullptr;
    if (depthNormalsTexture == nullptr || (mode & Camera::kDepthTextureDepthNormals) == 0 || depthNormals == nullptr)
        return;
    RenderSurfaceBase* color = depthNormalsTexture->GetColorSurface();
    RenderTexture::SetActiveMRT(1, &color, targetDepth, &depthNormalsTexture, 0, -1, 0, 0);
    ReplacementPass::CreateForRecords(records, *sharedScene, worldToCamera, *depthNormals, "RenderType", passContext);
    camera->SetupRender(passContext, setupFlags);
}

void RenderCameraWithLoopContext(Camera& camera, const CameraCullingResult& result)
{
    // Run dereferences the device and the global pass context without testing them, and Create
    // does the same with the scene, so all three are checked here.
    if (!HasGfxDevice() || result.sharedScene == nullptr || GetGlobalShaderPassContext() == nullptr)
        return;
    CameraRenderLoopState& state = camera.GetRenderLoopState();
    RenderLoopContext* context = RenderLoopContext::Create(camera, *result.sharedScene, state);
    context->Run(state, camera.GetRenderingPath(), result, camera.GetShadowMapCache(), false);
    // Comes after Run, which still uses the context and its records. Create counts on this having
    // happened before the camera's next render replaces state.context.
    state.ReleaseFrameResources();
}

// Keeps the replacement shader the camera was culled with, so depth is drawn for the same choice
// of sub-shaders as the main passes.
void RenderCameraDepthPass(Camera& camera, CameraCullingResult& result, ShaderPassContext& context)
{
    const ReplacementShader replacement{result.replacementShader, result.replacementTag};
    DepthPass::Create(GetSharedRendererScene(result), camera.GetWorldToCameraMatrix(), replacement, false, context);
}

// Draws with the shader passed in and ignores a replacement stored in the culling result.
void RenderCameraDepthNormalsPass(Camera& camera, CameraCullingResult& result, ShaderPassContext& context, const Shader& shader)
{
    ReplacementPass::Create(GetSharedRendererScene(result), camera.GetWorldToCameraMatrix(), shader, "RenderType", context);
}

// Overwrites whatever the three hooks held before, so the last loop installed is the one in use.
void InstallForwardRenderLoop()
{
    GetCameraServices().renderCulledCamera = &RenderCameraWithLoopContext;
    GetCameraServices().renderDepthPass = &RenderCameraDepthPass;
    GetCameraServices().renderDepthNormalsPass = &RenderCameraDepthNormalsPass;
}

// Clears a hook only while it still points here, so a loop installed later by other code keeps its
// own hooks.
void UninstallForwardRenderLoop()
{
    if (GetCameraServices().renderCulledCamera == &RenderCameraWithLoopContext)
        GetCameraServices().renderCulledCamera = nullptr;
    if (GetCameraServices().renderDepthPass == &RenderCameraDepthPass)
        GetCameraServices().renderDepthPass = nullptr;
    if (GetCameraServices().renderDepthNormalsPass == &RenderCameraDepthNormalsPass)
        GetCameraServices().renderDepthNormalsPass = nullptr;
}
