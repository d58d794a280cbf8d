/*
 * Routes each request by its label to an allocator, and looks for the owner when a block is
 * released under a label that does not hold it. The manager, its allocators and the retired
 * records are placed one after another in a static arena. Before InitializeAllocators has run, and
 * again after the main thread's ThreadCleanup, the manager is not ready and new requests go to the
 * fallback heap. Live blocks of the destroyed C-heap allocators stay releasable through the
 * ownership records moved to m_RetiredBlocks.
 */
#include "Runtime/Memory/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/AllocationHeader.h"
#include "Runtime/Memory/DebugAllocator.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Memory/VornaDefaultAllocator.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/TempString.h"

// The live blocks of a C-heap allocator destroyed at shutdown, in the common layout of
// both C-heap allocators.
struct RetiredAllocatorBlocks
{
    HeapBlockOwnership ownership;

    static void* RawBlock(void* ptr) { return HeapBlockOwnership::GetRaw(ptr); }
    static uint64_t Size(const void* ptr) { return AllocationHeader::GetSize(ptr); }
};

namespace
{
constexpr uint32_t kFallbackPoolSize = 1024 * 1024;
constexpr int32_t kJobBlockSize = 256 * 1024;
constexpr int32_t kJobMaxBlocks = 64;
constexpr size_t kOutOfMemoryReportReserve = 30720;
constexpr uint32_t kOutOfMemoryLogMode = 0x8011;

using DefaultAllocator = VornaDefaultAllocator<LowLevelAllocator>;
using FallbackHeap = DynamicHeapAllocator<LowLevelAllocator>;
using ThreadAllocator = TLSAllocator<StackAllocator>;

alignas(64) char s_StaticArena[MemoryManager::kStaticArenaSize];

// A report whose own allocations fail must not start another report.
thread_local bool t_ReportingOutOfMemory = false;

bool HasOption(uint32_t options, uint32_t option)
{
    return (options & option) != 0;
}

void AppendLine(TempString& text, const TempString& line)
{
    text.Append(line.c_str(), line.size());
}
}

MemoryManager* MemoryManagerInstance::s_Manager = nullptr;

MemoryManager& MemoryManagerInstance::Create()
{
    // The first use comes from the main thread before any other thread exists.
    if (s_Manager == nullptr)
        s_Manager = MemoryManager::CreateInArena(s_StaticArena, sizeof(s_StaticArena));
    return *s_Manager;
}

MemoryManager* MemoryManager::CreateInArena(void* arena, size_t arenaSize)
{
    // Rounding up to 64 keeps the rest of the arena on the 64-byte alignment of s_StaticArena: a
    // manager of 1000 bytes would take 1024.
    const size_t managerBytes = (sizeof(MemoryManager) + 63) & ~size_t(63);
    if (arenaSize < managerBytes)
        __builtin_trap();
    return new (arena) MemoryManager(static_cast<char*>(arena) + managerBytes, arenaSize - managerBytes);
}

MemoryManager::MemoryManager(void* arena, size_t arenaSize)
    : m_ArenaCursor(static_cast<char*>(arena)), m_ArenaEnd(static_cast<char*>(arena) + arenaSize)
{
    // Free custom slots form a list inside the array: slot 0 holds the index of the first free
    // slot, each free slot the index of the next, and 0 ends the list.
    for (int i = 0; i < kCustomAllocatorSlots - 1; ++i)
        m_CustomAllocators[i] = static_cast<uintptr_t>(i + 1);
    m_CustomAllocators[kCustomAllocatorSlots - 1] = 0;
    // The fallback heap is not passed to RegisterAllocator, so ThreadCleanup does not destroy it
    // and the labels can return to it afterwards. With a split size of 0 no request counts as
    // small, so its pools all go in the large list.
    m_FallbackHeap = CreateAllocator<FallbackHeap>(kFallbackPoolSize, 0u, true, "ALLOC_FALLBACK");
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = m_FallbackHeap;
}

