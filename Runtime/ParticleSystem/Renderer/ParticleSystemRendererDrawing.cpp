// Per camera: the geometry jobs of the visible particle renderers (reused while the view stays
// the same within a frame), the render node each renderer writes, and the one draw of all
// billboard nodes from the camera's chunk.
#include <algorithm>
#include <cstring>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"

namespace particledrawing
{
// Scratch for the job descriptions of a camera: on the stack while small.
constexpr size_t kStackInstructions = 2000 / sizeof(GeometryJobInstruction);

// Shared by the billboard nodes; mesh nodes bring the format stored in their own set-up.
StaticVertexFormat s_ParticleVertexFormat(kParticleVertexChannelMask);

// Compares bits, not values: 0 and −0 count as different. A needless mismatch merely costs a
// rebuild of the geometry.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.GetPtr(), b.GetPtr(), sizeof(float) * 16) == 0;
}

// Rejects a mesh without vertex data in memory as well as an empty or null one, so that no job is
// made for it.
bool UsableMesh(const Mesh* mesh)
{
    return mesh != nullptr && mesh->GetVertexCount() > 0 && mesh->GetVertexData().GetData() != nullptr;
}

// The job descriptions of one batch of a camera (on the stack while small) and the renderers
// that receive its chunk.
struct JobBatch
{
    GeometryJobInstruction onStack[kStackInstructions];
    ParticleSystemRenderer* renderersOnStack[kStackInstructions];
    dynamic_array<GeometryJobInstruction> instructionsOnHeap{kMemTempAlloc};
    dynamic_array<ParticleSystemRenderer*> renderersOnHeap{kMemTempAlloc};
    // Points into this object unless the constructor switches to the heap arrays, so a batch must
    // not be copied or moved.
    GeometryJobInstruction* instructions = onStack;
    ParticleSystemRenderer** renderers = renderersOnStack;
    // Also the next free slot. Add does not compare it with the capacity, so the constructor must
    // be given the largest number of jobs that can come.
    uint32_t count = 0;
    uint32_t fence;

    JobBatch(size_t capacity, uint32_t jobFence) : fence(jobFence)
    {
        if (capacity > kStackInstructions)
        {
            instructionsOnHeap.resize_uninitialized(capacity);
            renderersOnHeap.resize_uninitialized(capacity);
            instructions = instructionsOnHeap.data();
            renderers = renderersOnHeap.data();
        }
    }
    // The instruction comes by value, so stamping the batch's fence on it leaves the caller's
    // instruction as it was.
    void Add(GeometryJobInstruction instruction, ParticleSystemRenderer* renderer)
    {
        instruction.fence = fence;
        instructions[count] = instruction;
        renderers[count++] = renderer;
    }
    // The chunk the batch writes (none for an empty batch, which only puts its fence back).
    DynamicVBOChunkHandle Schedule(GfxDevice& device, GfxPrimitiveType topology)
    {
        DynamicVBOChunkHandle chunk;
        if (count > 0)
            device.ScheduleDynamicVBOGeometryJobs(&ParticleGeometryJob::Execute, instructions, count, topology, &chunk);
        device.PutGeometryJobFence(fence);
        return chunk;
    }
};

} // namespace particledrawing

void ParticleSystemRenderer::PrepareVisible(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera)
{
    // No update job may run while jobs that read the particles are made; the fence is the
    // next update's to wait on.
    ParticlesModule::SyncAll(false);
    PrepareGeometryJobs(renderers, count, camera, worldToCamera);
}

