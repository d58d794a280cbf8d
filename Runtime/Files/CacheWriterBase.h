// A sink of blocks for the block-cached writer.
#pragma once

#include <cstdint>

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // Tells the sink how many bytes were written in all.
    virtual bool FinishWriting(uint64_t totalSize) = 0;
    virtual bool SpareHook() { return false; }
    // Makes a block writable, creating it when needed.
    virtual void LockBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockBlock(int32_t blockIndex) = 0;
    virtual uint64_t GetBlockSize() const = 0;
    virtual const char* GetTargetName() const = 0;
    // Bytes written so far, as the sink knows them.
    virtual uint64_t GetTotalLength() const = 0;
    // Logs an error and answers null unless the sink is one contiguous buffer.
    virtual void* GetAddressOfMemory();
};
