// Collision planes of a particle collision module, cached per voxel cell and direction.
// A cell is voxelSize wide in x and z and four times that in y; the key is MurmurHash64A
// of the three cell coordinates XORed with the code of the direction's dominant axis.
// Entries are only replaced, never removed, until the cache is destroyed.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/DenseHashMap.h"

struct ParticleCollisionCacheValue
{
    float normal[3];
    float distance;
    int32_t colliderID;
    int32_t otherID;
};

class ParticleCollisionCache
{
public:
    ParticleCollisionCache();

    // Points and directions are three floats (x, y, z) in world space.
    bool Find(const float point[3], const float direction[3], float voxelSize, ParticleCollisionCacheValue& out) const;
    void Insert(const float point[3], const float direction[3], const ParticleCollisionCacheValue& value, float voxelSize);
    size_t GetCount() const { return m_Map.size(); }

    // Direction code: 0/1 for +x/-x, 2/3 for +y/-y, 4/5 for +z/-z (ties prefer x, then y).
    static uint32_t DirectionCode(const float direction[3]);
    static uint64_t HashCell(int32_t x, int32_t y, int32_t z);
    static uint64_t ComputeKey(const float point[3], const float direction[3], float voxelSize);

private:
    DenseHashMap<ParticleCollisionCacheValue> m_Map;
};
