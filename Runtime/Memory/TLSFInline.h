// TLSF's block layout, its list steps and its two hot entry points, inline so that the pool heap
// allocates and frees without a call into the TLSF instance. TLSF.h is the interface; only
// TLSF.cpp, the pool heap and its tests include this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/TLSF.h"

// The list and split steps run on every allocation and free: kept inline so the two hot
// entry points carry no calls of their own.
#define VORNA_TLSF_HOT inline __attribute__((always_inline))

namespace Tlsf
{
constexpr int kAlignSizeLog2 = 3;
constexpr size_t kAlignSize = size_t(1) << kAlignSizeLog2;
constexpr int kSlIndexCountLog2 = 5;
constexpr int kSlIndexCount = 1 << kSlIndexCountLog2;
constexpr int kFlIndexMax = 32;
constexpr int kFlIndexShift = kSlIndexCountLog2 + kAlignSizeLog2;
constexpr int kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
constexpr size_t kSmallBlockSize = size_t(1) << kFlIndexShift;

constexpr size_t kBlockFreeBit = 1;
constexpr size_t kBlockPrevFreeBit = 2;

// The previous-physical pointer is stored in the last word of the previous block and
// is valid only while that block is free; the size word follows it.
struct BlockHeader
{
    BlockHeader* prevPhysBlock;
    size_t size;
    BlockHeader* nextFree;
    BlockHeader* prevFree;
};

constexpr size_t kBlockHeaderOverhead = sizeof(size_t);
constexpr size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
constexpr size_t kBlockSizeMax = size_t(1) << kFlIndexMax;
constexpr size_t kPoolOverhead = 2 * kBlockHeaderOverhead;

struct Control
{
    BlockHeader blockNull;
    uint32_t flBitmap;
    uint32_t slBitmap[kFlIndexCount];
    BlockHeader* blocks[kFlIndexCount][kSlIndexCount];
};

static_assert(sizeof(Control) + kPoolOverhead + kBlockSizeMin == kTlsfMinimumBytes);
static_assert(kFlIndexCount == 25 && kSmallBlockSize == 256);

inline int Fls(size_t size) { return size ? 63 - __builtin_clzll(size) : -1; }

inline size_t BlockSize(const BlockHeader* block) { return block->size & ~(kBlockFreeBit | kBlockPrevFreeBit); }
inline void BlockSetSize(BlockHeader* block, size_t size) { block->size = size | (block->size & (kBlockFreeBit | kBlockPrevFreeBit)); }
inline bool BlockIsLast(const BlockHeader* block) { return BlockSize(block) == 0; }
inline bool BlockIsFree(const BlockHeader* block) { return (block->size & kBlockFreeBit) != 0; }
inline void BlockSetFree(BlockHeader* block) { block->size |= kBlockFreeBit; }
inline void BlockSetUsed(BlockHeader* block) { block->size &= ~kBlockFreeBit; }
inline bool BlockIsPrevFree(const BlockHeader* block) { return (block->size & kBlockPrevFreeBit) != 0; }
inline void BlockSetPrevFree(BlockHeader* block) { block->size |= kBlockPrevFreeBit; }
inline void BlockSetPrevUsed(BlockHeader* block) { block->size &= ~kBlockPrevFreeBit; }

inline BlockHeader* BlockFromPtr(const void* ptr) { return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kBlockStartOffset); }
inline void* BlockToPtr(const BlockHeader* block) { return const_cast<char*>(reinterpret_cast<const char*>(block)) + kBlockStartOffset; }
inline BlockHeader* OffsetToBlock(const void* ptr, ptrdiff_t offset) { return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset); }

inline BlockHeader* BlockNext(const BlockHeader* block)
{
    return OffsetToBlock(BlockToPtr(block), static_cast<ptrdiff_t>(BlockSize(block) - kBlockHeaderOverhead));
}

inline BlockHeader* BlockLinkNext(BlockHeader* block)
{
    BlockHeader* next = BlockNext(block);
    next->prevPhysBlock = block;
    return next;
}

