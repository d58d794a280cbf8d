#include "Runtime/Utilities/ParticleCollisionCache.h"

#include <cmath>

#include "Runtime/Utilities/MurmurHash.h"

namespace
{
constexpr uint64_t kCellSeed = 0xdeadbeef186726feull;

// floor(value) as i32, clamped: far points or a degenerate voxel size must not overflow.
int32_t CellCoordinate(float value)
{
    const double cell = std::floor(static_cast<double>(value));
    if (!(cell == cell))
        return 0;
    if (cell >= 2147483647.0)
        return 2147483647;
    if (cell <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(cell);
}
}

uint64_t ParticleCollisionCache::HashCell(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = { x, y, z };
    return MurmurHash64A(cell, sizeof(cell), kCellSeed);
}

uint32_t ParticleCollisionCache::DirectionCode(const float direction[3])
{
    const float ax = std::fabs(direction[0]);
    const float ay = std::fabs(direction[1]);
    const float az = std::fabs(direction[2]);
    if (ax >= ay && ax >= az)
        return direction[0] > 0.0f ? 0 : 1;
    if (ay >= az)
        return direction[1] > 0.0f ? 2 : 3;
    return direction[2] > 0.0f ? 4 : 5;
}

uint64_t ParticleCollisionCache::ComputeKey(const float point[3], const float direction[3], float voxelSize)
{
    const uint64_t cell = HashCell(CellCoordinate(point[0] / voxelSize), CellCoordinate(point[1] / (4.0f * voxelSize)),
                                   CellCoordinate(point[2] / voxelSize));
    return cell ^ DirectionCode(direction);
}

ParticleCollisionCache::ParticleCollisionCache()
{
    m_Map.set_empty_key(HashCell(2147483647, 2147483647, 2147483647));
    m_Map.set_deleted_key(HashCell(0, 0, 0));
}

bool ParticleCollisionCache::Find(const float point[3], const float direction[3], float voxelSize,
                                  ParticleCollisionCacheValue& out) const
{
    // A key equal to the empty or deleted key is never stored, so it is never found.
    const ParticleCollisionCacheValue* value = m_Map.find(ComputeKey(point, direction, voxelSize));
    if (value == nullptr)
        return false;
    out = *value;
    return true;
}

void ParticleCollisionCache::Insert(const float point[3], const float direction[3], const ParticleCollisionCacheValue& value,
                                    float voxelSize)
{
    // Keys that collide with the reserved keys (the cell at the origin, direction +x) are
    // not cached: the caller then simply queries the physics world again.
    m_Map.insert(ComputeKey(point, direction, voxelSize), value);
}
