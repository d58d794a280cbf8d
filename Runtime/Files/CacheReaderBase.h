// A source of blocks for the block-cached reader: makes one block at a time readable
// and copies byte ranges straight out.
#pragma once

#include <cstdint>

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies size bytes at an absolute position without locking blocks; false (and a
    // zero-filled destination) when the bytes could not be had.
    virtual bool ReadUncached(void* destination, uint64_t position, uint64_t size) = 0;
    // end - begin is the block size, or less for the last block.
    virtual void LockBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockBlock(int32_t blockIndex) = 0;
    virtual uint64_t GetBlockSize() const = 0;
    // Names the source in messages.
    virtual const char* GetSourceName() const = 0;
    virtual uint64_t GetTotalLength() const = 0;
    // Logs an error and answers null unless the source is one contiguous buffer.
    virtual void* GetAddressOfMemory();

    // Set once a block or range could not be read; the bytes handed out for it are zeros.
    bool HasReadError() const { return m_ReadError; }

protected:
    bool m_ReadError = false;
};

// Copies any byte range through LockBlock and UnlockBlock of the source.
void ReadThroughBlocks(CacheReaderBase& source, void* destination, uint64_t position, uint64_t size);