inline void BlockMarkAsUsed(BlockHeader* block)
{
    BlockHeader* next = BlockNext(block);
    BlockSetPrevUsed(next);
    BlockSetUsed(block);
}

inline size_t TlsfAlignUp(size_t x, size_t align) { return (x + (align - 1)) & ~(align - 1); }
inline size_t AlignDown(size_t x, size_t align) { return x - (x & (align - 1)); }
inline uintptr_t AlignPtr(uintptr_t ptr, size_t align) { return (ptr + (align - 1)) & ~(static_cast<uintptr_t>(align) - 1); }

// 0 for a zero or too large request.
inline size_t AdjustRequestSize(size_t size, size_t align)
{
    if (size == 0 || size > kBlockSizeMax)
        return 0;
    const size_t aligned = TlsfAlignUp(size, align);
    if (aligned >= kBlockSizeMax)
        return 0;
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

// Payloads lie one size word past a block's start, so a block of a multiple of 16 bytes
// leaves the rest of a split at 8 mod 16 and the next 16-aligned request would need a
// leading gap (a split and an insert more). For alignments of 16 and more the block is
// padded to 8 mod 16 so the rest starts 16-aligned, as the heap's requests all are.
inline size_t KeepSuccessorAligned(size_t size, size_t align)
{
    if (size == 0 || align <= kAlignSize)
        return size;
    const size_t padded = TlsfAlignUp(size + kBlockHeaderOverhead, 2 * kAlignSize) - kBlockHeaderOverhead;
    return padded < kBlockSizeMax ? padded : 0;
}

// The block size for an aligned request (0: none). The pool heap's requests, multiples of 16 at
// alignments of 16 or more, come out one size word larger: that is found without the general
// steps.
inline size_t AdjustAlignedRequest(size_t size, size_t align)
{
    if (align > kAlignSize && (size & (2 * kAlignSize - 1)) == 0 && size - 2 * kAlignSize <= kBlockSizeMax - 4 * kAlignSize)
        return size + kBlockHeaderOverhead;
    return KeepSuccessorAligned(AdjustRequestSize(size, kAlignSize), align);
}

VORNA_TLSF_HOT void MappingInsert(size_t size, int* fli, int* sli)
{
    if (size < kSmallBlockSize)
    {
        *fli = 0;
        *sli = static_cast<int>(size) / static_cast<int>(kSmallBlockSize / kSlIndexCount);
    }
    else
    {
        const int fl = Fls(size);
        *sli = static_cast<int>(size >> (fl - kSlIndexCountLog2)) ^ (1 << kSlIndexCountLog2);
        *fli = fl - (kFlIndexShift - 1);
    }
}

// The smallest size that maps to list (fl, sl); with sl = kSlIndexCount, the smallest of the
// next list.
inline size_t ListMinimum(int fl, int sl)
{
    if (fl == 0)
        return static_cast<size_t>(sl) * (kSmallBlockSize / kSlIndexCount);
    return static_cast<size_t>(kSlIndexCount + sl) << (fl + kFlIndexShift - 1 - kSlIndexCountLog2);
}

// Rounds up to the next list so that any block found there fits.
VORNA_TLSF_HOT void MappingSearch(size_t size, int* fli, int* sli)
{
    if (size >= kSmallBlockSize)
        size += (size_t(1) << (Fls(size) - kSlIndexCountLog2)) - 1;
    MappingInsert(size, fli, sli);
}

// The head of the first non-empty list at or above (fl, sl), which it moves to; null when none.
VORNA_TLSF_HOT BlockHeader* SearchSuitableBlock(Control* control, int* fli, int* sli)
{
    int fl = *fli;
    int sl = *sli;
    uint32_t slMap = control->slBitmap[fl] & (~0u << sl);
    if (slMap == 0)
    {
        const uint32_t flMap = fl + 1 < 32 ? control->flBitmap & (~0u << (fl + 1)) : 0;
        if (flMap == 0)
            return nullptr;
        fl = __builtin_ctz(flMap);
        *fli = fl;
        // A first-level bit is set exactly while its second-level map is not empty.
        slMap = control->slBitmap[fl];
    }
    sl = __builtin_ctz(slMap);
    *sli = sl;
    // A second-level bit is set exactly while its list is not empty: this is a free block.
    return control->blocks[fl][sl];
}

VORNA_TLSF_HOT void RemoveFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* prev = block->prevFree;
    BlockHeader* next = block->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (control->blocks[fl][sl] == block)
    {
        control->blocks[fl][sl] = next;
        if (next == &control->blockNull)
        {
            control->slBitmap[fl] &= ~(1u << sl);
            if (control->slBitmap[fl] == 0)
                control->flBitmap &= ~(1u << fl);
        }
    }
}

