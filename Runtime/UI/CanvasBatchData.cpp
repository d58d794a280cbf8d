/*
 * Runs one canvas's batching pass from start to finish. ScheduleBatching retires the previous
 * pass, readies the buffers, splits the records into ranges and chains the CanvasBatchJob stages,
 * then starts the vertex writing behind them. The stages share one heap-held instruction set,
 * which m_Set keeps until the next pass or Release because the jobs hold plain pointers to it. The
 * batches may be read after Sync, while the set and buffers are free for reuse after
 * FinishGeometryJob.
 */
#include "Runtime/UI/CanvasBatchData.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasBatchJob.h"
#include "Runtime/UI/CanvasGeometryWriter.h"

CanvasInstructionSet::~CanvasInstructionSet()
{
    // Before the sort the instructions own the references, after it their sorted copies.
    if (sorted.empty())
    {
        // Slots past instructionCount may be unconstructed or hold leftovers of the compaction in
        // CombineChunks, so releasing them would read garbage or drop a reference twice.
        for (uint32_t i = 0; i < instructionCount; ++i)
            ReleaseCanvasRenderInstruction(instructions[i]);
        return;
    }
    for (CanvasRenderInstruction& instruction : sorted)
        ReleaseCanvasRenderInstruction(instruction);
}

// Takes the smallest of three limits: twice the workers plus two, one job per started 1024
// records, and 16. With 4 workers, 3000 records give min(10, 3, 16) = 3 jobs and 40000 give
// min(10, 40, 16) = 10. The result is at least 1, so ScheduleBatching can divide by it.
uint32_t CanvasBatchData::ComputeJobCount(uint32_t records, uint32_t workers)
{
    if (workers == 0 || records == 0)
        return 1;
    const uint32_t byRecords = (records + kCanvasRecordsPerJob - 1) / kCanvasRecordsPerJob;
    return std::min({2 * workers + 2, byRecords, static_cast<uint32_t>(kCanvasMaxBatchJobs)});
}

void CanvasBatchData::FreeInstructionSet()
{
    if (m_Set != nullptr)
        VORNA_DELETE(m_Set, kMemTempJobAlloc);
    m_Set = nullptr;
}

void CanvasBatchData::ClearOutput()
{
    m_Batches.clear();
    // The sub-batch entries stay in the array with their property sheets; GenerateBatches reuses
    // them from index 0.
    m_UsedSubBatches = 0;
    m_Bounds = MinMaxAABB();
}

void CanvasBatchData::Sync()
{
    if (m_BatchFence.IsSet())
        JobFence::Sync(m_BatchFence);
}

void CanvasBatchData::FinishGeometryJob()
{
    Sync();
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (m_GeometryJobHandle != 0 && device != nullptr)
        device->PutGeometryJobFence(m_GeometryJobHandle);
    // Zero marks that no fence is held, so a second call does not give the handle back twice.
    m_GeometryJobHandle = 0;
}

namespace canvasbatchdata
{
// A buffer only this canvas holds: a new one when drawing still shares the old.
void MakePrivate(SharedGfxBuffer*& buffer, GfxBuffer* (GfxDevice::*create)(), GfxDevice& device)
{
    // A second reference means an earlier draw may still read this buffer. Dropping just the
    // canvas's reference leaves that draw its data while the new pass writes elsewhere.
    if (buffer != nullptr && buffer->GetRefCount() > 1)
    {
        buffer->Release(kMemGfxDevice);
        buffer = nullptr;
    }
    if (buffer == nullptr)
    {
        GfxBuffer* made = (device.*create)();
        // When creation fails the pointer stays null, and both geometry writers return early on
        // it.
        if (made != nullptr)
            buffer = VORNA_NEW(SharedGfxBuffer, kMemGfxDevice)(made);
    }
}

void Grow(GfxDevice& device, SharedGfxBuffer* buffer, uint32_t bytes)
{
    // No data is passed: the geometry writing fills the buffer later. A buffer already large
    // enough is left alone.
    if (buffer != nullptr && buffer->GetBuffer()->size < bytes)
        device.WriteBufferData(buffer->GetBuffer(), GfxBufferMode::Dynamic, 0, bytes, nullptr);
}
}

void CanvasBatchData::EnsureBuffers(GfxDevice& device, uint32_t vertexTotal, uint32_t indexTotal)
{
    canvasbatchdata::MakePrivate(m_VertexBuffer, &GfxDevice::NewVertexBuffer, device);
    canvasbatchdata::MakePrivate(m_IndexBuffer, &GfxDevice::NewIndexBuffer, device);
    canvasbatchdata::Grow(device, m_VertexBuffer, vertexTotal * kCanvasVertexStride);
    canvasbatchdata::Grow(device, m_IndexBuffer, indexTotal * 2);
}

void CanvasBatchData::ScheduleGeometryJob(GfxDevice& device, uint32_t vertexTotal, uint32_t indexTotal)
{
    if (m_VertexBuffer == nullptr || m_IndexBuffer == nullptr)
        return;
    m_GeometryJobHandle = device.GetGeometryJobFences().Allocate();
    m_Set->geometryJob.userData = m_Set;
    GeometryJobInstruction job = {};
    job.fence = m_GeometryJobHandle;
    job.vertexBuffer = m_VertexBuffer->GetBuffer();
    job.vertexSize = vertexTotal * kCanvasVertexStride;
    job.indexBuffer = m_IndexBuffer->GetBuffer();
    job.indexSize = indexTotal * 2;
    job.output = &m_Set->geometryJob;
    // The writing waits for GenerateBatches, which finishes the set's draw items.
    job.dependsOn = m_BatchFence;
    device.ScheduleGeometryJobs(CanvasWriteGeometryJob, &job, 1);
}

