// The process-wide memory manager: maps each memory label to the allocator serving it.
// Engine code reaches it only through the entry points of Allocation.h; threads and
// start-up code call the operations below.
//
// Until the allocators exist (static initialisers before main) and again after the
// main thread's clean-up, every request goes to the fallback heap. The manager and
// every allocator it creates live in a static arena, never on the heap.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Memory/ThreadsafeLinearAllocatorInline.h"
#include "Runtime/Threads/Mutex.h"

class StackAllocator;
struct LowLevelAllocator;
template<typename T>
class TLSAllocator;
template<typename T>
class DynamicHeapAllocator;
class TempString;
struct RetiredAllocatorBlocks;

class MemoryManager
{
public:
    static constexpr int kMaxRegisteredAllocators = 16;
    static constexpr int kCustomAllocatorSlots = 513;
    // Bytes of the static arena that holds the process's manager and its allocators.
    static constexpr size_t kStaticArenaSize = 11064;

    // The manager places the allocators it creates in the given arena (trapping when
    // it is exhausted). The process's manager sits at the start of its own arena;
    // tests may build another one over a buffer of their own.
    MemoryManager(void* arena, size_t arenaSize);
    // Places a manager at the start of the arena; the rest holds its allocators.
    static MemoryManager* CreateInArena(void* arena, size_t arenaSize);
    ~MemoryManager() = delete;
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // Inline in every entry point (the common paths below).
    inline __attribute__((always_inline)) void* Allocate(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file,
                                                         int32_t line);
    void* Reallocate(void* ptr, uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line);
    inline __attribute__((always_inline)) void Deallocate(void* ptr, MemoryLabel label);
    // Frees through whichever allocator owns the pointer.
    void DeallocateFromOwner(void* ptr);
    BaseAllocator* FindOwner(const void* ptr);
    BaseAllocator* GetAllocator(MemoryLabel label) const;

    // Creates the labelled allocators: the debugging allocator when the command line
    // has "debugallocator", else the regular set. Main thread, once.
    void InitializeAllocators();
    void InitializeAllocators(bool debugAllocator, int32_t debugGuardMode);

    // Creates the calling thread's temporary stack allocator of the given size (and, on
    // the main thread the first time, every allocator).
    void ThreadInitialize(uint64_t tempAllocatorSize);
    // Releases the calling thread's allocators; on the main thread tears the manager
    // down to its fallback heap.
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);

    // Prints and logs the out-of-memory report.
    void OutOfMemory(uint64_t size, int32_t alignment, MemoryLabel label, int32_t line, const char* file);
    // "Memory overview" with one line per registered allocator.
    void AppendMemoryOverview(TempString& text) const;

    // Called around the unused-asset collector's object scan; nothing to do here.
    void BeginObjectScan() {}
    void EndObjectScan() {}

    // Custom allocators serve labels above 127; -1 when every slot is taken.
    MemoryLabel RegisterCustomAllocator(BaseAllocator* allocator);
    void UnregisterCustomAllocator(MemoryLabel label);

    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    bool AreAllocatorsCreated() const { return m_AllocatorsCreated; }
    bool IsDebugAllocatorActive() const { return m_DebugAllocator; }
    int32_t GetAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetRegisteredAllocator(int32_t index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackHeap() const;
    TLSAllocator<StackAllocator>* GetThreadAllocator() const { return m_ThreadAllocator; }

    // Bytes of the arena not yet handed out.
    size_t GetArenaBytesFree() const { return static_cast<size_t>(m_ArenaEnd - m_ArenaCursor); }

    // ((alignment - 1) | 15) + 1: at least 16, larger powers of two kept.
    static int32_t RoundAlignment(int32_t alignment);

    // The C heap, for the allocators' own memory.
    static void* LowLevelAllocate(uint64_t size) { return std::malloc(size); }
    static void* LowLevelCallocate(uint64_t count, uint64_t size);
    static void* LowLevelReallocate(void* ptr, uint64_t size) { return std::realloc(ptr, size); }
    static void LowLevelFree(void* ptr) { std::free(ptr); }

private:
    // Allocate and Deallocate for every request the common path above does not take.
    static bool TakesCommonPath(MemoryLabel label);
    void* AllocateSlow(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line);
    void DeallocateSlow(void* ptr, MemoryLabel label);
    // The end of a request whose allocator had no memory: the report unless the options
    // ask for null quietly.
    void* NoMemoryFromLabel(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line);

    template<typename T, typename... Args>
    T* CreateAllocator(Args&&... args);
    void RegisterAllocator(BaseAllocator* allocator);
    // At shutdown the C-heap allocators' records of live blocks are kept, so a block
    // freed after its allocator is gone still returns to the C library.
    void RetireAllocatorBlocks();
    const RetiredAllocatorBlocks* FindRetiredOwner(const void* ptr) const;
    bool ReleaseRetiredBlock(void* ptr);
    // False (after logging) when size plus alignment could overflow the address range.
    static bool CheckSizeOverflow(uint64_t size, int32_t alignment, uint32_t options);

    int32_t m_AllocatorCount = 0;
    bool m_AllocatorsCreated = false;
    std::atomic<bool> m_Ready{ false };
    bool m_DebugAllocator = false;
    TLSAllocator<StackAllocator>* m_ThreadAllocator = nullptr;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackHeap = nullptr;
    BaseAllocator* m_Allocators[kMaxRegisteredAllocators] = {};
    mutable Mutex m_Mutex;
    // Slot i serves label 128 + i; a free slot holds the index of the next free one
    // (slot 0 heads the chain), so a value above the slot count is an allocator.
    uintptr_t m_CustomAllocators[kCustomAllocatorSlots];
    BaseAllocator* m_LabelAllocators[kMemLabelCount];
    // The job label's allocator while it serves the label on the common path (set once the
    // manager is ready, cleared before it stops being ready; null with the debugging
    // allocator): its allocation and free are inlined there instead of called through the table.
    std::atomic<ThreadsafeLinearAllocator*> m_JobAllocator{ nullptr };
    RetiredAllocatorBlocks* m_RetiredBlocks[kMaxRegisteredAllocators] = {};
    int32_t m_RetiredCount = 0;
    char* m_ArenaCursor;
    char* m_ArenaEnd;
};