template<typename T, typename... Args>
T* MemoryManager::CreateAllocator(Args&&... args)
{
    // Rounds the cursor up to the type's alignment: a cursor at 0x1008 with alignment 64 gives
    // 0x1040. The cursor only moves forward, so arena space is not reused after an allocator is
    // destroyed.
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(m_ArenaCursor) + alignof(T) - 1) & ~(uintptr_t(alignof(T)) - 1);
    if (aligned + sizeof(T) > reinterpret_cast<uintptr_t>(m_ArenaEnd))
        __builtin_trap();
    m_ArenaCursor = reinterpret_cast<char*>(aligned + sizeof(T));
    return new (reinterpret_cast<void*>(aligned)) T(static_cast<Args&&>(args)...);
}

void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_AllocatorCount >= kMaxRegisteredAllocators)
        __builtin_trap();
    m_Allocators[m_AllocatorCount++] = allocator;
}

BaseAllocator* MemoryManager::GetFallbackHeap() const
{
    return m_FallbackHeap;
}

bool MemoryManager::CheckSizeOverflow(uint64_t size, int32_t alignment, uint32_t options)
{
    // Subtracting from the maximum keeps the test itself from wrapping, which adding to the size
    // could do. With alignment 16 the largest size accepted is UINT64_MAX - 65552.
    if (size <= UINT64_MAX - static_cast<uint64_t>(alignment) - 65536)
        return true;
    const uint32_t mode = HasOption(options, kAllocateOptionReturnNullIfOutOfMemory) ? kLogModeWarning : (kLogModeError | kLogModeFatalError);
    LogMessage("Overflow in memory allocator.", 0, __FILE__, __LINE__, mode);
    return false;
}

void MemoryManager::InitializeAllocators()
{
    const bool debugAllocator = HasCommandLineArgument("debugallocator");
    int32_t guardMode = DebugAllocator::kGuardNoAccess;
    if (debugAllocator)
    {
        const core::string value = GetCommandLineArgumentValue("debugallocator");
        // Only the first character counts, and anything but 0, 1 or 2 leaves the default mode in
        // place.
        if (!value.empty() && value[0] >= '0' && value[0] <= '2')
            guardMode = value[0] - '0';
    }
    InitializeAllocators(debugAllocator, guardMode);
}

void MemoryManager::InitializeAllocators(bool debugAllocator, int32_t debugGuardMode)
{
    // ThreadCleanup leaves this flag set, so a manager creates its allocators once and does not
    // bring them back after shutdown.
    if (m_AllocatorsCreated)
        return;
    ThreadsafeLinearAllocator* jobAllocator = nullptr;
    if (debugAllocator)
    {
        DebugAllocator* debug = CreateAllocator<DebugAllocator>("ALLOC_DEBUG");
        debug->SetGuardMode(debugGuardMode);
        RegisterAllocator(debug);
        for (BaseAllocator*& allocator : m_LabelAllocators)
            allocator = debug;
        m_DebugAllocator = true;
    }
    else
    {
        DefaultAllocator* defaultAllocator = CreateAllocator<DefaultAllocator>("ALLOC_DEFAULT");
        RegisterAllocator(defaultAllocator);
        // Every label gets the default allocator first, and the steps below redirect some of them.
        // This loop has to run before those steps or it would undo them.
        for (BaseAllocator*& allocator : m_LabelAllocators)
            allocator = defaultAllocator;

        jobAllocator = CreateAllocator<ThreadsafeLinearAllocator>(kJobBlockSize, kJobMaxBlocks, "ALLOC_TEMP_JOB");
        RegisterAllocator(jobAllocator);
        m_LabelAllocators[kMemTempJobAlloc] = jobAllocator;

        IphoneNewLabelAllocator* newDelete = CreateAllocator<IphoneNewLabelAllocator>("IOS new_delete");
        RegisterAllocator(newDelete);
        m_LabelAllocators[kMemNewDelete] = newDelete;

        DefaultAllocator* gameObjects = CreateAllocator<DefaultAllocator>("ALLOC_GAMEOBJECT");
        RegisterAllocator(gameObjects);
        DefaultAllocator* gfx = CreateAllocator<DefaultAllocator>("ALLOC_GFX");
        RegisterAllocator(gfx);
        DefaultAllocator* profiler = CreateAllocator<DefaultAllocator>("ALLOC_PROFILER");
        RegisterAllocator(profiler);

        for (MemoryLabel label : { kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture })
            m_LabelAllocators[label] = gfx;
        m_LabelAllocators[kMemBaseObject] = gameObjects;
        for (MemoryLabel label : { kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString })
            m_LabelAllocators[label] = profiler;
    }

    m_ThreadAllocator = CreateAllocator<ThreadAllocator>("ALLOC_TEMP_THREAD");
    // Set after both branches, so temporary requests use the thread allocator in debug mode too.
    m_LabelAllocators[kMemTempAlloc] = m_ThreadAllocator;
    RegisterAllocator(m_ThreadAllocator);
    m_AllocatorsCreated = true;
    // The release store follows the filling of the label table and the allocator list, so a thread
    // that reads the flag as true with acquire order sees both complete.
    m_Ready.store(true, std::memory_order_release);
    // Stays null in debug mode, where no job allocator is created.
    m_JobAllocator.store(jobAllocator, std::memory_order_release);
}

