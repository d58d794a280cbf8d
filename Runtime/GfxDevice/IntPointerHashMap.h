// An open-addressing hash map from a 32-bit key to a pointer: triangular probing over a
// power-of-two table that keeps at most half of its buckets in use. Two key values are
// reserved (the empty key and, once set, the deleted key) and must never be looked up.
#pragma once

#include <cstdint>

#include "Runtime/Math/HashInteger.h"

class IntPointerHashMap
{
public:
    struct Bucket
    {
        int32_t key;
        void* value;
    };
    static_assert(sizeof(void*) == 8, "buckets are 16 bytes");

    class iterator
    {
    public:
        iterator(Bucket* bucket, Bucket* end, const IntPointerHashMap* map) : m_Bucket(bucket), m_End(end), m_Map(map) {}
        Bucket& operator*() const { return *m_Bucket; }
        Bucket* operator->() const { return m_Bucket; }
        iterator& operator++()
        {
            ++m_Bucket;
            SkipEmpty();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_Bucket == other.m_Bucket; }
        bool operator!=(const iterator& other) const { return m_Bucket != other.m_Bucket; }
        // Advances past empty and deleted buckets.
        void SkipEmpty();

    private:
        Bucket* m_Bucket;
        Bucket* m_End;
        const IntPointerHashMap* m_Map;
    };

    static constexpr uint64_t kMinBuckets = 32;

    // 32 buckets; the bucket array has memory label STL.
    IntPointerHashMap();
    ~IntPointerHashMap();
    IntPointerHashMap(const IntPointerHashMap&) = delete;
    IntPointerHashMap& operator=(const IntPointerHashMap&) = delete;

    // Fills the buckets with {key, null}; call once before use.
    void SetEmptyKey(int32_t key);
    // Turns deleted keys on (rebuilding first when deleted buckets exist).
    void SetDeletedKey(int32_t key);

    // Inline: the texture bind path calls it for every texture.
    iterator Find(int32_t key)
    {
        Bucket* const endBucket = m_Buckets + m_BucketCount;
        if (m_ElementCount == m_DeletedCount)
            return iterator(endBucket, endBucket, this);
        const uint64_t mask = m_BucketCount - 1;
        uint64_t index = HashInteger32(uint32_t(key)) & mask;
        // The reserved keys are never looked up, so a matching key is a live bucket.
        for (uint64_t probe = 1; probe <= m_BucketCount; ++probe)
        {
            Bucket& bucket = m_Buckets[index];
            if (bucket.key == key)
                return iterator(&bucket, endBucket, this);
            if (bucket.key == m_EmptyBucket.key)
                break;
            index = (index + probe) & mask;
        }
        return iterator(endBucket, endBucket, this);
    }
    iterator begin();
    iterator end() { return iterator(m_Buckets + m_BucketCount, m_Buckets + m_BucketCount, this); }

    // Shrinks when erasures marked it, then grows so that `extra` more elements fit.
    void ResizeDelta(uint64_t extra);
    // An existing key is left unchanged and answers inserted = false.
    struct InsertResult
    {
        iterator position;
        bool inserted;
    };
    InsertResult InsertNoResize(int32_t key, void* value);
    bool Erase(int32_t key);

    uint64_t GetBucketCount() const { return m_BucketCount; }
    // Live elements (deleted buckets not counted).
    uint64_t size() const { return m_ElementCount - m_DeletedCount; }
    uint64_t GetDeletedCount() const { return m_DeletedCount; }

private:
    bool IsLive(const Bucket& bucket) const;
    void Rebuild(uint64_t bucketCount);
    void SetThresholds();

    uint64_t m_DeletedCount = 0;
    bool m_UseDeletedKey = false;
    bool m_UseEmptyKey = false;
    Bucket m_DeletedBucket = {0, nullptr};
    Bucket m_EmptyBucket = {0, nullptr};
    Bucket* m_Buckets = nullptr;
    uint64_t m_BucketCount = 0;
    uint64_t m_ElementCount = 0;
    uint64_t m_ShrinkThreshold = 0;
    uint64_t m_GrowThreshold = 0;
    bool m_ConsiderShrink = false;
};

