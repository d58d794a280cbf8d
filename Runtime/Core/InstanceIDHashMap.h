// Map from instance ID to a small trivially copyable value: open addressing over a
// power-of-two bucket array, an integer hash (Jenkins by default), triangular probing. Empty
// key -1, deleted key -2; neither can be stored. The buckets live in one block, so a map of a
// hundred thousand entries costs a handful of allocations instead of one node per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Core/InstanceIDHashMapFwd.h"
#include "Runtime/Math/HashInteger.h"
#include "Runtime/Memory/Allocation.h"

// Robert Jenkins' 32-bit integer hash: every key bit reaches every bucket bit.
struct InstanceIDJenkinsHash
{
    static uint32_t Hash(int32_t key) { return HashInteger32(static_cast<uint32_t>(key)); }
};

// For a map nothing walks (its bucket order is never seen): runs of 16 consecutive even IDs
// fill 16 neighbouring buckets, and the runs are spread by the Jenkins hash. A file's objects
// get consecutive IDs and are looked up in that order, so a load touches each cache line of the
// map once for several objects instead of once for every object.
struct InstanceIDRunHash
{
    static constexpr uint32_t kRunLog2 = 4;
    static uint32_t Hash(int32_t key)
    {
        const uint32_t id = static_cast<uint32_t>(key);
        const uint32_t run = InstanceIDJenkinsHash::Hash(static_cast<int32_t>(id >> (kRunLog2 + 1)));
        return (run << kRunLog2) | ((id >> 1) & ((1u << kRunLog2) - 1));
    }
};

template<typename Value, typename KeyHash>
class InstanceIDHashMap
{
    static_assert(std::is_trivially_copyable_v<Value>, "buckets are moved as bytes");

public:
    struct Bucket
    {
        int32_t key;
        Value value;
    };

    enum : int32_t
    {
        kEmptyKey = -1,
        kDeletedKey = -2,
        kMinBucketCount = 32,
    };

    // Sized so that expectedCount entries fit without a rebuild (rounded up to a power of two).
    explicit InstanceIDHashMap(size_t expectedCount = 0)
    {
        size_t count = kMinBucketCount;
        while (count < expectedCount)
            count *= 2;
        m_BucketCount = count;
        m_Buckets = AllocateBuckets(count);
        SetThresholds();
    }
    ~InstanceIDHashMap() { VORNA_FREE(kMemSTL, m_Buckets); }
    InstanceIDHashMap(const InstanceIDHashMap&) = delete;
    InstanceIDHashMap& operator=(const InstanceIDHashMap&) = delete;

    // Makes room for one entry, then inserts; a key already present keeps its entry.
    // Returns false when the key was present.
    bool Insert(int32_t key, const Value& value)
    {
        bool inserted = false;
        Value& slot = FindOrInsertSlot(key, inserted);
        if (inserted)
            slot = value;
        return inserted;
    }
    // The key's value, made value-initialised when the key was absent. The reference lasts
    // until the next insert.
    Value& FindOrInsert(int32_t key)
    {
        bool inserted = false;
        return FindOrInsertSlot(key, inserted);
    }
    // The value, or a value-initialised one when absent.
    Value Find(int32_t key) const
    {
        const size_t index = FindIndex(key);
        return index == kNotFound ? Value{} : m_Buckets[index].value;
    }
    // Null when absent; the pointer lasts until the next insert.
    Value* FindValue(int32_t key)
    {
        const size_t index = FindIndex(key);
        return index == kNotFound ? nullptr : &m_Buckets[index].value;
    }
    const Value* FindValue(int32_t key) const { return const_cast<InstanceIDHashMap*>(this)->FindValue(key); }
    bool Contains(int32_t key) const { return FindIndex(key) != kNotFound; }

