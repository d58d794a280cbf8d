/*
 * Turns the halo manager's visible halos into triangle strips and draws them with one cached
 * material. A camera enters through the service pointer set here, which looks up the manager and
 * passes it to RenderHalos; that leaves early when there is nothing to draw, collects the batches
 * and hands them to DrawBatches. One geometry job per batch fills its part of a shared vertex
 * chunk, which a single draw then reads. The material pointer is shared by the whole file and is
 * dropped when the engine cleans up its objects.
 */
#include "Runtime/Camera/RenderLoops/HaloDrawing.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Lighting/HaloVertices.h"
#include "Runtime/Camera/RenderLoops/RenderPathMaterial.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace halodrawing
{
// Position, colour, first texture coordinate.
constexpr uint32_t kChannelMask = 13;
constexpr uint32_t kHaloHideFlags = 61;
// Job records of up to this many batches stay on the stack.
constexpr uint32_t kStackJobs = 24;

StaticVertexFormat s_VertexFormat(kChannelMask);
Material* s_Material = nullptr;

// Drops the pointer without destroying the object, so the next GetHaloMaterial starts from null
// instead of a stale address.
void ForgetMaterial()
{
    s_Material = nullptr;
}

// One batch's strip; the batch is a copy made on the main thread, so the manager is never read.
void HaloGeometryJob(void* argument)
{
    const auto* output = static_cast<const GeometryJobData*>(argument);
    // An output without vertex memory is skipped, so the job writes nothing for that batch.
    if (output->vertexData != nullptr)
        GenerateHaloVertices(*static_cast<const HaloBatch*>(output->userData), static_cast<HaloVertex*>(output->vertexData));
}

// Without a manager or a current camera the mask has every bit set, so no layer is excluded.
uint32_t CurrentCullingMask()
{
    const RenderManager* manager = TryGetRenderManager();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    return camera != nullptr ? camera->GetCullingMask() : ~0u;
}

void DrawBatches(GfxDevice& device, Material& material, ShaderPassContext& context, const dynamic_array<HaloBatch>& batches)
{
    GeometryJobInstruction stackJobs[kStackJobs];
    // The jobs receive pointers into this array and into the caller's batches, so neither may be
    // resized while the jobs can still run.
    dynamic_array<GeometryJobData> outputs(batches.size(), kMemTempAlloc);
    GeometryJobInstruction* jobs = stackJobs;
    // 24 batches still use the stack array; the 25th moves all the records to the temporary heap.
    if (batches.size() > kStackJobs)
        jobs = static_cast<GeometryJobInstruction*>(VORNA_MALLOC(kMemTempAlloc, batches.size() * sizeof(GeometryJobInstruction)));
    const uint32_t fence = device.GetGeometryJobFences().Allocate();
    uint32_t vertexCount = 0;
    for (size_t i = 0; i < batches.size(); ++i)
    {
        outputs[i] = GeometryJobData{};
        outputs[i].userData = const_cast<HaloBatch*>(&batches[i]);
        jobs[i] = GeometryJobInstruction{};
        jobs[i].fence = fence;
        jobs[i].vertexStride = kHaloVertexStride;
        jobs[i].vertexCount = batches[i].count * kHaloVerticesPerHalo;
        jobs[i].output = &outputs[i];
        // The sum becomes the vertex count of the one draw: batches of 2, 3 and 5 halos give ten
        // times kHaloVerticesPerHalo.
        vertexCount += jobs[i].vertexCount;
    }
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(&HaloGeometryJob, jobs, uint32_t(batches.size()), GfxPrimitiveType::TriangleStrip, &chunk);
    device.PutGeometryJobFence(fence);
    // Only the instruction records go here; the outputs they point to live until the function
    // ends.
    if (jobs != stackJobs)
        VORNA_FREE(kMemTempAlloc, jobs);

    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // Keeps the world matrix of whatever was drawn before from moving the strips; the saved one is
    // put back below.
    device.SetWorldMatrix(Matrix4x4f::identity);
    const Shader* shader = material.GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    VertexFormat* format = s_VertexFormat.GetVertexFormat();
    DynamicVBO& vbo = device.GetDynamicVBO();
    // A failed pass, a missing format or an invalid chunk skips the draw but still reaches the
    // line that restores the world matrix.
    if (const VertexInputBindings* pass = material.SetPass(0, context, subShader))
        if (format != nullptr && vbo.IsChunkValid(chunk))
        {
            const DynamicVBODrawParams draw{kHaloVertexStride, 0, vertexCount, 0, 0};
            vbo.DrawChunk(chunk, *pass, kChannelMask, format->LookupVertexDeclaration(pass->channelMask), &draw, 1);
        }
    device.SetWorldMatrix(savedWorld);
}

void RenderCameraHalos(const CameraCullingResult& result, ShaderPassContext& context, const Matrix4x4f& worldToCamera)
{
    if (const HaloManager* halos = TryGetHaloManager())
        RenderHalos(*halos, result, context, worldToCamera);
}
} // namespace halodrawing

Material* GetHaloMaterial()
{
    using namespace halodrawing;
    const GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr)
        return s_Material;
    CallbackArray<>& cleanup = GetEngineCallbackRegistry().willCleanupObjects;
    // This runs for every halo draw, so the check keeps the callback from being registered again
    // each time.
    if (!cleanup.IsRegistered(&ForgetMaterial))
        cleanup.Register(&ForgetMaterial);
    Shader* shader = dynamic_cast<Shader*>(settings->GetBuiltinShaderSetting(kBuiltinShaderLightHalo).m_Shader.Get());
    ValidateMaterialPass(shader, s_Material, 1, kHaloHideFlags);
    return s_Material;
}

void RenderHalos(const HaloManager& halos, const CameraCullingResult& result, ShaderPassContext& context, const Matrix4x4f& worldToCamera)
{
    using namespace halodrawing;
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    // Tested before the material is asked for, so a scene without halos never creates one.
    if (halos.GetHalos().empty() || result.replacementShader != nullptr || device == nullptr)
        return;
    Material* material = GetHaloMaterial();
    if (material == nullptr)
        return;
    dynamic_array<HaloBatch> batches(kMemTempAlloc);
    CollectHaloBatches(halos.GetHalos(), worldToCamera, CurrentCullingMask(), IsShaderColorSpaceLinear(), batches);
    if (!batches.empty())
        DrawBatches(*device, *material, context, batches);
}

void InstallHaloDrawing()
{
    GetCameraServices().renderHalos = &halodrawing::RenderCameraHalos;
}

void UninstallHaloDrawing()
{
    // Clears the service only while it still points here, so a different function installed later
    // stays in place.
    if (GetCameraServices().renderHalos == &halodrawing::RenderCameraHalos)
        GetCameraServices().renderHalos = nullptr;
}