void MemoryManager::ThreadInitialize(uint64_t tempAllocatorSize)
{
    const bool mainThread = Thread::CurrentThreadIsMainThread();
    if (mainThread && !m_AllocatorsCreated)
        InitializeAllocators();
    // In debug mode no thread gets a stack from here.
    if (m_DebugAllocator || m_ThreadAllocator == nullptr || m_ThreadAllocator->IsUsableOnThisThread())
        return;
    // Without this memory the thread simply runs without a stack, and its temporary requests end
    // up under kMemTempOverflow.
    void* memory = Allocate(sizeof(StackAllocator), alignof(StackAllocator), kMemManager, kAllocateOptionNone, "", 0);
    if (memory == nullptr)
        return;
    StackAllocator* stack = new (memory) StackAllocator(tempAllocatorSize, mainThread ? kMemTempJobAlloc : kMemTempOverflow, "ALLOC_TEMP_THREAD");
    m_ThreadAllocator->AttachThreadAllocator(stack);
}

void MemoryManager::ThreadCleanup()
{
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    // Comes after the allocators' own cleanup, so that blocks freed during it and kept by this
    // thread also go back to the C library.
    HeapBlockCache::FlushThisThread();
    if (!Thread::CurrentThreadIsMainThread())
        return;

    // Both pointers and the ready flag are cleared before anything is destroyed, so that later
    // calls take the not-ready paths. Nothing here waits for calls already running, so other
    // threads must have finished with these allocators.
    m_JobAllocator.store(nullptr, std::memory_order_release);
    m_Ready.store(false, std::memory_order_release);
    m_ThreadAllocator = nullptr;
    // Has to precede the destructors, since destroying an ownership record clears its map and the
    // blocks in it could no longer be recognised.
    RetireAllocatorBlocks();
    // Destroyed in place: their memory belongs to the arena.
    for (int32_t i = m_AllocatorCount - 1; i >= 0; --i)
    {
        // Newest first, the reverse of the order in which they were registered.
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_AllocatorCount = 0;
    for (BaseAllocator*& allocator : m_LabelAllocators)
        allocator = m_FallbackHeap;
}

void MemoryManager::RetireAllocatorBlocks()
{
    Mutex::AutoLock lock(m_Mutex);
    for (int32_t i = 0; i < m_AllocatorCount && m_RetiredCount < kMaxRegisteredAllocators; ++i)
    {
        DefaultAllocator* headered = dynamic_cast<DefaultAllocator*>(m_Allocators[i]);
        IphoneNewLabelAllocator* plain = dynamic_cast<IphoneNewLabelAllocator*>(m_Allocators[i]);
        if (headered == nullptr && plain == nullptr)
            continue;
        // Placed in the arena because it must outlive the allocator it takes the blocks from. It
        // is never destroyed, so blocks can be returned at any later time.
        RetiredAllocatorBlocks* retired = CreateAllocator<RetiredAllocatorBlocks>();
        if (headered != nullptr)
            headered->RetireBlocks(retired->ownership);
        else
            plain->RetireBlocks(retired->ownership);
        m_RetiredBlocks[m_RetiredCount++] = retired;
    }
}

const RetiredAllocatorBlocks* MemoryManager::FindRetiredOwner(const void* ptr) const
{
    Mutex::AutoLock lock(m_Mutex);
    for (int32_t i = 0; i < m_RetiredCount; ++i)
    {
        // The entry can be used after the lock is dropped, because entries are added to this array
        // but not removed.
        if (m_RetiredBlocks[i]->ownership.Contains(ptr))
            return m_RetiredBlocks[i];
    }
    return nullptr;
}

bool MemoryManager::ReleaseRetiredBlock(void* ptr)
{
    void* raw = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        for (int32_t i = 0; i < m_RetiredCount && raw == nullptr; ++i)
        {
            RetiredAllocatorBlocks& retired = *m_RetiredBlocks[i];
            // Unmarking wipes the tag word or the map entry but leaves the header alone, so
            // RawBlock can still read it.
            if (retired.ownership.UnmarkIfOwned(ptr))
                raw = retired.RawBlock(ptr);
        }
    }
    // Runs outside the lock. When no record owned the pointer raw is still null, and free does
    // nothing with null.
    std::free(raw);
    return raw != nullptr;
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label) const
{
    if (label >= 0 && label < kMemLabelCount)
        return m_LabelAllocators[label];
    const int64_t slot = static_cast<int64_t>(label) - kMemLabelCount;
    if (slot < 0 || slot >= kCustomAllocatorSlots)
        return nullptr;
    const uintptr_t value = m_CustomAllocators[slot];
    // A slot holds either a list index, at most kCustomAllocatorSlots - 1, or an allocator's
    // address, which is taken to be larger. Free slots and the list head in slot 0 therefore read
    // as null.
    return value > static_cast<uintptr_t>(kCustomAllocatorSlots - 1) ? reinterpret_cast<BaseAllocator*>(value) : nullptr;
}

