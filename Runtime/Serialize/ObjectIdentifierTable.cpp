#include "Runtime/Serialize/ObjectIdentifierTable.h"

#include "Runtime/Memory/Allocation.h"

namespace
{
constexpr size_t kMinIdentifierSlots = 32;
}

ObjectIdentifierTable::~ObjectIdentifierTable()
{
    VORNA_FREE(kMemSTL, m_Slots);
}

size_t ObjectIdentifierTable::Hash(const ObjectIdentifier& identifier)
{
    // Both halves mixed through the 64-bit finaliser, so neighbouring local IDs and file
    // indices spread over the whole table.
    uint64_t h = uint64_t(identifier.localIdentifier) * 0x9E3779B97F4A7C15ull ^
                 uint64_t(uint32_t(identifier.serializedFileIndex)) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return size_t(h);
}

int32_t ObjectIdentifierTable::Find(const ObjectIdentifier& identifier) const
{
    if (m_Used == m_Deleted)
        return 0;
    const size_t mask = m_SlotCount - 1;
    size_t index = Hash(identifier) & mask;
    for (size_t step = 1;; ++step)
    {
        const Slot& slot = m_Slots[index];
        if (slot.instanceID == kEmpty)
            return 0;
        if (slot.instanceID > 0 && slot.identifier == identifier)
            return slot.instanceID;
        index = (index + step) & mask;
    }
}

void ObjectIdentifierTable::Insert(const ObjectIdentifier& identifier, int32_t instanceID)
{
    // Doubles as soon as live entries would pass a quarter of the slots, so the size follows
    // the most entries ever held and the same inserts and erases repeated never grow it (sized
    // when deleted slots happened to fill it, it grew on a later repeat of the same work); deleted
    // slots are dropped at the same size once they and the live ones would pass a half, so every
    // probe meets an empty slot.
    if ((GetCount() + 1) * 4 > m_SlotCount)
        Rebuild(m_SlotCount == 0 ? kMinIdentifierSlots : m_SlotCount * 2);
    else if ((m_Used + 1) * 2 > m_SlotCount)
        Rebuild(m_SlotCount);
    const size_t mask = m_SlotCount - 1;
    size_t index = Hash(identifier) & mask;
    for (size_t step = 1; m_Slots[index].instanceID > 0; ++step)
        index = (index + step) & mask;
    if (m_Slots[index].instanceID == kDeleted)
        --m_Deleted;
    else
        ++m_Used;
    m_Slots[index] = {identifier, instanceID};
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
        if (slot.instanceID > 0 && slot.identifier == identifier)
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
        size_t index = Hash(old[i].identifier) & mask;
        for (size_t step = 1; m_Slots[index].instanceID != kEmpty; ++step)
            index = (index + step) & mask;
        m_Slots[index] = old[i];
        ++m_Used;
    }
    VORNA_FREE(kMemSTL, old);
}
