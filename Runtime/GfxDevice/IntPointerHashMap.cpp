/*
 * Stores pointers by integer key in one flat bucket array, where erased entries stay behind as
 * deleted markers until an insert reuses them or a rebuild drops them. m_ElementCount includes
 * those markers, so live entries are m_ElementCount minus m_DeletedCount. Set the empty key first,
 * and the deleted key before any erase. Call ResizeDelta before InsertNoResize, which never grows
 * the table; a rebuild frees the old array and so invalidates iterators.
 */
#include "Runtime/GfxDevice/IntPointerHashMap.h"

#include "Runtime/Memory/Allocation.h"

namespace
{
// All bits set, which no bucket index reaches.
constexpr uint64_t kIntPointerHashNotFound = ~uint64_t(0);

IntPointerHashMap::Bucket* AllocateIntPointerBuckets(uint64_t count, IntPointerHashMap::Bucket fill)
{
    auto* buckets = static_cast<IntPointerHashMap::Bucket*>(
        VORNA_MALLOC_ALIGNED(kMemSTL, count * sizeof(IntPointerHashMap::Bucket), 16));
    for (uint64_t i = 0; i < count; ++i)
        buckets[i] = fill;
    return buckets;
}

uint64_t SmallestIntPointerTableFor(uint64_t elements)
{
    uint64_t size = IntPointerHashMap::kMinBuckets;
    // Strictly below half full: 15 elements fit 32 buckets, 16 need 64.
    while (double(elements) >= 0.5 * double(size))
        size *= 2;
    return size;
}
}

void IntPointerHashMap::iterator::SkipEmpty()
{
    while (m_Bucket != m_End && !m_Map->IsLive(*m_Bucket))
        ++m_Bucket;
}

IntPointerHashMap::IntPointerHashMap()
{
    m_BucketCount = kMinBuckets;
    m_Buckets = AllocateIntPointerBuckets(m_BucketCount, m_EmptyBucket);
    SetThresholds();
}

IntPointerHashMap::~IntPointerHashMap()
{
    VORNA_FREE(kMemSTL, m_Buckets);
}

void IntPointerHashMap::SetThresholds()
{
    // For 32 buckets the thresholds are 6 (6.4 truncated) and 16.
    m_ShrinkThreshold = uint64_t(double(m_BucketCount) * 0.2);
    m_GrowThreshold = uint64_t(double(m_BucketCount) * 0.5);
}

bool IntPointerHashMap::IsLive(const Bucket& bucket) const
{
    if (m_UseEmptyKey && bucket.key == m_EmptyBucket.key)
        return false;
    // The deleted key counts as a marker only while markers exist.
    return !(m_UseDeletedKey && m_DeletedCount > 0 && bucket.key == m_DeletedBucket.key);
}

void IntPointerHashMap::SetEmptyKey(int32_t key)
{
    m_UseEmptyKey = true;
    m_EmptyBucket = Bucket{key, nullptr};
    // Overwrites the buckets but leaves the counts alone, so the table must hold no elements yet.
    for (uint64_t i = 0; i < m_BucketCount; ++i)
        m_Buckets[i] = m_EmptyBucket;
}

void IntPointerHashMap::SetDeletedKey(int32_t key)
{
    // Existing markers carry the old deleted key and would look live once the key changes.
    if (m_DeletedCount > 0)
        Rebuild(m_BucketCount);
    m_UseDeletedKey = true;
    m_DeletedBucket = Bucket{key, nullptr};
}

IntPointerHashMap::iterator IntPointerHashMap::begin()
{
    iterator it(m_Buckets, m_Buckets + m_BucketCount, this);
    it.SkipEmpty();
    return it;
}

