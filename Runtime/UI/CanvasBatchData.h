// What batching keeps per canvas between frames: the batches and sub-batches of the last pass
// (one property sheet each) and the job fence of the pass in flight. The pass itself runs on
// worker jobs (CanvasBatchJob.h) over a job-side instruction set it owns until the next pass.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/UI/CanvasRenderInstruction.h"
#include "Runtime/Utilities/dynamic_array.h"

class ShaderPropertySheet;
class SharedGfxBuffer;

enum : uint32_t
{
    kCanvasMaxSubBatchVertices = 65535,
    kCanvasDefaultCellSize = 120,
    kCanvasRecordsPerJob = 1024,
    kCanvasMaxBatchJobs = 16,
};

struct CanvasBatch
{
    uint8_t isNestedCanvas = 0;
    int32_t materialID = 0;
    int32_t firstSubBatch = 0;
    int32_t subBatchCount = 0;
};

struct CanvasSubBatch
{
    // Counted; kept between frames and reused unless drawing still shares it.
    ShaderPropertySheet* propertySheet = nullptr;
    int32_t topology = 0;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

struct CanvasDrawItem
{
    SharedMeshData* meshData = nullptr;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    Matrix4x4f matrix;
    ColorRGBAf color;
    uint32_t baseVertex = 0;
    uint8_t active = 0;
};

struct CanvasBatchSettings
{
    bool screenSpace = true;
    // The root canvas's normalised sorting bucket; 0 means 0.1.
    float bucketSize = 0.1f;
    int32_t cellSize = kCanvasDefaultCellSize;
    // The canvas group alpha quantised to 8 bits (colour is white).
    uint8_t canvasAlpha = 255;
    bool linearColorSpace = false;
    // For warnings from the jobs.
    core::string canvasName;
};

// One record range of the fill jobs and what its active instructions add up to.
struct CanvasBatchRange
{
    uint32_t firstRecord = 0;
    uint32_t recordCount = 0;
    uint32_t activeCount = 0;
    uint32_t vertexSum = 0;
    uint32_t indexSum = 0;
    MinMaxAABB bounds;
};

class CanvasBatchData;

// Job-side state of one batching pass.
struct CanvasInstructionSet
{
    const CanvasElementRecord* records = nullptr;
    uint32_t recordCount = 0;
    CanvasBatchSettings settings;
    CanvasBatchData* output = nullptr;
    dynamic_array<CanvasBatchRange> ranges{kMemTempJobAlloc};
    // kCanvasMaxSubMeshes entries per record; after the combine the first instructionCount.
    dynamic_array<CanvasRenderInstruction> instructions{kMemTempJobAlloc};
    // The instructions in draw order and, alongside, the depth each was sorted by.
    dynamic_array<CanvasRenderInstruction> sorted{kMemTempJobAlloc};
    dynamic_array<int32_t> sortedDepths{kMemTempJobAlloc};
    dynamic_array<CanvasDrawItem> drawItems{kMemTempJobAlloc};
    uint32_t instructionCount = 0;
    uint32_t vertexTotal = 0;
    uint32_t indexTotal = 0;
    MinMaxAABB bounds;
    // The mapped buffer ranges the device hands the geometry job (userData is this set).
    GeometryJobData geometryJob = {};

    // Drops the mesh references the instructions still hold.
    ~CanvasInstructionSet();
};

class CanvasBatchData
{
public:
    CanvasBatchData() = default;
    CanvasBatchData(const CanvasBatchData&) = delete;
    CanvasBatchData& operator=(const CanvasBatchData&) = delete;
    ~CanvasBatchData() { Release(); }

    // Starts a pass over the records (which must stay unchanged until the fence). Nothing is
    // scheduled for no records or no geometry: the output is simply emptied.
    void ScheduleBatching(const CanvasElementRecord* records, uint32_t recordCount, uint32_t vertexTotal, uint32_t indexTotal,
                          const CanvasBatchSettings& settings);
    // Waits for the pass in flight, if any.
    void Sync();
    // Empties the batch output for a new pass (after Sync).
    void ClearOutput();
    // Waits for the pass and its vertex writing and ends the buffer writes.
    void FinishGeometryJob();
    // Waits, gives every property sheet back, releases both buffers and frees everything.
    void Release();
    bool HasJobInFlight() const { return m_BatchFence.IsSet(); }

    // Valid after Sync.
    const dynamic_array<CanvasBatch>& GetBatches() const { return m_Batches; }
    const CanvasSubBatch* GetSubBatches() const { return m_SubBatches.data(); }
    int32_t GetUsedSubBatchCount() const { return m_UsedSubBatches; }
    const MinMaxAABB& GetBounds() const { return m_Bounds; }
    // The last pass's job-side state (null before the first pass with geometry).
    const CanvasInstructionSet* GetInstructionSet() const { return m_Set; }
    // The shared buffers (null before the first pass with geometry and without a device).
    SharedGfxBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    SharedGfxBuffer* GetIndexBuffer() const { return m_IndexBuffer; }

    // How many record ranges the fill jobs split `records` into with `workers` worker threads.
    static uint32_t ComputeJobCount(uint32_t records, uint32_t workers);

private:
    friend struct CanvasBatchJob;

    void FreeInstructionSet();
    // Private copies of both buffers, grown (never shrunk) to the totals.
    void EnsureBuffers(GfxDevice& device, uint32_t vertexTotal, uint32_t indexTotal);
    void ScheduleGeometryJob(GfxDevice& device, uint32_t vertexTotal, uint32_t indexTotal);
    // The same writing on this thread (no job system).
    void WriteGeometryInline(GfxDevice& device, uint32_t vertexTotal, uint32_t indexTotal);

    dynamic_array<CanvasBatch> m_Batches{kMemManager};
    dynamic_array<CanvasSubBatch> m_SubBatches{kMemManager};
    int32_t m_UsedSubBatches = 0;
    MinMaxAABB m_Bounds;
    JobFence m_BatchFence;
    CanvasInstructionSet* m_Set = nullptr;
    SharedGfxBuffer* m_VertexBuffer = nullptr;
    SharedGfxBuffer* m_IndexBuffer = nullptr;
    uint32_t m_GeometryJobHandle = 0;
};
