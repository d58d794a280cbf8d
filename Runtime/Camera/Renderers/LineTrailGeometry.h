// What lines and trails keep of the geometry a camera's jobs built for them, the record their
// render nodes carry, and the two node draws from the device's dynamic vertex buffer.
#pragma once

#include <cstdint>

#include <new>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/Allocation.h"

class BaseRenderer;
class Camera;
class RenderNodeQueue;
struct PagedLinearAllocator;
struct RenderNode;
struct VertexInputBindings;

// The geometry's place in the camera's chunk and the view it was built for (the cache key).
struct LineTrailGeometryCache
{
    DynamicVBOChunkHandle chunk;
    uint32_t vertexOffset = 0;
    Matrix4x4f worldToCamera;
    Matrix4x4f worldToClip;
    uint32_t cullingMask = 0;

    // The chunk still holds this camera's geometry: valid this frame, same mask, both matrices
    // equal bit for bit.
    bool Matches(bool chunkValid, uint32_t mask, const Matrix4x4f& toCamera, const Matrix4x4f& toClip) const;
    void Store(uint32_t offset, uint32_t mask, const Matrix4x4f& toCamera, const Matrix4x4f& toClip);
};

// The node's renderer data (in the node queue's pages): the cache as the node was written and
// its vertex count.
struct LineTrailNodeData
{
    LineTrailGeometryCache geometry;
    uint32_t vertexCount;
};

// The current camera's view of one frame: what the per-camera passes share.
struct LineTrailCameraView
{
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    Matrix4x4f worldToClip;
    uint32_t cullingMask;
};
LineTrailCameraView MakeLineTrailCameraView(const Camera& camera, const Matrix4x4f& worldToCamera);

// Gives the node AddAsRenderNode wrote at index (none when below 0) its geometry record (aligned
// by hand: node pages hand out unaligned room), the two line and trail draws and the batchable
// flag, and returns the index. Out of page memory the node keeps no record and draws nothing.
int32_t AttachLineTrailNodeData(RenderNode* nodes, int32_t index, PagedLinearAllocator& allocator, const LineTrailGeometryCache& geometry,
                                uint32_t vertexCount);

// Draws the node's strip in world space (identity world matrix); nothing for 2 vertices or
// fewer, without data, or when its chunk is gone.
void DrawLineOrTrailNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh);
// One chunk draw with one record per node; nodes whose strips lie in another chunk (built for
// another camera earlier in the frame) start a draw of their own.
void DrawLineOrTrailGeometry(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t* subMeshes, int32_t count,
                             const VertexInputBindings& pass);

// One camera's batch of strip jobs: entries on the stack while few, one fence handle, one chunk
// for all; the chunk handle goes to every cache that was regenerated.
class LineTrailJobBatch
{
public:
    LineTrailJobBatch(GfxDevice& device, const LineTrailCameraView& view, int32_t capacity);
    ~LineTrailJobBatch();
    LineTrailJobBatch(const LineTrailJobBatch&) = delete;
    LineTrailJobBatch& operator=(const LineTrailJobBatch&) = delete;

    // One job writing vertexCount vertices through output; the cache takes the job's byte offset
    // in the chunk and the view.
    void Add(GeometryJobData& output, uint32_t vertexCount, LineTrailGeometryCache& cache);
    // Hands every job to the device at once and releases the fence handle (drawing waits for the
    // jobs). Called once.
    void Schedule(JobFunc function);

private:
    static constexpr size_t kStackEntries = 1984 / sizeof(GeometryJobInstruction);
    static constexpr size_t kStackDestinations = 1984 / sizeof(LineTrailGeometryCache*);

    GfxDevice& m_Device;
    const LineTrailCameraView& m_View;
    uint32_t m_Fence;
    uint32_t m_Count = 0;
    uint32_t m_VertexBytes = 0;
    GeometryJobInstruction* m_Entries;
    LineTrailGeometryCache** m_Destinations;
    GeometryJobInstruction m_StackEntries[kStackEntries];
    LineTrailGeometryCache* m_StackDestinations[kStackDestinations];
};

// A camera's strip pass over lines or trails: addJob(renderer, view, vertex buffer, batch) is
// called for each renderer and adds its job when its cached strip is not this camera's; the
// batch then runs job on every record. Nothing without a device, a camera or renderers.
template<class StripRenderer, class AddJob>
void PrepareLineTrailGeometry(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera, JobFunc job,
                              AddJob addJob)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr || camera == nullptr || count <= 0)
        return;
    const LineTrailCameraView view = MakeLineTrailCameraView(*camera, worldToCamera);
    DynamicVBO& vbo = device->GetDynamicVBO();
    LineTrailJobBatch batch(*device, view, count);
    for (int32_t r = 0; r < count; ++r)
        addJob(static_cast<StripRenderer&>(*renderers[r]), view, vbo, batch);
    batch.Schedule(job);
}

// A job record with room for positions points behind it (16-byte aligned, the job's temporary
// memory), its output block cleared; DeleteLineTrailJobRecord releases its points and frees it.
template<class Record>
Record* NewLineTrailJobRecord(size_t positions)
{
    void* memory = VORNA_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(Record) + positions * sizeof(Vector3f), 16);
    auto* record = new (memory) Record();
    record->output = GeometryJobData{};
    return record;
}

template<class Record>
void DeleteLineTrailJobRecord(Record* record)
{
    record->points->Release();
    record->~Record();
    VORNA_FREE(kMemTempJobAlloc, record);
}