IntPointerHashMap::InsertResult IntPointerHashMap::InsertNoResize(int32_t key, void* value)
{
    const uint64_t mask = m_BucketCount - 1;
    uint64_t index = HashInteger32(uint32_t(key)) & mask;
    uint64_t deletedIndex = kIntPointerHashNotFound;
    const bool reuseDeleted = m_UseDeletedKey && m_DeletedCount > 0;
    for (uint64_t probe = 1;; ++probe)
    {
        Bucket& bucket = m_Buckets[index];
        if (m_UseEmptyKey && bucket.key == m_EmptyBucket.key)
            break;
        if (reuseDeleted && bucket.key == m_DeletedBucket.key)
        {
            // Remember the first marker but keep probing, since the key itself may sit further
            // along the chain.
            if (deletedIndex == kIntPointerHashNotFound)
                deletedIndex = index;
        }
        else if (bucket.key == key)
            return InsertResult{iterator(&bucket, m_Buckets + m_BucketCount, this), false};
        if (probe > m_BucketCount)
            break;
        index = (index + probe) & mask;
    }
    if (deletedIndex != kIntPointerHashNotFound)
    {
        index = deletedIndex;
        // The marker was already counted in m_ElementCount, so only the deleted count changes.
        --m_DeletedCount;
    }
    else
        ++m_ElementCount;
    m_Buckets[index] = Bucket{key, value};
    return InsertResult{iterator(m_Buckets + index, m_Buckets + m_BucketCount, this), true};
}

bool IntPointerHashMap::Erase(int32_t key)
{
    iterator it = Find(key);
    if (it == end())
        return false;
    *it = m_DeletedBucket;
    // m_ElementCount stays as it is: the bucket is still occupied, which keeps probe chains
    // running through it intact.
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    return true;
}

void IntPointerHashMap::ResizeDelta(uint64_t extra)
{
    if (m_ConsiderShrink)
    {
        const uint64_t live = m_ElementCount - m_DeletedCount;
        if (live < m_ShrinkThreshold && m_BucketCount > kMinBuckets)
        {
            uint64_t s = m_BucketCount;
            uint64_t half;
            for (;;)
            {
                half = s / 2;
                // Halves until live entries fill at least a fifth of the result, or 32 buckets are
                // reached. With 256 buckets and 20 live, 128 is too sparse (25.6) and 64 is taken
                // (12.8).
                if (s <= 65 || double(live) >= 0.2 * double(half))
                    break;
                s = half;
            }
            Rebuild(half);
        }
        m_ConsiderShrink = false;
    }
    if (m_BucketCount >= kMinBuckets && m_ElementCount + extra <= m_GrowThreshold)
        return;
    if (m_BucketCount >= SmallestIntPointerTableFor(m_ElementCount + extra))
        return;
    // Sized by live entries only, so the bucket count may stay the same: 16 counted, 10 of them
    // deleted, plus 1 needs 7, and 32 buckets are rebuilt without markers.
    Rebuild(SmallestIntPointerTableFor(m_ElementCount - m_DeletedCount + extra));
}

void IntPointerHashMap::Rebuild(uint64_t bucketCount)
{
    Bucket* old = m_Buckets;
    const uint64_t oldCount = m_BucketCount;
    m_Buckets = AllocateIntPointerBuckets(bucketCount, m_EmptyBucket);
    m_BucketCount = bucketCount;
    const uint64_t mask = bucketCount - 1;
    uint64_t placed = 0;
    for (uint64_t i = 0; i < oldCount; ++i)
    {
        if (!IsLive(old[i]))
            continue;
        uint64_t index = HashInteger32(uint32_t(old[i].key)) & mask;
        // Keys are already unique, so only an empty bucket is sought; the new table must have more
        // buckets than live entries or this never ends.
        for (uint64_t probe = 1; m_Buckets[index].key != m_EmptyBucket.key; ++probe)
            index = (index + probe) & mask;
        m_Buckets[index] = old[i];
        ++placed;
    }
    m_ElementCount = placed;
    // Reset only after the copy, because IsLive relies on the count to recognise markers.
    m_DeletedCount = 0;
    SetThresholds();
    VORNA_FREE(kMemSTL, old);
}
