// Geometry jobs on the job system: mapped buffer ranges and one shared dynamic-VBO chunk,
// finished when their fence is put, stale fences ignored.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Jobs need the main job system. The fixture creates one only if none exists and tears down only
// what it created, so a system set up elsewhere in the test process survives.
class GeometryJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Created = !IsMainJobSystemCreated();
        if (m_Created)
            CreateMainJobSystem();
    }
    void TearDown() override
    {
        if (m_Created)
            DestroyMainJobSystem();
    }
    // True only when SetUp created the system, which is what lets TearDown destroy it.
    bool m_Created = false;
};

// Cannot be mistaken for a real result, since entry numbers stay below 300.
constexpr uint32_t kNotReadyMarker = 0xFFFFFFFFu;

// Fills its vertex bytes with the job's marker and its indices with 0, 1, 2, ...
void FillGeometry(void* userData)
{
    // A job receives its GeometryJobData, not the test's own pointer; that one sits in the inner
    // userData.
    auto* data = static_cast<GeometryJobData*>(userData);
    // The pointer value itself carries the marker and is never dereferenced. Only its low byte is
    // kept, so a null userData fills with 0.
    const uint8_t marker = uint8_t(reinterpret_cast<uintptr_t>(data->userData));
    if (data->vertexData != nullptr)
        std::memset(data->vertexData, marker, data->vertexSize);
    auto* indices = static_cast<uint16_t*>(data->indexData);
    // Indices count from 0 in every job, whatever its place in a shared chunk. The null check sits
    // in the loop condition because a job may have vertices only.
    for (uint32_t i = 0; indices != nullptr && i < data->indexCount; ++i)
        indices[i] = uint16_t(i);
}

// The job may write bytes 16 to 47 of a 64-byte buffer. Checking 15 and 48 as well as both ends
// catches a range that is shifted or too long.
TEST_F(GeometryJobTest, JobsFillMappedRangesAndThePutFenceEndsTheWrites)
{
    RecordingGfxDevice device;
    GfxBuffer* vb = device.NewVertexBuffer();
    device.WriteBufferData(vb, GfxBufferMode::Dynamic, 0, 64, nullptr);
    const uint32_t fence = device.GetGeometryJobFences().Allocate();
    GeometryJobData output{};
    // Schedule fills in the data pointers and sizes; only userData is set by the caller. The
    // struct must stay alive until the fence is put, as the job reads it.
    output.userData = reinterpret_cast<void*>(uintptr_t(0x11));
    GeometryJobInstruction job{};
    job.fence = fence;
    job.vertexBuffer = vb;
    job.vertexOffset = 16;
    job.vertexSize = 32;
    job.output = &output;
    device.ScheduleGeometryJobs(&FillGeometry, &job, 1);
    device.ClearCalls();
    // Putting the fence waits for the job and then ends the mapped write, so the bytes may be read
    // only after this call.
    device.PutGeometryJobFence(fence);
    EXPECT_EQ(std::vector<std::string>{"EndBufferWrite 1 32"}, device.calls);
    const std::vector<uint8_t>& bytes = static_cast<RecordingBuffer*>(vb)->bytes;
    EXPECT_EQ(0, bytes[15]);
    EXPECT_EQ(0x11, bytes[16]);
    EXPECT_EQ(0x11, bytes[47]);
    EXPECT_EQ(0, bytes[48]);
    // The fence is spent: putting it again does nothing.
    device.ClearCalls();
    device.PutGeometryJobFence(fence);
    // A value that was never allocated here is ignored in the same way as a spent fence.
    device.PutGeometryJobFence(0x12345678);
    device.EndGeometryJobFrame();
    EXPECT_TRUE(device.calls.empty());
}

