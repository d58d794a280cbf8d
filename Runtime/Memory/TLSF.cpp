#include "Runtime/Memory/TLSF.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Memory/TLSFInline.h"

namespace Tlsf
{
namespace
{
bool BlockCanSplit(const BlockHeader* block, size_t size) { return BlockSize(block) >= sizeof(BlockHeader) + size; }

VORNA_TLSF_HOT BlockHeader* BlockSplit(BlockHeader* block, size_t size)
{
    BlockHeader* remaining = OffsetToBlock(BlockToPtr(block), static_cast<ptrdiff_t>(size - kBlockHeaderOverhead));
    const size_t remainSize = BlockSize(block) - (size + kBlockHeaderOverhead);
    // The rest's size word lies inside the block being split, so its old bits mean nothing: it
    // is written whole, free (every caller sets its previous-block bit next), without reading
    // the cold word first.
    remaining->size = remainSize | kBlockFreeBit;
    BlockSetSize(block, size);
    BlockSetPrevFree(BlockLinkNext(remaining));
    return remaining;
}

VORNA_TLSF_HOT BlockHeader* BlockAbsorb(BlockHeader* prev, BlockHeader* block)
{
    prev->size += BlockSize(block) + kBlockHeaderOverhead;
    BlockLinkNext(prev);
    return prev;
}


BlockHeader* BlockMergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = BlockNext(block);
    if (BlockIsFree(next))
    {
        BlockRemove(control, next);
        block = BlockAbsorb(block, next);
    }
    return block;
}

void BlockTrimFree(Control* control, BlockHeader* block, size_t size)
{
    if (BlockCanSplit(block, size))
    {
        BlockHeader* remaining = BlockSplit(block, size);
        BlockLinkNext(block);
        BlockSetPrevFree(remaining);
        BlockInsert(control, remaining);
    }
}

void BlockTrimUsed(Control* control, BlockHeader* block, size_t size)
{
    if (BlockCanSplit(block, size))
    {
        BlockHeader* remaining = BlockSplit(block, size);
        BlockSetPrevUsed(remaining);
        remaining = BlockMergeNext(control, remaining);
        BlockInsert(control, remaining);
    }
}

BlockHeader* BlockTrimFreeLeading(Control* control, BlockHeader* block, size_t size)
{
    BlockHeader* remaining = block;
    if (BlockCanSplit(block, size))
    {
        remaining = BlockSplit(block, size - kBlockHeaderOverhead);
        BlockSetPrevFree(remaining);
        BlockLinkNext(block);
        BlockInsert(control, block);
    }
    return remaining;
}

BlockHeader* BlockLocateFree(Control* control, size_t size)
{
    if (size == 0)
        return nullptr;
    int fl = 0, sl = 0;
    MappingSearch(size, &fl, &sl);
    if (fl >= kFlIndexCount)
        return nullptr;
    BlockHeader* block = SearchSuitableBlock(control, &fl, &sl);
    if (block == nullptr)
        return nullptr;
    RemoveFreeBlock(control, block, fl, sl);
    return block;
}

void* BlockPrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    BlockTrimFree(control, block, size);
    BlockMarkAsUsed(block);
    return BlockToPtr(block);
}

Control* ToControl(tlsf_t tlsf) { return static_cast<Control*>(tlsf); }

BlockHeader* FirstBlock(tlsf_t tlsf)
{
    return OffsetToBlock(static_cast<char*>(tlsf) + sizeof(Control), -static_cast<ptrdiff_t>(kBlockHeaderOverhead));
}

void PrintBlock(void* ptr, size_t size, int used, void*)
{
    std::printf("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", static_cast<unsigned int>(size), static_cast<void*>(BlockFromPtr(ptr)));
}
}
}

void* Tlsf::TlsfMemalignWithGap(Control* control, size_t align, size_t adjust)
{
    // Room for a leading gap big enough to become a free block of its own.
    const size_t gapMinimum = sizeof(BlockHeader);
    const size_t sizeWithGap = AdjustRequestSize(adjust + align + gapMinimum, align);
    const size_t alignedSize = align > kAlignSize ? sizeWithGap : adjust;
    BlockHeader* block = BlockLocateFree(control, alignedSize);
    if (block == nullptr)
        return nullptr;

    const uintptr_t ptr = reinterpret_cast<uintptr_t>(BlockToPtr(block));
    uintptr_t aligned = AlignPtr(ptr, align);
    size_t gap = aligned - ptr;
    if (gap != 0 && gap < gapMinimum)
    {
        const size_t gapRemain = gapMinimum - gap;
        const size_t offset = gapRemain > align ? gapRemain : align;
        aligned = AlignPtr(aligned + offset, align);
        gap = aligned - ptr;
    }
    if (gap != 0)
        block = BlockTrimFreeLeading(control, block, gap);
    return BlockPrepareUsed(control, block, adjust);
}

