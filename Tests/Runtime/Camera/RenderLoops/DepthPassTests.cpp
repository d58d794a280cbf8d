// The depth pass's record key and job split.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Camera/Cameras/RenderNode.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"

namespace
{
TEST(DepthPassTest, TheKeyPacksSlotMeshMaterialCoarseDepthSecondaryMeshAndSubShader)
{
    RenderNode node;
    node.meshHandle = 0x1ABCD;
    node.staticBatchMesh = 0x1F3;
    const float z = 7.5f;
    uint32_t zBits = 0;
    std::memcpy(&zBits, &z, sizeof(zBits));
    const uint64_t key = MakeDepthRecordKey(node, 0x13, 0x7B, z, 0x25);
    struct Field
    {
        const char* name;
        int32_t shift;
        uint64_t mask;
        uint64_t expected;
    };
    for (const Field& f : {Field{"free", 0, 0xFFFF, 0}, Field{"slot", 16, 0xF, 0x3}, Field{"mesh", 20, 0xFFFF, 0xABCD},
                           Field{"material", 36, 0x1F, (0x7Bu >> 1) & 0x1F}, Field{"depth", 41, 0x3FF, zBits >> 22},
                           Field{"secondary mesh", 51, 0xFF, 0xF3}, Field{"sub-shader", 59, 0x1F, 0x5}})
        EXPECT_EQ(f.expected, (key >> f.shift) & f.mask) << f.name;
}

// Nearer nodes of the same state sort first only across coarse depth buckets.
TEST(DepthPassTest, CoarseDepthOrdersAcrossBucketsButNotWithinOne)
{
    RenderNode node;
    EXPECT_LT(MakeDepthRecordKey(node, 0, 0, 1.0f, 0), MakeDepthRecordKey(node, 0, 0, 4.0f, 0));
    EXPECT_EQ(MakeDepthRecordKey(node, 0, 0, 4.0f, 0), MakeDepthRecordKey(node, 0, 0, 5.0f, 0));
}

TEST(DepthPassTest, JobsAreOnePer256RecordsUpToTheWorkers)
{
    struct Case
    {
        uint32_t records;
        uint32_t workers;
        uint32_t jobs;
    };
    for (const Case& c : {Case{0, 4, 1}, Case{255, 4, 1}, Case{256, 4, 2}, Case{2000, 4, 4}, Case{2000, 1, 1}, Case{600, 8, 3}})
        EXPECT_EQ(c.jobs, DepthPassJobCount(c.records, c.workers)) << c.records << " records, " << c.workers << " workers";
}
} // namespace