// Jobs with different strides share one chunk, so its stride is their least common multiple, 24
// for 12 and 8. Each job's data starts at a multiple of its own stride.
TEST_F(GeometryJobTest, DynamicVBOJobsShareOneChunkAtTheStridesLeastCommonMultiple)
{
    RecordingGfxDevice device;
    const uint32_t fence = device.GetGeometryJobFences().Allocate();
    GeometryJobData outputs[2] = {};
    outputs[0].userData = reinterpret_cast<void*>(uintptr_t(0xA1));
    outputs[1].userData = reinterpret_cast<void*>(uintptr_t(0xB2));
    GeometryJobInstruction jobs[2] = {};
    // The buffer fields are null because the destination is the shared chunk. The numbers after
    // them are stride, vertex count and index count, followed by the output and the dependency.
    jobs[0] = GeometryJobInstruction{fence, nullptr, 0, 0, nullptr, 0, 0, 12, 3, 3, &outputs[0], JobFence()};
    jobs[1] = GeometryJobInstruction{fence, nullptr, 0, 0, nullptr, 0, 0, 8, 2, 6, &outputs[1], JobFence()};
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(&FillGeometry, jobs, 2, GfxPrimitiveType::Triangles, &chunk);
    // 36 bytes, rounded up to 40 for stride 8, plus 16: 56 bytes = 3 vertices of 24.
    EXPECT_EQ("WriteBufferData 1 mode=1 size=72", device.calls[1]);
    // The second job starts at byte 40 = 5 * 8, past the first job's 36 bytes. Indices need no
    // such rounding and follow directly after the first job's three.
    EXPECT_EQ(static_cast<uint8_t*>(chunk.vertexPointer) + 40, outputs[1].vertexData);
    EXPECT_EQ(static_cast<uint16_t*>(chunk.indexPointer) + 3, outputs[1].indexData);
    device.ClearCalls();
    device.PutGeometryJobFence(fence);
    // Vertices end with the full 72-byte chunk, indices with (3 + 6) * 2 = 18 bytes.
    EXPECT_EQ((std::vector<std::string>{"EndBufferWrite 1 72", "EndBufferWrite 2 18"}), device.calls);
    const std::vector<uint8_t>& bytes = device.FindBuffer(1)->bytes;
    EXPECT_EQ(0xA1, bytes[35]);
    // Bytes 36 to 39 are padding between the jobs and stay untouched.
    EXPECT_EQ(0, bytes[36]);
    EXPECT_EQ(0xB2, bytes[40]);
    EXPECT_EQ(0xB2, bytes[55]);
    std::vector<uint16_t> indices(9);
    std::memcpy(indices.data(), device.FindBuffer(2)->bytes.data(), 18);
    // The second job's indices still start at 0: they are joined as written, not offset by the
    // vertices before them.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 1, 2, 3, 4, 5}), indices);
}

// Writes its entry's number as its one vertex and counts the calls; an entry whose dependency
// had not finished when it ran writes 0xFFFFFFFF instead.
struct CountedEntry
{
    // Holds atomics, so an entry can be neither copied nor moved; the vector is built at its final
    // size. That also keeps the addresses passed to the jobs stable.
    GeometryJobData output{};
    uint32_t number = 0;
    std::atomic<int> calls{0};
    std::atomic<bool> ownDependencyDone{false};
    // Null when the entry has no dependency, which the job treats as ready.
    const std::atomic<bool>* dependencyDone = nullptr;
};

void WriteEntryNumber(void* userData)
{
    auto* entry = static_cast<CountedEntry*>(static_cast<GeometryJobData*>(userData)->userData);
    // Counted before anything else, so a second run of the same entry shows up even though it
    // would write the same bytes.
    entry->calls.fetch_add(1);
    const bool ready = entry->dependencyDone == nullptr || entry->dependencyDone->load();
    std::memcpy(entry->output.vertexData, ready ? &entry->number : &kNotReadyMarker, 4);
}

// Shared by all entries of the second pass, which must clear it before scheduling the job that
// sets it.
std::atomic<bool> s_SharedDependencyDone;
void FinishDependency(void* userData) { static_cast<std::atomic<bool>*>(userData)->store(true); }

