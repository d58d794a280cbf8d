// Open-addressing hash map from 64-bit keys (already hashes) to values. The probe
// starts at bucket (key >> 32) & (slots - 1) and steps by 1, 2, 3, ... The slot count is
// a power of two, at least 32; the map grows past half full and, after erasing, shrinks
// below a fifth full. An empty key must be set before use and a deleted key before
// erasing; neither can be stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "Runtime/Memory/Allocation.h"

// A slot has no state flag: its key alone tells whether it is empty, deleted or live. Lookups and
// erasures go through FindSlot, and erase only marks the slot. Growing, shrinking and purging of
// deleted slots wait for the next insert, whose ResizeDelta call builds a second map and swaps it
// in. A pointer from find therefore survives the erasure of other keys, but not an insert that
// rebuilds, even one that overwrites an existing key.
template<typename Value>
class DenseHashMap
{
public:
    static constexpr size_t kMinSlots = 32;

    struct Slot
    {
        uint64_t key;
        Value value;
    };

    DenseHashMap() = default;
    DenseHashMap(const DenseHashMap& other) { CopyFrom(other, other.m_SlotCount); }
    DenseHashMap& operator=(const DenseHashMap& other)
    {
        if (this != &other)
        {
            // The copy is complete before the swap; its destructor then frees the old slots.
            DenseHashMap copy(other);
            Swap(copy);
        }
        return *this;
    }
    ~DenseHashMap() { FreeSlots(); }

    void set_empty_key(uint64_t key)
    {
        m_EmptyKey = key;
        m_HasEmptyKey = true;
        // Existing elements are discarded, as the old slots were marked with the previous empty
        // key.
        FreeSlots();
        AllocateSlots(kMinSlots);
    }
    void set_deleted_key(uint64_t key)
    {
        // Slots already marked as deleted are not rewritten, so the key must stay the same once
        // something has been erased, and it must not equal a stored key.
        m_DeletedKey = key;
        m_UseDeleted = true;
    }

    size_t size() const { return m_Elements - m_Deleted; }
    bool empty() const { return size() == 0; }
    size_t bucket_count() const { return m_SlotCount; }

    Value* find(uint64_t key)
    {
        const size_t at = FindSlot(key);
        return at == kNotFound ? nullptr : &m_Slots[at].value;
    }
    const Value* find(uint64_t key) const { return const_cast<DenseHashMap*>(this)->find(key); }
    bool contains(uint64_t key) const { return FindSlot(key) != kNotFound; }

    // Inserts or overwrites; false when the key is the empty or deleted key.
    bool insert(uint64_t key, const Value& value)
    {
        if (!m_HasEmptyKey || key == m_EmptyKey || (m_UseDeleted && key == m_DeletedKey))
            return false;
        // Runs before the probe because a rebuild changes both the slot array and the mask.
        ResizeDelta(1);
        const size_t mask = m_SlotCount - 1;
        size_t bucket = static_cast<size_t>(key >> 32) & mask;
        size_t firstFree = kNotFound;
        for (size_t step = 1;; ++step)
        {
            Slot& slot = m_Slots[bucket];
            if (slot.key == key)
            {
                slot.value = value;
                return true;
            }
            if (slot.key == m_EmptyKey)
                break;
            // The first deleted slot is only remembered: the key may still sit further along, and
            // stopping here could store it twice.
            if (firstFree == kNotFound && m_UseDeleted && slot.key == m_DeletedKey)
                firstFree = bucket;
            bucket = (bucket + step) & mask;
        }
        if (firstFree != kNotFound)
        {
            // A reused slot is already counted in m_Elements, so only the deleted count changes.
            --m_Deleted;
            bucket = firstFree;
        }
        else
            ++m_Elements;
        m_Slots[bucket].key = key;
        m_Slots[bucket].value = value;
        return true;
    }

    // Needs the deleted key; true when the key was there.
    bool erase(uint64_t key)
    {
        if (!m_UseDeleted)
            return false;
        const size_t at = FindSlot(key);
        if (at == kNotFound)
            return false;
        // Marking it empty instead would end the probe early for keys stored beyond this slot. The
        // value is reset at once so that it does not keep its resources until the next rebuild.
        m_Slots[at].key = m_DeletedKey;
        m_Slots[at].value = Value();
        ++m_Deleted;
        m_ConsiderShrink = true;
        return true;
    }

    // Back to 32 empty slots.
    void clear()
    {
        if (!m_HasEmptyKey)
            return;
        FreeSlots();
        AllocateSlots(kMinSlots);
    }

    // Visits every live element as (key, value).
    template<typename Function>
    void for_each(Function&& function) const
    {
        for (size_t i = 0; i < m_SlotCount; ++i)
            if (IsLive(m_Slots[i].key))
                function(m_Slots[i].key, m_Slots[i].value);
    }

    void Swap(DenseHashMap& other) noexcept
    {
        // Both special keys and the thresholds must travel with the slots, which cannot be
        // interpreted without them.
        std::swap(m_Slots, other.m_Slots);
        std::swap(m_SlotCount, other.m_SlotCount);
        std::swap(m_Elements, other.m_Elements);
        std::swap(m_Deleted, other.m_Deleted);
        std::swap(m_EmptyKey, other.m_EmptyKey);
        std::swap(m_DeletedKey, other.m_DeletedKey);
        std::swap(m_HasEmptyKey, other.m_HasEmptyKey);
        std::swap(m_UseDeleted, other.m_UseDeleted);
        std::swap(m_ShrinkThreshold, other.m_ShrinkThreshold);
        std::swap(m_GrowThreshold, other.m_GrowThreshold);
        std::swap(m_ConsiderShrink, other.m_ConsiderShrink);
    }

private:
    static constexpr size_t kNotFound = ~size_t(0);

