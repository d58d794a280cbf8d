/*
 * Runs the light pre-pass for one camera on state gathered in a PathState that lives for a single
 * call. The normals pass comes first because it also fills the leftovers, the receiver bounds and
 * the stencil values that the light list and light pass depend on. Depth is then completed and
 * copied for sampling, the lights are accumulated, and the final pass redraws the same records
 * with the light buffer bound. Each stage publishes its texture through the context's owner or the
 * global shader properties, so the order of the stages matters.
 */
#include "Runtime/Camera/RenderLoops/LegacyDeferredLoop.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/DeferredDepthTextures.h"
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/Camera/RenderLoops/DeferredObjectOrder.h"
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"
#include "Runtime/Camera/RenderLoops/DeferredStencil.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Camera/RenderLoops/ObjectDrawKey.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace legacydeferredloop
{
// The group number by which GetDeferredPathSubShader picks a record's subshader. All three record
// loops must pass the same one, or an object could be drawn in one pass and missed in another.
enum : int32_t
{
    kPrepassPathGroup = 3,
};

const ShaderPropertyName s_CameraNormals("_CameraNormalsTexture");
const ShaderPropertyName s_LastCameraNormals("_LastCameraNormalsTexture");
const ShaderPropertyName s_CameraDepth("_CameraDepthTexture");
const ShaderPropertyName s_LastCameraDepth("_LastCameraDepthTexture");
const ShaderPropertyName s_LightBuffer("_LightBuffer");

// Working data of one RenderLegacyDeferredLighting call. The first four members refer to the
// caller's objects, so the state must not outlive that call.
struct PathState
{
    PathState(RenderLoopContext& loopContext, const CameraCullingResult& culling, dynamic_array<RenderSortRecord>& sorted,
              dynamic_array<RenderSortRecord>& left)
        : context(loopContext), result(culling), records(sorted), leftovers(left)
    {
    }

    RenderLoopContext& context;
    const CameraCullingResult& result;
    dynamic_array<RenderSortRecord>& records;
    dynamic_array<RenderSortRecord>& leftovers;
    LightingInputs lightingInputs;
    // Filled before the normals pass, which reads it for each object's stencil value; the light
    // pass gets a pointer to the same table.
    LayerStencilTable layers;
    // Grows by each shadow receiver in the normals pass, leftovers included, and is widened once
    // before the shadowed lights are set up from it.
    MinMaxAABB receiverBounds;
    // Set when at least one receiver is left to the forward loop; the light pass is told through
    // DeferredLightingState.
    bool forwardShadowReceivers = false;
    RenderTexture* target = nullptr;
    bool hdr = false;
};

// Pairs the texture's colour with the camera target's depth, so depth testing and stencil carry on
// in the target's own buffer. Without a target no depth surface is bound. Flags of zero keep what
// both surfaces already hold.
void BindWithTargetDepth(RenderTexture* texture, RenderTexture* target, uint32_t flags)
{
    RenderSurfaceBase* color = texture->GetColorSurface();
    RenderSurfaceBase* depth = target != nullptr ? target->GetDepthSurface() : nullptr;
    RenderTexture::SetActiveMRT(1, &color, depth, &texture, 0, -1, 0, flags);
}

// Draws the base passes and sorts out which records this path can handle. A null result means that
// the target could not be acquired, in which case no record has been looked at.
RenderTexture* RenderNormalsSpecPass(PathState& state, ShaderPassContext& global)
{
    RenderLoopContext& context = state.context;
    Camera& camera = *context.camera;
    GfxDevice& device = *CurrentGfxDevice();
    device.SetWindingFlip(false);
    const DeviceStencilState* stencil = CreateDeferredGeometryStencil(device);
    // The colour texture shares the target's depth surface, and surfaces bound together need equal
    // sample counts. A target with 4 samples gives 4; no target, or a count of 0, gives 1.
    const int32_t samples = state.target != nullptr ? std::max(state.target->GetAntiAliasing(), 1) : 1;
    RenderTexture* normals = AcquireDeferredTarget("Deferred NormalsSpec", -1, -1, kDepthFormatNone, kRTFormatARGB32, 0, 1, samples);
    if (normals == nullptr)
        return nullptr;
    // A camera that clears nothing builds on depth from an earlier render. That depth must then be
    // loaded and left out of the clear, while the normals are cleared either way.
    const bool keepDepth = camera.GetClearFlags() == Camera::kClearNothing;
    BindWithTargetDepth(normals, state.target,
                        RenderTexture::kActivateDontLoadColor | (keepDepth ? 0u : uint32_t(RenderTexture::kActivateDontLoadDepth)));
    context.owner->SetBuiltinTexture(kBuiltinNormalsSpec, normals);
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device.Clear(keepDepth ? GfxClearFlags::Color : GfxClearFlags::All, clear, 1.0f, 0);
    device.SetViewMatrix(context.worldToCamera);
    camera.RunCommandBuffers(kCameraEventBeforeGBuffer, global);

    const RenderNodeQueue& queue = *context.renderNodes;
    // A first guess of one leftover in sixteen records: 1600 records reserve room for 100, and the
    // array can still grow past it.
    state.leftovers.reserve(state.records.size() / 16);
    state.forwardShadowReceivers = false;
    BatchRenderer batch(device, queue, false);
    PerObjectLightingTrackers trackers;
    trackers.Init(batch, context.sharedScene);
    // The third row of the view matrix is the camera's z axis in world space, against which the
    // records' shadow distance is tested.
    const Vector3f viewDirection(context.worldToCamera.Get(2, 0), context.worldToCamera.Get(2, 1), context.worldToCamera.Get(2, 2));
    const float shadowDistance = state.result.shadowCullData.shadowDistance;
    const DeferredPassDraw baseDraw{Lumisyn::kLightModePrepassBase, false, nullptr, stencil};
    DeferredDrawState last;
    for (const RenderSortRecord& record : state.records)
    {
        const RenderNode& node = queue.GetNode(record.nodeIndex);
        const bool within = IsWithinShadowDistance(record, node, viewDirection, shadowDistance);
        const bool receiver = within && (node.GetFlags() & kRendererReceiveShadows) != 0;
        const int32_t subShaderIndex = GetDeferredPathSubShader(record, kPrepassPathGroup);
        // Done before the subshader test, so that receivers drawn by the forward loop count
        // towards the bounds too.
        if (receiver)
            GrowReceiverBounds(state.receiverBounds, node);
        // No usable subshader: the record goes to the leftovers in sorted order and takes no
        // further part here, as the other two loops repeat this test and skip it.
        if (subShaderIndex < 0)
        {
            state.forwardShadowReceivers |= receiver;
            state.leftovers.push_back(record);
            continue;
        }
        trackers.ApplyNode(node);
        // The stencil value depends on the shadow distance and the object's layer. It is also
        // stored in the draw state, so that records with different values can be told apart when
        // compared with the previous one.
        const uint32_t reference = GetDeferredObjectStencil(node, within, state.lightingInputs, state.layers);
        DeferredDrawState current = MakeDeferredDrawState(record, node, subShaderIndex);
        current.reference = reference;
        DrawDeferredRecordPasses(batch, device, global, record, node, subShaderIndex, baseDraw, current, last);
    }
    // Pending batches must reach the device before the command buffers of the next camera event,
    // or they would be drawn after them.
    batch.Flush();
    camera.RunCommandBuffers(kCameraEventAfterGBuffer, global);
    return normals;
}

// The ES 2 device samples no depth buffer of a colour target: the base passes draw again into a
// depth texture of their own.
RenderTexture* RenderDeferredBasePassDepth(PathState& state, ShaderPassContext& global)
{
    // Draws directly through each node's callback, without the batch renderer or lighting
    // trackers, since only depth is wanted.
    RenderLoopContext& context = state.context;
    GfxDevice& device = *CurrentGfxDevice();
    RenderTexture* depth = AcquireDeferredTarget("Deferred BasePassDepth", -1, -1, kDepthFormat24, kRTFormatDepth);
    if (depth == nullptr)
        return nullptr;
    RenderTexture::SetActive(depth, 0, -1, 0, 0);
    context.owner->SetBuiltinTexture(kBuiltinBasePassDepth, depth);
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device.Clear(GfxClearFlags::All, clear, 1.0f, 0);
    device.SetViewMatrix(context.worldToCamera);
    const RenderNodeQueue& queue = *context.renderNodes;
    for (const RenderSortRecord& record : state.records)
    {
        const int32_t subShaderIndex = GetDeferredPathSubShader(record, kPrepassPathGroup);
        if (subShaderIndex < 0)
            continue;
        const RenderNode& node = queue.GetNode(record.nodeIndex);
        SetLODFade(device, global, node.lodFade);
        // An odd number of negative scale axes mirrors the mesh and reverses its winding; flipping
        // the sign makes up for it, so culling keeps the right faces.
        device.SetProjectionFlipSign((node.transformType & kOddNegativeScaleTransform) != 0);
        const Lumisyn::SubShader& subShader = record.shader->GetRuntimeShader()->GetSubShader(subShaderIndex);
        for (int32_t i = 0; i < subShader.GetPassCount(); ++i)
        {
            Lumisyn::Pass& pass = *subShader.GetPass(i);
            // A subshader may hold several passes; those with another light mode are skipped, so
            // the depth matches what the normals pass drew.
            if (pass.state.lightMode != Lumisyn::kLightModePrepassBase)
                continue;
            const SharedMaterialData& material = *node.materials[record.materialIndex].sharedData;
            const VertexInputBindings* applied = Lumisyn::Pass::ApplyPassForRenderLoop(material, global, record.shader, pass, i, nullptr);
            // Either the pass could not be applied or the node has no draw callback; both cases
            // leave this pass undrawn and go on to the next one.
            if (applied == nullptr || node.draw == nullptr)
                continue;
            SetWorldMatrixForNode(device, node);
            node.draw(queue, record.nodeIndex, *applied, record.subMeshIndex);
        }
    }
    return depth;
}

// The lights into "Light Buffer"; without a light that drew, a small stand-in buffer.
RenderTexture* RenderLightBuffer(PathState& state, DeferredLightingState& lighting, const DeferredLightList& lights,
                                 RenderTexture* normals, TextureID depthID, ShaderPassContext& global)
{
    RenderLoopContext& context = state.context;
    GfxDevice& device = *CurrentGfxDevice();
    Material* material = GetDeferredPathMaterial(kDeferredPathLegacy);
    // Without the light material nothing is accumulated, and the null result makes the final pass
    // bind a builtin texture instead.
    if (material == nullptr)
        return nullptr;
    LoadDeferredLightVolumeMeshes();
    if (device.GetCapabilities().hasSampleableDepthBuffer && normals != nullptr)
    {
        const RenderTexture* target = state.target;
        // Without a camera target the texel size comes from the normals texture: 1920 by 1080
        // gives 1/1920 and 1/1080.
        const Vector2f texel = target != nullptr ? target->GetTexelSize() : Vector2f(1.0f / normals->GetWidth(), 1.0f / normals->GetHeight());
        // The current and the last-camera name get the same texture, so shaders that read either
        // one see this camera's depth.
        for (const ShaderPropertyName* name : {&s_CameraDepth, &s_LastCameraDepth})
            global.properties.SetTextureIdWithSize(name->id, depthID, normals->GetWidth(), normals->GetHeight(), texel.x, texel.y);
    }
    if (normals != nullptr)
        for (const ShaderPropertyName* name : {&s_CameraNormals, &s_LastCameraNormals})
            global.properties.SetTextureId(name->id, normals->GetTextureID(), kTexDim2D);
    lighting.material = material;
    lighting.forwardShadowReceivers = state.forwardShadowReceivers;
    RenderDeferredLights(lighting, lights, global);
    // Takes x and y from the frame's fade again and sets z and w to one for the passes after the
    // lights.
    SetDeferredLightmapFade(device, Vector4f(lighting.fade.x, lighting.fade.y, 1.0f, 1.0f));
    // RenderDeferredLights leaves its target in the lighting state; null means that no buffer was
    // made, and a small one is cleared in its place.
    RenderTexture* buffer = lighting.lightTarget;
    if (buffer == nullptr)
    {
        buffer = AcquireDeferredTarget("Fake Light Buffer", 16, 16, kDepthFormatNone, kRTFormatARGB32);
        if (buffer == nullptr)
            return nullptr;
        RenderTexture::SetActive(buffer, 0, -1, 0, 0);
        // The value for no light depends on the format: zero in HDR, one otherwise. The builtin
        // textures that the final pass falls back on follow the same rule, black or white, and the
        // two must agree.
        const float value = state.hdr ? 0.0f : 1.0f;
        const float clear[4] = {value, value, value, value};
        device.Clear(GfxClearFlags::Color, clear, 1.0f, 0);
        // The small buffer took the place of the camera target, whose depth the final pass goes on
        // using, so the device is told that it will be loaded again.
        if (state.target != nullptr)
            device.MarkRestoreExpected(state.target->GetDepthSurface());
    }
    context.owner->SetBuiltinTexture(kBuiltinLightBuffer, buffer);
    return buffer;
}

// Draws the records that the normals pass kept, now into the camera target with the light buffer
// bound. It does not touch the leftovers, which already hold the rest.
void RenderPrepassFinal(PathState& state, RenderTexture* lightBuffer, ShaderPassContext& global)
{
    RenderLoopContext& context = state.context;
    Camera& camera = *context.camera;
    GfxDevice& device = *CurrentGfxDevice();
    device.SetWindingFlip(false);
    RenderTexture::SetActive(state.target, 0, -1, 0, 0);
    camera.Clear(global, true);
    if (lightBuffer != nullptr)
        global.properties.SetTextureId(s_LightBuffer.id, lightBuffer->GetTextureID(), kTexDim2D);
    else
    {
        const Texture2D* stand = state.hdr ? GetBlackTexture() : GetWhiteTexture();
        if (stand != nullptr)
            global.properties.SetTextureId(s_LightBuffer.id, stand->GetTextureID(), kTexDim2D);
    }
    camera.RunCommandBuffers(kCameraEventBeforeFinalPass, global);
    SetColorSpaceLightmapDecodeValues(global);
    device.SetViewMatrix(context.worldToCamera);
    // Stays null without lightmap settings. Otherwise it holds one reference for the length of the
    // pass, since every draw reads the data through finalDraw.
    SharedLightmapSettingsData* lightmaps = nullptr;
    if (LightmapSettings* settings = GetLightmapSettings())
        lightmaps = settings->RetainSharedData();
    const RenderNodeQueue& queue = *context.renderNodes;
    BatchRenderer batch(device, queue, false);
    PerObjectLightingTrackers trackers;
    trackers.Init(batch, context.sharedScene);
    const DeferredPassDraw finalDraw{Lumisyn::kLightModePrepassFinal, true, lightmaps, nullptr};
    DeferredDrawState last;
    for (const RenderSortRecord& record : state.records)
    {
        const int32_t subShaderIndex = GetDeferredPathSubShader(record, kPrepassPathGroup);
        if (subShaderIndex < 0)
            continue;
        const RenderNode& node = queue.GetNode(record.nodeIndex);
        ApplyDeferredObjectLighting(trackers, node, state.lightingInputs);
        DeferredDrawState current = MakeDeferredDrawState(record, node, subShaderIndex);
        DrawDeferredRecordPasses(batch, device, global, record, node, subShaderIndex, finalDraw, current, last);
    }
    // The flush comes before the release because batches still waiting may use the lightmap data.
    batch.Flush();
    if (lightmaps != nullptr)
        lightmaps->Release(kMemRenderer);
    camera.RunCommandBuffers(kCameraEventAfterFinalPass, global);
}

} // namespace legacydeferredloop

