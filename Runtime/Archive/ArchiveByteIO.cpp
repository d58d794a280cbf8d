/*
 * Reads and writes the big-endian fields of an archive: two readers, over memory and over an open
 * file, and a sink that collects bytes for one write. Number reads go through each reader's Big,
 * which yields 0 once a read has failed. The failure flag is never cleared, so a caller may read a
 * run of fields and test Failed once before using them.
 */
#include "Runtime/Archive/ArchiveByteIO.h"

#include <cstring>

#include "Runtime/Files/FileAccessor.h"

uint64_t ArchiveSpanReader::Big(uint32_t bytes)
{
    // m_Position never passes m_Length, so this subtraction cannot wrap, whereas adding a huge
    // length to m_Position could.
    if (m_Failed || m_Length - m_Position < bytes)
    {
        m_Failed = true;
        return 0;
    }
    uint64_t value = 0;
    // The first byte ends up highest: 0x12 then 0x34 gives 0x12, then 0x1234.
    for (uint32_t i = 0; i < bytes; ++i)
        value = (value << 8) | m_Data[m_Position + i];
    m_Position += bytes;
    return value;
}

uint16_t ArchiveSpanReader::U16() { return uint16_t(Big(2)); }
uint32_t ArchiveSpanReader::U32() { return uint32_t(Big(4)); }
uint64_t ArchiveSpanReader::U64() { return Big(8); }

bool ArchiveSpanReader::Bytes(void* destination, uint64_t length)
{
    if (m_Failed || m_Length - m_Position < length)
    {
        m_Failed = true;
        return false;
    }
    std::memcpy(destination, m_Data + m_Position, size_t(length));
    m_Position += length;
    return true;
}

core::string ArchiveSpanReader::CString()
{
    if (m_Failed)
        return {};
    const void* end = std::memchr(m_Data + m_Position, 0, size_t(m_Length - m_Position));
    if (end == nullptr)
    {
        m_Failed = true;
        return {};
    }
    uint64_t length = static_cast<const uint8_t*>(end) - (m_Data + m_Position);
    core::string text(reinterpret_cast<const char*>(m_Data + m_Position), size_t(length));
    // The extra byte steps over the terminator, so the next field starts right after it.
    m_Position += length + 1;
    return text;
}

uint64_t ArchiveFileReader::Big(uint32_t bytes)
{
    uint8_t buffer[8];
    if (!Bytes(buffer, bytes))
        return 0;
    uint64_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        value = (value << 8) | buffer[i];
    return value;
}

uint32_t ArchiveFileReader::U32() { return uint32_t(Big(4)); }
uint64_t ArchiveFileReader::U64() { return Big(8); }

bool ArchiveFileReader::Bytes(void* destination, uint64_t length)
{
    if (m_Failed)
        return false;
    uint64_t read = 0;
    // A short read is a failure too, though part of destination may already be overwritten.
    if (!m_File.Read(length, destination, &read) || read != length)
        m_Failed = true;
    return !m_Failed;
}

bool ArchiveFileReader::Skip(uint64_t length)
{
    // The length is checked against the rest of the file first, so a skip beyond its end fails
    // here.
    if (m_Failed || Remaining() < length || !m_File.Seek(int64_t(length), 2))
        m_Failed = true;
    return !m_Failed;
}

core::string ArchiveFileReader::CString()
{
    core::string text;
    while (!m_Failed)
    {
        char c = 0;
        if (!Bytes(&c, 1) || c == 0)
            break;
        // 4096 characters plus the terminator pass; a 4097th character fails, and the text read so
        // far is still returned.
        if (text.size() >= kMaxStringLength)
            m_Failed = true;
        else
            text.push_back(c);
    }
    return text;
}

uint64_t ArchiveFileReader::Remaining()
{
    uint64_t size = m_File.Size();
    uint64_t position = m_File.Tell();
    return size > position ? size - position : 0;
}

void ArchiveByteSink::Bytes(const void* data, uint64_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Data.insert(m_Data.end(), bytes, bytes + length);
}

void ArchiveByteSink::Big(uint64_t value, uint32_t bytes)
{
    // The test decrements i before the body uses it, so two bytes of 0x1234 shift by 8, then 0,
    // and append 0x12, 0x34.
    for (uint32_t i = bytes; i-- > 0;)
        m_Data.push_back(uint8_t(value >> (8 * i)));
}

bool ArchiveByteSink::WriteTo(FileAccessor& file) const
{
    uint64_t written = 0;
    return file.Write(m_Data.size(), m_Data.data(), &written) && written == m_Data.size();
}
