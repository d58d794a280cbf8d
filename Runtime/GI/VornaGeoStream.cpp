/*
 * Serves reads and writes from one buffer that mirrors a contiguous run of the file beginning at
 * m_BufferStart. Read tries the buffer first and hands misses to ReadThroughTheFile; Write extends
 * the run until a write no longer fits, then empties it through Flush. The destructor writes
 * nothing, so whoever writes must call Flush at the end.
 */
#include "Runtime/GI/VornaGeoStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Files/FileAccessor.h"

size_t VornaGeoStream::Read(void* destination, size_t elementSize, size_t count)
{
    // The common small read inside the page, kept apart so that it costs a check and a copy.
    size_t bytes = 0;
    // A count of 0 wraps round in bytes - 1 and fails the range check, as do counts above
    // INT64_MAX, so both leave this path.
    if (!__builtin_mul_overflow(elementSize, count, &bytes) && bytes - 1 < size_t(INT64_MAX) && InBuffer(m_Position, int64_t(bytes)))
    {
        const uint8_t* source = m_Buffer + (m_Position - m_BufferStart);
        // The readers' usual sizes are copied inline rather than through a call.
        switch (bytes)
        {
            case 4:
                std::memcpy(destination, source, 4);
                break;
            case 8:
                std::memcpy(destination, source, 8);
                break;
            case 2:
                std::memcpy(destination, source, 2);
                break;
            case 1:
                std::memcpy(destination, source, 1);
                break;
            default:
                std::memcpy(destination, source, bytes);
                break;
        }
        m_Position += int64_t(bytes);
        return count;
    }
    return ReadThroughTheFile(destination, elementSize, count);
}

size_t VornaGeoStream::ReadThroughTheFile(void* destination, size_t elementSize, size_t count)
{
    // A byte count that does not fit is a failed transfer, not a wrapped smaller one.
    size_t bytes = 0;
    if (__builtin_mul_overflow(elementSize, count, &bytes) || bytes > size_t(INT64_MAX))
    {
        m_Ok = 0;
        return 0;
    }
    const int64_t n = int64_t(bytes);
    if (n == 0)
        return 0;
    if (!InBuffer(m_Position, n))
    {
        const int64_t page = m_Position & ~(kPageSize - 1);
        // The page is worth loading only if it reaches the end of the read. At position 5,000, 8
        // bytes end at 5,008, inside the page 4,096 to 8,192; at 8,190 they end at 8,198, so the
        // file is read directly.
        if (page + kPageSize >= m_Position + n)
        {
            uint64_t read = 0;
            if (!m_Accessor.ReadAt(uint64_t(page), uint64_t(kPageSize), m_Buffer, &read))
            {
                // A failed read may have overwritten part of the buffer, so nothing in it may be
                // served again.
                m_BufferLength = 0;
                m_Ok = 0;
                return 0;
            }
            m_BufferStart = page;
            // Near the end of the file fewer bytes arrive, and InBuffer must accept no more than
            // those.
            m_BufferLength = int64_t(read);
        }
    }
    if (InBuffer(m_Position, n))
        std::memcpy(destination, m_Buffer + (m_Position - m_BufferStart), size_t(n));
    else
    {
        uint64_t read = 0;
        if (!m_Accessor.ReadAt(uint64_t(m_Position), uint64_t(n), destination, &read) || int64_t(read) != n)
        {
            m_Ok = 0;
            // Whole elements are counted: 10 bytes of 4-byte elements give 2. The position stays
            // where it was.
            return size_t(read) / elementSize;
        }
    }
    m_Position += n;
    // Every element arrived (no division: it costs more than the copy of a small read).
    return count;
}

bool VornaGeoStream::Flush()
{
    if (m_BufferLength == 0)
        return true;
    uint64_t written = 0;
    if (!m_Accessor.WriteAt(uint64_t(m_BufferStart), uint64_t(m_BufferLength), m_Buffer, &written) || int64_t(written) != m_BufferLength)
        return false;
    m_BufferLength = 0;
    return true;
}

size_t VornaGeoStream::Write(const void* source, size_t elementSize, size_t count)
{
    const int64_t n = int64_t(elementSize * count);
    // The write must touch or overlap the gathered run, since a gap would send stale buffer bytes
    // to the file. With start 0 and length 4,090, a write of 10 bytes would end at 4,100, so the
    // run is flushed and a new one starts at 4,090.
    if (m_Position < m_BufferStart || m_Position > m_BufferStart + m_BufferLength || m_Position + n > m_BufferStart + kPageSize)
    {
        if (!Flush())
        {
            m_Ok = 0;
            return 0;
        }
        m_BufferStart = m_Position;
    }
    if (m_Position + n <= m_BufferStart + kPageSize)
    {
        std::memcpy(m_Buffer + (m_Position - m_BufferStart), source, size_t(n));
        // Overwriting earlier bytes must not shorten the run.
        m_BufferLength = std::max(m_BufferLength, m_Position + n - m_BufferStart);
        m_Position += n;
        return count;
    }
    // Reached with more than 4,096 bytes, after the flush above has put the earlier bytes in the
    // file.
    uint64_t written = 0;
    if (m_Accessor.WriteAt(uint64_t(m_Position), uint64_t(n), source, &written) && int64_t(written) == n)
    {
        m_Position += n;
        return count;
    }
    m_Ok = 0;
    return 0;
}
