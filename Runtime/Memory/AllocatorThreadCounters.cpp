#include "Runtime/Memory/AllocatorThreadCounters.h"

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"

thread_local constinit AllocatorCounterSlots* t_AllocatorCounterSlots = nullptr;

namespace
{
// What the registry lock guards: the columns in use, every live thread's slots, and the counts
// of threads that have exited.
struct CounterRegistry
{
    Mutex mutex;
    uint64_t columnsInUse = 0;
    AllocatorCounterSlots* threads = nullptr;
    int64_t exitedBytes[kMaxAllocatorCounters] = {};
    int64_t exitedBlocks[kMaxAllocatorCounters] = {};
};

CounterRegistry& GetCounterRegistry()
{
    static CounterRegistry s_Registry;
    return s_Registry;
}

// Folds the exiting thread's slots into the totals; counts the thread makes after that (from
// later thread-local destructors) go straight to the totals.
struct AllocatorCounterReaper
{
    void Arm() {}
    ~AllocatorCounterReaper()
    {
        AllocatorCounterSlots* slots = t_AllocatorCounterSlots;
        t_AllocatorCounterSlots = nullptr;
        exited = true;
        if (slots == nullptr)
            return;
        CounterRegistry& registry = GetCounterRegistry();
        {
            Mutex::AutoLock lock(registry.mutex);
            for (int32_t column = 0; column < kMaxAllocatorCounters; ++column)
            {
                registry.exitedBytes[column] += slots->slots[column].bytes.load(std::memory_order_relaxed);
                registry.exitedBlocks[column] += slots->slots[column].blocks.load(std::memory_order_relaxed);
            }
            if (slots->previous != nullptr)
                slots->previous->next = slots->next;
            else
                registry.threads = slots->next;
            if (slots->next != nullptr)
                slots->next->previous = slots->previous;
        }
        MemoryManager::LowLevelFree(slots);
    }
    bool exited = false;
};

thread_local AllocatorCounterReaper t_AllocatorCounterReaper;
}

AllocatorThreadCounters::AllocatorThreadCounters()
{
    CounterRegistry& registry = GetCounterRegistry();
    Mutex::AutoLock lock(registry.mutex);
    if (~registry.columnsInUse == 0)
        __builtin_trap();
    m_Column = __builtin_ctzll(~registry.columnsInUse);
    registry.columnsInUse |= uint64_t(1) << m_Column;
}

AllocatorThreadCounters::~AllocatorThreadCounters()
{
    CounterRegistry& registry = GetCounterRegistry();
    Mutex::AutoLock lock(registry.mutex);
    // The next allocator to take the column starts from zero in every thread.
    for (AllocatorCounterSlots* slots = registry.threads; slots != nullptr; slots = slots->next)
    {
        AllocatorCounterSlot& slot = slots->slots[m_Column];
        slot.bytes.store(0, std::memory_order_relaxed);
        slot.blocks.store(0, std::memory_order_relaxed);
        slot.highest.store(0, std::memory_order_relaxed);
    }
    registry.exitedBytes[m_Column] = 0;
    registry.exitedBlocks[m_Column] = 0;
    registry.columnsInUse &= ~(uint64_t(1) << m_Column);
}

void AllocatorThreadCounters::AddWithoutSlots(int64_t bytes, int64_t blocks)
{
    CounterRegistry& registry = GetCounterRegistry();
    if (t_AllocatorCounterReaper.exited)
    {
        {
            Mutex::AutoLock lock(registry.mutex);
            registry.exitedBytes[m_Column] += bytes;
            registry.exitedBlocks[m_Column] += blocks;
        }
        RaisePeak();
        return;
    }
    // The slots come from the C library: counting must not allocate through the manager.
    auto* slots = static_cast<AllocatorCounterSlots*>(MemoryManager::LowLevelCallocate(1, sizeof(AllocatorCounterSlots)));
    if (slots == nullptr)
        __builtin_trap();
    t_AllocatorCounterReaper.Arm();
    {
        Mutex::AutoLock lock(registry.mutex);
        slots->next = registry.threads;
        if (registry.threads != nullptr)
            registry.threads->previous = slots;
        registry.threads = slots;
    }
    t_AllocatorCounterSlots = slots;
    Add(bytes, blocks);
}

AllocatorThreadCounters::Totals AllocatorThreadCounters::Sum() const
{
    CounterRegistry& registry = GetCounterRegistry();
    Mutex::AutoLock lock(registry.mutex);
    Totals totals{ registry.exitedBytes[m_Column], registry.exitedBlocks[m_Column] };
    for (const AllocatorCounterSlots* slots = registry.threads; slots != nullptr; slots = slots->next)
    {
        totals.bytes += slots->slots[m_Column].bytes.load(std::memory_order_relaxed);
        totals.blocks += slots->slots[m_Column].blocks.load(std::memory_order_relaxed);
    }
    return totals;
}

void AllocatorThreadCounters::RaisePeak() const
{
    const int64_t bytes = Sum().bytes;
    int64_t peak = m_PeakBytes.load(std::memory_order_relaxed);
    while (bytes > peak && !m_PeakBytes.compare_exchange_weak(peak, bytes, std::memory_order_relaxed))
    {
    }
}

uint64_t AllocatorThreadCounters::GetPeakBytes() const
{
    RaisePeak();
    return static_cast<uint64_t>(m_PeakBytes.load(std::memory_order_relaxed));
}