TEST_F(GeometryJobTest, ManyDynamicVBOJobsRunOncePerEntryAfterTheirDependencies)
{
    constexpr uint32_t kEntries = 300;
    // No dependency, one shared dependency, and a different dependency per entry.
    for (int dependencies = 0; dependencies < 3; ++dependencies)
    {
        SCOPED_TRACE(dependencies);
        RecordingGfxDevice device;
        const uint32_t fence = device.GetGeometryJobFences().Allocate();
        std::vector<CountedEntry> entries(kEntries);
        std::vector<GeometryJobInstruction> jobs(kEntries);
        JobFence shared;
        if (dependencies == 1)
        {
            // Cleared before scheduling; the other way round, the reset could wipe out the
            // finished job's store.
            s_SharedDependencyDone = false;
            ScheduleJob(shared, &FinishDependency, &s_SharedDependencyDone);
        }
        std::vector<JobFence> own(kEntries);
        for (uint32_t i = 0; i < kEntries; ++i)
        {
            entries[i].number = i;
            entries[i].output.userData = &entries[i];
            JobFence dependsOn;
            if (dependencies == 1)
            {
                dependsOn = shared;
                entries[i].dependencyDone = &s_SharedDependencyDone;
            }
            else if (dependencies == 2)
            {
                ScheduleJob(own[i], &FinishDependency, &entries[i].ownDependencyDone);
                dependsOn = own[i];
                entries[i].dependencyDone = &entries[i].ownDependencyDone;
            }
            jobs[i] = GeometryJobInstruction{fence, nullptr, 0, 0, nullptr, 0, 0, 4, 1, 0, &entries[i].output, dependsOn};
        }
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJobs(&WriteEntryNumber, jobs.data(), kEntries, GfxPrimitiveType::Triangles, &chunk);
        device.PutGeometryJobFence(fence);
        const std::vector<uint8_t>& bytes = device.FindBuffer(1)->bytes;
        // At least, not exactly: the chunk needs 300 * 4 = 1200 bytes, and the buffer may hold
        // more.
        ASSERT_GE(bytes.size(), size_t(4) * kEntries);
        for (uint32_t i = 0; i < kEntries; ++i)
        {
            EXPECT_EQ(1, entries[i].calls.load()) << i;
            uint32_t written = 0;
            // All strides are 4, so entries are packed without padding and entry i lies at byte 4
            // * i, entry 7 at 28. A job that ran before its dependency leaves 0xFFFFFFFF there.
            std::memcpy(&written, bytes.data() + 4 * i, 4);
            EXPECT_EQ(i, written);
        }
        // Dependency jobs write to flags inside entries, so their fences are synced before the
        // vectors go out of scope. Fences left unused in a pass are synced as well.
        JobFence::Sync(shared);
        for (JobFence& f : own)
            JobFence::Sync(f);
    }
}

TEST_F(GeometryJobTest, EndGeometryJobFrameFinishesEveryOpenFence)
{
    RecordingGfxDevice device;
    GfxBuffer* vb = device.NewVertexBuffer();
    device.WriteBufferData(vb, GfxBufferMode::Dynamic, 0, 16, nullptr);
    // A fence index beyond the first 128 slots grows the slot array.
    uint32_t fence = 0;
    // Only the last of the 130 fences gets a job; the others stay open without work and add no
    // calls at the end of the frame.
    for (int i = 0; i < 130; ++i)
        fence = device.GetGeometryJobFences().Allocate();
    GeometryJobData output{};
    GeometryJobInstruction job{};
    job.fence = fence;
    job.vertexBuffer = vb;
    job.vertexSize = 16;
    job.output = &output;
    device.ScheduleGeometryJobs(&FillGeometry, &job, 1);
    device.ClearCalls();
    // Stands in for putting the fence: it completes the job, ends its 16-byte write and makes the
    // fence invalid.
    device.EndGeometryJobFrame();
    EXPECT_EQ(std::vector<std::string>{"EndBufferWrite 1 16"}, device.calls);
    EXPECT_FALSE(device.GetGeometryJobFences().IsValid(fence));
}
}