VORNA_TLSF_HOT void InsertFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* current = control->blocks[fl][sl];
    block->nextFree = current;
    block->prevFree = &control->blockNull;
    current->prevFree = block;
    control->blocks[fl][sl] = block;
    control->flBitmap |= 1u << fl;
    control->slBitmap[fl] |= 1u << sl;
}

// Puts a block in the place of a listed one of the same list, leaving the bitmaps alone.
VORNA_TLSF_HOT void ReplaceFreeBlock(Control* control, BlockHeader* listed, BlockHeader* block, int fl, int sl)
{
    BlockHeader* next = listed->nextFree;
    BlockHeader* prev = listed->prevFree;
    block->nextFree = next;
    block->prevFree = prev;
    next->prevFree = block;
    prev->nextFree = block;
    if (control->blocks[fl][sl] == listed)
        control->blocks[fl][sl] = block;
}

// Files a block grown to blockSize (by merging) in the place of a listed block of list (fl, sl)
// (itself or a merged neighbour) when it still maps to that list, that is when it stays below the
// next list's smallest size, else moves it to its own list.
VORNA_TLSF_HOT void RelistFreeBlock(Control* control, BlockHeader* listed, int fl, int sl, BlockHeader* block, size_t blockSize)
{
    if (blockSize < ListMinimum(fl, sl + 1))
    {
        if (listed != block)
            ReplaceFreeBlock(control, listed, block, fl, sl);
        return;
    }
    int blockFl, blockSl;
    MappingInsert(blockSize, &blockFl, &blockSl);
    RemoveFreeBlock(control, listed, fl, sl);
    InsertFreeBlock(control, block, blockFl, blockSl);
}

VORNA_TLSF_HOT void BlockRemove(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    RemoveFreeBlock(control, block, fl, sl);
}

VORNA_TLSF_HOT void BlockInsert(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    InsertFreeBlock(control, block, fl, sl);
}

// Makes the head of list (fl, sl), a free block large enough, a used block of size bytes. Its
// neighbours' words are known from the block's own (its predecessor is used, its successor
// marked as following a free block), so each word is written once: the rest of a split, when
// it maps to the block's list, takes the block's place at the head, else it moves to its own
// list. The rest's previous-block word lies inside the used block and is not written.
VORNA_TLSF_HOT void TakeListHead(Control* control, BlockHeader* block, int fl, int sl, size_t size)
{
    const size_t word = block->size;
    const size_t blockSize = word & ~(kBlockFreeBit | kBlockPrevFreeBit);
    BlockHeader* next = block->nextFree;
    if (blockSize >= sizeof(BlockHeader) + size)
    {
        BlockHeader* rest = OffsetToBlock(BlockToPtr(block), static_cast<ptrdiff_t>(size - kBlockHeaderOverhead));
        const size_t restSize = blockSize - (size + kBlockHeaderOverhead);
        rest->size = restSize | kBlockFreeBit;
        block->size = size | (word & kBlockPrevFreeBit);
        BlockHeader* after = OffsetToBlock(BlockToPtr(rest), static_cast<ptrdiff_t>(restSize - kBlockHeaderOverhead));
        after->prevPhysBlock = rest;
        after->size |= kBlockPrevFreeBit;
        // The rest is smaller than the block: it stays in the block's list unless it falls below it.
        if (restSize >= ListMinimum(fl, sl))
        {
            rest->nextFree = next;
            rest->prevFree = &control->blockNull;
            next->prevFree = rest;
            control->blocks[fl][sl] = rest;
            return;
        }
        int restFl, restSl;
        MappingInsert(restSize, &restFl, &restSl);
        RemoveFreeBlock(control, block, fl, sl);
        InsertFreeBlock(control, rest, restFl, restSl);
        return;
    }
    RemoveFreeBlock(control, block, fl, sl);
    block->size = word & ~kBlockFreeBit;
    BlockSetPrevUsed(BlockNext(block));
}

