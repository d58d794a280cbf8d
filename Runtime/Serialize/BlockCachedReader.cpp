/*
 * Moves a cursor through a cached source by locking the block under it and unlocking the previous
 * one. InitRead binds the source and range, the reads and seeks follow, and End releases the last
 * block. Positions are absolute and are derived from the block index plus the cursor's offset, so
 * the cursor may lie past the locked block until the next slow read locks the right one. The
 * out-of-bounds flag is sticky: once set, seeks stop moving and the slow reads give zeros.
 */
#include "Runtime/Serialize/BlockCachedReader.h"

#include <algorithm>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Logging.h"

// A reader that still holds a block has to be ended first, because the old block is not unlocked
// here.
void BlockCachedReader::InitRead(CacheReaderBase& source, uint64_t start, uint64_t length)
{
    m_Source = &source;
    m_BlockSize = source.GetBlockSize();
    m_Block = static_cast<int32_t>(start / m_BlockSize);
    m_RangeStart = start;
    m_RangeEnd = start + length;
    m_OutOfBounds = false;
    source.LockBlock(m_Block, &m_BlockBegin, &m_BlockEnd);
    // Only the first block is clamped to the range; later ones are caught on the slow paths.
    const uint64_t blockStart = uint64_t(m_Block) * m_BlockSize;
    // With 256-byte blocks, start 300 and length 100, block 1 begins at 256 and is cut to 144
    // bytes. The range end can lie before the block only if start + length wrapped; the block then
    // counts as empty.
    if (m_RangeEnd >= blockStart)
        m_BlockEnd = std::min(m_BlockEnd, m_BlockBegin + (m_RangeEnd - blockStart));
    else
        m_BlockEnd = m_BlockBegin;
    // SetPosition returns early for a bad start, so the cursor needs a valid place beforehand.
    m_Cursor = m_BlockBegin;
    SetPosition(start);
}

uint64_t BlockCachedReader::End()
{
    const uint64_t position = GetPosition();
    // Inline skips and alignment move the cursor unchecked; this is where a final overrun is
    // noticed.
    CheckPosition(position, 0);
    if (m_Block != -1)
        m_Source->UnlockBlock(m_Block);
    m_Block = -1;
    m_Cursor = m_BlockBegin = m_BlockEnd = nullptr;
    return position;
}

const char* BlockCachedReader::GetSourceName() const
{
    return m_Source != nullptr ? m_Source->GetSourceName() : "";
}

void BlockCachedReader::ReportOutOfBounds()
{
    m_OutOfBounds = true;
    core::string message = "The file '";
    message += GetSourceName();
    message += "' is corrupted! Remove it and launch vorna again!\n[Position out of bounds!]";
    LogMessage(message.c_str(), 0, "", 0, 0x8011);
}

void BlockCachedReader::CheckPosition(uint64_t position, uint64_t length)
{
    if (m_OutOfBounds)
        return;
    // Three independent checks; an overflowing end counts as past every limit.
    const bool overflow = position + length < position;
    const uint64_t end = position + length;
    const bool pastSource = overflow || end > m_Source->GetTotalLength();
    const bool pastRange = overflow || end > m_RangeEnd;
    const bool beforeRange = position < m_RangeStart;
    if (pastSource)
        ReportOutOfBounds();
    if (pastRange)
        ReportOutOfBounds();
    if (beforeRange)
        ReportOutOfBounds();
}

// A rejected position leaves both the cursor and the locked block as they were. A position equal
// to the range end is accepted.
void BlockCachedReader::SetPosition(uint64_t position)
{
    CheckPosition(position, 0);
    if (m_OutOfBounds)
        return;
    const int32_t block = static_cast<int32_t>(position / m_BlockSize);
    if (block != m_Block)
    {
        m_Source->UnlockBlock(m_Block);
        m_Block = block;
        m_Source->LockBlock(m_Block, &m_BlockBegin, &m_BlockEnd);
    }
    m_Cursor = m_BlockBegin + (position - uint64_t(m_Block) * m_BlockSize);
}

