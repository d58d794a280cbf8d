/*
 * Remembers which method a class has for a name in a hash table with open addressing, created at
 * engine initialisation or on first use. LazyFindMethod hashes the name, probes the table with
 * class and hash, and on a miss searches the hierarchy and stores what it got. The table and the
 * search counter are plain process-wide variables without a lock, so calls must not overlap
 * between threads.
 */
#include "Runtime/GameScripts/LazyScriptCache.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace
{
constexpr uint32_t kNameSeed = 0xD00DD00Du;
constexpr uint32_t kBucketSeed = 438422212u;
constexpr size_t kMinimumBuckets = 32;

struct Key
{
    ScriptingClassPtr klass;
    uint32_t nameHash;
    // The key is hashed as raw bytes, so this field is explicit and set to 0; otherwise equal keys
    // could hash differently.
    uint32_t padding;
};

struct Bucket
{
    Key key;
    ScriptingMethodPtr method;
    bool used;
};

// The capacity is 0 or a power of two, which the index mask relies on. At most half the buckets
// are used, so a probe ends at an unused one. Entries are never removed singly, which would break
// probe chains.
class Table
{
public:
    ~Table() { FreeBuckets(); }

    // The return value tells a hit, not the method: a remembered failed search returns true with a
    // null method.
    bool Find(const Key& key, ScriptingMethodPtr& method) const
    {
        if (m_Buckets == nullptr)
            return false;
        const size_t mask = m_Capacity - 1;
        size_t index = Hash(key) & mask;
        // The step grows by one each round, so a start at 5 probes 5, 6, 8, 11. With a
        // power-of-two capacity this pattern reaches every bucket.
        for (size_t step = 1; m_Buckets[index].used; index = (index + step++) & mask)
        {
            if (Same(m_Buckets[index].key, key))
            {
                method = m_Buckets[index].method;
                return true;
            }
        }
        return false;
    }

    // Does not look for an equal key, so the caller must have missed with Find first.
    void Insert(const Key& key, ScriptingMethodPtr method)
    {
        // Grows before placing: with 32 buckets the 16th entry still fits (16 * 2 = 32), and the
        // 17th (34) doubles the table to 64.
        if (m_Buckets == nullptr)
            Allocate(kMinimumBuckets);
        else if ((m_Count + 1) * 2 > m_Capacity)
            Rehash(m_Capacity * 2);
        Place(key, method);
        ++m_Count;
    }

    void Clear()
    {
        FreeBuckets();
        Allocate(kMinimumBuckets);
    }

    size_t GetCount() const { return m_Count; }

private:
    static uint32_t Hash(const Key& key) { return MurmurHash2(&key, sizeof(Key), kBucketSeed); }
    static bool Same(const Key& a, const Key& b) { return a.klass == b.klass && a.nameHash == b.nameHash; }

    void Place(const Key& key, ScriptingMethodPtr method)
    {
        const size_t mask = m_Capacity - 1;
        size_t index = Hash(key) & mask;
        for (size_t step = 1; m_Buckets[index].used; index = (index + step++) & mask)
        {
        }
        m_Buckets[index] = {key, method, true};
    }

    void Allocate(size_t capacity)
    {
        m_Buckets = static_cast<Bucket*>(AllocateWithLabel(sizeof(Bucket) * capacity, kMemLazyScriptCache, 16, __FILE__, __LINE__));
        // Zeroed memory makes every bucket unused, which is what ends a probe.
        std::memset(static_cast<void*>(m_Buckets), 0, sizeof(Bucket) * capacity);
        m_Capacity = capacity;
        m_Count = 0;
    }

    void Rehash(size_t capacity)
    {
        // Allocate overwrites all three fields, so the old values are saved first. Place does not
        // count, so the count is put back afterwards.
        Bucket* old = m_Buckets;
        const size_t oldCapacity = m_Capacity;
        const size_t count = m_Count;
        Allocate(capacity);
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].used)
                Place(old[i].key, old[i].method);
        m_Count = count;
        FreeWithLabel(old, kMemLazyScriptCache);
    }

    void FreeBuckets()
    {
        if (m_Buckets != nullptr)
            FreeWithLabel(m_Buckets, kMemLazyScriptCache);
        m_Buckets = nullptr;
        m_Capacity = 0;
        m_Count = 0;
    }

    Bucket* m_Buckets = nullptr;
    size_t m_Capacity = 0;
    size_t m_Count = 0;
};

Table* s_Table = nullptr;
uint64_t s_Searches = 0;

void CreateTable(void*)
{
    // Runs both from the initialisation list and from LazyFindMethod; whichever comes first
    // creates the table and the other changes nothing.
    if (s_Table == nullptr)
        s_Table = VORNA_NEW(Table, kMemLazyScriptCache)();
}

void DestroyTable(void*)
{
    VORNA_DELETE(s_Table, kMemLazyScriptCache);
    s_Table = nullptr;
}
const InitCleanupPairRegistrar s_TableLifetime(&CreateTable, &DestroyTable, 0);
}

uint32_t MurmurHash2(const void* data, int32_t length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995u;
    const int r = 24;
    uint32_t h = seed ^ static_cast<uint32_t>(length);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    while (length >= 4)
    {
        uint32_t k;
        // Copied bytewise because the data need not be aligned for a 32-bit read.
        std::memcpy(&k, bytes, 4);
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        bytes += 4;
        length -= 4;
    }
    // Folds in the last one to three bytes. A name of 6 bytes is one block plus a tail of 2: case
    // 2 takes byte 5, then falls through to case 1 for byte 4 and the multiplication.
    switch (length)
    {
        case 3: h ^= static_cast<uint32_t>(bytes[2]) << 16; [[fallthrough]];
        case 2: h ^= static_cast<uint32_t>(bytes[1]) << 8; [[fallthrough]];
        case 1:
            h ^= bytes[0];
            h *= m;
            break;
        default: break;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

ScriptingMethodPtr LazyFindMethod(ScriptingClassPtr klass, const char* name)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    CreateTable(nullptr);
    const Key key{klass, MurmurHash2(name, static_cast<int32_t>(std::strlen(name)), kNameSeed), 0};
    ScriptingMethodPtr method = nullptr;
    if (s_Table->Find(key, method))
        return method;
    ++s_Searches;
    method = ScriptingFindMethodInHierarchy(klass, name, kScriptingSearchInstanceOnly);
    s_Table->Insert(key, method);
    return method;
}

void ClearLazyScriptCache()
{
    if (s_Table != nullptr)
        s_Table->Clear();
}

size_t GetLazyScriptCacheSize()
{
    return s_Table != nullptr ? s_Table->GetCount() : 0;
}

uint64_t GetLazyScriptCacheSearchCount()
{
    // Clearing the table does not reset this count.
    return s_Searches;
}
