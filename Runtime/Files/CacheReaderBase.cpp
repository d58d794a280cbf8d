/*
 * Copies byte ranges that may span several blocks, locking one block at a time, and supplies the
 * default for readers without a contiguous buffer.
 */
#include "Runtime/Files/CacheReaderBase.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/Logging.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void ReadThroughBlocks(CacheReaderBase& source, void* destination, uint64_t position, uint64_t size)
{
    if (size == 0)
        return;
    const uint64_t blockSize = source.GetBlockSize();
    const int32_t first = int32_t(position / blockSize);
    // With 256-byte blocks, position 200 and size 100 touch blocks 0 and 1, giving 56 and 44
    // bytes.
    const int32_t last = int32_t((position + size - 1) / blockSize);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (int32_t index = first; index <= last; ++index)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        source.LockBlock(index, &begin, &end);
        const uint64_t blockStart = uint64_t(index) * blockSize;
        const uint64_t from = std::max(position, blockStart);
        const uint64_t to = std::min(position + size, blockStart + uint64_t(end - begin));
        // Where a block ends before the wanted range, nothing is copied and the destination keeps
        // its bytes.
        if (to > from)
            memcpy(out + (from - position), begin + (from - blockStart), size_t(to - from));
        source.UnlockBlock(index);
    }
}
