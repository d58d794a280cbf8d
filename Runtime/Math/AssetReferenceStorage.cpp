/*
 * Counts references per instance ID in one process-wide hash table, which AssetReference objects
 * raise and lower as they are created, copied and destroyed. Retain and Release look entries up
 * with Find, and once the table exists only Retain resizes it, through Rebuild. Nothing here
 * locks, so callers must serialise access.
 */
#include "Runtime/Math/AssetReferenceStorage.h"

#include <utility>

#include "Runtime/Math/HashInteger.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
RuntimeStatic<AssetReferenceStorage> s_AssetReferenceStorage(kMemAssetReference, "Math", "AssetReferenceStorage",
                                                             kRuntimeStaticCreateAtInit);
}

AssetReferenceStorage* GetAssetReferenceStorage()
{
    return s_AssetReferenceStorage.GetIfCreated();
}

AssetReferenceStorage::AssetReferenceStorage() : m_Buckets(nullptr), m_BucketCount(0), m_Live(0), m_Deleted(0)
{
    // Allocates the smallest table at once, since the mask of count - 1 used by lookups needs a
    // non-zero power of two.
    Rebuild(0);
}

AssetReferenceStorage::~AssetReferenceStorage()
{
    FreeWithLabel(m_Buckets, kMemAssetReference);
}

int32_t AssetReferenceStorage::Find(int32_t key) const
{
    const uint32_t mask = m_BucketCount - 1;
    uint32_t pos = HashInteger32(static_cast<uint32_t>(key)) & mask;
    // Probes pos, pos + 1, pos + 3, pos + 6, …: with a power-of-two count every bucket is visited.
    for (uint32_t step = 1; step <= m_BucketCount; ++step)
    {
        const Bucket& bucket = m_Buckets[pos];
        if (bucket.key == key)
            return static_cast<int32_t>(pos);
        // An empty bucket proves the key absent, as an insertion would have used it; a deleted one
        // does not, so the probe goes on past it.
        if (bucket.key == kEmptyKey)
            return -1;
        pos = (pos + step) & mask;
    }
    return -1;
}

void AssetReferenceStorage::Rebuild(int32_t liveToHold)
{
    uint32_t count = kMinBuckets;
    // 15 live entries fit 32 buckets because 30 < 32, while 16 need 64.
    while (static_cast<uint32_t>(liveToHold) * 2 >= count)
        count *= 2;

    Bucket* old = m_Buckets;
    const uint32_t oldCount = m_BucketCount;
    m_Buckets = static_cast<Bucket*>(VORNA_CALLOC(kMemAssetReference, count, sizeof(Bucket)));
    m_BucketCount = count;
    m_Live = 0;
    m_Deleted = 0;

    const uint32_t mask = count - 1;
    for (uint32_t i = 0; i < oldCount; ++i)
    {
        // Deleted markers are dropped here, so a rebuild at the same size still shortens the
        // probes; live entries are hashed again because their place depends on the mask.
        if (old[i].key == kEmptyKey || old[i].key == kDeletedKey)
            continue;
        uint32_t pos = HashInteger32(static_cast<uint32_t>(old[i].key)) & mask;
        for (uint32_t step = 1; m_Buckets[pos].key != kEmptyKey; ++step)
            pos = (pos + step) & mask;
        m_Buckets[pos] = old[i];
        ++m_Live;
    }
    FreeWithLabel(old, kMemAssetReference);
}

void AssetReferenceStorage::Retain(int32_t instanceID)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return;
    int32_t at = Find(instanceID);
    if (at >= 0)
    {
        ++m_Buckets[at].count;
        return;
    }

    // Keep live and deleted entries under half of the buckets; shrink below a fifth.
    const uint32_t used = static_cast<uint32_t>(m_Live + m_Deleted + 1);
    // With 32 buckets, 14 live and 1 deleted, used is 16 and Rebuild(15) keeps 32 buckets but
    // clears the marker. With 128 buckets and 25 live, 125 < 128 shrinks the table to 64.
    if (used * 2 >= m_BucketCount || (m_BucketCount > kMinBuckets && static_cast<uint32_t>(m_Live) * 5 < m_BucketCount))
        Rebuild(m_Live + 1);

    const uint32_t mask = m_BucketCount - 1;
    uint32_t pos = HashInteger32(static_cast<uint32_t>(instanceID)) & mask;
    // Find has already shown the ID to be absent, so the first deleted bucket on the path can be
    // reused without creating a duplicate.
    for (uint32_t step = 1; m_Buckets[pos].key != kEmptyKey && m_Buckets[pos].key != kDeletedKey; ++step)
        pos = (pos + step) & mask;
    if (m_Buckets[pos].key == kDeletedKey)
        --m_Deleted;
    m_Buckets[pos].key = instanceID;
    m_Buckets[pos].count = 1;
    ++m_Live;
}

void AssetReferenceStorage::Release(int32_t instanceID)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return;
    int32_t at = Find(instanceID);
    if (at < 0)
    {
        ErrorString(FormatString("Releasing an asset reference to instance %d that is not held", instanceID).c_str());
        return;
    }
    if (--m_Buckets[at].count > 0)
        return;
    // Marking the bucket empty instead would cut the probe path to keys that were placed beyond
    // it.
    m_Buckets[at].key = kDeletedKey;
    m_Buckets[at].count = 0;
    --m_Live;
    ++m_Deleted;
}

int32_t AssetReferenceStorage::GetCount(int32_t instanceID) const
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return 0;
    int32_t at = Find(instanceID);
    return at < 0 ? 0 : m_Buckets[at].count;
}

// The callback must not retain new IDs: a rebuild would move entries during the walk, so some
// could be skipped or visited twice.
void AssetReferenceStorage::ForEachInstanceID(void (*function)(int32_t instanceID, void* userData), void* userData) const
{
    for (uint32_t i = 0; i < m_BucketCount; ++i)
        if (m_Buckets[i].key != kEmptyKey && m_Buckets[i].key != kDeletedKey)
            function(m_Buckets[i].key, userData);
}

AssetReference::AssetReference(int32_t instanceID) : m_InstanceID(instanceID)
{
    if (m_InstanceID != 0)
        if (AssetReferenceStorage* storage = GetAssetReferenceStorage())
            storage->Retain(m_InstanceID);
}

AssetReference& AssetReference::operator=(const AssetReference& other)
{
    if (this != &other)
    {
        // The copy retains the new ID before its destructor releases the old one, so when both are
        // the same asset its count never touches 0 in between.
        AssetReference copy(other);
        std::swap(m_InstanceID, copy.m_InstanceID);
    }
    return *this;
}

AssetReference::~AssetReference()
{
    if (m_InstanceID != 0)
        if (AssetReferenceStorage* storage = GetAssetReferenceStorage())
            storage->Release(m_InstanceID);
}
