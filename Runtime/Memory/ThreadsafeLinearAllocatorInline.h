// The job allocator's common allocation and free, inline for its own calls and the memory
// manager's job label; the rarer paths they reach stay out of line.
#pragma once

#include "Runtime/Memory/ThreadsafeLinearAllocator.h"

// Before each user pointer: at -16 the requested size, at -8 the header word with the block
// index (bits 0-7), the overflow flag (bit 8), the distance from the raw start (bits 9-31), the
// magic (bits 32-59) and the frame number (bits 60-63).
namespace JobAllocationHeader
{
inline uint64_t& SizeWord(const void* ptr) { return *reinterpret_cast<uint64_t*>(reinterpret_cast<uintptr_t>(ptr) - 16); }
inline uint64_t& HeaderWord(const void* ptr) { return *reinterpret_cast<uint64_t*>(reinterpret_cast<uintptr_t>(ptr) - 8); }

constexpr uint64_t kMagicMask = uint64_t(0xFFFFFFF) << 32;

inline uint32_t MagicOf(uint64_t word) { return static_cast<uint32_t>((word & kMagicMask) >> 32); }
inline int32_t BlockIndexOf(uint64_t word) { return static_cast<int32_t>(word & 0xFF); }
inline uint64_t DistanceOf(uint64_t word) { return (word >> 9) & 0x7FFFFF; }
inline int32_t FrameOf(uint64_t word) { return static_cast<int32_t>(word >> 60); }
}

// One add raises the live count and takes the bytes. A block is reset only while it is not
// current and holds nothing, so once the count is raised and the block is still current its
// bytes are safe. Bytes taken from a block that stopped being current are left taken (only its
// reset gives them back): another thread may have taken bytes after them.
ThreadsafeLinearAllocator::TakeResult ThreadsafeLinearAllocator::TakeFromBlock(int32_t current, uint64_t need, char*& raw)
{
    LinearBlock& block = m_Blocks[current];
    const int32_t used = LinearBlock::UsedOf(block.usedAndLive.fetch_add(LinearBlock::kOneLive + need)) + static_cast<int32_t>(need);
    if (__builtin_expect(m_CurrentBlock.load() != current, 0))
    {
        block.usedAndLive.fetch_sub(LinearBlock::kOneLive);
        return TakeResult::kNotCurrent;
    }
    if (__builtin_expect(used > m_BlockSize, 0))
    {
        block.usedAndLive.fetch_sub(LinearBlock::kOneLive);
        return TakeResult::kFull;
    }
    raw = block.memory + used - need;
    return TakeResult::kTaken;
}

void* ThreadsafeLinearAllocator::FinishAllocation(char* raw, uint64_t size, uint64_t align, uint64_t blockBits)
{
    using namespace JobAllocationHeader;
    char* user = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + align + 15) & ~(static_cast<uintptr_t>(align) - 1));
    const int32_t frame = m_FrameNumber.load(std::memory_order_relaxed);
    SizeWord(user) = size;
    HeaderWord(user) = blockBits | (static_cast<uint64_t>(user - raw) << 9) | (static_cast<uint64_t>(kMagic) << 32) | (static_cast<uint64_t>(frame) << 60);
    m_FrameLiveCounts.AddToCount(frame, 1);
    m_FrameLiveCounts.AddToCount(kAllocationsCount, 1);
    return user;
}

void* ThreadsafeLinearAllocator::AllocateInline(uint64_t size, int32_t alignment)
{
    const uint64_t align = alignment < 16 ? 16 : static_cast<uint64_t>(alignment);
    const uint64_t need = size + align + 15;
    if (__builtin_expect(need < static_cast<uint64_t>(m_BlockSize) && size < need, 1))
    {
        const int32_t current = m_CurrentBlock.load();
        if (__builtin_expect(current >= 0, 1))
        {
            char* raw;
            const TakeResult result = TakeFromBlock(current, need, raw);
            if (__builtin_expect(result == TakeResult::kTaken, 1))
                return FinishAllocation(raw, size, align, static_cast<uint64_t>(current));
            return AllocateAfterMiss(size, align, result == TakeResult::kFull ? current : -1);
        }
    }
    return AllocateAfterMiss(size, align, -1);
}

void ThreadsafeLinearAllocator::MarkFreed(uint64_t& word, uint64_t header)
{
    word = (header & ~JobAllocationHeader::kMagicMask) | (static_cast<uint64_t>(kFreedMagic) << 32);
    m_FrameLiveCounts.AddToCount(JobAllocationHeader::FrameOf(header), -1);
}

void ThreadsafeLinearAllocator::Free(void* ptr)
{
    using namespace JobAllocationHeader;
    if (ptr == nullptr)
        return;
    uint64_t& word = HeaderWord(ptr);
    const uint64_t header = word;
    // One test for the magic and a clear overflow flag, then the block index.
    if (__builtin_expect((header & (kMagicMask | kOverflowBit)) != static_cast<uint64_t>(kMagic) << 32 || BlockIndexOf(header) >= m_BlockCount.load(), 0))
    {
        FreeOutsideBlocks(ptr);
        return;
    }
    MarkFreed(word, header);
    const int32_t index = BlockIndexOf(header);
    if (__builtin_expect(LinearBlock::LiveOf(m_Blocks[index].usedAndLive.fetch_sub(LinearBlock::kOneLive)) == 1 && m_CurrentBlock.load() == -1, 0))
        MakeDrainedBlockCurrent(index);
}