tlsf_t tlsf_create(void* mem, size_t bytes)
{
    using namespace Tlsf;
    const size_t poolBytes = bytes >= sizeof(Control) + kPoolOverhead ? AlignDown(bytes - sizeof(Control) - kPoolOverhead, kAlignSize) : 0;
    if (poolBytes < kBlockSizeMin || poolBytes > kBlockSizeMax)
    {
        std::printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kTlsfMinimumBytes));
        return nullptr;
    }

    Control* control = static_cast<Control*>(mem);
    control->blockNull.nextFree = &control->blockNull;
    control->blockNull.prevFree = &control->blockNull;
    control->flBitmap = 0;
    for (int i = 0; i < kFlIndexCount; ++i)
    {
        control->slBitmap[i] = 0;
        for (int j = 0; j < kSlIndexCount; ++j)
            control->blocks[i][j] = &control->blockNull;
    }

    // The first block's previous-physical word lies before the pool and is never read:
    // the block is marked as having a used predecessor.
    BlockHeader* block = FirstBlock(control);
    block->size = 0;
    BlockSetSize(block, poolBytes);
    BlockSetFree(block);
    BlockSetPrevUsed(block);
    BlockInsert(control, block);

    BlockHeader* sentinel = BlockLinkNext(block);
    sentinel->size = 0;
    BlockSetUsed(sentinel);
    BlockSetPrevFree(sentinel);
    return control;
}

void tlsf_destroy(tlsf_t) {}

void* tlsf_malloc(tlsf_t tlsf, size_t bytes)
{
    using namespace Tlsf;
    const size_t adjust = AdjustRequestSize(bytes, kAlignSize);
    return BlockPrepareUsed(ToControl(tlsf), BlockLocateFree(ToControl(tlsf), adjust), adjust);
}

void* tlsf_memalign(tlsf_t tlsf, size_t align, size_t bytes)
{
    return TlsfMemalignInline(tlsf, align, bytes);
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    TlsfFreeInline(tlsf, ptr);
}

void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t align, size_t bytes)
{
    using namespace Tlsf;
    if (ptr != nullptr && bytes == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return tlsf_memalign(tlsf, align, bytes);

    Control* control = ToControl(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    BlockHeader* next = BlockNext(block);
    const size_t currentSize = BlockSize(block);
    const size_t combined = currentSize + BlockSize(next) + kBlockHeaderOverhead;
    const size_t adjust = AdjustAlignedRequest(bytes, align);
    if (adjust == 0)
        return nullptr;
    const bool aligned = (reinterpret_cast<uintptr_t>(ptr) & (align - 1)) == 0;
    if (!aligned || (adjust > currentSize && (!BlockIsFree(next) || adjust > combined)))
    {
        void* moved = tlsf_memalign(tlsf, align, bytes);
        if (moved != nullptr)
        {
            std::memcpy(moved, ptr, currentSize < bytes ? currentSize : bytes);
            tlsf_free(tlsf, ptr);
        }
        return moved;
    }
    if (adjust > currentSize)
    {
        BlockMergeNext(control, block);
        BlockMarkAsUsed(block);
    }
    BlockTrimUsed(control, block, adjust);
    return ptr;
}

size_t tlsf_block_size(const void* ptr)
{
    using namespace Tlsf;
    return ptr != nullptr ? BlockSize(BlockFromPtr(ptr)) : 0;
}

int tlsf_check(tlsf_t tlsf)
{
    using namespace Tlsf;
    const Control* control = ToControl(tlsf);
    int status = 0;
    for (int i = 0; i < kFlIndexCount; ++i)
    {
        for (int j = 0; j < kSlIndexCount; ++j)
        {
            const bool flBit = (control->flBitmap >> i) & 1;
            const uint32_t slMap = control->slBitmap[i];
            const bool slBit = (slMap >> j) & 1;
            const BlockHeader* block = control->blocks[i][j];
            if (!flBit && slMap != 0)
                --status;
            if (!slBit)
            {
                if (block != &control->blockNull)
                    --status;
                continue;
            }
            if (block == &control->blockNull)
                --status;
            for (; block != &control->blockNull; block = block->nextFree)
            {
                int fl, sl;
                if (!BlockIsFree(block) || BlockIsPrevFree(block) || BlockIsFree(BlockNext(block)) || !BlockIsPrevFree(BlockNext(block)) ||
                    BlockSize(block) < kBlockSizeMin)
                    --status;
                MappingInsert(BlockSize(block), &fl, &sl);
                if (fl != i || sl != j)
                    --status;
            }
        }
    }
    return status;
}

int tlsf_check_pool(tlsf_t tlsf)
{
    using namespace Tlsf;
    int status = 0;
    bool prevFree = false;
    for (const BlockHeader* block = FirstBlock(tlsf); !BlockIsLast(block); block = BlockNext(block))
    {
        if (BlockIsPrevFree(block) != prevFree)
            --status;
        prevFree = BlockIsFree(block);
    }
    return status;
}

void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    using namespace Tlsf;
    if (walker == nullptr)
        walker = PrintBlock;
    for (BlockHeader* block = FirstBlock(tlsf); !BlockIsLast(block); block = BlockNext(block))
        walker(BlockToPtr(block), BlockSize(block), !BlockIsFree(block), user);
}
