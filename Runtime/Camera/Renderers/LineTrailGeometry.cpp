/*
 * Caches, schedules and draws the strips of lines and trails for a camera. A LineTrailJobBatch
 * collects the strips to build, stores in their caches the camera state and byte offset, and on
 * Schedule starts the jobs and records the chunk they write to. AttachLineTrailNodeData then
 * copies a cache into a render node, and the draw functions issue that range of the chunk. A chunk
 * can go stale between these steps, so its validity is checked before reuse and again before
 * drawing.
 */
#include "Runtime/Camera/Renderers/LineTrailGeometry.h"

#include <cstring>
#include <new>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Renderers/LineStripBuilder.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace linetrailgeometry
{
StaticVertexFormat s_LineVertexFormat(kLineVertexChannelMask);

// Batches of up to this many nodes build their draw records on the stack.
constexpr int32_t kStackDrawRecords = 99;

bool SameBits(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The comparison is by bits, so 0 and -0 count as different; the cost is an extra rebuild,
    // never a stale strip.
    return std::memcmp(a.GetPtr(), b.GetPtr(), sizeof(float) * 16) == 0;
}

bool SameChunk(const DynamicVBOChunkHandle& a, const DynamicVBOChunkHandle& b)
{
    // The id alone is not enough to identify a chunk; the frame stamp has to agree as well.
    return a.id == b.id && a.frameStamp == b.frameStamp;
}

DynamicVBODrawParams DrawRecordOf(const LineTrailNodeData& data)
{
    return DynamicVBODrawParams{kLineVertexStride, data.geometry.vertexOffset, data.vertexCount, 0, 0};
}
} // namespace linetrailgeometry

bool LineTrailGeometryCache::Matches(bool chunkValid, uint32_t mask, const Matrix4x4f& toCamera, const Matrix4x4f& toClip) const
{
    return chunkValid && cullingMask == mask && linetrailgeometry::SameBits(worldToCamera, toCamera) &&
           linetrailgeometry::SameBits(worldToClip, toClip);
}

// Leaves the chunk untouched, since it is not known until LineTrailJobBatch::Schedule fills it in.
void LineTrailGeometryCache::Store(uint32_t offset, uint32_t mask, const Matrix4x4f& toCamera, const Matrix4x4f& toClip)
{
    vertexOffset = offset;
    cullingMask = mask;
    worldToCamera = toCamera;
    worldToClip = toClip;
}

LineTrailCameraView MakeLineTrailCameraView(const Camera& camera, const Matrix4x4f& worldToCamera)
{
    LineTrailCameraView view;
    view.worldToCamera = worldToCamera;
    // A matrix that cannot be inverted leaves identity as the way back, so the strip's vertices
    // would stay in camera space.
    if (!worldToCamera.InvertAffine(view.cameraToWorld))
        view.cameraToWorld = Matrix4x4f::identity;
    view.worldToClip = camera.GetWorldToClipMatrix();
    view.cullingMask = camera.GetCullingMask();
    return view;
}

int32_t AttachLineTrailNodeData(RenderNode* nodes, int32_t index, PagedLinearAllocator& allocator, const LineTrailGeometryCache& geometry,
                                uint32_t vertexCount)
{
    // A negative index means no node was added; it is passed on to the caller untouched.
    if (index < 0)
        return index;
    RenderNode& node = nodes[index];
    constexpr uintptr_t kAlign = alignof(LineTrailNodeData) > 16 ? alignof(LineTrailNodeData) : 16;
    // The extra kAlign - 1 bytes leave room to round the address up. With an alignment of 16,
    // 0x1008 becomes 0x1010, and the data still fits.
    auto* memory = static_cast<char*>(AllocateFromNodePages(allocator, uint32_t(sizeof(LineTrailNodeData) + kAlign - 1)));
    LineTrailNodeData* data = nullptr;
    if (memory != nullptr)
    {
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(memory) + kAlign - 1) & ~(kAlign - 1);
        // The node gets a copy of the cache, so storing another camera's state in the renderer's
        // cache later does not change what this node draws.
        data = new (reinterpret_cast<void*>(aligned)) LineTrailNodeData{geometry, vertexCount};
    }
    // This may be null after a failed allocation; both draw functions skip such a node.
    node.rendererData = data;
    node.draw = &DrawLineOrTrailNode;
    node.drawBatch = &DrawLineOrTrailGeometry;
    node.perTypeFlags = 1;
    return index;
}

// --- The camera's job batch ---

LineTrailJobBatch::LineTrailJobBatch(GfxDevice& device, const LineTrailCameraView& view, int32_t capacity)
    : m_Device(device), m_View(view), m_Fence(device.GetGeometryJobFences().Allocate()), m_Entries(m_StackEntries),
      m_Destinations(m_StackDestinations)
{
    // The capacity fixes the size of both arrays for good. A negative one counts as zero, and
    // larger batches move from the member arrays to the heap.
    const size_t n = capacity > 0 ? size_t(capacity) : 0;
    if (n > kStackEntries)
        m_Entries = static_cast<GeometryJobInstruction*>(VORNA_MALLOC(kMemTempAlloc, n * sizeof(GeometryJobInstruction)));
    if (n > kStackDestinations)
        m_Destinations = static_cast<LineTrailGeometryCache**>(VORNA_MALLOC(kMemTempAlloc, n * sizeof(LineTrailGeometryCache*)));
}