// Handles at most two blocks, so length must not exceed the block size; ReadDirect splits longer
// reads.
void BlockCachedReader::ReadSlow(void* buffer, uint64_t length)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint64_t position = GetPosition();
    CheckPosition(position, length);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, length);
        return;
    }
    // The cursor may rest on or beyond the block end; this locks the block that really holds the
    // position.
    SetPosition(position);
    // With 256-byte blocks, 8 bytes at position 252 are split into 4 from block 0 and 4 from block
    // 1.
    const uint64_t inFirst = std::min<uint64_t>(length, uint64_t(m_BlockEnd - m_Cursor));
    std::memcpy(out, m_Cursor, inFirst);
    if (inFirst == length)
    {
        m_Cursor += length;
        return;
    }
    SetPosition(position + inFirst);
    if (m_OutOfBounds)
    {
        std::memset(out + inFirst, 0, length - inFirst);
        return;
    }
    const uint64_t rest = std::min<uint64_t>(length - inFirst, uint64_t(m_BlockEnd - m_Cursor));
    std::memcpy(out + inFirst, m_Cursor, rest);
    if (rest < length - inFirst)
        std::memset(out + inFirst + rest, 0, length - inFirst - rest);
    m_Cursor += rest;
}

void BlockCachedReader::ReadDirect(void* buffer, uint64_t length)
{
    // An empty container reads nothing and may have no buffer at all.
    if (length == 0)
        return;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (m_Cursor >= m_BlockBegin && m_Cursor <= m_BlockEnd && length <= uint64_t(m_BlockEnd - m_Cursor))
    {
        std::memcpy(out, m_Cursor, length);
        m_Cursor += length;
        return;
    }
    uint64_t position = GetPosition();
    CheckPosition(position, length);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, length);
        return;
    }
    // Large reads go in three parts. With 256-byte blocks, 700 bytes from position 200 are 56 up
    // to the boundary, 512 as two whole blocks straight into the buffer, and 132 through the
    // cache.
    if (position % m_BlockSize != 0)
    {
        const uint64_t k = std::min(m_BlockSize - position % m_BlockSize, length);
        ReadSlow(out, k);
        out += k;
        position += k;
        length -= k;
    }
    const uint64_t available = std::min(m_Source->GetTotalLength(), position + length);
    const uint64_t wholeBlocks = available > position ? (available - position) / m_BlockSize : 0;
    if (wholeBlocks > 0)
    {
        const uint64_t bytes = wholeBlocks * m_BlockSize;
        m_Source->ReadUncached(out, position, bytes);
        // This usually leaves the cursor outside the locked block. The position computed from it
        // is still right, and the next read sees too few bytes left and takes the slow path.
        m_Cursor += bytes;
        out += bytes;
        position += bytes;
        length -= bytes;
    }
    while (length > 0)
    {
        const uint64_t k = std::min(m_BlockSize, length);
        ReadSlow(out, k);
        out += k;
        length -= k;
    }
}

bool BlockCachedReader::SeekForRead(uint64_t position, void* buffer, uint64_t length)
{
    CheckPosition(position, length);
    if (m_OutOfBounds)
    {
        // The cursor stays inside the locked block.
        std::memset(buffer, 0, length);
        return false;
    }
    SetPosition(position);
    return true;
}

void BlockCachedReader::ReadAtSlow(uint64_t position, void* buffer, uint64_t length)
{
    if (SeekForRead(position, buffer, length))
        ReadSlow(buffer, length);
}

void BlockCachedReader::ReadDirectAt(uint64_t position, void* buffer, uint64_t length)
{
    if (SeekForRead(position, buffer, length))
        ReadDirect(buffer, length);
}

// A skip inside the block is not checked against the range; a longer one is. The first test keeps
// a negative distance from turning into a huge unsigned one.
void BlockCachedReader::Skip(uint64_t length)
{
    if (m_Cursor > m_BlockEnd || length > uint64_t(m_BlockEnd - m_Cursor))
        SetPosition(GetPosition() + length);
    else
        m_Cursor += length;
}
