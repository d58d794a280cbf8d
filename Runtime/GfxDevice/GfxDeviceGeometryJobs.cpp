// Geometry jobs: worker jobs fill mapped buffer ranges or one dynamic-VBO chunk while the
// main thread goes on; the device finishes a batch when its fence is put before the draw.
#include <cstddef>
#include <numeric>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr uint32_t kMinGeometryJobSlots = 128;

// Works for a multiple that is not a power of two, which vertex strides often are not: 13 with
// multiple 12 gives 24 / 12 * 12 = 24. The multiple must not be 0.
uint32_t GeometryJobRoundUp(uint32_t value, uint32_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// The jobs of one dynamic-VBO call that share a dependency, run as a few jobs of consecutive
// entries: scheduling, waking and finishing cost about as much as a small entry's work, so
// a job each for hundreds of lines or particle systems spent half the time in the queue.
// The job function still runs once per entry with that entry's output.
struct GeometryJobRun
{
    JobFunc function;
    uint32_t count;
    // Entries per job; the last job takes what is left.
    uint32_t perJob;
    // Really count pointers long: the block is allocated with BytesFor(count), so this has to stay
    // the last field.
    GeometryJobData* outputs[1];

    static size_t BytesFor(uint32_t count) { return offsetof(GeometryJobRun, outputs) + sizeof(GeometryJobData*) * count; }
};

// Job index covers entries from index * perJob, cut off at count. With count 10 and perJob 4, job
// 2 runs entries 8 and 9.
void RunGeometryJobRange(void* userData, uint32_t index)
{
    const GeometryJobRun& run = *static_cast<const GeometryJobRun*>(userData);
    const uint32_t first = index * run.perJob;
    const uint32_t end = first + run.perJob < run.count ? first + run.perJob : run.count;
    for (uint32_t i = first; i < end; ++i)
        run.function(run.outputs[i]);
}

// Passed to the scheduler as the run's clean-up, because ScheduleDynamicVBOGeometryJobs returns
// without waiting for the jobs that read the block.
void FreeGeometryJobRun(void* userData) { VORNA_FREE(kMemTempJobAlloc, userData); }

// A null group means no dependency, so versions are compared only when the group is set.
bool SameDependency(const GeometryJobInstruction* instructions, uint32_t count)
{
    for (uint32_t i = 1; i < count; ++i)
    {
        if (instructions[i].dependsOn.group != instructions[0].dependsOn.group ||
            (instructions[0].dependsOn.group != nullptr && instructions[i].dependsOn.version != instructions[0].dependsOn.version))
            return false;
    }
    return true;
}
}

// Grows the table and never shrinks it: index 5 gives 128 slots, index 200 gives 201. The resize
// can move the slots, so call this before taking a reference to one.
void GfxDevice::EnsureGeometryJobSlots(uint32_t index)
{
    size_t wanted = index + 1 > kMinGeometryJobSlots ? index + 1 : kMinGeometryJobSlots;
    if (m_GeometryJobSlots.size() < wanted)
        m_GeometryJobSlots.resize(wanted);
}

// Each instruction uses the slot picked by its own fence handle. Buffers are mapped here, on the
// calling thread, so the worker only fills memory; FinishGeometryJobSlot later waits and unmaps.
void GfxDevice::ScheduleGeometryJobs(JobFunc function, GeometryJobInstruction* instructions, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        GeometryJobInstruction& job = instructions[i];
        const uint32_t index = HandleTable::GetIndex(job.fence);
        EnsureGeometryJobSlots(index);
        GeometryJobSlot& slot = m_GeometryJobSlots[index];
        GeometryJobData& out = *job.output;
        out.vertexData = nullptr;
        out.indexData = nullptr;
        out.vertexSize = 0;
        out.indexSize = 0;
        if (job.vertexBuffer != nullptr)
        {
            out.vertexData = BeginBufferWrite(job.vertexBuffer, job.vertexOffset, job.vertexSize);
            // The slot records a buffer only when mapping succeeded, so finishing unmaps exactly
            // what was mapped.
            if (out.vertexData != nullptr)
            {
                slot.vertexBuffer = job.vertexBuffer;
                slot.vertexSize = job.vertexSize;
                out.vertexSize = job.vertexSize;
            }
        }
        if (job.indexBuffer != nullptr)
        {
            out.indexData = BeginBufferWrite(job.indexBuffer, job.indexOffset, job.indexSize);
            if (out.indexData != nullptr)
            {
                slot.indexBuffer = job.indexBuffer;
                slot.indexSize = job.indexSize;
                out.indexSize = job.indexSize;
            }
        }
        JobFence fence;
        // Scheduled even when a mapping failed, so the job function must cope with null pointers
        // and zero sizes.
        ScheduleJobDepends(fence, function, job.output, job.dependsOn);
        slot.fences.push_back(fence);
    }
}

