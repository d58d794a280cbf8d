/*
 * Numbers distinct curves in the order they are first inserted, using a hash table with a
 * power-of-two bucket count. Insertion and lookup share one probe, which ends at the equal key or
 * at the first empty bucket. The table grows before it is half full, so an empty bucket exists and
 * the probe ends.
 */
#include "Runtime/Animation/CurveIDLookup.h"

namespace
{
constexpr size_t kCurveIDMinimumBuckets = 32;
constexpr int32_t kCurveIDReservedCurves = 1024;

uint32_t CurveIDElfHash(core::string_view text)
{
    uint32_t h = 0;
    for (char c : text)
    {
        // Bytes are taken as signed, as the stored hashes were computed.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        // The top four bits are folded into bits 4 to 7 and cleared, which keeps h below 2^28, so
        // the next shift loses nothing.
        const uint32_t g = h & 0xF0000000u;
        h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// The smallest power of two (at least 32) whose half exceeds count.
size_t CurveIDBucketCountFor(size_t count)
{
    // A count of 1024 gives 4096 buckets, since half of 2048 does not exceed it.
    size_t buckets = kCurveIDMinimumBuckets;
    while (buckets / 2 <= count)
        buckets *= 2;
    return buckets;
}
}

CurveID::CurveID(core::string_view curvePath, int32_t curveClassID, core::string_view curveAttribute, const Object* curveScript,
                 uint32_t curveHash)
    : path(curvePath), classID(curveClassID), attribute(curveAttribute), script(curveScript), hash(curveHash)
{
}

uint32_t CurveID::CalculateHash(core::string_view path, core::string_view attribute)
{
    const uint32_t hash = CurveIDElfHash(path) ^ 4u ^ CurveIDElfHash(attribute);
    return hash < 2 ? 2 : hash;
}

bool CurveID::operator==(const CurveID& other) const
{
    return hash == other.hash && classID == other.classID && script == other.script && path == other.path && attribute == other.attribute;
}

CurveIDLookup::CurveIDLookup() : m_Buckets(kMemTempAlloc), m_KeyCount(0)
{
    m_Buckets.resize(CurveIDBucketCountFor(kCurveIDReservedCurves), CurveID());
}

size_t CurveIDLookup::FindBucket(const CurveID& curve) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = curve.hash & mask;
    // The step grows by one each time, so a start at 5 goes on to 6, 8 and 11. With a power-of-two
    // size this reaches every bucket.
    for (size_t step = 1; m_Buckets[bucket].hash != 0 && !(m_Buckets[bucket] == curve); ++step)
        bucket = (bucket + step) & mask;
    return bucket;
}

int32_t CurveIDLookup::FindCurveIndex(const CurveID& curve) const
{
    const CurveID& bucket = m_Buckets[FindBucket(curve)];
    return bucket.hash != 0 ? bucket.index : -1;
}

int32_t CurveIDLookup::InsertCurveID(const CurveID& curve)
{
    const size_t bucket = FindBucket(curve);
    if (m_Buckets[bucket].hash != 0)
        return m_Buckets[bucket].index;
    m_Buckets[bucket] = curve;
    m_Buckets[bucket].index = m_KeyCount++;
    if (m_Buckets.size() / 2 <= size_t(m_KeyCount))
        Rehash(CurveIDBucketCountFor(size_t(m_KeyCount)));
    // The bucket found above may be out of date after a rehash, so the index comes from the
    // counter.
    return m_KeyCount - 1;
}

void CurveIDLookup::Rehash(size_t bucketCount)
{
    dynamic_array<CurveID> old(kMemTempAlloc);
    old.swap(m_Buckets);
    m_Buckets.resize(bucketCount, CurveID());
    // Whole keys are copied, so their indices survive the move to new buckets.
    for (const CurveID& key : old)
        if (key.hash >= 2)
            m_Buckets[FindBucket(key)] = key;
}
