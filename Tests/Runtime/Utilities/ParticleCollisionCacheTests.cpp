#include <gtest/gtest.h>

#include "Runtime/Utilities/MurmurHash.h"
#include "Runtime/Utilities/ParticleCollisionCache.h"

namespace
{
ParticleCollisionCacheValue MakeValue(float distance, int32_t collider)
{
    return ParticleCollisionCacheValue { { 0.0f, 1.0f, 0.0f }, distance, collider, -1 };
}
}

TEST(ParticleCollisionCache, DirectionCodesPreferXThenY)
{
    const struct
    {
        float d[3];
        uint32_t code;
    } cases[] = {
        { { 1, 0, 0 }, 0 }, { { -1, 0, 0 }, 1 }, { { 0, 2, 1 }, 2 },   { { 0, -2, 1 }, 3 },
        { { 0, 0, 3 }, 4 }, { { 0, 1, -3 }, 5 }, { { 1, 1, 1 }, 0 },   { { 0, 1, 1 }, 2 },
        { { -1, 1, 0 }, 1 }, { { 0, 0, 0 }, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParticleCollisionCache::DirectionCode(c.d), c.code) << c.d[0] << " " << c.d[1] << " " << c.d[2];
}

TEST(ParticleCollisionCache, KeyHashesTheCellWithTallerYAndXorsTheDirection)
{
    const float point[3] = { 1.2f, -0.3f, 2.7f };
    const float up[3] = { 0, 1, 0 };
    const int32_t cell[3] = { 2, -1, 5 }; // voxel 0.5: x 2.4, y -0.15 (cell 2.0 tall), z 5.4
    const uint64_t expected = MurmurHash64A(cell, 12, 0xdeadbeef186726feull) ^ 2u;
    EXPECT_EQ(ParticleCollisionCache::ComputeKey(point, up, 0.5f), expected);
}

TEST(ParticleCollisionCache, InsertOverwritesAndFindCopiesOut)
{
    ParticleCollisionCache cache;
    const float p[3] = { 3.1f, 0.2f, -7.9f };
    const float near[3] = { 3.2f, 1.9f, -7.6f }; // same cell (y cells are 4 x 0.5 tall)
    const float down[3] = { 0, -1, 0 };
    const float left[3] = { -1, 0, 0 };
    ParticleCollisionCacheValue out {};
    EXPECT_FALSE(cache.Find(p, down, 0.5f, out));
    cache.Insert(p, down, MakeValue(1.0f, 7), 0.5f);
    cache.Insert(near, down, MakeValue(2.0f, 8), 0.5f);
    ASSERT_TRUE(cache.Find(p, down, 0.5f, out));
    EXPECT_EQ(out.distance, 2.0f);
    EXPECT_EQ(out.colliderID, 8);
    EXPECT_EQ(out.otherID, -1);
    EXPECT_FALSE(cache.Find(p, left, 0.5f, out));
    EXPECT_EQ(cache.GetCount(), 1u);
}

TEST(ParticleCollisionCache, OriginCellWithPlusXIsNotCachedInsteadOfBreakingTheMap)
{
    // Its key equals the reserved deleted key (the hash of cell 0, 0, 0).
    ParticleCollisionCache cache;
    const float origin[3] = { 0.1f, 0.1f, 0.1f };
    const float plusX[3] = { 1, 0, 0 };
    cache.Insert(origin, plusX, MakeValue(1.0f, 1), 0.5f);
    ParticleCollisionCacheValue out {};
    EXPECT_FALSE(cache.Find(origin, plusX, 0.5f, out));
    EXPECT_EQ(cache.GetCount(), 0u);
    const float plusY[3] = { 0, 1, 0 };
    cache.Insert(origin, plusY, MakeValue(1.0f, 2), 0.5f);
    EXPECT_TRUE(cache.Find(origin, plusY, 0.5f, out));
    // Far points and a zero voxel size do not overflow the cell coordinates.
    const float far[3] = { 1e30f, -1e30f, 3.0f };
    cache.Insert(far, plusY, MakeValue(3.0f, 3), 0.0f);
    EXPECT_TRUE(cache.Find(far, plusY, 0.0f, out));
}
