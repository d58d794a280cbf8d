/*
 * Keeps the slow side of the per-thread allocation counters: handing out columns, attaching and
 * retiring thread slots, and summing. Each counter object owns one column, and each counting
 * thread owns a block of slots covering all columns. One registry links the live blocks and holds
 * the counts of exited threads, so a total is the exited count plus that column in every linked
 * block. The registry mutex guards the list and the exited counts, while slot values are relaxed
 * atomics that their owner threads update without it.
 */
#include "Runtime/Memory/AllocatorThreadCounters.h"

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Mutex.h"

// constinit guarantees static initialisation, so the inline counting paths can read the pointer
// without a dynamic initialisation check.
thread_local constinit AllocatorCounterSlots* t_AllocatorCounterSlots = nullptr;

namespace
{
// What the registry lock guards: the columns in use, every live thread's slots, and the counts
// of threads that have exited.
struct CounterRegistry
{
    Mutex mutex;
    // Bit n is set while column n belongs to a live counter object.
    uint64_t columnsInUse = 0;
    // Head of a doubly linked list, so an exiting thread can unlink its block without a search.
    AllocatorCounterSlots* threads = nullptr;
    int64_t exited[kMaxAllocatorCounters][kAllocatorCounterValues] = {};
};

CounterRegistry& GetCounterRegistry()
{
    // Built on first use, so counter objects constructed during static initialisation find it
    // ready.
    static CounterRegistry s_Registry;
    return s_Registry;
}

// Folds the exiting thread's slots into the totals; counts the thread makes after that (from
// later thread-local destructors) go straight to the totals.
struct AllocatorCounterReaper
{
    // The body is empty because the call itself matters: using the thread_local object ensures its
    // destructor is registered for this thread.
    void Arm() {}
    ~AllocatorCounterReaper()
    {
        // The pointer is cleared and exited set before anything else, so any later count on this
        // thread misses the fast path and AttachSlots refuses it new slots.
        AllocatorCounterSlots* slots = t_AllocatorCounterSlots;
        t_AllocatorCounterSlots = nullptr;
        exited = true;
        if (slots == nullptr)
            return;
        CounterRegistry& registry = GetCounterRegistry();
        {
            Mutex::AutoLock lock(registry.mutex);
            // A thread's highest bytes mean nothing once it is gone; a column of plain counts
            // keeps all three.
            for (int32_t column = 0; column < kMaxAllocatorCounters; ++column)
            {
                // Adding the values and unlinking the block happen under one lock; a reader
                // between the two steps would count this thread twice.
                for (int32_t index = 0; index < kAllocatorCounterValues; ++index)
                    registry.exited[column][index] += slots->slots[column].values[index].load(std::memory_order_relaxed);
            }
            if (slots->previous != nullptr)
                slots->previous->next = slots->next;
            else
                registry.threads = slots->next;
            if (slots->next != nullptr)
                slots->next->previous = slots->previous;
        }
        // Already unlinked, so no reader walking the list can still reach the block.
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
    // All 64 columns are taken. This must come before the bit scan, whose result is undefined for
    // zero.
    if (~registry.columnsInUse == 0)
        __builtin_trap();
    // Picks the lowest free column: with columns 0, 1 and 3 in use, the lowest set bit of the
    // complement is 2.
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
        // Writes into slots owned by other threads, so none of them may still be counting through
        // this object.
        for (std::atomic<int64_t>& value : slots->slots[m_Column].values)
            value.store(0, std::memory_order_relaxed);
    }
    for (int64_t& value : registry.exited[m_Column])
        value = 0;
    // Released only after the clearing and under the same lock, so a new owner cannot obtain the
    // column with old counts in it.
    registry.columnsInUse &= ~(uint64_t(1) << m_Column);
}

bool AllocatorThreadCounters::AttachSlots()
{
    // The reaper has already run on this thread, so a new block would never be folded in or freed.
    if (t_AllocatorCounterReaper.exited)
        return false;
    // The slots come from the C library: counting must not allocate through the manager.
    auto* slots = static_cast<AllocatorCounterSlots*>(MemoryManager::LowLevelCallocate(1, sizeof(AllocatorCounterSlots)));
    if (slots == nullptr)
        __builtin_trap();
    t_AllocatorCounterReaper.Arm();
    CounterRegistry& registry = GetCounterRegistry();
    {
        Mutex::AutoLock lock(registry.mutex);
        // Pushes the block at the front. Its previous pointer is not written and relies on the
        // callocated memory being zero.
        slots->next = registry.threads;
        if (registry.threads != nullptr)
            registry.threads->previous = slots;
        registry.threads = slots;
    }
    t_AllocatorCounterSlots = slots;
    return true;
}

void AllocatorThreadCounters::AddWithoutSlots(int64_t bytes, int64_t blocks, int64_t allocations)
{
    // With slots attached, the repeated Add takes its normal path and does not come back here.
    if (AttachSlots())
    {
        Add(bytes, blocks, allocations);
        return;
    }
    CounterRegistry& registry = GetCounterRegistry();
    {
        Mutex::AutoLock lock(registry.mutex);
        registry.exited[m_Column][AllocatorCounterSlot::kBytes] += bytes;
        registry.exited[m_Column][AllocatorCounterSlot::kBlocks] += blocks;
        registry.exited[m_Column][AllocatorCounterSlot::kAllocations] += allocations;
    }
    // Called after the lock scope has closed, because RaisePeak takes the same mutex through Sum.
    // There is no per-thread highest value on this path, so the peak is checked every time.
    RaisePeak();
}

void AllocatorThreadCounters::AddToCountWithoutSlots(int32_t index, int64_t delta)
{
    if (AttachSlots())
    {
        AddToCount(index, delta);
        return;
    }
    CounterRegistry& registry = GetCounterRegistry();
    Mutex::AutoLock lock(registry.mutex);
    registry.exited[m_Column][index] += delta;
}

// The lock keeps the list stable but does not stop the owners, so counts made meanwhile may or may
// not be included.
int64_t AllocatorThreadCounters::SumOfCount(int32_t index) const
{
    CounterRegistry& registry = GetCounterRegistry();
    Mutex::AutoLock lock(registry.mutex);
    int64_t total = registry.exited[m_Column][index];
    for (const AllocatorCounterSlots* slots = registry.threads; slots != nullptr; slots = slots->next)
        total += slots->slots[m_Column].values[index].load(std::memory_order_relaxed);
    return total;
}

// A single slot can be negative and only the sum is meaningful: one thread allocates 100 bytes,
// another frees 40 of them, and 100 - 40 gives 60.
AllocatorThreadCounters::Totals AllocatorThreadCounters::Sum() const
{
    CounterRegistry& registry = GetCounterRegistry();
    Mutex::AutoLock lock(registry.mutex);
    const int64_t* exited = registry.exited[m_Column];
    Totals totals{ exited[AllocatorCounterSlot::kBytes], exited[AllocatorCounterSlot::kBlocks], exited[AllocatorCounterSlot::kAllocations] };
    for (const AllocatorCounterSlots* slots = registry.threads; slots != nullptr; slots = slots->next)
    {
        const AllocatorCounterSlot& slot = slots->slots[m_Column];
        totals.bytes += slot.values[AllocatorCounterSlot::kBytes].load(std::memory_order_relaxed);
        totals.blocks += slot.values[AllocatorCounterSlot::kBlocks].load(std::memory_order_relaxed);
        totals.allocations += slot.values[AllocatorCounterSlot::kAllocations].load(std::memory_order_relaxed);
    }
    return totals;
}

void AllocatorThreadCounters::RaisePeak() const
{
    const int64_t bytes = Sum().bytes;
    int64_t peak = m_PeakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a value at
    // least as high. With 500 bytes, a peak raised meanwhile from 400 to 450 is retried, while one
    // raised to 600 is left alone.
    while (bytes > peak && !m_PeakBytes.compare_exchange_weak(peak, bytes, std::memory_order_relaxed))
    {
    }
}

uint64_t AllocatorThreadCounters::GetPeakBytes() const
{
    // Takes in the current sum first, since growth below a thread's own highest value does not
    // raise the peak. The peak starts at 0 and only rises, so the cast never sees a negative
    // value.
    RaisePeak();
    return static_cast<uint64_t>(m_PeakBytes.load(std::memory_order_relaxed));
}
