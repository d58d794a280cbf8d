// Reference counts of assets held by playables, so that unloading unused assets keeps them:
// an open-addressing map from instance ID to count (memory label AssetReference).
#pragma once

#include <cstdint>

class AssetReferenceStorage
{
public:
    AssetReferenceStorage();
    ~AssetReferenceStorage();
    AssetReferenceStorage(const AssetReferenceStorage&) = delete;
    AssetReferenceStorage& operator=(const AssetReferenceStorage&) = delete;

    // Adds one reference; IDs 0 (none) and −1 are not stored.
    void Retain(int32_t instanceID);
    // Removes one reference; the entry goes when its count reaches 0.
    void Release(int32_t instanceID);
    int32_t GetCount(int32_t instanceID) const;
    int32_t GetEntryCount() const { return m_Live; }
    uint32_t GetBucketCount() const { return m_BucketCount; }

    // Calls the function for every stored instance ID (the roots of unused-asset marking).
    void ForEachInstanceID(void (*function)(int32_t instanceID, void* userData), void* userData) const;

private:
    struct Bucket
    {
        int32_t key;
        int32_t count;
    };

    enum : int32_t
    {
        kEmptyKey = 0,
        kDeletedKey = -1,
        kMinBuckets = 32,
    };

    // The bucket holding the key, or −1.
    int32_t Find(int32_t key) const;
    // Rebuilds into the smallest power of two (at least 32) that keeps live entries under half.
    void Rebuild(int32_t liveToHold);

    Bucket* m_Buckets;
    uint32_t m_BucketCount;
    int32_t m_Live;
    int32_t m_Deleted;
};

// The process's storage (created by the init/clean-up pairs); null outside their lifetime.
AssetReferenceStorage* GetAssetReferenceStorage();

// Holds one reference to an asset in the process's storage while it lives.
class AssetReference
{
public:
    AssetReference() = default;
    explicit AssetReference(int32_t instanceID);
    AssetReference(const AssetReference& other) : AssetReference(other.m_InstanceID) {}
    AssetReference& operator=(const AssetReference& other);
    ~AssetReference();

    int32_t GetInstanceID() const { return m_InstanceID; }

private:
    int32_t m_InstanceID = 0;
};
