// A set of entries keyed by their first 16 bytes (a Hash128), kept unsorted while it is built and
// sorted (adjacent duplicates dropped, the first kept) before any lookup or ordered walk. Its
// content hash (SpookyHash of the keys in order, chained from zero seeds) tells in one comparison
// whether two sets hold the same keys.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/dynamic_array.h"

// The entry of a set without payload.
struct SortedKey
{
    Hash128 key;
};

// The content hash of keys in order.
Hash128 HashSortedKeys(const Hash128* keys, size_t count, size_t stride);
// Inserts the value into an ascending list of hashes unless it holds it already.
void InsertSortedUnique(dynamic_array<Hash128>& list, const Hash128& value);

template<class Entry>
class SortedKeyArray
{
public:
    SortedKeyArray() : m_Entries(kMemDefault) {}

    size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    const Entry& operator[](size_t i) const { return m_Entries[i]; }
    Entry& operator[](size_t i) { return m_Entries[i]; }
    const Entry* begin() const { return m_Entries.begin(); }
    const Entry* end() const { return m_Entries.end(); }

    void Append(const Entry& entry)
    {
        m_Entries.push_back(entry);
        Touch();
    }
    template<class Iterator>
    void AppendRange(Iterator first, Iterator last)
    {
        const size_t needed = m_Entries.size() + size_t(last - first);
        if (needed > m_Entries.capacity())
            m_Entries.reserve(std::max(m_Entries.capacity() * 2, needed));
        for (; first != last; ++first)
            m_Entries.push_back(*first);
        Touch();
    }
    // The last entry moves into its place.
    void RemoveAt(size_t index)
    {
        m_Entries[index] = m_Entries.back();
        m_Entries.pop_back();
        Touch();
    }
    void Clear()
    {
        m_Entries.clear();
        m_Entries.shrink_to_fit();
        Touch();
    }
    void Sort()
    {
        if (!m_NeedsSort)
            return;
        const auto less = [](const Entry& a, const Entry& b) { return a.key < b.key; };
        // A sorted set is mostly appended to: its sorted front stays and the few entries after it
        // go in one by one, each after its equals, which orders them as the stable sort does.
        Entry* const first = m_Entries.begin();
        Entry* const sortedEnd = std::is_sorted_until(first, m_Entries.end(), less);
        if (m_Entries.end() - sortedEnd <= kFewToInsert)
        {
            for (Entry* next = sortedEnd; next != m_Entries.end(); ++next)
                std::rotate(std::upper_bound(first, next, *next, less), next, next + 1);
        }
        else
            std::stable_sort(first, m_Entries.end(), less);
        auto last = std::unique(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) { return a.key == b.key; });
        m_Entries.resize(size_t(last - m_Entries.begin()));
        m_NeedsSort = false;
    }
    // The position of the key, or -1.
    int64_t Find(const Hash128& key)
    {
        Sort();
        const Entry* at = std::lower_bound(m_Entries.begin(), m_Entries.end(), key, [](const Entry& e, const Hash128& k) { return e.key < k; });
        return at != m_Entries.end() && at->key == key ? int64_t(at - m_Entries.begin()) : -1;
    }
    const Hash128& GetContentHash()
    {
        Sort();
        if (m_HashDirty)
        {
            m_ContentHash = HashSortedKeys(m_Entries.empty() ? nullptr : &m_Entries[0].key, m_Entries.size(), sizeof(Entry));
            m_HashDirty = false;
        }
        return m_ContentHash;
    }

    // Every wanted key missing from current into toAdd, every current entry missing from wanted
    // into toRemove; answers how many. Equal content hashes answer 0 at once when both are known;
    // a stale hash is not worth a pass of its own, since the walk costs no more and finds equal
    // sets as surely (they then share one hash, so the next unchanged call answers at once).
    template<class Other>
    static size_t Difference(SortedKeyArray& current, SortedKeyArray<Other>& wanted, dynamic_array<Other>& toAdd, dynamic_array<Entry>& toRemove)
    {
        toAdd.clear();
        toRemove.clear();
        current.Sort();
        wanted.Sort();
        if (!current.m_HashDirty && !wanted.m_HashDirty)
        {
            if (current.m_ContentHash == wanted.m_ContentHash)
                return 0;
        }
        else if (current.Size() == wanted.Size() && SameKeys(current, wanted))
        {
            const Hash128 hash = current.m_HashDirty ? wanted.GetContentHash() : current.m_ContentHash;
            current.m_ContentHash = wanted.m_ContentHash = hash;
            current.m_HashDirty = wanted.m_HashDirty = false;
            return 0;
        }
        size_t i = 0, j = 0;
        while (i < current.Size() || j < wanted.Size())
        {
            if (j == wanted.Size() || (i < current.Size() && current[i].key < wanted[j].key))
                toRemove.push_back(current[i++]);
            else if (i == current.Size() || wanted[j].key < current[i].key)
                toAdd.push_back(wanted[j++]);
            else
            {
                ++i;
                ++j;
            }
        }
        return toAdd.size() + toRemove.size();
    }

private:
    template<class>
    friend class SortedKeyArray;

    // Past this many entries after the sorted front, a whole sort costs less than putting each in.
    static constexpr ptrdiff_t kFewToInsert = 8;

    template<class Other>
    static bool SameKeys(const SortedKeyArray& a, const SortedKeyArray<Other>& b)
    {
        for (size_t i = 0; i < a.Size(); ++i)
            if (a[i].key != b[i].key)
                return false;
        return true;
    }

    void Touch()
    {
        m_NeedsSort = true;
        m_HashDirty = true;
    }

    dynamic_array<Entry> m_Entries;
    bool m_NeedsSort = false;
    Hash128 m_ContentHash;
    bool m_HashDirty = true;
};