// Works in two stages. The loop makes a job per renderer that needs new geometry and lays out byte
// offsets, with separate running totals for meshes and billboards. Only after the loop are the two
// batches scheduled and the resulting chunk handles stored in the renderers, so offsets are
// relative to a chunk that does not exist yet when they are computed.
void ParticleSystemRenderer::PrepareGeometryJobs(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr || camera == nullptr || count <= 0)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    const Matrix4x4f& worldToClip = camera->GetWorldToClipMatrix();
    const uint32_t cullingMask = camera->GetCullingMask();
    const float farWidth = camera->GetFarPlaneWorldWidth();

    // One more billboard job for the quad indices.
    particledrawing::JobBatch billboards(size_t(count) + 1, device->GetGeometryJobFences().Allocate());
    // Meshes get a batch, a fence and a chunk of their own, which is why their offsets start at
    // zero independently of the billboards.
    particledrawing::JobBatch meshes(size_t(count), device->GetGeometryJobFences().Allocate());
    uint32_t meshVertexBytes = 0;
    uint32_t meshIndexBytes = 0;
    uint32_t billboardBytes = 0;
    uint32_t largest = 0;
    for (int32_t r = 0; r < count; ++r)
    {
        auto* renderer = static_cast<ParticleSystemRenderer*>(static_cast<Renderer*>(renderers[r]));
        ParticleGeometryState& state = renderer->m_Geometry;
        // Geometry is reused while its chunk is valid and the view and culling mask are unchanged.
        // A reused renderer keeps its old offsets and adds nothing to the totals below, because
        // its data lies in an earlier chunk.
        if (vbo.IsChunkValid(state.chunk) && state.cullingMask == cullingMask && particledrawing::SameMatrix(state.worldToCamera, worldToCamera) &&
            particledrawing::SameMatrix(state.worldToClip, worldToClip))
            continue;
        ParticleSystem* system = renderer->GetParticleSystem();
        // The old handle is dropped before the particles are counted, so a renderer that ends up
        // without a job does not keep pointing at geometry made for another view.
        state.chunk = DynamicVBOChunkHandle();
        state.particleCount = system != nullptr ? uint32_t(system->GetParticles().GetParticleCount()) : 0;
        state.worldToCamera = worldToCamera;
        state.worldToClip = worldToClip;
        state.cullingMask = cullingMask;
        const bool meshMode = renderer->m_RenderMode == kParticleRenderMesh;
        if (meshMode)
        {
            // Clears what an earlier preparation left, since DrawMeshNode takes a mesh count of
            // zero as nothing to draw. Testing the first cached mesh is enough to find an empty
            // cache, as the cache is packed to the front.
            state.meshSetup.meshCount = 0;
            state.meshSetup.chunkCount = 0;
            if (!particledrawing::UsableMesh(renderer->m_CachedMeshes[0]))
                state.particleCount = 0;
        }
        // Past this point the system is known to be non-null, because a missing one gives a count
        // of zero. DrawNodes skips nodes with that count, too.
        if (state.particleCount == 0)
            continue;
        ParticleGeometryJob* job = ParticleGeometryJob::Create();
        const ParticleArrays& particles = system->GetParticles();
        job->renderData.Allocate(state.particleCount, system->GetUVModule().m_Enabled, particles.Has3DSize());
        job->shared = system->GetSharedModules().AddReference();
        renderer->FillRenderParams(*system, *camera, worldToCamera, job->params, farWidth);
        job->settings = renderer->GetSettings();
        GeometryJobInstruction instruction{};
        // This address inside the job is the one link the batch keeps to it.
        instruction.output = &job->output;
        if (meshMode)
        {
            MeshParticleSetup& setup = job->meshSetup;
            setup.Build(*renderer, particles);
            // Mesh set-ups can differ in stride, so the start is rounded up to a whole number of
            // this set-up's vertices. With 100 bytes used and a stride of 32, (100 + 31) / 32 * 32
            // gives 128.
            meshVertexBytes = (meshVertexBytes + setup.vertexStride - 1) / setup.vertexStride * setup.vertexStride;
            state.vertexByteOffset = meshVertexBytes;
            state.indexByteOffset = meshIndexBytes;
            meshVertexBytes += setup.GetTotalVertices() * setup.vertexStride;
            // Indices take two bytes each, so unlike the vertex offset this total needs no
            // rounding.
            meshIndexBytes += 2 * setup.GetTotalIndices();
            job->params.moveWithTransform = system->GetSettings().moveWithTransform;
            // Copied after Build has filled it: DrawMeshNode later reads the chunk list from this
            // copy, by way of the node.
            state.meshSetup = setup;
            instruction.vertexStride = setup.vertexStride;
            instruction.vertexCount = setup.GetTotalVertices();
            instruction.indexCount = setup.GetTotalIndices();
            meshes.Add(instruction, renderer);
        }
        else
        {
            state.vertexByteOffset = billboardBytes;
            // Billboards own no indices. They share one list of quad indices at the start of the
            // chunk, or need none where the device draws quads natively.
            state.indexByteOffset = 0;
            // The constant has to equal four times kParticleVertexStride, or the offsets would
            // drift from the vertex counts requested below.
            billboardBytes += kParticleBytesPerBillboard * state.particleCount;
            largest = std::max(largest, state.particleCount);
            instruction.vertexStride = kParticleVertexStride;
            instruction.vertexCount = 4 * state.particleCount;
            billboards.Add(instruction, renderer);
        }
        // Taken from the job's parameters so that the node is drawn with the same matrix the job
        // was given.
        state.simulationToWorld = job->params.simulationToWorld;
    }
    const bool nativeQuads = device->GetCapabilities().hasNativeQuads;
    // Counted before the quad job joins the batch. That job has no renderer, and the loop that
    // hands out the billboard chunk must stop short of its null entry.
    const uint32_t billboardJobs = billboards.count;
    if (billboardJobs > 0 && !nativeQuads)
    {
        GeometryJobInstruction quads{};
        quads.vertexStride = 1;
        // Sized for the biggest single draw, not for the sum of the systems: 10 particles need 60
        // indices, while 20000 are capped at 16384 quads, or 98304 indices. Four vertices for each
        // of 16384 quads is 65536, the most that 16-bit indices can address.
        quads.indexCount = std::min<uint32_t>(largest, kParticleMaxQuadsPerDraw) * 6;
        quads.output = &ParticleGeometryJob::Create()->output;
        billboards.Add(quads, nullptr);
    }
    const bool scheduled = meshes.count > 0 || billboardJobs > 0;
    const DynamicVBOChunkHandle meshChunk = meshes.Schedule(*device, GfxPrimitiveType::Triangles);
    // The handle is known only once the batch is scheduled, so it is filled in afterwards for the
    // renderers that added a job.
    for (uint32_t i = 0; i < meshes.count; ++i)
        meshes.renderers[i]->m_Geometry.chunk = meshChunk;
    const DynamicVBOChunkHandle billboardChunk = billboards.Schedule(*device, nativeQuads ? GfxPrimitiveType::Quads : GfxPrimitiveType::Triangles);
    for (uint32_t i = 0; i < billboardJobs; ++i)
        billboards.renderers[i]->m_Geometry.chunk = billboardChunk;
    // When all geometry was reused no new fence is issued, and the one set earlier stays in place.
    if (scheduled)
        ParticleSystem::SetGpuFence(device->IssueCPUFence());
}

