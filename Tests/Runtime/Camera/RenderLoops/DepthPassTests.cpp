// The depth pass's record key and job split, the replacement pass's order and the draw-state
// bits of a drawn object.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/ObjectDrawKey.h"
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace
{
// Each input is wider than its field or carries a bit that must be dropped, so a missing mask
// would spill into the neighbouring field and fail here.
TEST(DepthPassTest, TheKeyPacksSlotMeshMaterialCoarseDepthSecondaryMeshAndSubShader)
{
    RenderNode node;
    node.meshHandle = 0x1ABCD;
    node.staticBatchMesh = 0x1F3;
    const float z = 7.5f;
    uint32_t zBits = 0;
    // The depth field holds the top ten bits of the float's pattern: sign, exponent and one
    // mantissa bit. 7.5 is 0x40F00000, which gives 0x103. Positive floats order like their bit
    // patterns, so these bits still sort by distance.
    std::memcpy(&zBits, &z, sizeof(zBits));
    const uint64_t key = MakeDepthRecordKey(node, 0x13, 0x7B, z, 0x25);
    struct Field
    {
        const char* name;
        int32_t shift;
        uint64_t mask;
        uint64_t expected;
    };
    // The fields fill all 64 bits, and the higher ones weigh more in a sort: sub-shader first,
    // slot last. The material loses its lowest bit before masking: 0x7B becomes 0x3D, then 0x1D.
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
    // 4 and 5 both give 0x102 as their top ten bits, while 1 gives 0xFE; the next bucket starts at
    // 6.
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
    // The cases fit records / 256 + 1, capped by the workers: 256 records already give two jobs,
    // 600 give three, and no records still give one.
    for (const Case& c : {Case{0, 4, 1}, Case{255, 4, 1}, Case{256, 4, 2}, Case{2000, 4, 4}, Case{2000, 1, 1}, Case{600, 8, 3}})
        EXPECT_EQ(c.jobs, DepthPassJobCount(c.records, c.workers)) << c.records << " records, " << c.workers << " workers";
}

// The sorting key decides first, the depth key only between equal sorting keys.
TEST(ReplacementPassTest, RecordsSortBySortingKeyThenKey)
{
    const auto record = [](uint32_t sortingKey, uint64_t key) { return ReplacementRecord{{key, 0, 0, nullptr, 0, 0.0f}, sortingKey}; };
    struct Case
    {
        ReplacementRecord a, b;
        bool aFirst;
    };
    // The last case compares equal records, which must give false both ways for a sort to have a
    // strict order.
    for (const Case& c : {Case{record(1, 9), record(2, 1), true}, Case{record(2, 1), record(1, 9), false},
                          Case{record(5, 1), record(5, 2), true}, Case{record(5, 2), record(5, 2), false}})
        EXPECT_EQ(c.aFirst, ReplacementRecordLess(c.a, c.b)) << c.a.sortingKey << "/" << c.a.key << " vs " << c.b.sortingKey << "/" << c.b.key;
}

TEST(ObjectDrawKeyTest, StateBitsCarrySubShaderWindingFlipAndTheSignedFadeMode)
{
    struct Case
    {
        int32_t subShader;
        uint32_t transformType;
        float fade;
        uint32_t bits;
        int32_t mode;
    };
    // The sub-shader takes bits 0 to 14, so -1 becomes 0x7FFF and 0x9001 loses its top bit rather
    // than setting the winding flip in bit 15. Bits 16 and 17 hold the fade's sign in two's
    // complement: 3 reads back as -1. Negative zero counts as no fade.
    for (const Case& c : {Case{3, 0, 0.0f, 3, 0}, Case{-1, 0, 0.0f, 0x7FFF, 0}, Case{0x9001, 0, 0.0f, 0x1001, 0},
                          Case{2, kOddNegativeScaleTransform | kUniformScaleTransform, 0.0f, 2 | 1u << 15, 0},
                          Case{2, kNonUniformScaleTransform, 0.5f, 2 | 1u << 16, 1}, Case{2, 0, -0.25f, 2 | 3u << 16, -1},
                          Case{2, 0, -0.0f, 2, 0}})
    {
        RenderNode node;
        node.transformType = c.transformType;
        ObjectDrawKey key;
        key.stateBits = ObjectDrawKey::MakeStateBits(c.subShader, node, c.fade);
        EXPECT_EQ(c.bits, key.stateBits) << c.subShader << ", fade " << c.fade;
        EXPECT_EQ(c.mode, key.GetFadeMode()) << c.subShader << ", fade " << c.fade;
        // Only the odd-negative case may flip; the non-uniform scale alone must not.
        EXPECT_EQ(c.transformType == (kOddNegativeScaleTransform | kUniformScaleTransform), key.FlipsWinding());
    }
}
} // namespace
