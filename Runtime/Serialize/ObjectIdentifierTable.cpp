#include "Runtime/Serialize/ObjectIdentifierTable.h"

#include <cstdint>

#include "Runtime/Memory/Allocation.h"

namespace
{
constexpr size_t kMinIdentifierSlots = 32;
constexpr uint32_t kRunLog2 = 4;
}

ObjectIdentifierTable::~ObjectIdentifierTable()
{
    VORNA_FREE(kMemSTL, m_Slots);
}

size_t ObjectIdentifierTable::Hash(const ObjectIdentifier& identifier)
{
    // Runs of 16 consecutive local IDs of a file take 16 neighbouring slots, and the runs are
    // spread by mixing the run number and the file index through the 64-bit finaliser: a file's
    // objects are remembered and looked up in local-ID order, so a load touches each cache line
    // of the table once for several objects. Scattered local IDs spread as before; nothing sees
    // the slot order (a file's entries are visited only into sets or to erase them).
    const uint64_t localID = uint64_t(identifier.localIdentifier);
    uint64_t h = (localID >> kRunLog2) * 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(identifier.serializedFileIndex)) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return size_t(h << kRunLog2 | (localID & ((1u << kRunLog2) - 1)));
}

template<bool kFindPlace>
int32_t ObjectIdentifierTable::Probe(const ObjectIdentifier& identifier, size_t& insertAt) const
{
    const size_t mask = m_SlotCount - 1;
    size_t index = Hash(identifier) & mask;
    for (size_t step = 1;; ++step)
    {
        const Slot& slot = m_Slots[index];
        if (kFindPlace && slot.instanceID <= 0 && insertAt == SIZE_MAX)
            insertAt = index;
        if (slot.instanceID == kEmpty)
            return 0;
        if (slot.Holds(identifier))
            return slot.instanceID;
        index = (index + step) & mask;
    }
}

int32_t ObjectIdentifierTable::Find(const ObjectIdentifier& identifier) const
{
    if (m_Used == m_Deleted)
        return 0;
    size_t unused = 0;
    return Probe<false>(identifier, unused);
}

int32_t ObjectIdentifierTable::Find(const ObjectIdentifier& identifier, size_t& insertAt) const
{
    insertAt = SIZE_MAX;
    if (m_SlotCount == 0)
        return 0;
    // Without live entries the first slot of the probe holds none.
    if (m_Used == m_Deleted)
    {
        insertAt = Hash(identifier) & (m_SlotCount - 1);
        return 0;
    }
    return Probe<true>(identifier, insertAt);
}

void ObjectIdentifierTable::Prefetch(const ObjectIdentifier& identifier) const
{
    if (m_SlotCount != 0)
        __builtin_prefetch(&m_Slots[Hash(identifier) & (m_SlotCount - 1)]);
}

size_t ObjectIdentifierTable::GrownSlotCount(size_t additional) const
{
    size_t count = m_SlotCount == 0 ? kMinIdentifierSlots : m_SlotCount;
    while ((GetCount() + additional) * 4 > count)
        count *= 2;
    return count;
}

void ObjectIdentifierTable::Reserve(size_t additional)
{
    const size_t target = GrownSlotCount(additional);
    if (target != m_SlotCount)
        Rebuild(target);
}

void ObjectIdentifierTable::Insert(const ObjectIdentifier& identifier, int32_t instanceID)
{
    // Doubles as soon as live entries would pass a quarter of the slots, so the size follows
    // the most entries ever held and the same inserts and erases repeated never grow it (sized
    // when deleted slots happened to fill it, it grew on a later repeat of the same work); deleted
    // slots are dropped at the same size once they and the live ones would pass a half, so every
    // probe meets an empty slot.
    if ((GetCount() + 1) * 4 > m_SlotCount)
        Rebuild(GrownSlotCount(1));
    else if ((m_Used + 1) * 2 > m_SlotCount)
        Rebuild(m_SlotCount);
    const size_t mask = m_SlotCount - 1;
    size_t index = Hash(identifier) & mask;
    for (size_t step = 1; m_Slots[index].instanceID > 0; ++step)
        index = (index + step) & mask;
    Place(index, identifier, instanceID);
}

void ObjectIdentifierTable::InsertAt(const ObjectIdentifier& identifier, int32_t instanceID, size_t insertAt)
{
    // A rebuild moves every slot: the place is found again.
    if (insertAt == SIZE_MAX || InsertRebuilds())
        Insert(identifier, instanceID);
    else
        Place(insertAt, identifier, instanceID);
}

void ObjectIdentifierTable::Place(size_t index, const ObjectIdentifier& identifier, int32_t instanceID)
{
    if (m_Slots[index].instanceID == kDeleted)
        --m_Deleted;
    else
        ++m_Used;
    m_Slots[index] = {identifier.serializedFileIndex, instanceID, identifier.localIdentifier};
}

void ObjectIdentifierTable::Erase(const ObjectIdentifier& identifier)
{
    if (m_Used == m_Deleted)
        return;
    const size_t mask = m_SlotCount - 1;
    size_t index = Hash(identifier) & mask;
    for (size_t step = 1;; ++step)
    {
        Slot& slot = m_Slots[index];
        if (slot.instanceID == kEmpty)
            return;
        if (slot.Holds(identifier))
        {
            slot.instanceID = kDeleted;
            ++m_Deleted;
            return;
        }
        index = (index + step) & mask;
    }
}

void ObjectIdentifierTable::Rebuild(size_t slotCount)
{
    Slot* old = m_Slots;
    const size_t oldCount = m_SlotCount;
    m_Slots = static_cast<Slot*>(VORNA_MALLOC(kMemSTL, slotCount * sizeof(Slot)));
    for (size_t i = 0; i < slotCount; ++i)
        m_Slots[i].instanceID = kEmpty;
    m_SlotCount = slotCount;
    m_Used = 0;
    m_Deleted = 0;
    const size_t mask = slotCount - 1;
    for (size_t i = 0; i < oldCount; ++i)
    {
        if (old[i].instanceID <= 0)
            continue;
        size_t index = Hash(old[i].Identifier()) & mask;
        for (size_t step = 1; m_Slots[index].instanceID != kEmpty; ++step)
            index = (index + step) & mask;
        m_Slots[index] = old[i];
        ++m_Used;
    }
    VORNA_FREE(kMemSTL, old);
}
