/*
 * Open-addressing hash table from instance ID to object pointer, with a power-of-two bucket count.
 * Erased entries stay as deleted markers until an insertion reuses them or a rebuild drops them.
 * Insertion first makes room, which is where a shrink requested by an erase takes place, so
 * erasing itself never moves the buckets. The map stores the pointers and does not free the
 * objects.
 */
#include "Runtime/Core/ObjectIDMap.h"

#include "Runtime/Memory/Allocation.h"

namespace
{
ObjectIDMap::Bucket* AllocateBuckets(size_t count)
{
    auto* buckets = static_cast<ObjectIDMap::Bucket*>(VORNA_MALLOC(kMemSTL, count * sizeof(ObjectIDMap::Bucket)));
    for (size_t i = 0; i < count; ++i)
        buckets[i] = {ObjectIDMap::kEmptyKey, nullptr};
    return buckets;
}

// Smallest power of two, at least 32, with needed < half of it.
size_t BucketCountFor(size_t needed)
{
    size_t count = ObjectIDMap::kMinBucketCount;
    // The test is strict: 15 gives 32 buckets, 16 gives 64.
    while (!(static_cast<double>(needed) < 0.5 * static_cast<double>(count)))
        count *= 2;
    return count;
}
}

ObjectIDMap::ObjectIDMap(size_t expectedCount)
{
    size_t count = kMinBucketCount;
    while (count < expectedCount)
        count *= 2;
    m_BucketCount = count;
    m_Buckets = AllocateBuckets(count);
    SetThresholds();
}

ObjectIDMap::~ObjectIDMap()
{
    VORNA_FREE(kMemSTL, m_Buckets);
}

void ObjectIDMap::SetThresholds()
{
    // For 32 buckets the thresholds are 6 and 16.
    m_ShrinkThreshold = static_cast<size_t>(static_cast<double>(m_BucketCount) * 0.2);
    m_GrowThreshold = static_cast<size_t>(static_cast<double>(m_BucketCount) * 0.5);
}

void ObjectIDMap::Rebuild(size_t bucketCount)
{
    Bucket* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    m_Buckets = AllocateBuckets(bucketCount);
    m_BucketCount = bucketCount;
    m_Elements = 0;
    m_Deleted = 0;
    SetThresholds();
    const size_t mask = bucketCount - 1;
    for (size_t i = 0; i < oldCount; ++i)
    {
        if (old[i].key == kEmptyKey || old[i].key == kDeletedKey)
            continue;
        size_t index = Hash(old[i].key) & mask;
        // Keys are unique and the new array has no deleted markers, so the first empty bucket will
        // do without comparing keys.
        for (size_t step = 1; m_Buckets[index].key != kEmptyKey; ++step)
            index = (index + step) & mask;
        m_Buckets[index] = old[i];
        ++m_Elements;
    }
    VORNA_FREE(kMemSTL, old);
}

void ObjectIDMap::MakeRoomForOne()
{
    if (m_ConsiderShrink)
    {
        // m_Elements counts deleted markers too, because they lengthen probes just as live entries
        // do.
        const size_t live = m_Elements - m_Deleted;
        if (live < m_ShrinkThreshold && m_BucketCount > kMinBucketCount)
        {
            size_t count = m_BucketCount / 2;
            // With 1024 buckets and 50 live entries, count goes 512, 256, 128 and stops there, as
            // 50 is not below 25.6.
            while (count > kMinBucketCount && static_cast<double>(live) < 0.2 * static_cast<double>(count))
                count /= 2;
            Rebuild(count);
        }
        m_ConsiderShrink = false;
    }
    if (m_BucketCount > 0 && m_Elements + 1 <= m_GrowThreshold)
        return;
    if (BucketCountFor(m_Elements + 1) <= m_BucketCount)
        return;
    // Sized by live entries only, so a table full of deleted markers may be rebuilt at its present
    // size or smaller.
    Rebuild(BucketCountFor(m_Elements - m_Deleted + 1));
}

void ObjectIDMap::Reserve(size_t additional)
{
    const size_t target = BucketCountFor(m_Elements - m_Deleted + additional);
    if (target <= m_BucketCount)
        return;
    // The rebuild drops the deleted entries, which is all a pending shrink would do first.
    Rebuild(target);
    m_ConsiderShrink = false;
}

bool ObjectIDMap::Insert(int32_t key, Object* value)
{
    MakeRoomForOne();
    const size_t mask = m_BucketCount - 1;
    size_t index = Hash(key) & mask;
    size_t firstDeleted = SIZE_MAX;
    // Growing steps over a power-of-two count reach every bucket, and the grow threshold keeps
    // some empty, so the search ends.
    for (size_t step = 1;; ++step)
    {
        const int32_t found = m_Buckets[index].key;
        if (found == key)
            return false;
        if (found == kEmptyKey)
            break;
        if (found == kDeletedKey && firstDeleted == SIZE_MAX)
            firstDeleted = index;
        index = (index + step) & mask;
    }
    // Reused only after the probe met an empty bucket, since the key could have sat beyond the
    // marker.
    if (firstDeleted != SIZE_MAX)
    {
        m_Buckets[firstDeleted] = {key, value};
        --m_Deleted;
    }
    else
    {
        m_Buckets[index] = {key, value};
        ++m_Elements;
    }
    return true;
}

bool ObjectIDMap::Erase(int32_t key)
{
    const size_t index = FindIndex(key);
    if (index == kNotFound)
        return false;
    // Emptying the bucket instead would cut the probe chain of keys stored past it.
    m_Buckets[index] = {kDeletedKey, nullptr};
    ++m_Deleted;
    m_ConsiderShrink = true;
    return true;
}
