// The kit's stream over an engine file: reads go through a 4,096-byte page of the file (a read
// that the page cannot hold goes to the file directly), writes gather in the same buffer. A failed
// or short transfer clears the ok flag for good, so a reader that checks it at the end fails.
#pragma once

#include <cstdint>

#include "Platform/GIKit/GeoStream.h"

class FileAccessor;

class VornaGeoStream : public Geo::IGeoStream
{
public:
    enum : int64_t
    {
        kPageSize = 4096,
    };

    // The accessor is open and outlives the stream.
    explicit VornaGeoStream(FileAccessor& accessor) : m_Accessor(accessor) {}
    ~VornaGeoStream() override = default;

    size_t Write(const void* source, size_t elementSize, size_t count) override;
    size_t Read(void* destination, size_t elementSize, size_t count) override;
    int64_t GetPosition() const override { return m_Position; }
    bool SetPosition(int64_t offset) override
    {
        m_Position = offset;
        return true;
    }
    bool IsEof() const override { return m_End != 0; }
    bool IsOk() const override { return m_Ok != 0; }

    // The bytes still buffered for writing go to the file; false when they could not be written.
    bool Flush();

private:
    // A read the buffered page does not hold: the page around it is loaded, or the file read.
    size_t ReadThroughTheFile(void* destination, size_t elementSize, size_t count);
    bool InBuffer(int64_t position, int64_t bytes) const
    {
        return position >= m_BufferStart && position + bytes <= m_BufferStart + m_BufferLength;
    }

    FileAccessor& m_Accessor;
    uint8_t m_Ok = 1;
    uint8_t m_End = 0;
    int64_t m_Position = 0;
    int64_t m_BufferStart = 0;
    int64_t m_BufferLength = 0;
    uint8_t m_Buffer[kPageSize];
};
