// An open-addressing map keyed by an unordered pair of colliders: the key holds the collider
// with the lower instance ID first, so (a, b) and (b, a) are one entry. Buckets are a power of
// two (at least 32); the table grows when half full and shrinks below a fifth. Erasing during a
// walk is allowed: a walk visits the buckets in order and the table is only resized on insert.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Collider2D;

struct ColliderPair2D
{
    Collider2D* first = nullptr;
    Collider2D* second = nullptr;
    bool operator==(const ColliderPair2D& other) const { return first == other.first && second == other.second; }
};

// The key of two colliders in instance-ID order.
ColliderPair2D MakeColliderPair2D(Collider2D* a, Collider2D* b);

template<class Value>
class ColliderPairMap2D
{
public:
    static constexpr size_t kMinBuckets = 32;

    ColliderPairMap2D() { Rebuild(kMinBuckets); }

    size_t size() const { return m_Count; }
    size_t bucket_count() const { return m_Keys.size(); }

    Value* Find(const ColliderPair2D& key)
    {
        const size_t index = Probe(key);
        return m_Keys[index] == key ? &m_Values[index] : nullptr;
    }

    // The entry for the key, inserted default-constructed when missing.
    Value& FindOrInsert(const ColliderPair2D& key, bool& inserted)
    {
        inserted = false;
        if (Value* found = Find(key))
            return *found;
        if ((m_Count + m_Deleted + 1) * 2 > m_Keys.size())
            Rebuild(m_Count * 2 + 2 > m_Keys.size() ? m_Keys.size() * 2 : m_Keys.size());
        size_t index = Hash(key) & (m_Keys.size() - 1);
        while (!IsEmpty(m_Keys[index]) && !IsDeleted(m_Keys[index]))
            index = (index + 1) & (m_Keys.size() - 1);
        if (IsDeleted(m_Keys[index]))
            --m_Deleted;
        m_Keys[index] = key;
        m_Values[index] = Value();
        ++m_Count;
        inserted = true;
        return m_Values[index];
    }

    void Erase(const ColliderPair2D& key)
    {
        const size_t index = Probe(key);
        if (m_Keys[index] == key)
            EraseAt(index);
    }

    // Calls visit(key, value) for every entry in bucket order; visit returns true to erase it.
    // The table shrinks afterwards when it fell below a fifth.
    template<class Visit>
    void Walk(Visit visit)
    {
        for (size_t index = 0; index < m_Keys.size(); ++index)
            if (!IsEmpty(m_Keys[index]) && !IsDeleted(m_Keys[index]) && visit(m_Keys[index], m_Values[index]))
                EraseAt(index);
        ShrinkIfSparse();
    }

    void Clear() { Rebuild(kMinBuckets); }

private:
    static ColliderPair2D DeletedKey()
    {
        Collider2D* mark = reinterpret_cast<Collider2D*>(~uintptr_t(0));
        return ColliderPair2D{mark, mark};
    }
    static bool IsEmpty(const ColliderPair2D& key) { return key.first == nullptr && key.second == nullptr; }
    static bool IsDeleted(const ColliderPair2D& key) { return key == DeletedKey(); }
    static size_t Hash(const ColliderPair2D& key)
    {
        const uint64_t a = reinterpret_cast<uintptr_t>(key.first);
        const uint64_t b = reinterpret_cast<uintptr_t>(key.second);
        uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
        h ^= h >> 29;
        return size_t(h);
    }

    // The key's bucket, or the empty bucket that ends its probe.
    size_t Probe(const ColliderPair2D& key) const
    {
        size_t index = Hash(key) & (m_Keys.size() - 1);
        while (!IsEmpty(m_Keys[index]) && !(m_Keys[index] == key))
            index = (index + 1) & (m_Keys.size() - 1);
        return index;
    }

    void EraseAt(size_t index)
    {
        m_Keys[index] = DeletedKey();
        m_Values[index] = Value();
        --m_Count;
        ++m_Deleted;
    }

    void ShrinkIfSparse()
    {
        size_t buckets = m_Keys.size();
        while (buckets > kMinBuckets && m_Count * 5 < buckets)
            buckets /= 2;
        if (buckets != m_Keys.size())
            Rebuild(buckets);
    }

    void Rebuild(size_t buckets)
    {
        while (buckets > kMinBuckets && m_Count * 2 >= buckets)
            buckets *= 2;
        std::vector<ColliderPair2D> keys(std::move(m_Keys));
        std::vector<Value> values(std::move(m_Values));
        m_Keys.assign(buckets < kMinBuckets ? kMinBuckets : buckets, ColliderPair2D{});
        m_Values.assign(m_Keys.size(), Value());
        m_Count = 0;
        m_Deleted = 0;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            if (IsEmpty(keys[i]) || IsDeleted(keys[i]))
                continue;
            size_t index = Probe(keys[i]);
            m_Keys[index] = keys[i];
            m_Values[index] = values[i];
            ++m_Count;
        }
    }

    std::vector<ColliderPair2D> m_Keys;
    std::vector<Value> m_Values;
    size_t m_Count = 0;
    size_t m_Deleted = 0;
};
