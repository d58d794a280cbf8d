/*
 * Builds each record's secret and guards the map that records the blocks which cannot carry a tag.
 * Every map access here runs under m_Mutex, while the tag checks never enter these functions.
 * TakeFrom moves a whole record, map and secret together, to a new holder.
 */
#include "Runtime/Memory/HeapBlockOwnership.h"

#include <atomic>
#include <chrono>

namespace
{
std::atomic<uint64_t> s_OwnershipRecordCount{ 0 };

// splitmix64: every record gets a secret of its own, so one allocator's tag never reads as
// another's.
uint64_t MixOwnershipSecret(uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}
}

HeapBlockOwnership::HeapBlockOwnership()
{
    const uint64_t ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter sits in the high bits, so two records built at one address within the same clock
    // tick still start from different values.
    m_Secret = MixOwnershipSecret(reinterpret_cast<uintptr_t>(this) ^ (s_OwnershipRecordCount.fetch_add(1) << 40) ^ ticks);
}

HeapBlockOwnership::~HeapBlockOwnership()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Map.Clear(m_MapBookkeeping);
}

bool HeapBlockOwnership::MarkInMap(void* user)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Map.Insert(user, m_MapBookkeeping);
}

void HeapBlockOwnership::UnmarkInMap(void* user)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Map.Remove(user, m_MapBookkeeping);
}

bool HeapBlockOwnership::MapContains(const void* user) const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Map.Contains(user);
}

uint64_t HeapBlockOwnership::GetMapBookkeeping() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_MapBookkeeping;
}

void HeapBlockOwnership::TakeFrom(HeapBlockOwnership& other)
{
    Mutex::AutoLock lock(m_Mutex);
    Mutex::AutoLock otherLock(other.m_Mutex);
    m_Map.TakeFrom(other.m_Map);
    m_MapBookkeeping = other.m_MapBookkeeping;
    other.m_MapBookkeeping = 0;
    // Tags in live blocks were mixed with the other record's secret, so adopting it keeps them
    // valid without visiting a block. Tags made with the old secret stop matching, so this record
    // should hold no blocks yet.
    m_Secret = other.m_Secret;
    // The other record keeps answering for nothing.
    other.m_Secret = MixOwnershipSecret(other.m_Secret);
}