// The base writes the common part of the node and a negative index means it wrote none. The
// particle part is then copied into the queue's pages, so drawing works from the node and not from
// the renderer.
int32_t ParticleSystemRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    const int32_t index = AddAsRenderNode(nodes, request);
    if (index < 0)
        return index;
    auto* data = static_cast<ParticleNodeData*>(AllocateFromNodePages(*request.allocator, sizeof(ParticleNodeData)));
    RenderNode& node = nodes[index];
    // Without page memory the node stays as the base wrote it, with neither particle data nor the
    // particle draw callbacks.
    if (data == nullptr)
        return index;
    RenderManager* manager = TryGetRenderManager();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    data->cameraToWorld = camera != nullptr ? camera->GetCameraToWorldMatrix() : Matrix4x4f();
    // These are copies because m_Geometry holds one view at a time: preparing the next camera
    // overwrites it, while this node must still draw its own camera's geometry.
    data->chunk = m_Geometry.chunk;
    data->vertexByteOffset = m_Geometry.vertexByteOffset;
    data->indexByteOffset = m_Geometry.indexByteOffset;
    data->particleCount = m_Geometry.particleCount;
    data->simulationToWorld = m_Geometry.simulationToWorld;
    data->meshSetup = m_Geometry.meshSetup;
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

