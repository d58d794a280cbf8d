// Live bytes and blocks of one allocator and the running total of its allocations, counted by
// each thread in a slot of its own so that allocating takes no lock and makes no atomic
// read-modify-write: the owner thread alone writes its slot (relaxed loads and stores),
// readers sum every thread's slot. A thread's slots are folded into the totals when it exits.
// The peak is raised whenever a thread's own count passes its own highest value, to the sum of
// all slots at that moment: exact while one thread allocates, a lower bound of the true peak
// when several grow at once.
// An allocator may instead use its column as four plain counts of its own (AddToCount,
// SumOfCount), with no peak; it then uses no other call.
#pragma once

#include <atomic>
#include <cstdint>

// Live allocator instances with counters at a time; one more traps.
constexpr int32_t kMaxAllocatorCounters = 64;

constexpr int32_t kAllocatorCounterValues = 4;

struct AllocatorCounterSlot
{
    // Live bytes, live blocks, the highest bytes this thread's slot has held, and the blocks
    // handed out (a resize counted as one); or four plain counts.
    static constexpr int32_t kBytes = 0;
    static constexpr int32_t kBlocks = 1;
    static constexpr int32_t kHighest = 2;
    static constexpr int32_t kAllocations = 3;
    std::atomic<int64_t> values[kAllocatorCounterValues];
};

struct AllocatorCounterSlots
{
    AllocatorCounterSlot slots[kMaxAllocatorCounters];
    AllocatorCounterSlots* next;
    AllocatorCounterSlots* previous;
};

class AllocatorThreadCounters
{
public:
    AllocatorThreadCounters();
    ~AllocatorThreadCounters();
    AllocatorThreadCounters(const AllocatorThreadCounters&) = delete;
    AllocatorThreadCounters& operator=(const AllocatorThreadCounters&) = delete;

    // Adds new blocks to the calling thread's slot.
    void Add(int64_t bytes, int64_t blocks) { Add(bytes, blocks, blocks); }
    // A block resized: its change in bytes (negative when it shrinks), counted as one
    // allocation (and so, its block count unchanged, one free).
    void Resize(int64_t bytes) { Add(bytes, 0, 1); }
    // Takes freed blocks off the calling thread's slot (which may go below zero: blocks are
    // often freed by another thread than the one that made them).
    void Remove(int64_t bytes, int64_t blocks);
    // Add and Remove when they need no call (a slot that stays at or below its highest): true
    // when counted, false with nothing changed otherwise (then Add or Remove does it).
    bool TryAdd(int64_t bytes, int64_t blocks);
    bool TryRemove(int64_t bytes, int64_t blocks);

    struct Totals
    {
        int64_t bytes;
        int64_t blocks;
        int64_t allocations;
    };
    Totals Sum() const;
    uint64_t GetPeakBytes() const;

    // The plain counts (index 0 to 3): adds to the calling thread's slot; the sum over every
    // thread, those that have exited included.
    void AddToCount(int32_t index, int64_t delta);
    // AddToCount when it needs no call: true when counted, false with nothing changed
    // otherwise (then AddToCount does it).
    bool TryAddToCount(int32_t index, int64_t delta);
    int64_t SumOfCount(int32_t index) const;

private:
    void Add(int64_t bytes, int64_t blocks, int64_t allocations);
    void AddWithoutSlots(int64_t bytes, int64_t blocks, int64_t allocations);
    void AddToCountWithoutSlots(int32_t index, int64_t delta);
    // Gives the calling thread its slots; false once it has exited (its counts then go
    // straight to the totals).
    static bool AttachSlots();
    static void AddToValue(std::atomic<int64_t>& value, int64_t delta)
    {
        value.store(value.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
    }
    static void AddToSlot(AllocatorCounterSlot& slot, int64_t bytes, int64_t blocks)
    {
        AddToValue(slot.values[AllocatorCounterSlot::kBytes], bytes);
        AddToValue(slot.values[AllocatorCounterSlot::kBlocks], blocks);
    }
    void RaisePeak() const;

    int32_t m_Column;
    mutable std::atomic<int64_t> m_PeakBytes{ 0 };
};

// The calling thread's slots; null until its first count and again once it has exited.
extern thread_local constinit AllocatorCounterSlots* t_AllocatorCounterSlots;

inline bool AllocatorThreadCounters::TryAdd(int64_t bytes, int64_t blocks)
{
    AllocatorCounterSlots* slots = t_AllocatorCounterSlots;
    if (__builtin_expect(slots == nullptr, 0))
        return false;
    AllocatorCounterSlot& slot = slots->slots[m_Column];
    if (__builtin_expect(slot.values[AllocatorCounterSlot::kBytes].load(std::memory_order_relaxed) + bytes >
                             slot.values[AllocatorCounterSlot::kHighest].load(std::memory_order_relaxed),
                         0))
        return false;
    AddToSlot(slot, bytes, blocks);
    AddToValue(slot.values[AllocatorCounterSlot::kAllocations], blocks);
    return true;
}

inline bool AllocatorThreadCounters::TryRemove(int64_t bytes, int64_t blocks)
{
    AllocatorCounterSlots* slots = t_AllocatorCounterSlots;
    if (__builtin_expect(slots == nullptr, 0))
        return false;
    AddToSlot(slots->slots[m_Column], -bytes, -blocks);
    return true;
}

inline void AllocatorThreadCounters::Add(int64_t bytes, int64_t blocks, int64_t allocations)
{
    AllocatorCounterSlots* slots = t_AllocatorCounterSlots;
    if (__builtin_expect(slots == nullptr, 0))
    {
        AddWithoutSlots(bytes, blocks, allocations);
        return;
    }
    AllocatorCounterSlot& slot = slots->slots[m_Column];
    AddToSlot(slot, bytes, blocks);
    AddToValue(slot.values[AllocatorCounterSlot::kAllocations], allocations);
    const int64_t now = slot.values[AllocatorCounterSlot::kBytes].load(std::memory_order_relaxed);
    if (__builtin_expect(now > slot.values[AllocatorCounterSlot::kHighest].load(std::memory_order_relaxed), 0))
    {
        slot.values[AllocatorCounterSlot::kHighest].store(now, std::memory_order_relaxed);
        RaisePeak();
    }
}

inline void AllocatorThreadCounters::Remove(int64_t bytes, int64_t blocks)
{
    if (!TryRemove(bytes, blocks))
        AddWithoutSlots(-bytes, -blocks, 0);
}

inline void AllocatorThreadCounters::AddToCount(int32_t index, int64_t delta)
{
    AllocatorCounterSlots* slots = t_AllocatorCounterSlots;
    if (__builtin_expect(slots == nullptr, 0))
    {
        AddToCountWithoutSlots(index, delta);
        return;
    }
    AddToValue(slots->slots[m_Column].values[index], delta);
}

inline bool AllocatorThreadCounters::TryAddToCount(int32_t index, int64_t delta)
{
    AllocatorCounterSlots* slots = t_AllocatorCounterSlots;
    if (__builtin_expect(slots == nullptr, 0))
        return false;
    AddToValue(slots->slots[m_Column].values[index], delta);
    return true;
}