LineTrailJobBatch::~LineTrailJobBatch()
{
    if (m_Entries != m_StackEntries)
        VORNA_FREE(kMemTempAlloc, m_Entries);
    if (m_Destinations != m_StackDestinations)
        VORNA_FREE(kMemTempAlloc, m_Destinations);
}

// Appends one strip to the batch without checking the capacity, so the caller must not add more
// strips than it gave the constructor. The entry keeps a pointer to the output and the batch one
// to the cache, so the cache must outlive Schedule and the output the job.
void LineTrailJobBatch::Add(GeometryJobData& output, uint32_t vertexCount, LineTrailGeometryCache& cache)
{
    GeometryJobInstruction& entry = m_Entries[m_Count];
    std::memset(&entry, 0, sizeof(entry));
    entry.fence = m_Fence;
    entry.vertexStride = kLineVertexStride;
    entry.vertexCount = vertexCount;
    entry.output = &output;
    // The running total is this strip's byte offset in the common chunk. From a total of 0, a line
    // of 3 positions (6 vertices) is stored at 0 and the next one at 6 × 24 = 144.
    cache.Store(m_VertexBytes, m_View.cullingMask, m_View.worldToCamera, m_View.worldToClip);
    m_VertexBytes += vertexCount * kLineVertexStride;
    m_Destinations[m_Count++] = &cache;
}

// Starts the jobs and gives the shared chunk to the caches that were added. Until then a cache
// pairs the new camera state with its old chunk, so Schedule must follow the last Add.
void LineTrailJobBatch::Schedule(JobFunc function)
{
    if (m_Count != 0)
    {
        DynamicVBOChunkHandle chunk;
        m_Device.ScheduleDynamicVBOGeometryJobs(function, m_Entries, m_Count, GfxPrimitiveType::TriangleStrip, &chunk);
        for (uint32_t i = 0; i < m_Count; ++i)
            m_Destinations[i]->chunk = chunk;
    }
    // The constructor allocates the fence and the destructor does not return it, so Schedule has
    // to run once per batch, even an empty one.
    m_Device.PutGeometryJobFence(m_Fence);
}

// --- Node draws ---

void DrawLineOrTrailNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t)
{
    const RenderNode& node = queue.GetNode(nodeIndex);
    const auto* data = static_cast<const LineTrailNodeData*>(node.rendererData);
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    VertexFormat* format = linetrailgeometry::s_LineVertexFormat.GetVertexFormat();
    // Two vertices or fewer do not make a triangle.
    if (data == nullptr || data->vertexCount <= 2 || device == nullptr || format == nullptr)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    // A chunk of an ended frame may name another renderer's geometry now.
    if (!vbo.IsChunkValid(data->geometry.chunk))
        return;
    // The strip's vertices are already in world space, so the renderer's own matrix must not be
    // applied to them again.
    device->SetWorldMatrixWithTransformType(Matrix4x4f::identity, 0);
    if (node.customProperties != nullptr)
        device->ApplyPropertySheetShared(*node.customProperties);
    const DynamicVBODrawParams record = linetrailgeometry::DrawRecordOf(*data);
    vbo.DrawChunk(data->geometry.chunk, pass, kLineVertexChannelMask, format->LookupVertexDeclaration(pass.channelMask), &record, 1);
}

// Draws a run of nodes with as few chunk draws as their order allows: records gather while
// neighbouring nodes share a chunk. Chunks A, A, B give one draw of two records and one of a
// single record.
void DrawLineOrTrailGeometry(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t*, int32_t count,
                             const VertexInputBindings& pass)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    VertexFormat* format = linetrailgeometry::s_LineVertexFormat.GetVertexFormat();
    if (device == nullptr || format == nullptr || count <= 0)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    VertexDeclaration* declaration = format->LookupVertexDeclaration(pass.channelMask);
    device->SetWorldMatrixWithTransformType(Matrix4x4f::identity, 0);
    DynamicVBODrawParams onStack[linetrailgeometry::kStackDrawRecords];
    DynamicVBODrawParams* records = onStack;
    if (count > linetrailgeometry::kStackDrawRecords)
        records = static_cast<DynamicVBODrawParams*>(VORNA_MALLOC_ALIGNED(kMemTempAlloc, size_t(count) * sizeof(DynamicVBODrawParams), 16));
    int32_t pending = 0;
    DynamicVBOChunkHandle chunk;
    // Records of a chunk that is no longer valid are dropped. The count returns to zero either
    // way, so the next chunk fills the array from the start.
    auto flush = [&] {
        if (pending != 0 && vbo.IsChunkValid(chunk))
            vbo.DrawChunk(chunk, pass, kLineVertexChannelMask, declaration, records, pending);
        pending = 0;
    };
    for (int32_t n = 0; n < count; ++n)
    {
        const RenderNode& node = queue.GetNode(nodeIndices[n]);
        const auto* data = static_cast<const LineTrailNodeData*>(node.rendererData);
        if (data == nullptr)
            continue;
        if (node.customProperties != nullptr)
            device->ApplyPropertySheetShared(*node.customProperties);
        // The flush has to come before chunk is overwritten, because the pending records hold
        // offsets into the old chunk.
        if (pending != 0 && !linetrailgeometry::SameChunk(chunk, data->geometry.chunk))
            flush();
        chunk = data->geometry.chunk;
        records[pending++] = linetrailgeometry::DrawRecordOf(*data);
    }
    // The loop flushes only on a change of chunk, so the last group is still pending here. It must
    // be drawn before the records are freed.
    flush();
    if (records != onStack)
        VORNA_FREE(kMemTempAlloc, records);
}