    // Returns false when the key was absent. Never moves other entries (shrinking waits for
    // the next insert), so it is safe inside EraseIf and ForEach.
    bool Erase(int32_t key)
    {
        const size_t index = FindIndex(key);
        if (index == kNotFound)
            return false;
        EraseAt(index);
        return true;
    }
    // Erases every entry for which remove(key, value&) answers true; visits in bucket order.
    template<typename Predicate>
    void EraseIf(Predicate&& remove)
    {
        // An emptied table keeps its slots (a whole file's worth after an integration): not walked.
        if (GetCount() == 0)
            return;
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            if (IsLive(m_Buckets[i].key) && remove(m_Buckets[i].key, m_Buckets[i].value))
                EraseAt(i);
        }
    }
    // Grows at once to the size that `additional` more inserts would reach one doubling at a
    // time, so a batch of inserts rebuilds the buckets once instead of at every doubling.
    void Reserve(size_t additional)
    {
        const size_t target = BucketCountFor(m_Elements - m_Deleted + additional);
        // A pending shrink would run at the first insert and the inserts would then grow the
        // buckets back one doubling at a time: the one rebuild goes straight to where they end.
        const size_t shrunk = m_ConsiderShrink ? ShrunkBucketCount() : m_BucketCount;
        if (target <= m_BucketCount && shrunk == m_BucketCount)
            return;
        // The rebuild drops the deleted entries, which is all a pending shrink would do first.
        Rebuild(target > shrunk ? target : shrunk);
        m_ConsiderShrink = false;
    }

    size_t GetBucketCount() const { return m_BucketCount; }
    // Live entries.
    size_t GetCount() const { return m_Elements - m_Deleted; }

    // Visits live entries in bucket order.
    template<typename Visitor>
    void ForEach(Visitor&& visit) const
    {
        if (GetCount() == 0)
            return;
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            if (IsLive(m_Buckets[i].key))
                visit(m_Buckets[i].key, m_Buckets[i].value);
        }
    }

    static uint32_t Hash(int32_t key) { return KeyHash::Hash(key); }

    // Starts fetching the key's first bucket and the one its third probe reaches (collisions are
    // common near the map's load limit), for a batch that looks keys up a few steps ahead.
    void Prefetch(int32_t key) const
    {
        const size_t mask = m_BucketCount - 1;
        const size_t index = Hash(key) & mask;
        __builtin_prefetch(&m_Buckets[index]);
        __builtin_prefetch(&m_Buckets[(index + 3) & mask]);
    }