    bool IsLive(uint64_t key) const { return key != m_EmptyKey && !(m_UseDeleted && key == m_DeletedKey); }

    size_t FindSlot(uint64_t key) const
    {
        // The special keys are refused here, as a search for the empty key would otherwise match
        // an unused slot.
        if (m_SlotCount == 0 || !IsLive(key))
            return kNotFound;
        const size_t mask = m_SlotCount - 1;
        // Only the upper 32 bits choose the path, so keys that agree in them collide at each step.
        // With 32 slots and upper bits of 31, the probe visits 31, 0, 2, 5 and so on.
        size_t bucket = static_cast<size_t>(key >> 32) & mask;
        for (size_t step = 1;; ++step)
        {
            const uint64_t k = m_Slots[bucket].key;
            if (k == key)
                return bucket;
            if (k == m_EmptyKey)
                return kNotFound;
            // Growing steps over a power-of-two count reach every slot, and at least half of the
            // slots are kept empty, so the loop ends.
            bucket = (bucket + step) & mask;
        }
    }

    void AllocateSlots(size_t count)
    {
        // Overwrites m_Slots, so earlier slots must have been freed or swapped away.
        m_Slots = static_cast<Slot*>(AllocateWithLabel(count * sizeof(Slot), kMemSTL, alignof(Slot) > 16 ? int32_t(alignof(Slot)) : 16,
                                                       __FILE__, __LINE__));
        for (size_t i = 0; i < count; ++i)
            new (&m_Slots[i]) Slot { m_EmptyKey, Value() };
        m_SlotCount = count;
        m_Elements = 0;
        m_Deleted = 0;
        // Both limits round down: 64 slots give a shrink limit of 12 and a grow limit of 32.
        m_ShrinkThreshold = static_cast<size_t>(static_cast<double>(count) * 0.2);
        m_GrowThreshold = static_cast<size_t>(static_cast<double>(count) * 0.5);
        m_ConsiderShrink = false;
    }

    void FreeSlots()
    {
        if (m_Slots == nullptr)
            return;
        for (size_t i = 0; i < m_SlotCount; ++i)
            m_Slots[i].~Slot();
        FreeWithLabel(m_Slots, kMemSTL);
        m_Slots = nullptr;
        // The element counts are left alone; callers either allocate again, which resets them, or
        // are being destroyed.
        m_SlotCount = 0;
    }

    // A copy with the given slot count holding the live elements of other.
    void CopyFrom(const DenseHashMap& other, size_t slots)
    {
        m_EmptyKey = other.m_EmptyKey;
        m_DeletedKey = other.m_DeletedKey;
        m_HasEmptyKey = other.m_HasEmptyKey;
        m_UseDeleted = other.m_UseDeleted;
        if (!m_HasEmptyKey)
            return;
        AllocateSlots(slots);
        // Deleted slots are not visited, so a copy starts without them.
        other.for_each([this](uint64_t key, const Value& value) { insert(key, value); });
    }

    void Rebuild(size_t slots)
    {
        DenseHashMap copy;
        copy.CopyFrom(*this, slots);
        Swap(copy);
    }

    void MaybeShrink()
    {
        const size_t live = size();
        if (live < m_ShrinkThreshold && m_SlotCount > kMinSlots)
        {
            size_t c = m_SlotCount;
            size_t h = c / 2;
            // With slot counts that are powers of two, c >= 66 means at least 128, so h never
            // falls below 32. For 128 slots and 10 live elements, 10 < 12.8 halves once more and
            // the map is rebuilt with 32; with 20 live ones it gets 64.
            while (c >= 66 && static_cast<double>(live) < 0.2 * static_cast<double>(h))
            {
                c = h;
                h = c / 2;
            }
            Rebuild(h);
        }
        // Not checked again until another erase sets the flag.
        m_ConsiderShrink = false;
    }

    // Makes room for n more elements.
    void ResizeDelta(size_t n)
    {
        if (m_ConsiderShrink)
            MaybeShrink();
        // Deleted slots count here because they lengthen probes just as live ones do.
        if (m_SlotCount >= kMinSlots && m_Elements + n <= m_GrowThreshold)
            return;
        size_t slots = kMinSlots;
        const size_t wanted = size() + n;
        // Sized by live elements only. In a full half of 32 slots, 16 live ones plus 1 lead to 64
        // slots, while 6 live and 10 deleted ones lead to 32 again, merely purged.
        while (static_cast<double>(wanted) >= static_cast<double>(slots) * 0.5)
            slots *= 2;
        Rebuild(slots);
    }

    Slot* m_Slots = nullptr;
    size_t m_SlotCount = 0;
    size_t m_Elements = 0; // live and deleted
    size_t m_Deleted = 0;
    uint64_t m_EmptyKey = 0;
    uint64_t m_DeletedKey = 0;
    bool m_HasEmptyKey = false;
    bool m_UseDeleted = false;
    size_t m_ShrinkThreshold = 0;
    size_t m_GrowThreshold = 0;
    bool m_ConsiderShrink = false;
};
