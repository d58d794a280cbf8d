/*
 * Hands out short-lived memory by bumping an atomic offset in the current block, and takes a block
 * back whole once its live count falls to zero. Allocations and frees run without a lock; the
 * mutex covers the choice of a new current block and, after construction, the adding of blocks.
 * When no block can be made current the index becomes -1, and requests go to TempOverflow until a
 * free drains a block. The header word before each user pointer tells a free which of the two ways
 * the memory came from.
 */
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocatorInline.h"

#include <cstring>
#include <new>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Logging.h"

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int32_t blockSize, int32_t maxBlockCount, const char* name)
    : BaseAllocator(name), m_Blocks(static_cast<LinearBlock*>(MemoryManager::LowLevelAllocate(sizeof(LinearBlock) * maxBlockCount))),
      m_BlockSize(blockSize), m_MaxBlockCount(m_Blocks != nullptr ? maxBlockCount : 0)
{
    // LowLevelAllocate gives raw memory, so each entry is constructed in place. If the table
    // itself could not be allocated the maximum is 0, CreateBlock fails and the current index
    // stays -1: every request then overflows.
    for (int32_t i = 0; i < m_MaxBlockCount; ++i)
        new (&m_Blocks[i]) LinearBlock{ nullptr, { 0 } };
    if (CreateBlock())
        m_CurrentBlock.store(0);
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    const int32_t count = m_BlockCount.load();
    for (int32_t i = 0; i < count; ++i)
        MemoryManager::LowLevelFree(m_Blocks[i].memory);
    MemoryManager::LowLevelFree(m_Blocks);
}

bool ThreadsafeLinearAllocator::CreateBlock()
{
    // Runs with the mutex held, or in the constructor, so the count cannot move between this load
    // and the add below.
    const int32_t index = m_BlockCount.load();
    if (index >= m_MaxBlockCount)
        return false;
    char* memory = static_cast<char*>(MemoryManager::LowLevelAllocate(static_cast<uint64_t>(m_BlockSize)));
    if (memory == nullptr)
        return false;
    m_Blocks[index].memory = memory;
    m_Blocks[index].usedAndLive.store(0);
    // Published after the block is ready: Contains reads blocks below the count.
    m_BlockCount.fetch_add(1);
    return true;
}

// An allocation that found the block current raises its live count before it checks the block
// is still current, so a block whose count is 0 here is taken by nobody; a count raised after
// the load makes the exchange fail and the block stays as it is.
bool ThreadsafeLinearAllocator::LinearBlock::ResetIfDrained()
{
    uint64_t word = usedAndLive.load();
    while (LiveOf(word) == 0)
    {
        // A failed exchange reloads word, so the loop tests the live count again and gives up if
        // an allocation arrived.
        if (usedAndLive.compare_exchange_weak(word, 0))
            return true;
    }
    return false;
}

void ThreadsafeLinearAllocator::SwitchBlock(int32_t full)
{
    // Several threads can find the same block full. The first to get the mutex switches; the rest
    // see another index here and go back to retry on it.
    if (m_CurrentBlock.load() != full)
        return;
    const int32_t count = m_BlockCount.load();
    for (int32_t i = 0; i < count; ++i)
    {
        if (i != full && m_Blocks[i].ResetIfDrained())
        {
            m_CurrentBlock.store(i);
            return;
        }
    }
    if (CreateBlock())
    {
        // The count read before CreateBlock is the index of the block it added.
        m_CurrentBlock.store(count);
        return;
    }
    int32_t expected = full;
    m_CurrentBlock.compare_exchange_strong(expected, -1);
}

void* ThreadsafeLinearAllocator::Allocate(uint64_t size, int32_t alignment)
{
    return AllocateInline(size, alignment);
}

