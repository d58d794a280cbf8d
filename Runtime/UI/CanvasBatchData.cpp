#include "Runtime/UI/CanvasBatchData.h"

#include <algorithm>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasBatchJob.h"

CanvasInstructionSet::~CanvasInstructionSet()
{
    // Before the sort the instructions own the references, after it their sorted copies.
    if (sorted.empty())
    {
        for (uint32_t i = 0; i < instructionCount; ++i)
            ReleaseCanvasRenderInstruction(instructions[i]);
        return;
    }
    for (CanvasRenderInstruction& instruction : sorted)
        ReleaseCanvasRenderInstruction(instruction);
}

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

void CanvasBatchData::Sync()
{
    if (m_BatchFence.IsSet())
        JobFence::Sync(m_BatchFence);
}

void CanvasBatchData::ScheduleBatching(const CanvasElementRecord* records, uint32_t recordCount, uint32_t vertexTotal,
                                       uint32_t indexTotal, const CanvasBatchSettings& settings)
{
    Sync();
    FreeInstructionSet();
    m_Batches.clear();
    m_UsedSubBatches = 0;
    m_Bounds = MinMaxAABB();
    if (recordCount == 0 || vertexTotal == 0 || indexTotal == 0 || records == nullptr)
        return;

    m_Set = VORNA_NEW(CanvasInstructionSet, kMemTempJobAlloc)();
    CanvasInstructionSet& set = *m_Set;
    set.records = records;
    set.recordCount = recordCount;
    set.settings = settings;
    set.output = this;
    set.instructions.resize(static_cast<size_t>(recordCount) * kCanvasMaxSubMeshes);

    const uint32_t jobs = ComputeJobCount(recordCount, GetJobWorkerCount());
    const uint32_t perJob = (recordCount + jobs - 1) / jobs;
    for (uint32_t first = 0; first < recordCount; first += perJob)
    {
        CanvasBatchRange range;
        range.firstRecord = first;
        range.recordCount = std::min(perJob, recordCount - first);
        set.ranges.push_back(range);
    }

    JobFence prepared;
    ScheduleJobForEach(prepared, CanvasBatchJob::PrepareChunk, m_Set, static_cast<uint32_t>(set.ranges.size()),
                       CanvasBatchJob::CombineChunks);
    JobFence sorted;
    ScheduleJobDepends(sorted, CanvasBatchJob::SortInstructions, m_Set, prepared);
    ScheduleJobDepends(m_BatchFence, CanvasBatchJob::GenerateBatches, m_Set, sorted);
}

void CanvasBatchData::Release()
{
    Sync();
    FreeInstructionSet();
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
