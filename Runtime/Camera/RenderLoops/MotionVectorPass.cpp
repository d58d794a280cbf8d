/*
 * Renders camera motion and then object motion into a temporary RGHalf texture and publishes it as
 * a global shader texture. RenderMotionVectors does the checks, the full-screen draw and the entry
 * building on the calling thread, then shares a Loop with one sort job and several render jobs.
 * The render jobs read the entries by index, so they depend on the sort's fence. The Loop holds
 * references to the render context and the material data until it is destroyed.
 */
#include "Runtime/Camera/RenderLoops/MotionVectorPass.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/DrawLightQuad.h"
#include "Runtime/Camera/RenderLoops/MotionVectorEntries.h"
#include "Runtime/Camera/RenderLoops/ObjectDrawKey.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContextScratch.h"
#include "Runtime/Camera/RenderLoops/RenderPassShape.h"
#include "Runtime/Camera/RenderLoops/RenderPathMaterial.h"
#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace motionvectorpass
{
enum : int32_t
{
    kMotionVectorPassCount = 3,
    kMotionVectorHideFlags = 61,
    kMotionVectorBuiltinTexture = 15,
    // Pass indices for the full-screen draw, chosen by whose depth buffer is bound. The pass for
    // objects has no constant because it is found by its light mode.
    kPassWithTargetDepth = 1,
    kPassWithOwnDepth = 2,
};

const ShaderPropertyName s_HasLastPositionData("_HasLastPositionData");
const ShaderPropertyName s_DepthBias("_MotionVectorDepthBias");
const ShaderPropertyName s_NonJitteredVP("_NonJitteredVP");
const ShaderPropertyName s_PreviousVP("_PreviousVP");
const ShaderPropertyName s_PreviousM("_PreviousM");
const ShaderPropertyName s_MotionVectorsTexture("_CameraMotionVectorsTexture");

Material* s_Material = nullptr;

// The material is an engine object destroyed with the others; only the pointer goes.
void ForgetMaterial()
{
    s_Material = nullptr;
}

Shader* GetMotionVectorShader()
{
    const GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr || settings->m_MotionVectors.m_Mode == 0)
        return nullptr;
    // The cast gives null for an empty reference and for an object of another type alike, so one
    // null check covers both.
    Shader* shader = dynamic_cast<Shader*>(settings->m_MotionVectors.m_Shader.Get());
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

Material* GetMotionVectorMaterial(Shader& shader)
{
    CallbackArray<>& cleanup = GetEngineCallbackRegistry().willCleanupObjects;
    // This runs for every camera that draws motion vectors; the test keeps the callback registered
    // just once.
    if (!cleanup.IsRegistered(&ForgetMaterial))
        cleanup.Register(&ForgetMaterial);
    return ValidateMaterialPass(&shader, s_Material, kMotionVectorPassCount, kMotionVectorHideFlags);
}

// The data the jobs of one camera share. It adds its own reference to the context but takes over
// the caller's reference to the material data, which is why the constructor retains only one of
// the two and the destructor releases both.
class Loop : public RenderPassSharedData
{
public:
    Loop(RenderLoopContext& loopContext, SharedMaterialData& data) : context(&loopContext), materialData(&data)
    {
        context->AddRef();
        // A record yields at most one entry, so this is enough room for the whole build.
        entries.reserve(context->opaqueRecords.size());
    }
    ~Loop() override
    {
        materialData->Release(kMemMaterial);
        context->Release(kMemTempJobAlloc);
    }

    static void SortJob(void* data)
    {
        Loop& loop = *static_cast<Loop*>(data);
        SortMotionVectorEntries(loop.entries, loop.context->opaqueRecords, *loop.context->renderNodes);
    }
    static void RenderJob(GfxDeviceAsyncCommand* scratch, void* loop);

    RenderLoopContext* context;
    dynamic_array<MotionVectorEntry> entries{kMemTempJobAlloc};
    SharedMaterialData* materialData;
    // Set only when the sort is scheduled as a job; it keeps its default state when the sort runs
    // inline.
    JobFence sortFence;
};

using Scratch = RenderLoopContextScratch;

// Draws the entries from firstItem up to, but not including, endItem. Each job changes only the
// device and pass context of its own scratch and reads the Loop as const, so slices can run side
// by side.
void Loop::RenderJob(GfxDeviceAsyncCommand* command, void* data)
{
    Scratch& scratch = *static_cast<Scratch*>(command);
    const Loop& loop = *static_cast<const Loop*>(data);
    GfxDevice& device = *scratch.device;
    ShaderPassContext& context = scratch.passContext;
    const RenderNodeQueue& nodes = *loop.context->renderNodes;
    BatchRenderer batch(device, nodes, false);
    for (uint32_t i = scratch.firstItem; i < scratch.endItem; ++i)
    {
        // The properties set below belong to one entry, so anything still batched must be drawn
        // first or it could pick up the next object's previous matrix.
        batch.Flush();
        const MotionVectorEntry& entry = loop.entries[i];
        const RenderSortRecord& record = loop.context->opaqueRecords[size_t(entry.recordIndex)];
        const RenderNode& node = nodes.GetNode(record.nodeIndex);
        ObjectDrawKey key;
        key.Init(record, node);
        const MotionVectorDraw& draw = entry.draw;
        // Init filled the key from the record's normal draw; these three fields redirect it to the
        // motion-vector pass, while the fade mode and winding still come from the record and node.
        key.materialData = draw.materialData;
        key.shader = draw.shader;
        key.pass = draw.pass;
        // The fade mode alone: a fading node draws with the full fade vector.
        SetLODFade(device, context, float(key.GetFadeMode()));
        // Set for every entry, also when false, so a flipped node does not pass its state on to
        // the next one.
        device.SetProjectionFlipSign(key.FlipsWinding());
        // The same flag makes BuildMotionVectorEntries keep a node whose transform is unchanged.
        const bool lastPositions = (node.GetFlags() & kRendererPerTypeBit) != 0;
        context.properties.SetFloat(s_HasLastPositionData.id, lastPositions ? 1.0f : 0.0f);
        context.properties.SetFloat(s_DepthBias.id, -0.001f);
        // Taken from the entry rather than the material, because an object drawn with its own
        // shader uses its own material data, on which these matrices were not set.
        context.properties.SetMatrix(s_NonJitteredVP.id, draw.nonJitteredViewProjection);
        context.properties.SetMatrix(s_PreviousVP.id, draw.previousViewProjection);
        context.properties.SetMatrix(s_PreviousM.id, entry.previousModel);
        batch.DrawNodeWithPass(context, *key.materialData, key.shader, *key.pass, draw.passIndex, record.nodeIndex,
                               int32_t(record.subMeshIndex), lastPositions);
    }
    // The loop flushes only before an entry, so the last one is still pending here.
    batch.Flush();
}

// Every worker takes a slice of at least 128 entries.
void RunJobs(Loop& loop, ShaderPassContext& global)
{
    // The sort may still be running, but it only reorders entries and never changes their number.
    const uint32_t count = uint32_t(loop.entries.size());
    const uint32_t workers = IsMainJobSystemCreated() ? GetJobWorkerCount() : 1u;
    const uint32_t per = MotionVectorItemsPerJob(count, workers);
    dynamic_array<Scratch*> scratches(kMemTempJobAlloc);
    // With 300 entries and 4 workers the slices are 0-128, 128-256 and 256-300. Without a job
    // system the slice size exceeds the count, so one slice takes everything; with no entries no
    // scratch is created.
    for (uint32_t first = 0; first < count; first += per)
    {
        Scratch* scratch = VORNA_NEW(Scratch, kMemTempJobAlloc)(global, *loop.context);
        scratch->firstItem = first;
        scratch->endItem = std::min(count, first + per);
        scratches.push_back(scratch);
    }
    RunRenderPassJobs(*CurrentGfxDevice(), scratches, &Loop::RenderJob, &loop, loop.sortFence);
}

// The texture takes the target's size and shares its depth unless the target is multisampled
// or missing; then it has the camera's pixel size and a depth buffer of its own.
RenderTexture* AcquireMotionVectorTexture(const Camera& camera, RenderTexture* target, bool& ownDepth)
{
    // True whenever target is null, so the branches below may use target freely when this is
    // false.
    ownDepth = target == nullptr || target->GetAntiAliasing() >= 2;
    const RectInt pixels = camera.GetTargetPixelRectInt();
    const int32_t width = ownDepth ? pixels.width : target->GetWidth();
    const int32_t height = ownDepth ? pixels.height : target->GetHeight();
    RenderTexture* texture = GetTemporaryRenderTexturePool().Acquire(width, height, ownDepth ? kDepthFormat24 : kDepthFormatNone,
                                                                     int32_t(GfxRenderTextureFormat::RGHalf), 0, 0, 0, 1);
    if (texture == nullptr)
        return nullptr;
    if (!texture->Create())
    {
        // The texture came from the pool and the caller gets null, so it has to be handed back
        // here.
        GetTemporaryRenderTexturePool().Release(texture);
        return nullptr;
    }
    // Both branches leave the new texture as the active target, and the later draws rely on that.
    // The shared-depth branch binds two surfaces together, hence the size taken from the target.
    if (ownDepth)
        RenderTexture::SetActive(texture, 0, -1, 0, 0);
    else
    {
        RenderSurfaceBase* color = texture->GetColorSurface();
        RenderTexture::SetActiveMRT(1, &color, target->GetDepthSurface(), &texture, 0, -1, 0, 0);
    }
    return texture;
}

// The camera's motion for every pixel, reconstructed from the depth buffer.
void DrawCameraMotion(const Camera& camera, Material& material, bool ownDepth, ShaderPassContext& context)
{
    GfxDevice& device = *CurrentGfxDevice();
    // Restores the matrices when it goes out of scope, so the object draws do not inherit the
    // orthographic setup.
    const DeviceMatricesState saved(device);
    DeviceMatricesState::LoadUnitOrthographic(device);
    const Shader* shader = material.GetShader();
    const VertexInputBindings* pass =
        material.SetPass(ownDepth ? kPassWithOwnDepth : kPassWithTargetDepth, context, shader->GetActiveSubShaderIndex());
    if (pass != nullptr)
        DrawLightQuad(device, camera, pass, Rectf(0.0f, 0.0f, 1.0f, 1.0f), camera.GetProjectionNear());
}
} // namespace motionvectorpass

