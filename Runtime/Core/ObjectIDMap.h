// The one global map from instance ID to live object: open addressing over a power-of-two
// bucket array, Jenkins integer hash, triangular probing. Empty key -1, deleted key -2.
#pragma once

#include <cstddef>
#include <cstdint>

class Object;

class ObjectIDMap
{
public:
    struct Bucket
    {
        int32_t key;
        Object* value;
    };

    enum : int32_t
    {
        kEmptyKey = -1,
        kDeletedKey = -2,
        kMinBucketCount = 32,
    };

    // Sized so that expectedCount entries fit without a rebuild (rounded up to a power of two).
    explicit ObjectIDMap(size_t expectedCount);
    ~ObjectIDMap();
    ObjectIDMap(const ObjectIDMap&) = delete;
    ObjectIDMap& operator=(const ObjectIDMap&) = delete;

    // Makes room for one entry, then inserts; a key already present keeps its entry.
    // Returns false when the key was present.
    bool Insert(int32_t key, Object* value);
    // Null when absent.
    Object* Find(int32_t key) const
    {
        const size_t index = FindIndex(key);
        return index == kNotFound ? nullptr : m_Buckets[index].value;
    }
    // Returns false when the key was absent.
    bool Erase(int32_t key);
    // Grows at once to the size that `additional` more inserts would reach one doubling at a
    // time, so a batch of inserts rebuilds the buckets once instead of at every doubling.
    void Reserve(size_t additional);

    size_t GetBucketCount() const { return m_BucketCount; }
    // Live entries.
    size_t GetCount() const { return m_Elements - m_Deleted; }

    // Visits live entries in bucket order.
    template<typename Visitor>
    void ForEach(Visitor&& visit) const
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            if (m_Buckets[i].key != kEmptyKey && m_Buckets[i].key != kDeletedKey)
                visit(m_Buckets[i].key, m_Buckets[i].value);
        }
    }

    static uint32_t Hash(int32_t key)
    {
        uint32_t a = static_cast<uint32_t>(key);
        a = (a + 0x7ED55D16u) + (a << 12);
        a = (a ^ 0xC761C23Cu) ^ (a >> 19);
        a = (a + 0x165667B1u) + (a << 5);
        a = (a + 0xD3A2646Cu) ^ (a << 9);
        a = (a + 0xFD7046C5u) + (a << 3);
        a = (a ^ 0xB55A4F09u) ^ (a >> 16);
        return a;
    }

private:
    static constexpr size_t kNotFound = SIZE_MAX;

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
    void MakeRoomForOne();
    void Rebuild(size_t bucketCount);
    void SetThresholds();

    Bucket* m_Buckets = nullptr;
    size_t m_BucketCount = 0;
    size_t m_Elements = 0; // live plus deleted
    size_t m_Deleted = 0;
    size_t m_ShrinkThreshold = 0;
    size_t m_GrowThreshold = 0;
    bool m_ConsiderShrink = false;
};