MemoryLabel MemoryManager::RegisterCustomAllocator(BaseAllocator* allocator)
{
    Mutex::AutoLock lock(m_Mutex);
    const uintptr_t slot = m_CustomAllocators[0];
    if (slot == 0 || allocator == nullptr)
        return -1;
    // Takes the first free slot off the list, and its next index must be read before the address
    // overwrites it. On a new manager slot 0 holds 1 and slot 1 holds 2, so the first call leaves
    // 2 in slot 0 and returns kMemLabelCount + 1.
    m_CustomAllocators[0] = m_CustomAllocators[slot];
    m_CustomAllocators[slot] = reinterpret_cast<uintptr_t>(allocator);
    return kMemLabelCount + static_cast<MemoryLabel>(slot);
}

void MemoryManager::UnregisterCustomAllocator(MemoryLabel label)
{
    Mutex::AutoLock lock(m_Mutex);
    // A slot that is already free reads as null here, so unregistering twice cannot put it in the
    // list twice. Built-in labels are refused as well.
    if (GetAllocator(label) == nullptr || label < kMemLabelCount)
        return;
    const uintptr_t slot = static_cast<uintptr_t>(label - kMemLabelCount);
    m_CustomAllocators[slot] = m_CustomAllocators[0];
    m_CustomAllocators[0] = slot;
}