// The common aligned allocation: a fitting free block at the head of its list that already
// starts aligned (with the padding of KeepSuccessorAligned, most blocks) needs no leading gap.
// Everything else goes through TlsfMemalignWithGap.
void* TlsfMemalignWithGap(Control* control, size_t align, size_t adjust);

VORNA_TLSF_HOT void* TlsfMemalignInline(tlsf_t tlsf, size_t align, size_t bytes)
{
    Control* control = static_cast<Control*>(tlsf);
    const size_t adjust = AdjustAlignedRequest(bytes, align);
    if (adjust == 0)
        return nullptr;
    if (align > kAlignSize)
    {
        int fl = 0, sl = 0;
        MappingSearch(adjust, &fl, &sl);
        if (fl < kFlIndexCount)
        {
            BlockHeader* block = SearchSuitableBlock(control, &fl, &sl);
            if (block != nullptr && (reinterpret_cast<uintptr_t>(BlockToPtr(block)) & (align - 1)) == 0)
            {
                TakeListHead(control, block, fl, sl, adjust);
                return BlockToPtr(block);
            }
        }
    }
    return TlsfMemalignWithGap(control, align, adjust);
}

// Each neighbour's size word is read once and the merged block's words written once; the
// first free neighbour stays listed until the merged block is known: when both map to one
// list the merged block takes its place.
VORNA_TLSF_HOT void TlsfFreeInline(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* start = BlockFromPtr(ptr);
    const size_t word = start->size;
    size_t merged = word & ~(kBlockFreeBit | kBlockPrevFreeBit);
    size_t prevBit = word & kBlockPrevFreeBit;
    BlockHeader* next = OffsetToBlock(ptr, static_cast<ptrdiff_t>(merged - kBlockHeaderOverhead));
    const size_t nextWord = next->size;
    BlockHeader* listed = nullptr;
    int fl = 0, sl = 0;
    if (prevBit != 0)
    {
        BlockHeader* prev = start->prevPhysBlock;
        const size_t prevWord = prev->size;
        const size_t prevSize = prevWord & ~(kBlockFreeBit | kBlockPrevFreeBit);
        MappingInsert(prevSize, &fl, &sl);
        listed = prev;
        merged += prevSize + kBlockHeaderOverhead;
        prevBit = prevWord & kBlockPrevFreeBit;
        start = prev;
    }
    BlockHeader* after = next;
    if ((nextWord & kBlockFreeBit) != 0)
    {
        const size_t nextSize = nextWord & ~(kBlockFreeBit | kBlockPrevFreeBit);
        int nextFl, nextSl;
        MappingInsert(nextSize, &nextFl, &nextSl);
        if (listed == nullptr)
        {
            listed = next;
            fl = nextFl;
            sl = nextSl;
        }
        else
        {
            RemoveFreeBlock(control, next, nextFl, nextSl);
        }
        merged += nextSize + kBlockHeaderOverhead;
        after = OffsetToBlock(BlockToPtr(next), static_cast<ptrdiff_t>(nextSize - kBlockHeaderOverhead));
    }
    start->size = merged | kBlockFreeBit | prevBit;
    after->prevPhysBlock = start;
    after->size |= kBlockPrevFreeBit;
    if (listed != nullptr)
        RelistFreeBlock(control, listed, fl, sl, start, merged);
    else
    {
        MappingInsert(merged, &fl, &sl);
        InsertFreeBlock(control, start, fl, sl);
    }
}
}

using Tlsf::TlsfFreeInline;
using Tlsf::TlsfMemalignInline;
