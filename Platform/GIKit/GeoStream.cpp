/*
 * Moves bytes in and out of a caller's fixed memory block and gives any stream a forward skip and
 * a look-ahead check. A transfer takes as many whole elements as fit, advances the position by
 * just those and clears the ok flag when it falls short. The position may be set past the end,
 * where nothing is left to transfer.
 */
#include "Platform/GIKit/GeoStream.h"

#include <cstdint>
#include <cstring>

namespace Geo
{
bool IGeoStream::Skip(int64_t bytes)
{
    return bytes >= 0 && SetPosition(GetPosition() + bytes);
}

size_t GeoMemoryStream::Write(const void* source, size_t elementSize, size_t count)
{
    if (elementSize == 0 || count == 0)
        return 0;
    // A position past the end counts as no room, since the subtraction would wrap. With 10 bytes
    // of room and 4-byte elements, two fit and the last 2 bytes stay untouched.
    const size_t room = m_Position < int64_t(m_Size) ? m_Size - size_t(m_Position) : 0;
    const size_t fits = room / elementSize < count ? room / elementSize : count;
    if (fits != 0)
        std::memcpy(m_Memory + m_Position, source, fits * elementSize);
    m_Position += int64_t(fits * elementSize);
    if (fits != count)
        m_Ok = false;
    return fits;
}

size_t GeoMemoryStream::Read(void* destination, size_t elementSize, size_t count)
{
    if (elementSize == 0 || count == 0)
        return 0;
    const size_t left = m_Position < int64_t(m_Size) ? m_Size - size_t(m_Position) : 0;
    // Dividing instead of multiplying keeps a huge count from overflowing size_t.
    const size_t fits = left / elementSize < count ? left / elementSize : count;
    if (fits != 0)
        std::memcpy(destination, m_Memory + m_Position, fits * elementSize);
    m_Position += int64_t(fits * elementSize);
    if (fits != count)
        m_Ok = false;
    return fits;
}

bool GeoMemoryStream::SetPosition(int64_t offset)
{
    if (offset < 0)
        return false;
    m_Position = offset;
    return true;
}

bool StreamHasBytes(IGeoStream& stream, int64_t bytes)
{
    if (bytes <= 0)
        return bytes == 0;
    const int64_t start = stream.GetPosition();
    // Keeps start + bytes from overflowing.
    if (start > INT64_MAX - bytes)
        return false;
    uint8_t last = 0;
    const bool present = stream.SetPosition(start + bytes - 1) && stream.Read(&last, 1, 1) == 1;
    stream.SetPosition(start);
    return present;
}
} // namespace Geo