void* MemoryManager::AllocateSlow(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    // A request for zero bytes still yields a block of its own, which can be released like any
    // other.
    if (size == 0)
        size = 1;
    alignment = RoundAlignment(alignment);
    if (!CheckSizeOverflow(size, alignment, options))
        return nullptr;
    // A failure here returns null without an out-of-memory report, whatever the options say.
    if (!IsReady())
        return m_FallbackHeap->Allocate(size, alignment);

    if (label == kMemTempAlloc)
    {
        if (void* ptr = m_ThreadAllocator->Allocate(size, alignment))
            return ptr;
        // The label itself changes, so a later failure is reported under kMemTempOverflow.
        // DeallocateSlow makes the same switch to find such a block again.
        label = kMemTempOverflow;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (void* ptr = allocator != nullptr ? allocator->Allocate(size, alignment) : nullptr)
        return ptr;
    return NoMemoryFromLabel(size, alignment, label, options, file, line);
}

void* MemoryManager::NoMemoryFromLabel(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    // OutOfMemory reports and returns, so the caller gets null with or without the option.
    if (!HasOption(options, kAllocateOptionReturnNullIfOutOfMemory))
        OutOfMemory(size, alignment, label, line, file);
    return nullptr;
}

void MemoryManager::DeallocateSlow(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    if (!IsReady())
    {
        // The label is no help here: after shutdown every label points to the fallback heap, while
        // the block may belong to a retired allocator.
        DeallocateFromOwner(ptr);
        return;
    }
    if (label == kMemTempAlloc)
    {
        if (m_ThreadAllocator->TryDeallocate(ptr))
            return;
        label = kMemTempOverflow;
    }
    if (label >= kMemTempLabels && label <= kMemTempOverflow)
    {
        // For these labels the block goes to the label's allocator without an ownership test, so
        // it must have been allocated under the same label. Labels outside this range ask
        // TryDeallocate first and fall back to a search for the owner.
        m_LabelAllocators[label]->Deallocate(ptr);
        return;
    }
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator == nullptr || !allocator->TryDeallocate(ptr))
        DeallocateFromOwner(ptr);
}

void* MemoryManager::Reallocate(void* ptr, uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    if (size == 0)
    {
        Deallocate(ptr, label);
        return nullptr;
    }
    alignment = RoundAlignment(alignment);
    if (!CheckSizeOverflow(size, alignment, options))
        return nullptr;
    if (!IsReady())
    {
        if (m_FallbackHeap->Contains(ptr))
            return m_FallbackHeap->Reallocate(ptr, size, alignment);
        const RetiredAllocatorBlocks* retired = FindRetiredOwner(ptr);
        if (retired == nullptr)
        {
            ErrorString("Cannot reallocate memory that no allocator owns.");
            return nullptr;
        }
        // A retired allocator can no longer serve requests, so the block moves to the fallback
        // heap. The old block is released only after the copy, and stays valid when the new
        // allocation fails.
        void* block = m_FallbackHeap->Allocate(size, alignment);
        if (block == nullptr)
            return nullptr;
        const uint64_t oldSize = retired->Size(ptr);
        std::memcpy(block, ptr, oldSize < size ? oldSize : size);
        ReleaseRetiredBlock(ptr);
        return block;
    }

    if (label >= kMemTempLabels && label <= kMemTempOverflow)
    {
        BaseAllocator* allocator = label == kMemTempAlloc ? m_ThreadAllocator : m_LabelAllocators[label];
        if (void* moved = allocator->Reallocate(ptr, size, alignment))
            return moved;
        // Label TempOverflow takes over only blocks it owns (a temporary request that
        // the calling thread's missing stack sent there); any other failure is final.
        BaseAllocator* overflow = m_LabelAllocators[kMemTempOverflow];
        // Recurses at most once, because the label passed on is kMemTempOverflow and this test
        // excludes it.
        if (label != kMemTempOverflow && overflow->Contains(ptr) && !(label == kMemTempAlloc && m_ThreadAllocator->IsUsableOnThisThread()))
            return Reallocate(ptr, size, alignment, kMemTempOverflow, options, file, line);
        if (!HasOption(options, kAllocateOptionReturnNullIfOutOfMemory))
            OutOfMemory(size, alignment, label, line, file);
        return nullptr;
    }

    BaseAllocator* allocator = GetAllocator(label);
    if (allocator != nullptr && allocator->Contains(ptr))
    {
        void* moved = allocator->Reallocate(ptr, size, alignment);
        if (moved == nullptr && !HasOption(options, kAllocateOptionReturnNullIfOutOfMemory))
            OutOfMemory(size, alignment, label, line, file);
        return moved;
    }

    // The block was allocated under a label served by another allocator. It is moved: allocated
    // under the new label, copied up to the smaller of the two sizes, then released through its
    // real owner.
    BaseAllocator* owner = FindOwner(ptr);
    if (owner == nullptr)
    {
        ErrorString("Cannot reallocate memory that no allocator owns.");
        return nullptr;
    }
    void* block = Allocate(size, alignment, label, options, file, line);
    if (block == nullptr)
        return nullptr;
    const uint64_t oldSize = owner->GetPtrSize(ptr);
    std::memcpy(block, ptr, oldSize < size ? oldSize : size);
    DeallocateFromOwner(ptr);
    return block;
}