// The common path of Allocate and Deallocate: a ready manager, a label of the table above the
// temporary ones (or the thread's temporary stack, or the job allocator, which always owns what
// its label frees) and a size far from the overflow limit take one table lookup and one virtual
// call; everything else goes the whole way. Before that, the job label runs the job allocator's
// own allocation and free inline while that allocator serves it (two locked operations a pair,
// the allocator's add and subtract, and no call).
inline bool MemoryManager::TakesCommonPath(MemoryLabel label)
{
    return (label > kMemTempOverflow && label < kMemLabelCount) || label == kMemTempAlloc || label == kMemTempJobAlloc;
}

inline void* MemoryManager::Allocate(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    constexpr uint64_t kCommonSizeLimit = uint64_t(1) << 62;
    if (label == kMemTempJobAlloc && size - 1 < kCommonSizeLimit)
    {
        if (ThreadsafeLinearAllocator* job = m_JobAllocator.load(std::memory_order_acquire); __builtin_expect(job != nullptr, 1))
        {
            alignment = RoundAlignment(alignment);
            if (void* ptr = job->AllocateInline(size, alignment); __builtin_expect(ptr != nullptr, 1))
                return ptr;
            return NoMemoryFromLabel(size, alignment, label, options, file, line);
        }
    }
    if (__builtin_expect(size - 1 < kCommonSizeLimit && TakesCommonPath(label) && IsReady(), 1))
    {
        alignment = RoundAlignment(alignment);
        if (void* ptr = m_LabelAllocators[label]->Allocate(size, alignment); __builtin_expect(ptr != nullptr, 1))
            return ptr;
        // A thread without a temporary stack takes the overflow label.
        if (label == kMemTempAlloc)
            return AllocateSlow(size, alignment, label, options, file, line);
        return NoMemoryFromLabel(size, alignment, label, options, file, line);
    }
    return AllocateSlow(size, alignment, label, options, file, line);
}

inline void MemoryManager::Deallocate(void* ptr, MemoryLabel label)
{
    if (label == kMemTempJobAlloc)
    {
        // The job allocator owns whatever its label frees (null included).
        if (ThreadsafeLinearAllocator* job = m_JobAllocator.load(std::memory_order_acquire); __builtin_expect(job != nullptr, 1))
        {
            job->Free(ptr);
            return;
        }
    }
    if (__builtin_expect(ptr != nullptr && TakesCommonPath(label) && IsReady(), 1))
    {
        if (m_LabelAllocators[label]->TryDeallocate(ptr))
            return;
        if (label == kMemTempAlloc)
            DeallocateSlow(ptr, label);
        else
            DeallocateFromOwner(ptr);
        return;
    }
    DeallocateSlow(ptr, label);
}

inline int32_t MemoryManager::RoundAlignment(int32_t alignment)
{
    const int32_t rounded = static_cast<int32_t>((static_cast<uint32_t>(alignment - 1) | 15u) + 1u);
    // Zero and negative alignments would otherwise round to nothing.
    return rounded < 16 ? 16 : rounded;
}

namespace MemoryManagerInstance
{
// The process's manager once made; use GetMemoryManager.
extern MemoryManager* s_Manager;
MemoryManager& Create();
}

// The manager, constructed in its static arena on first use.
inline MemoryManager& GetMemoryManager()
{
    MemoryManager* manager = MemoryManagerInstance::s_Manager;
    return __builtin_expect(manager != nullptr, 1) ? *manager : MemoryManagerInstance::Create();
}
