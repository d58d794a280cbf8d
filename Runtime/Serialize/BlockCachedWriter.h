// A cursor over one locked block of a CacheWriterBase at a time. The inline test is strict
// (cursor + n < block end), so the cursor never rests on a block end: a value that exactly
// fills a block goes through WriteSlow, which moves on to the next block at once.
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Files/CacheWriterBase.h"

class BlockCachedWriter
{
public:
    BlockCachedWriter() = default;
    BlockCachedWriter(const BlockCachedWriter&) = delete;
    BlockCachedWriter& operator=(const BlockCachedWriter&) = delete;

    void InitWrite(CacheWriterBase& sink);
    // Unlocks the block and tells the sink the final size; the sink's answer.
    bool CompleteWriting();

    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Cursor - m_BlockBegin) + uint64_t(m_Block) * m_Sink->GetBlockSize();
    }
    void WriteSlow(const void* source, uint64_t length);
    void Write(const void* source, uint64_t length);
    void Align4()
    {
        while ((m_Cursor - m_BlockBegin) & 3)
            WriteU8(0);
    }

    template<class T>
    void WriteValue(const T& value)
    {
        if (m_Cursor + sizeof(T) < m_BlockEnd)
        {
            std::memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
            return;
        }
        WriteSlow(&value, sizeof(T));
    }
    void WriteU8(uint8_t value) { WriteValue(value); }

    CacheWriterBase* GetSink() const { return m_Sink; }

private:
    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    int32_t m_Block = -1;
    CacheWriterBase* m_Sink = nullptr;
};
