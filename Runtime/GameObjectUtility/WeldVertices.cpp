/*
 * Welds vertices in a single pass, hashing each position into buckets of already kept vertices and
 * comparing exactly within the bucket. Kept positions are compacted in place while remap records
 * where each vertex went, and the indices are rewritten last.
 */
#include "Runtime/GameObjectUtility/WeldVertices.h"

#include <cstring>

#include "Runtime/Utilities/Logging.h"

namespace
{
// A 16-bit index reaches 65535, which makes 65536 vertices.
constexpr size_t kMaxVertices = 65536;

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t PositionHash(const Vector3f& p)
{
    const uint32_t h = (FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z)) & 0x7FFFFFFFu;
    return h ^ (h >> 12) ^ (h >> 22);
}

// The smallest power of two not below the count, as the bucket is picked with a mask: 5 gives 8,
// and 0 gives 1.
size_t BucketCountFor(size_t vertexCount)
{
    size_t count = 1;
    while (count < vertexCount)
        count <<= 1;
    return count;
}
}

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    const size_t vertexCount = positions.size();
    if (vertexCount > kMaxVertices)
    {
        ErrorStringMsg("WeldVertices: %zu vertices do not fit 16-bit indices.", vertexCount);
        return false;
    }
    // All indices are checked before anything is written, so a refusal leaves the mesh untouched.
    for (uint16_t index : indices)
    {
        if (index >= vertexCount)
        {
            ErrorStringMsg("WeldVertices: index %u is beyond the %zu vertices.", static_cast<unsigned>(index), vertexCount);
            return false;
        }
    }

    const size_t bucketCount = BucketCountFor(vertexCount);
    dynamic_array<int32_t> buckets(bucketCount, -1, kMemTempAlloc);
    // Links kept vertices of one bucket, by kept index.
    dynamic_array<int32_t> chain(vertexCount, -1, kMemTempAlloc);
    remap.resize_uninitialized(vertexCount);
    size_t kept = 0;
    for (size_t i = 0; i < vertexCount; ++i)
    {
        const Vector3f position = positions[i];
        const size_t bucket = PositionHash(position) & (bucketCount - 1);
        int32_t match = -1;
        for (int32_t k = buckets[bucket]; k != -1; k = chain[k])
        {
            const Vector3f& candidate = positions[k];
            // A NaN coordinate equals nothing, so such a vertex is always kept.
            if (candidate.x == position.x && candidate.y == position.y && candidate.z == position.z)
            {
                match = k;
                break;
            }
        }
        if (match != -1)
        {
            remap[i] = static_cast<uint16_t>(match);
            continue;
        }
        remap[i] = static_cast<uint16_t>(kept);
        // kept never exceeds i, so no unread position is overwritten. Positions A, B, A, C become
        // A, B, C with remap 0, 1, 0, 2.
        positions[kept] = position;
        chain[kept] = buckets[bucket];
        buckets[bucket] = static_cast<int32_t>(kept);
        ++kept;
    }
    if (kept == vertexCount)
        return false;
    positions.resize(kept);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}