void* ThreadsafeLinearAllocator::AllocateAfterMiss(uint64_t size, uint64_t align, int32_t fullBlock)
{
    // The 16 header bytes plus up to align - 1 bytes of padding. With size 100 and align 16, need
    // is 131: the user pointer lands 16 to 31 bytes after raw, so its 100 bytes end within the
    // 131.
    const uint64_t need = size + align + 15;
    char* raw = nullptr;
    uint64_t blockBits = kOverflowBit;

    if (need < static_cast<uint64_t>(m_BlockSize) && size < need)
    {
        for (;;)
        {
            // With -1 the block had merely stopped being current, so no switch is due and the new
            // current block is tried directly.
            if (fullBlock >= 0)
            {
                Mutex::AutoLock lock(m_Mutex);
                SwitchBlock(fullBlock);
            }
            const int32_t current = m_CurrentBlock.load();
            if (current < 0)
                break;
            const TakeResult result = TakeFromBlock(current, need, raw);
            if (result == TakeResult::kTaken)
            {
                blockBits = static_cast<uint64_t>(current);
                break;
            }
            fullBlock = result == TakeResult::kFull ? current : -1;
        }
    }

    if (raw == nullptr)
    {
        // Raised before the allocation exists, because Contains looks for overflow pointers only
        // while this count is above zero.
        m_OverflowCount.fetch_add(1);
        raw = static_cast<char*>(AllocateWithLabelEx(need, 16, kMemTempOverflow, kAllocateOptionNone, "", 0));
        if (raw == nullptr)
        {
            m_OverflowCount.fetch_sub(1);
            return nullptr;
        }
    }
    return FinishAllocation(raw, size, align, blockBits);
}

void ThreadsafeLinearAllocator::FreeOutsideBlocks(void* ptr)
{
    using namespace JobAllocationHeader;
    uint64_t& word = HeaderWord(ptr);
    const uint64_t header = word;
    // A block or overflow header already marked freed carries kFreedMagic and fails this test, so
    // it is logged and not freed again.
    if (MagicOf(header) != kMagic || (header & kOverflowBit) == 0)
    {
        LogMessage("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!", 0, __FILE__, __LINE__, kLogModeError);
        return;
    }
    // The header lies inside the memory given back on the next line, so it must be marked first.
    MarkFreed(word, header);
    FreeWithLabel(static_cast<char*>(ptr) - DistanceOf(header), kMemTempOverflow);
    m_OverflowCount.fetch_sub(1);
}

void ThreadsafeLinearAllocator::MakeDrainedBlockCurrent(int32_t index)
{
    Mutex::AutoLock lock(m_Mutex);
    // Checked again under the mutex: if two threads drain different blocks, the first makes its
    // block current and the second leaves its own for SwitchBlock to find.
    if (m_CurrentBlock.load() == -1 && m_Blocks[index].ResetIfDrained())
        m_CurrentBlock.store(index);
}

void ThreadsafeLinearAllocator::Deallocate(void* ptr)
{
    Free(ptr);
}

// The manager frees a label's blocks through this call.
bool ThreadsafeLinearAllocator::TryDeallocate(void* ptr)
{
    Free(ptr);
    return true;
}

void* ThreadsafeLinearAllocator::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    using namespace JobAllocationHeader;
    if (ptr == nullptr)
        return Allocate(size, alignment);
    const uint64_t align = alignment < 16 ? 16 : static_cast<uint64_t>(alignment);
    const uint64_t oldSize = SizeWord(ptr);
    if (oldSize >= size && (reinterpret_cast<uintptr_t>(ptr) & (align - 1)) == 0)
    {
        // The size word keeps the old, larger size, so growing back to it also stays in place.
        // Only the running total rises; as the frame counts do not, GetTotalFrees sees this as one
        // allocation and one free.
        m_FrameLiveCounts.AddToCount(kAllocationsCount, 1);
        return ptr;
    }
    return MoveToNewBlock(ptr, oldSize, size, alignment);
}

