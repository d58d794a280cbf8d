/*
 * Hashes runs of 16-byte keys and keeps plain hash lists sorted and unique, so that two sets can
 * be compared by one value.
 */
#include "Runtime/GI/SortedKeyArray.h"

#include "Runtime/Utilities/SpookyHash.h"

Hash128 HashSortedKeys(const Hash128* keys, size_t count, size_t stride)
{
    Hash128 hash;
    // Walking by bytes lets the keys sit at the front of larger entries; the null pointer passed
    // for an empty set is not read.
    const uint8_t* at = reinterpret_cast<const uint8_t*>(keys);
    for (size_t i = 0; i < count; ++i, at += stride)
        SpookyHash::Hash128(at, sizeof(Hash128), &hash.u64[0], &hash.u64[1]);
    return hash;
}

void InsertSortedUnique(dynamic_array<Hash128>& list, const Hash128& value)
{
    Hash128* at = std::lower_bound(list.begin(), list.end(), value);
    if (at == list.end() || !(*at == value))
        list.insert(at, value);
}
