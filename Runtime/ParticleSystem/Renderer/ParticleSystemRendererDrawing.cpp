// Per camera: the geometry jobs of the visible particle renderers (reused while the view stays
// the same within a frame), the render node each renderer writes, and the one draw of all
// billboard nodes from the camera's chunk.
#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RenderNodeQueue.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"

namespace particledrawing
{
// Scratch for the job descriptions of a camera: on the stack while small.
constexpr size_t kStackInstructions = 2000 / sizeof(GeometryJobInstruction);

StaticVertexFormat s_ParticleVertexFormat(kParticleVertexChannelMask);

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.GetPtr(), b.GetPtr(), sizeof(float) * 16) == 0;
}

} // namespace particledrawing

void ParticleSystemRenderer::PrepareVisible(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera)
{
    // No update job may run while jobs that read the particles are made; the fence is the
    // next update's to wait on.
    ParticlesModule::SyncAll(false);
    PrepareGeometryJobs(renderers, count, camera, worldToCamera);
}

void ParticleSystemRenderer::PrepareGeometryJobs(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr || camera == nullptr || count <= 0)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    const Matrix4x4f& worldToClip = camera->GetWorldToClipMatrix();
    const uint32_t cullingMask = camera->GetCullingMask();
    const float farWidth = camera->GetFarPlaneWorldWidth();

    GeometryJobInstruction onStack[particledrawing::kStackInstructions];
    ParticleSystemRenderer* renderersOnStack[particledrawing::kStackInstructions];
    dynamic_array<GeometryJobInstruction> instructionsOnHeap(kMemTempAlloc);
    dynamic_array<ParticleSystemRenderer*> renderersOnHeap(kMemTempAlloc);
    GeometryJobInstruction* instructions = onStack;
    ParticleSystemRenderer** batch = renderersOnStack;
    // One more for the quad-index job.
    if (size_t(count) + 1 > particledrawing::kStackInstructions)
    {
        instructionsOnHeap.resize_uninitialized(size_t(count) + 1);
        renderersOnHeap.resize_uninitialized(size_t(count));
        instructions = instructionsOnHeap.data();
        batch = renderersOnHeap.data();
    }
    const uint32_t fence = device->GetGeometryJobFences().Allocate();
    uint32_t jobCount = 0;
    uint32_t vertexBytes = 0;
    uint32_t largest = 0;
    for (int32_t r = 0; r < count; ++r)
    {
        auto* renderer = static_cast<ParticleSystemRenderer*>(static_cast<Renderer*>(renderers[r]));
        ParticleGeometryState& state = renderer->m_Geometry;
        if (vbo.IsChunkValid(state.chunk) && state.cullingMask == cullingMask && particledrawing::SameMatrix(state.worldToCamera, worldToCamera) &&
            particledrawing::SameMatrix(state.worldToClip, worldToClip))
            continue;
        ParticleSystem* system = renderer->GetParticleSystem();
        state.chunk = DynamicVBOChunkHandle();
        state.particleCount = system != nullptr ? uint32_t(system->GetParticles().GetParticleCount()) : 0;
        state.worldToCamera = worldToCamera;
        state.worldToClip = worldToClip;
        state.cullingMask = cullingMask;
        // Mesh particles come with their own writer; until then such a renderer draws nothing.
        if (renderer->m_RenderMode == kParticleRenderMesh || state.particleCount == 0)
        {
            state.particleCount = 0;
            continue;
        }
        ParticleGeometryJob* job = ParticleGeometryJob::Create();
        const ParticleArrays& particles = system->GetParticles();
        job->renderData.Allocate(state.particleCount, system->GetUVModule().m_Enabled, particles.Has3DSize());
        job->shared = system->GetSharedModules().AddReference();
        renderer->FillRenderParams(*system, *camera, worldToCamera, job->params, farWidth);
        job->settings = renderer->GetSettings();
        state.vertexByteOffset = vertexBytes;
        state.indexByteOffset = 0;
        state.simulationToWorld = job->params.simulationToWorld;
        vertexBytes += kParticleBytesPerBillboard * state.particleCount;
        largest = std::max(largest, state.particleCount);
        GeometryJobInstruction& instruction = instructions[jobCount];
        instruction = GeometryJobInstruction{};
        instruction.fence = fence;
        instruction.vertexStride = kParticleVertexStride;
        instruction.vertexCount = 4 * state.particleCount;
        instruction.output = &job->output;
        batch[jobCount++] = renderer;
    }
    if (jobCount == 0)
    {
        device->PutGeometryJobFence(fence);
        return;
    }
    const bool nativeQuads = device->GetCapabilities().hasNativeQuads;
    uint32_t scheduled = jobCount;
    if (!nativeQuads)
    {
        GeometryJobInstruction& quads = instructions[scheduled++];
        quads = GeometryJobInstruction{};
        quads.fence = fence;
        quads.vertexStride = 1;
        quads.indexCount = std::min<uint32_t>(largest, kParticleMaxQuadsPerDraw) * 6;
        quads.output = &ParticleGeometryJob::Create()->output;
    }
    DynamicVBOChunkHandle chunk;
    device->ScheduleDynamicVBOGeometryJobs(&ParticleGeometryJob::Execute, instructions, scheduled,
                                           nativeQuads ? GfxPrimitiveType::Quads : GfxPrimitiveType::Triangles,
                                           &chunk);
    for (uint32_t i = 0; i < jobCount; ++i)
        batch[i]->m_Geometry.chunk = chunk;
    device->PutGeometryJobFence(fence);
    ParticleSystem::SetGpuFence(device->IssueCPUFence());
}