bool ThreadsafeLinearAllocator::Contains(const void* ptr) const
{
    using namespace JobAllocationHeader;
    const char* address = static_cast<const char*>(ptr);
    const int32_t count = m_BlockCount.load();
    for (int32_t i = 0; i < count; ++i)
    {
        if (address >= m_Blocks[i].memory && address < m_Blocks[i].memory + m_BlockSize)
            return true;
    }
    // With no overflow allocation live the answer is known without reading the bytes before ptr.
    if (m_OverflowCount.load() <= 0)
        return false;
    // An overflow block's user pointer lies inside the TempOverflow block it came from:
    // that allocator is asked about the raw start the header records.
    const uint64_t header = HeaderWord(ptr);
    if (MagicOf(header) != kMagic || (header & kOverflowBit) == 0)
        return false;
    const BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    return overflow != nullptr && overflow->Contains(address - DistanceOf(header));
}

int32_t ThreadsafeLinearAllocator::GetFrameLiveCount(int32_t frame) const
{
    // Can be negative: if the base was taken at 5 and one of those allocations is freed later, the
    // result is 4 - 5 = -1.
    return static_cast<int32_t>(m_FrameLiveCounts.SumOfCount(frame) - m_FrameLiveBases[frame].load(std::memory_order_relaxed));
}

int64_t ThreadsafeLinearAllocator::GetTotalAllocations() const
{
    return m_FrameLiveCounts.SumOfCount(kAllocationsCount);
}

// Each frame's count, without its base, is that frame's allocations less its frees ever since.
int64_t ThreadsafeLinearAllocator::GetTotalFrees() const
{
    // For example, 10 allocations with frame sums of 2, 1 and 0 give 7 frees.
    int64_t frees = GetTotalAllocations();
    for (int32_t frame = 0; frame < kFrames; ++frame)
        frees -= m_FrameLiveCounts.SumOfCount(frame);
    return frees;
}

uint64_t ThreadsafeLinearAllocator::GetPtrSize(const void* ptr) const
{
    using namespace JobAllocationHeader;
    return SizeWord(ptr);
}

uint64_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    uint64_t total = 0;
    const int32_t count = m_BlockCount.load();
    for (int32_t i = 0; i < count; ++i)
    {
        const uint64_t word = m_Blocks[i].usedAndLive.load();
        // A drained block counts as nothing even before its used bytes are reset.
        if (LinearBlock::LiveOf(word) > 0)
        {
            const int32_t used = LinearBlock::UsedOf(word);
            // Failed takes leave their bytes added, so used can pass the block size and is capped.
            // The figure includes headers, padding and allocations already freed in a block that
            // is still live.
            total += static_cast<uint64_t>(used < m_BlockSize ? used : m_BlockSize);
        }
    }
    return total;
}

uint64_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return static_cast<uint64_t>(m_BlockSize) * static_cast<uint64_t>(m_BlockCount.load());
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    // Plain stores, the new frame number released after the previous frame's count is zeroed
    // (a sequentially consistent store is a full barrier, paid every frame).
    const int32_t frame = m_FrameNumber.load(std::memory_order_relaxed);
    // From frame 0 the number moves to 1 and count 2 is zeroed, a full frame before 2 becomes
    // current again. The load and store are separate, so only one thread at a time may advance the
    // frame.
    const int32_t zeroed = (frame + 2) % 3;
    m_FrameLiveBases[zeroed].store(m_FrameLiveCounts.SumOfCount(zeroed), std::memory_order_relaxed);
    m_FrameNumber.store((frame + 1) % 3, std::memory_order_release);
    if (!cleanup)
        return;
    const int32_t count = m_BlockCount.load();
    for (int32_t i = 0; i < count; ++i)
    {
        if (m_Blocks[i].Live() > 0)
        {
            LogMessage("There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance", 0, __FILE__, __LINE__,
                       kLogModeError);
            // One message is enough, however many blocks are still live.
            return;
        }
    }
}
