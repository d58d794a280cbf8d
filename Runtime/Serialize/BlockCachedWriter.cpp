/*
 * Copies bytes into the locked block of a sink and moves to the next block as soon as one is full.
 * InitWrite locks block 0, writes run strictly forward, and CompleteWriting releases the last
 * block and passes on the total size.
 */
#include "Runtime/Serialize/BlockCachedWriter.h"

#include <algorithm>

void BlockCachedWriter::InitWrite(CacheWriterBase& sink)
{
    m_Sink = &sink;
    m_Block = 0;
    sink.LockBlock(0, &m_BlockBegin, &m_BlockEnd);
    m_Cursor = m_BlockBegin;
}

bool BlockCachedWriter::CompleteWriting()
{
    // Has to be taken first: the position is computed from the block and cursor that are reset
    // below.
    const uint64_t size = GetPosition();
    m_Sink->UnlockBlock(m_Block);
    const bool ok = m_Sink->FinishWriting(size);
    m_Block = -1;
    m_Cursor = m_BlockBegin = m_BlockEnd = nullptr;
    return ok;
}

// Takes at most one block's worth, so the data touches at most two blocks.
void BlockCachedWriter::WriteSlow(const void* source, uint64_t length)
{
    const uint64_t blockSize = m_Sink->GetBlockSize();
    if (length > blockSize)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const uint64_t position = GetPosition();
    const uint64_t inCurrent = std::min<uint64_t>(length, uint64_t(m_BlockEnd - m_Cursor));
    std::memcpy(m_Cursor, in, inCurrent);
    // With 256-byte blocks, 8 bytes at 248 end at 256, so next is 1 and rest is 0: the block is
    // full and the cursor starts block 1. At 252 they split 4 and 4.
    const uint64_t next = (position + length) / blockSize;
    if (next == uint64_t(m_Block))
    {
        m_Cursor += length;
        return;
    }
    if (next != uint64_t(m_Block) + 1)
        return;
    m_Sink->UnlockBlock(m_Block);
    m_Block = static_cast<int32_t>(next);
    m_Sink->LockBlock(m_Block, &m_BlockBegin, &m_BlockEnd);
    const uint64_t rest = length - inCurrent;
    std::memcpy(m_BlockBegin, in + inCurrent, rest);
    m_Cursor = m_BlockBegin + rest;
}

void BlockCachedWriter::Write(const void* source, uint64_t length)
{
    // An empty container writes nothing and may have no buffer at all.
    if (length == 0)
        return;
    if (m_Cursor + length < m_BlockEnd)
    {
        std::memcpy(m_Cursor, source, length);
        m_Cursor += length;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const uint64_t blockSize = m_Sink->GetBlockSize();
    while (length > 0)
    {
        const uint64_t k = std::min(blockSize, length);
        WriteSlow(in, k);
        in += k;
        length -= k;
    }
}