int32_t ParticleSystemRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    const int32_t index = AddAsRenderNode(nodes, request);
    if (index < 0)
        return index;
    auto* data = static_cast<ParticleNodeData*>(AllocateFromNodePages(*request.allocator, sizeof(ParticleNodeData)));
    RenderNode& node = nodes[index];
    if (data == nullptr)
        return index;
    RenderManager* manager = TryGetRenderManager();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    data->cameraToWorld = camera != nullptr ? camera->GetCameraToWorldMatrix() : Matrix4x4f();
    data->chunk = m_Geometry.chunk;
    data->vertexByteOffset = m_Geometry.vertexByteOffset;
    data->indexByteOffset = m_Geometry.indexByteOffset;
    data->particleCount = m_Geometry.particleCount;
    data->simulationToWorld = m_Geometry.simulationToWorld;
    data->worldToCamera = m_Geometry.worldToCamera;
    data->worldToClip = m_Geometry.worldToClip;
    data->cullingMask = m_Geometry.cullingMask;
    data->renderMode = m_RenderMode;
    node.rendererData = data;
    node.sortingDistanceBias = m_SortingFudge;
    node.draw = &ParticleSystemRenderer::DrawQueuedNode;
    node.drawBatch = &ParticleSystemRenderer::DrawQueuedNodes;
    node.perTypeFlags = 1;
    return index;
}

void ParticleSystemRenderer::DrawNodes(const RenderNode* nodes, const uint32_t* nodeIndices, int32_t count, const VertexInputBindings& pass)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    VertexFormat* format = particledrawing::s_ParticleVertexFormat.GetVertexFormat();
    if (device == nullptr || format == nullptr || count <= 0)
        return;
    VertexDeclaration* declaration = format->LookupVertexDeclaration(pass.channelMask);
    DynamicVBO& vbo = device->GetDynamicVBO();
    const Matrix4x4f saved = device->GetWorldMatrix();
    device->SetWorldMatrix(Matrix4x4f());
    dynamic_array<DynamicVBODrawParams> records(kMemTempAlloc);
    DynamicVBOChunkHandle chunk;
    auto flush = [&] {
        if (!records.empty())
            vbo.DrawChunk(chunk, pass, kParticleVertexChannelMask, declaration, records.data(), int32_t(records.size()));
        records.clear();
    };
    for (int32_t n = 0; n < count; ++n)
    {
        const auto* data = static_cast<const ParticleNodeData*>(nodes[nodeIndices[n]].rendererData);
        if (data == nullptr || data->renderMode == kParticleRenderMesh || data->particleCount == 0)
            continue;
        // A camera's billboards share one chunk and so one draw; nodes whose geometry another
        // preparation wrote (another chunk) draw from theirs.
        if (data->chunk.id != chunk.id || data->chunk.frameStamp != chunk.frameStamp)
        {
            flush();
            chunk = data->chunk;
        }
        uint32_t remaining = data->particleCount;
        uint32_t offset = data->vertexByteOffset;
        while (remaining > 0)
        {
            const uint32_t c = std::min<uint32_t>(remaining, kParticleMaxQuadsPerDraw);
            records.push_back(DynamicVBODrawParams{kParticleVertexStride, offset, 4 * c, 0, 6 * c});
            offset += kParticleBytesPerBillboard * c;
            remaining -= c;
        }
    }
    flush();
    device->SetWorldMatrix(saved);
}

void ParticleSystemRenderer::DrawQueuedNodes(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t*, int32_t count,
                                             const VertexInputBindings& pass)
{
    if (queue.GetNodeCount() != 0)
        DrawNodes(&queue.GetNode(0), nodeIndices, count, pass);
}

void ParticleSystemRenderer::DrawQueuedNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t)
{
    if (queue.GetNodeCount() != 0)
        DrawNodes(&queue.GetNode(0), &nodeIndex, 1, pass);
}