void CanvasBatchData::WriteGeometryInline(GfxDevice& device, uint32_t vertexTotal, uint32_t indexTotal)
{
    if (m_VertexBuffer == nullptr || m_IndexBuffer == nullptr)
        return;
    GeometryJobData& out = m_Set->geometryJob;
    out.userData = m_Set;
    const uint32_t vertexBytes = vertexTotal * kCanvasVertexStride;
    const uint32_t indexBytes = indexTotal * 2;
    out.vertexData = device.BeginBufferWrite(m_VertexBuffer->GetBuffer(), 0, vertexBytes);
    out.indexData = device.BeginBufferWrite(m_IndexBuffer->GetBuffer(), 0, indexBytes);
    // A range that could not be mapped goes in with size 0 beside its null pointer, and its
    // EndBufferWrite is skipped below.
    out.vertexSize = out.vertexData != nullptr ? vertexBytes : 0;
    out.indexSize = out.indexData != nullptr ? indexBytes : 0;
    CanvasWriteGeometryJob(&out);
    if (out.vertexData != nullptr)
        device.EndBufferWrite(m_VertexBuffer->GetBuffer(), vertexBytes);
    if (out.indexData != nullptr)
        device.EndBufferWrite(m_IndexBuffer->GetBuffer(), indexBytes);
}

void CanvasBatchData::ScheduleBatching(const CanvasElementRecord* records, uint32_t recordCount, uint32_t vertexTotal,
                                       uint32_t indexTotal, const CanvasBatchSettings& settings)
{
    // The order matters: the old jobs must end before their set is freed, and the old output must
    // be emptied before new jobs append to it.
    FinishGeometryJob();
    FreeInstructionSet();
    ClearOutput();
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device != nullptr)
        EnsureBuffers(*device, vertexTotal, indexTotal);
    if (recordCount == 0 || vertexTotal == 0 || indexTotal == 0 || records == nullptr)
        return;

    m_Set = VORNA_NEW(CanvasInstructionSet, kMemTempJobAlloc)();
    CanvasInstructionSet& set = *m_Set;
    set.records = records;
    set.recordCount = recordCount;
    set.settings = settings;
    set.output = this;
    // Every slot a fill job uses it writes whole, so the slots start unconstructed.
    set.instructions.resize_uninitialized(static_cast<size_t>(recordCount) * kCanvasMaxSubMeshes);

    const uint32_t jobs = ComputeJobCount(recordCount, GetJobWorkerCount());
    // Rounded up so the ranges cover every record; the last may be shorter. 2500 records in 3 jobs
    // give ranges of 834, 834 and 832.
    const uint32_t perJob = (recordCount + jobs - 1) / jobs;
    for (uint32_t first = 0; first < recordCount; first += perJob)
    {
        CanvasBatchRange range;
        range.firstRecord = first;
        range.recordCount = std::min(perJob, recordCount - first);
        set.ranges.push_back(range);
    }

    if (!IsMainJobSystemCreated())
    {
        // Without a job system (tools, tests) the pass and its vertex writing run here.
        for (uint32_t range = 0; range < set.ranges.size(); ++range)
            CanvasBatchJob::PrepareChunk(m_Set, range);
        CanvasBatchJob::CombineChunks(m_Set);
        CanvasBatchJob::SortInstructions(m_Set);
        CanvasBatchJob::GenerateBatches(m_Set);
        if (device != nullptr)
            WriteGeometryInline(*device, vertexTotal, indexTotal);
        return;
    }
    JobFence prepared;
    ScheduleJobForEach(prepared, CanvasBatchJob::PrepareChunk, m_Set, static_cast<uint32_t>(set.ranges.size()),
                       CanvasBatchJob::CombineChunks);
    JobFence sorted;
    ScheduleJobDepends(sorted, CanvasBatchJob::SortInstructions, m_Set, prepared);
    // Each stage depends on the fence before it, so waiting on m_BatchFence alone covers them all.
    ScheduleJobDepends(m_BatchFence, CanvasBatchJob::GenerateBatches, m_Set, sorted);
    if (device != nullptr)
        ScheduleGeometryJob(*device, vertexTotal, indexTotal);
}

void CanvasBatchData::Release()
{
    FinishGeometryJob();
    FreeInstructionSet();
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->Release(kMemGfxDevice);
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Release(kMemGfxDevice);
    m_VertexBuffer = nullptr;
    m_IndexBuffer = nullptr;
    // Goes over the whole array, not just the used entries, since those left from a larger earlier
    // pass still own sheets.
    for (CanvasSubBatch& sub : m_SubBatches)
        if (sub.propertySheet != nullptr)
            sub.propertySheet->Release(kMemShader);
    m_SubBatches.clear();
    m_SubBatches.shrink_to_fit();
    m_Batches.clear();
    m_Batches.shrink_to_fit();
    m_UsedSubBatches = 0;
    m_Bounds = MinMaxAABB();
}