// Goes over the list twice, mesh nodes first and then billboards. Billboards of one chunk can thus
// be gathered into a single call even where mesh nodes stand between them. The device's world
// matrix is saved at the start and put back at the end.
void ParticleSystemRenderer::DrawNodes(const RenderNode* nodes, const uint32_t* nodeIndices, int32_t count, const VertexInputBindings& pass)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    VertexFormat* format = particledrawing::s_ParticleVertexFormat.GetVertexFormat();
    if (device == nullptr || format == nullptr || count <= 0)
        return;
    VertexDeclaration* declaration = format->LookupVertexDeclaration(pass.channelMask);
    DynamicVBO& vbo = device->GetDynamicVBO();
    const Matrix4x4f saved = device->GetWorldMatrix();
    for (int32_t n = 0; n < count; ++n)
    {
        const auto* data = static_cast<const ParticleNodeData*>(nodes[nodeIndices[n]].rendererData);
        if (data != nullptr && data->renderMode == kParticleRenderMesh && data->particleCount > 0)
            DrawMeshNode(*device, *data, pass);
    }
    // Each drawn mesh node leaves its own matrix on the device, so this has to come after the mesh
    // loop. The billboards' simulationToWorld is not applied here.
    device->SetWorldMatrix(Matrix4x4f());
    dynamic_array<DynamicVBODrawParams> records(kMemTempAlloc);
    DynamicVBOChunkHandle chunk;
    // Draws what has been gathered for the current chunk and empties the list; does nothing when
    // no record is waiting.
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
            // Must run before the handle is replaced, because the lambda sees chunk by reference
            // and would otherwise draw the old records from the new chunk.
            flush();
            chunk = data->chunk;
        }
        uint32_t remaining = data->particleCount;
        uint32_t offset = data->vertexByteOffset;
        // Splits a large system into several records: 40000 particles give 16384, 16384 and 7232.
        // The vertex offset advances from record to record while the index offset stays 0, since
        // each record reuses the same quad indices from the beginning.
        while (remaining > 0)
        {
            const uint32_t c = std::min<uint32_t>(remaining, kParticleMaxQuadsPerDraw);
            records.push_back(DynamicVBODrawParams{kParticleVertexStride, offset, 4 * c, 0, 6 * c});
            offset += kParticleBytesPerBillboard * c;
            remaining -= c;
        }
    }
    // The loop flushes only on a change of chunk, so the last group is still waiting here.
    flush();
    device->SetWorldMatrix(saved);
}

// The chunks of a set-up hold running totals, so each record is the difference between a chunk and
// the one before it. With totals of 100 vertices and 300 indices, then 250 and 900, the second
// record draws 150 vertices from vertex 100 and 600 indices from byte 600 of the node's index
// data.
void ParticleSystemRenderer::DrawMeshNode(GfxDevice& device, const ParticleNodeData& data, const VertexInputBindings& pass)
{
    const MeshParticleSetup& setup = data.meshSetup;
    if (setup.meshCount == 0 || setup.format == nullptr)
        return;
    DynamicVBODrawParams records[kMeshParticleMaxChunks];
    int32_t recordCount = 0;
    // The first difference relies on this starting with zero totals.
    MeshParticleChunk previous;
    for (uint32_t k = 0; k < setup.chunkCount; ++k)
    {
        const MeshParticleChunk& chunk = setup.chunks[k];
        // A chunk that adds no indices gets no record. There is at most one record per chunk, so
        // chunkCount must stay within kMeshParticleMaxChunks.
        if (chunk.indexCount > previous.indexCount)
            records[recordCount++] = DynamicVBODrawParams{setup.vertexStride, data.vertexByteOffset + previous.vertexCount * setup.vertexStride,
                                                          chunk.vertexCount - previous.vertexCount,
                                                          data.indexByteOffset + 2 * previous.indexCount,
                                                          chunk.indexCount - previous.indexCount};
        previous = chunk;
    }
    if (recordCount == 0)
        return;
    // Not restored here: DrawNodes puts the saved matrix back after all nodes.
    device.SetWorldMatrix(data.simulationToWorld);
    VertexDeclaration* declaration = setup.format->LookupVertexDeclaration(pass.channelMask);
    device.GetDynamicVBO().DrawChunk(data.chunk, pass, setup.channelMask, declaration, records, recordCount);
}

void ParticleSystemRenderer::DrawQueuedNodes(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t*, int32_t count,
                                             const VertexInputBindings& pass)
{
    // Passes the address of node 0 as an array, which needs the queue's nodes to lie in one
    // contiguous block; an empty queue has no node 0 to take.
    if (queue.GetNodeCount() != 0)
        DrawNodes(&queue.GetNode(0), nodeIndices, count, pass);
}

void ParticleSystemRenderer::DrawQueuedNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t)
{
    // The index parameter itself serves as a list of one, valid for the length of the call.
    if (queue.GetNodeCount() != 0)
        DrawNodes(&queue.GetNode(0), &nodeIndex, 1, pass);
}