// Packs all entries into one chunk, then schedules the fill jobs singly or in runs. The whole
// batch belongs to the slot of the first instruction's fence; the other fences are not used here.
void GfxDevice::ScheduleDynamicVBOGeometryJobs(JobFunc function, GeometryJobInstruction* instructions, uint32_t count,
                                               GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk)
{
    if (count == 0)
        return;
    // The chunk has one stride, the least common multiple of the entries' strides, so that each of
    // them divides it: 12 and 16 give 48.
    uint32_t stride = 1;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (instructions[i].vertexStride == 0)
        {
            ErrorString("ScheduleDynamicVBOGeometryJobs: every geometry job needs a vertex stride");
            return;
        }
        stride = std::lcm(stride, instructions[i].vertexStride);
    }
    uint32_t vertexBytes = 0;
    uint32_t indexCount = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Starts each entry at a multiple of its own stride, so its position can be expressed in
        // whole vertices. Three vertices of 12 bytes end at 36; two of 16 then start at 48 and end
        // at 80, which needs 2 chunk vertices of 48 bytes.
        vertexBytes = GeometryJobRoundUp(vertexBytes, instructions[i].vertexStride);
        vertexBytes += instructions[i].vertexCount * instructions[i].vertexStride;
        indexCount += instructions[i].indexCount;
    }
    const uint32_t vertexCount = (vertexBytes + stride - 1) / stride;
    const uint32_t index = HandleTable::GetIndex(instructions[0].fence);
    EnsureGeometryJobSlots(index);
    GeometryJobSlot& slot = m_GeometryJobSlots[index];
    bool haveChunk = false;
    if (vertexCount != 0 || indexCount != 0)
    {
        haveChunk = GetDynamicVBO().GetChunk(stride, vertexCount, indexCount, int32_t(topology), chunk);
        // Set even when GetChunk fails; FinishGeometryJobSlot checks the chunk before releasing
        // it.
        slot.dynamicVBO = true;
        slot.dynamicVertexCount = vertexCount;
        slot.dynamicIndexCount = indexCount;
        m_GeometryJobChunk = *chunk;
    }
    uint32_t vertexOffset = 0;
    uint32_t indexOffset = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        GeometryJobInstruction& job = instructions[i];
        GeometryJobData& out = *job.output;
        // Must repeat the rounding of the sizing loop above, or entries would run past the space
        // requested.
        vertexOffset = GeometryJobRoundUp(vertexOffset, job.vertexStride);
        out.vertexData = haveChunk && job.vertexCount != 0 && chunk->vertexPointer != nullptr
                             ? static_cast<uint8_t*>(chunk->vertexPointer) + vertexOffset
                             : nullptr;
        // Indices are 16 bits wide and indexOffset counts indices, while vertexOffset counts
        // bytes.
        out.indexData = haveChunk && job.indexCount != 0 && chunk->indexPointer != nullptr
                            ? static_cast<uint16_t*>(chunk->indexPointer) + indexOffset
                            : nullptr;
        out.vertexCount = job.vertexCount;
        out.indexCount = job.indexCount;
        out.vertexSize = job.vertexCount * job.vertexStride;
        out.indexSize = job.indexCount * 2;
        vertexOffset += job.vertexCount * job.vertexStride;
        indexOffset += job.indexCount;
    }
    // A grouped schedule takes a single dependency, so entries are grouped only when they all
    // share one. Otherwise jobCount equals count and each entry gets its own job below.
    const uint32_t jobCount = count > 1 && IsMainJobSystemCreated() && SameDependency(instructions, count) ? CalculateJobCount(count, 1) : count;
    if (jobCount < count)
    {
        auto* run = static_cast<GeometryJobRun*>(VORNA_MALLOC(kMemTempJobAlloc, GeometryJobRun::BytesFor(count)));
        run->function = function;
        run->count = count;
        run->perJob = (count + jobCount - 1) / jobCount;
        for (uint32_t i = 0; i < count; ++i)
            run->outputs[i] = instructions[i].output;
        JobFence fence;
        // The job count is worked out again from the rounded-up perJob: 9 entries over 6 jobs give
        // perJob 2, which needs only 5 jobs.
        ScheduleJobForEachDepends(fence, &RunGeometryJobRange, run, (count + run->perJob - 1) / run->perJob, &FreeGeometryJobRun,
                                  instructions[0].dependsOn);
        slot.fences.push_back(fence);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        JobFence fence;
        ScheduleJobDepends(fence, function, instructions[i].output, instructions[i].dependsOn);
        slot.fences.push_back(fence);
    }
}