bool IsMotionVectorPassSupported()
{
    const GfxDevice* device = CurrentGfxDeviceUnchecked();
    // The device is tested first because the last operand dereferences it; without a device the
    // answer is simply false.
    return device != nullptr && motionvectorpass::GetMotionVectorShader() != nullptr &&
           device->GetCapabilities().renderTextureFormatSupported[int32_t(GfxRenderTextureFormat::RGHalf)];
}

void RenderMotionVectors(RenderLoopContext& context)
{
    using namespace motionvectorpass;
    Camera& camera = *context.camera;
    const uint32_t wanted = Camera::kDepthTextureDepth | Camera::kDepthTextureMotionVectors;
    // Both bits must be set: a camera with motion vectors but no depth is skipped as well.
    if ((camera.GetDepthTextureMode() & wanted) != wanted || !IsMotionVectorPassSupported())
        return;
    // Needs no null check, since the support test above succeeds only when this shader is found.
    Shader& shader = *GetMotionVectorShader();
    Material* material = GetMotionVectorMaterial(shader);
    if (material == nullptr)
        return;
    int32_t passIndex = 0;
    Lumisyn::Pass* pass = FindMotionVectorPass(shader, passIndex);
    if (pass == nullptr)
        return;
    const Matrix4x4f previous = camera.GetPreviousViewProjectionMatrix();
    const Matrix4x4f nonJittered = camera.GetNonJitteredViewProjection();
    // The object entries draw with the material's data as it is with this frame's matrices.
    material->SetMatrix(s_PreviousVP.id, previous);
    material->SetMatrix(s_NonJitteredVP.id, nonJittered);
    // This reference must be given up on every path from here: by hand if no texture is available,
    // otherwise by the Loop's destructor.
    SharedMaterialData* data = material->RetainSharedData();
    if (data == nullptr)
        return;
    RenderTexture* target = RenderTexture::FindByInstanceID(camera.GetCurrentTargetTexture());
    bool ownDepth = false;
    RenderTexture* texture = AcquireMotionVectorTexture(camera, target, ownDepth);
    if (texture == nullptr)
    {
        data->Release(kMemMaterial);
        return;
    }
    // On success the texture is not returned to the pool here, as it must stay usable after this
    // function ends.
    context.owner->SetBuiltinTexture(kMotionVectorBuiltinTexture, texture);
    ShaderPassContext& global = *GetGlobalShaderPassContext();
    // Comes before the objects, whose motion is drawn over the camera's.
    DrawCameraMotion(camera, *material, ownDepth, global);

    Loop* loop = VORNA_NEW(Loop, kMemTempJobAlloc)(context, *data);
    const MotionVectorDraw draw{data, &shader, pass, passIndex, previous, nonJittered};
    // Must be complete before the sort is scheduled, because the job works on this same array.
    BuildMotionVectorEntries(context.opaqueRecords, *context.renderNodes, draw, loop->entries);
    if (IsMainJobSystemCreated())
        ScheduleJob(loop->sortFence, &Loop::SortJob, loop);
    else
        Loop::SortJob(loop);
    RunJobs(*loop, global);
    // The loop must not be touched after this call; its destructor also drops the material data
    // reference.
    CurrentGfxDevice()->ReleaseThreadSharedObject(loop);

    // The motion texture is still the active target; the camera's own is put back before shaders
    // are given that texture to sample.
    camera.SetActiveRenderTargetAndViewport();
    global.properties.SetTextureId(s_MotionVectorsTexture.id, texture->GetTextureID(), kTexDim2D);
}
