// A cursor over one locked block of a CacheReaderBase at a time, bound to one byte range.
// Fixed-width values inside the current block are copied inline; values that cross a block
// end, lie outside the range or are bulk copies take the out-of-line paths. A read outside the
// range logs the corrupted-file message once per failed check and from then on yields zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Files/CacheReaderBase.h"
#include "Runtime/Serialize/ResourceImageGroup.h"

class BlockCachedReader
{
public:
    BlockCachedReader() = default;
    BlockCachedReader(const BlockCachedReader&) = delete;
    BlockCachedReader& operator=(const BlockCachedReader&) = delete;

    void InitRead(CacheReaderBase& source, uint64_t start, uint64_t length);
    // The absolute position reached; unlocks the block.
    uint64_t End();

    uint64_t GetPosition() const { return static_cast<uint64_t>((m_Cursor - m_BlockBegin) + int64_t(m_Block) * int64_t(m_BlockSize)); }
    void SetPosition(uint64_t position);
    void CheckPosition(uint64_t position, uint64_t length);
    void ReadSlow(void* buffer, uint64_t length);
    void ReadDirect(void* buffer, uint64_t length);
    void Skip(uint64_t length);
    // To the next multiple of 4 from the block begin (blocks start at multiples of 4); no range check.
    void Align4()
    {
        const uintptr_t offset = static_cast<uintptr_t>(m_Cursor - m_BlockBegin);
        m_Cursor += ((offset + 3) & ~uintptr_t(3)) - offset;
    }

    template<class T>
    void Read(T& value)
    {
        uint8_t* cursor = m_Cursor;
        // A difference, not cursor + size: an empty source has no block at all (null pointers).
        if (m_BlockEnd - cursor < static_cast<ptrdiff_t>(sizeof(T)))
        {
            ReadSlow(&value, sizeof(T));
            return;
        }
        // Through a local, so that the store to value cannot be taken to change the cursor.
        T local;
        std::memcpy(&local, cursor, sizeof(T));
        m_Cursor = cursor + sizeof(T);
        value = local;
    }
    void ReadU8(uint8_t& value) { Read(value); }

    // Positioned read: the cursor ends right after the value.
    template<class T>
    void ReadAt(uint64_t position, T& value)
    {
        const int64_t offset = int64_t(position) - int64_t(m_Block) * int64_t(m_BlockSize);
        if (offset < 0 || offset + int64_t(sizeof(T)) > (m_BlockEnd - m_BlockBegin) || m_OutOfBounds)
        {
            ReadAtSlow(position, &value, sizeof(T));
            return;
        }
        m_Cursor = m_BlockBegin + offset;
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
    }
    void ReadDirectAt(uint64_t position, void* buffer, uint64_t length);

    bool IsOutOfBounds() const { return m_OutOfBounds; }
    // Stored data that cannot be right (an impossible count): reported like a read out of range.
    void ReportCorruption()
    {
        if (!m_OutOfBounds)
            ReportOutOfBounds();
    }
    uint64_t GetRangeStart() const { return m_RangeStart; }
    uint64_t GetRangeEnd() const { return m_RangeEnd; }
    // Bytes from the cursor to the range end (0 when past it).
    uint64_t GetBytesLeft() const
    {
        const uint64_t position = GetPosition();
        return position < m_RangeEnd ? m_RangeEnd - position : 0;
    }
    CacheReaderBase* GetSource() const { return m_Source; }
    const char* GetSourceName() const;

    void SetResourceImageGroup(const ResourceImageGroup& group) { m_ResourceImages = group; }
    const ResourceImageGroup& GetResourceImageGroup() const { return m_ResourceImages; }

private:
    // Moves to a checked position; false, the buffer zeroed, for one outside the readable range.
    bool SeekForRead(uint64_t position, void* buffer, uint64_t length);
    void ReadAtSlow(uint64_t position, void* buffer, uint64_t length);
    void ReportOutOfBounds();

    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    CacheReaderBase* m_Source = nullptr;
    int32_t m_Block = -1;
    uint64_t m_BlockSize = 0;
    uint64_t m_RangeStart = 0;
    uint64_t m_RangeEnd = 0;
    bool m_OutOfBounds = false;
    ResourceImageGroup m_ResourceImages;
};