// Waits for the jobs before unmapping, since workers write into the mapped memory until then.
// Every field is cleared afterwards, so finishing a slot twice does nothing the second time.
void GfxDevice::FinishGeometryJobSlot(GeometryJobSlot& slot)
{
    for (JobFence& fence : slot.fences)
        JobFence::Sync(fence);
    slot.fences.clear();
    if (slot.vertexBuffer != nullptr)
        EndBufferWrite(slot.vertexBuffer, slot.vertexSize);
    if (slot.indexBuffer != nullptr)
        EndBufferWrite(slot.indexBuffer, slot.indexSize);
    slot.vertexBuffer = nullptr;
    slot.indexBuffer = nullptr;
    slot.vertexSize = 0;
    slot.indexSize = 0;
    if (slot.dynamicVBO)
    {
        if (HasDynamicVBO() && GetDynamicVBO().IsChunkValid(m_GeometryJobChunk))
            GetDynamicVBO().ReleaseChunk(m_GeometryJobChunk, slot.dynamicVertexCount, slot.dynamicIndexCount);
        m_GeometryJobChunk = DynamicVBOChunkHandle();
        slot.dynamicVBO = false;
        slot.dynamicVertexCount = 0;
        slot.dynamicIndexCount = 0;
    }
}

void GfxDevice::FinishGeometryJobs(uint32_t fence)
{
    if (m_GeometryJobFences.IsValid(fence))
        FinishForwardedGeometryJobs(fence);
}

// Checks only the index, not the handle's validity. An index beyond the table has never had a job
// scheduled.
void GfxDevice::FinishForwardedGeometryJobs(uint32_t fence)
{
    const uint32_t index = HandleTable::GetIndex(fence);
    if (index < m_GeometryJobSlots.size())
        FinishGeometryJobSlot(m_GeometryJobSlots[index]);
}

void GfxDevice::PutGeometryJobFence(uint32_t fence)
{
    if (!m_GeometryJobFences.IsValid(fence))
        return;
    // Finished before the handle is freed, so a new fence cannot get this index while the slot
    // still holds old jobs.
    FinishGeometryJobs(fence);
    m_GeometryJobFences.FreeHandle(fence);
}

// Also finishes batches whose fence was never put, then frees all handles at once; fences do not
// carry over into the next frame.
void GfxDevice::EndGeometryJobFrame()
{
    for (GeometryJobSlot& slot : m_GeometryJobSlots)
        FinishGeometryJobSlot(slot);
    m_GeometryJobFences.FreeAll();
}

void GfxDevice::WaitForPendingJobs()
{
    for (JobFence& fence : m_PendingJobFences)
        JobFence::Sync(fence);
    m_PendingJobFences.clear();
    // Comes after the wait, so none of the pending jobs is still running during the flush.
    if (IsGraphicsJobsEnabled())
        FlushVertexDeclarations();
}