private:
    static constexpr size_t kNotFound = SIZE_MAX;

    static bool IsLive(int32_t key) { return key != kEmptyKey && key != kDeletedKey; }

    static Bucket* AllocateBuckets(size_t count)
    {
        auto* buckets = static_cast<Bucket*>(VORNA_MALLOC(kMemSTL, count * sizeof(Bucket)));
        ClearBuckets(buckets, count);
        return buckets;
    }
    static void ClearBuckets(Bucket* buckets, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            buckets[i] = {kEmptyKey, Value{}};
    }
    // Smallest power of two, at least 32, with needed < half of it.
    static size_t BucketCountFor(size_t needed)
    {
        size_t count = kMinBucketCount;
        while (!(static_cast<double>(needed) < 0.5 * static_cast<double>(count)))
            count *= 2;
        return count;
    }

    // Probes from the key's hash bucket, passing over deleted buckets.
    size_t FindIndex(int32_t key) const
    {
        if (m_Elements == m_Deleted)
            return kNotFound;
        const size_t mask = m_BucketCount - 1;
        size_t index = Hash(key) & mask;
        for (size_t step = 1;; ++step)
        {
            const int32_t found = m_Buckets[index].key;
            if (found == key)
                return index;
            if (found == kEmptyKey)
                return kNotFound;
            index = (index + step) & mask;
        }
    }

    void EraseAt(size_t index)
    {
        m_Buckets[index] = {kDeletedKey, Value{}};
        ++m_Deleted;
        m_ConsiderShrink = true;
    }

    Value& FindOrInsertSlot(int32_t key, bool& inserted)
    {
        MakeRoomForOne();
        const size_t mask = m_BucketCount - 1;
        size_t index = Hash(key) & mask;
        size_t firstDeleted = SIZE_MAX;
        for (size_t step = 1;; ++step)
        {
            const int32_t found = m_Buckets[index].key;
            if (found == key)
                return m_Buckets[index].value;
            if (found == kEmptyKey)
                break;
            if (found == kDeletedKey && firstDeleted == SIZE_MAX)
                firstDeleted = index;
            index = (index + step) & mask;
        }
        if (firstDeleted != SIZE_MAX)
        {
            index = firstDeleted;
            --m_Deleted;
        }
        else
        {
            ++m_Elements;
        }
        m_Buckets[index] = {key, Value{}};
        inserted = true;
        return m_Buckets[index].value;
    }

    void SetThresholds()
    {
        m_ShrinkThreshold = static_cast<size_t>(static_cast<double>(m_BucketCount) * 0.2);
        m_GrowThreshold = static_cast<size_t>(static_cast<double>(m_BucketCount) * 0.5);
    }

    // Reinserts the live entries in bucket order into empty buckets. At the same size the block
    // is kept and only the live entries are moved out and back: a map emptied by destroying a
    // load's objects is not returned to the system and taken again (its pages faulted in anew)
    // by the next load's reserve.
    void Rebuild(size_t bucketCount)
    {
        Bucket* old = m_Buckets;
        size_t oldCount = m_BucketCount;
        if (bucketCount == m_BucketCount)
        {
            const size_t live = m_Elements - m_Deleted;
            old = live != 0 ? static_cast<Bucket*>(VORNA_MALLOC(kMemSTL, live * sizeof(Bucket))) : nullptr;
            oldCount = 0;
            for (size_t i = 0; i < m_BucketCount; ++i)
            {
                if (IsLive(m_Buckets[i].key))
                    old[oldCount++] = m_Buckets[i];
            }
            ClearBuckets(m_Buckets, m_BucketCount);
        }
        else
        {
            m_Buckets = AllocateBuckets(bucketCount);
        }
        m_BucketCount = bucketCount;
        m_Elements = 0;
        m_Deleted = 0;
        SetThresholds();
        const size_t mask = bucketCount - 1;
        for (size_t i = 0; i < oldCount; ++i)
        {
            if (!IsLive(old[i].key))
                continue;
            size_t index = Hash(old[i].key) & mask;
            for (size_t step = 1; m_Buckets[index].key != kEmptyKey; ++step)
                index = (index + step) & mask;
            m_Buckets[index] = old[i];
            ++m_Elements;
        }
        VORNA_FREE(kMemSTL, old);
    }

    // The bucket count a shrink leaves: the current one unless live entries fell below a fifth.
    size_t ShrunkBucketCount() const
    {
        const size_t live = m_Elements - m_Deleted;
        if (!(live < m_ShrinkThreshold && m_BucketCount > kMinBucketCount))
            return m_BucketCount;
        size_t count = m_BucketCount / 2;
        while (count > kMinBucketCount && static_cast<double>(live) < 0.2 * static_cast<double>(count))
            count /= 2;
        return count;
    }

    void MakeRoomForOne()
    {
        if (m_ConsiderShrink)
        {
            const size_t shrunk = ShrunkBucketCount();
            if (shrunk != m_BucketCount)
                Rebuild(shrunk);
            m_ConsiderShrink = false;
        }
        if (m_BucketCount > 0 && m_Elements + 1 <= m_GrowThreshold)
            return;
        if (BucketCountFor(m_Elements + 1) <= m_BucketCount)
            return;
        Rebuild(BucketCountFor(m_Elements - m_Deleted + 1));
    }

    Bucket* m_Buckets = nullptr;
    size_t m_BucketCount = 0;
    size_t m_Elements = 0; // live plus deleted
    size_t m_Deleted = 0;
    size_t m_ShrinkThreshold = 0;
    size_t m_GrowThreshold = 0;
    bool m_ConsiderShrink = false;
};