void MemoryManager::DeallocateFromOwner(void* ptr)
{
    // Searches for the owner first. Without one, a ready manager hands the pointer to the C
    // library, while otherwise only the retired records are tried, and those ignore a pointer they
    // do not know.
    if (BaseAllocator* owner = FindOwner(ptr))
        owner->Deallocate(ptr);
    else if (IsReady())
        std::free(ptr);
    else
        ReleaseRetiredBlock(ptr);
}

BaseAllocator* MemoryManager::FindOwner(const void* ptr)
{
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        // Allocators that cannot be used on the calling thread are passed over in this loop. The
        // thread allocator is asked again at the end without that condition.
        if (allocator->IsUsableOnThisThread() && allocator->Contains(ptr))
            return allocator;
    }
    // Blocks handed out before InitializeAllocators ran live here and may be released long after
    // it.
    if (m_FallbackHeap->Contains(ptr))
        return m_FallbackHeap;
    {
        Mutex::AutoLock lock(m_Mutex);
        for (int slot = 1; slot < kCustomAllocatorSlots; ++slot)
        {
            BaseAllocator* allocator = GetAllocator(kMemLabelCount + slot);
            if (allocator != nullptr && allocator->Contains(ptr))
                return allocator;
        }
    }
    if (m_ThreadAllocator != nullptr && m_ThreadAllocator->Contains(ptr))
        return m_ThreadAllocator;
    return nullptr;
}

void MemoryManager::OutOfMemory(uint64_t size, int32_t alignment, MemoryLabel label, int32_t line, const char* file)
{
    // Building the text allocates, and if that fails too the call comes back here on the same
    // thread. Returning at once ends the recursion.
    if (t_ReportingOutOfMemory)
        return;
    t_ReportingOutOfMemory = true;
    {
        // The inner scope destroys the text while the flag is still set, so its release is covered
        // as well.
        TempString text(kMemTempAlloc);
        // Reserved in one step, so that while the report fits the appends need not grow the buffer
        // when memory is already short.
        text.Reserve(kOutOfMemoryReportReserve);
        AppendLine(text, FormatToString("Could not allocate memory: System out of memory!\n"));
        AppendLine(text, FormatToString("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", static_cast<size_t>(size), alignment,
                                        GetMemoryLabelName(label)));
        AppendLine(text, FormatToString("Allocation happend at: Line:%d in %s\n", line, file != nullptr ? file : ""));
        AppendMemoryOverview(text);
        PrintConsole("%s", text.c_str());
        LogMessage(text.c_str(), 0, file != nullptr ? file : "", line, kOutOfMemoryLogMode);
    }
    t_ReportingOutOfMemory = false;
}

void MemoryManager::AppendMemoryOverview(TempString& text) const
{
    AppendLine(text, FormatToString("Memory overview\n\n"));
    for (int32_t i = 0; i < m_AllocatorCount; ++i)
    {
        const BaseAllocator* allocator = m_Allocators[i];
        if (allocator == nullptr)
            continue;
        AppendLine(text, FormatToString("[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                                        static_cast<size_t>(allocator->GetAllocatedMemorySize()), static_cast<size_t>(allocator->GetPeakAllocatedMemorySize()),
                                        static_cast<size_t>(allocator->GetReservedMemorySize())));
    }
}

void* MemoryManager::LowLevelCallocate(uint64_t count, uint64_t size)
{
    // Dividing avoids computing a product that may wrap. With size 8 the limit is 2^61 - 1, so a
    // count of 2^61, whose product would wrap to 0, is refused. The zero test guards the division.
    if (size != 0 && count > UINT64_MAX / size)
    {
        LogMessage("Overflow in memory allocator.", 0, __FILE__, __LINE__, kLogModeError | kLogModeFatalError);
        return nullptr;
    }
    return std::calloc(count, size);
}