void RenderLegacyDeferredLighting(RenderLoopContext& context, dynamic_array<RenderSortRecord>& records,
                                  dynamic_array<RenderSortRecord>& leftovers, const CameraCullingResult& result,
                                  DeferredPathOutputs& outputs)
{
    using namespace legacydeferredloop;
    // Clears what an earlier camera may have left, so that fields not set below read as empty.
    outputs = DeferredPathOutputs();
    GfxDevice& device = *CurrentGfxDevice();
    ShaderPassContext& global = *GetGlobalShaderPassContext();
    Camera& camera = *context.camera;
    PathState state{context, result, records, leftovers};
    state.lightingInputs.Init(GetLightmapSettings(), GetRenderSettings());
    // The camera's opaque sort mode is 0 and both devices turn distance sorting off by default.
    SortDeferredRecords(records.data(), records.size(), context.renderNodes->GetNodes(), false, true);
    const Vector4f fade = SetupDeferredFrameConstants(camera, device);
    SetDeferredLightmapFade(device, fade);
    // Null when the camera has no render texture as its target; several steps below test for that.
    state.target = RenderTexture::FindByInstanceID(camera.GetCurrentTargetTexture());
    // The surfaces are bound as soon as the normals pass starts, so the texture must exist by
    // then.
    if (state.target != nullptr && !state.target->IsCreated())
        state.target->Create();
    state.hdr = camera.GetUsingHDR();
    BuildLayerStencilTable(state.layers, GetLayersExcludedByLights());

    // Off while the base and light passes run, because the base pass brings a stencil state of its
    // own. It goes back on before the final pass, which passes none.
    global.stencilFromContext = false;
    RenderTexture* normals = RenderNormalsSpecPass(state, global);
    outputs.depthTexture = normals;
    // Must stay between the normals pass, which collects the bounds, and the light list, which
    // takes them for its shadow maps.
    WidenReceiverBounds(state.receiverBounds);
    DeferredLightingState lighting;
    lighting.context = &context;
    lighting.legacy = true;
    lighting.hdr = state.hdr;
    lighting.cameraTarget = state.target;
    lighting.fade = fade;
    lighting.layers = &state.layers;
    InitDeferredLightingSettings(lighting);
    DeferredLightList lights;
    BuildDeferredLightList(lights, result, context.shadowMaps, state.receiverBounds, lighting.qualityShadows);

    // These four start out as the shared-depth case: the camera target's depth and the normals
    // texture. On ES 2 a successful depth pass replaces them all together, so they keep describing
    // one set of surfaces.
    RenderSurfaceBase* targetDepth = state.target != nullptr ? state.target->GetDepthSurface() : nullptr;
    RenderSurfaceBase* depthColor = normals != nullptr ? normals->GetColorSurface() : nullptr;
    RenderTexture* depthColorOwner = normals;
    TextureID depthID = state.target != nullptr ? state.target->GetSecondaryTextureID() : TextureID(0);
    const bool es2 = device.GetRenderer() == GfxDeviceRenderer::OpenGLES20;
    if (es2)
    {
        // If the depth texture cannot be acquired, the values set above stay in use.
        if (RenderTexture* own = RenderDeferredBasePassDepth(state, global))
        {
            outputs.depthTexture = own;
            outputs.depthUsesOwnBuffer = true;
            depthColor = own->GetColorSurface();
            depthColorOwner = own;
            targetDepth = own->GetDepthSurface();
            depthID = own->GetTextureID();
        }
    }
    if (device.GetCapabilities().hasSampleableDepthBuffer && depthColor != nullptr)
    {
        const bool wantsDepth = (camera.GetDepthTextureMode() & Camera::kDepthTextureDepth) != 0;
        // Leftover objects are missing from the depth so far. They are added when the camera asks
        // for a depth texture or when the main light's directional shadows need one.
        if (wantsDepth || MainLightCastsDirectionalShadows(result))
            RenderForwardObjectsIntoDepth(context, leftovers, depthColor, depthColorOwner, targetDepth, wantsDepth, global);
    }
    if (!es2 && state.target != nullptr)
    {
        // Drawing the leftovers may have changed the active target, so the normals and the shared
        // depth are bound again, with their contents kept, before the copy.
        if (normals != nullptr)
            BindWithTargetDepth(normals, state.target, 0);
        CopyDeferredDepthTexture(device, *context.owner, state.target->GetDepthFormat(), outputs.depthTexture, depthID,
                                 outputs.depthUsesOwnBuffer);
    }
    RenderTexture* lightBuffer = RenderLightBuffer(state, lighting, lights, normals, depthID, global);
    global.stencilFromContext = true;
    RenderPrepassFinal(state, lightBuffer, global);
    if (lightBuffer != nullptr)
    {
        device.SetSurfaceFlagsBackend(lightBuffer->GetColorSurface(), 0, ~3u);
        if (lightBuffer->GetDepthSurface() != nullptr)
            device.SetSurfaceFlagsBackend(lightBuffer->GetDepthSurface(), 0, ~3u);
    }
    if ((camera.GetDepthTextureMode() & Camera::kDepthTextureDepthNormals) != 0)
    {
        // This draws into a texture of its own, so the camera target is made active again right
        // after it.
        outputs.depthNormalsTexture = RenderCombinedDepthNormals(context, global);
        RenderTexture::SetActive(state.target, 0, -1, 0, 0);
    }
    // Puts back the camera's view matrix and the normal winding, whichever stages ran, for
    // whatever draws next.
    device.SetViewMatrix(context.worldToCamera);
    device.SetWindingFlip(false);
    // Pairs with BuildDeferredLightList, and comes last because the light pass reads the list.
    ReleaseDeferredLightList(lights);
}
