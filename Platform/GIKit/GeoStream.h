// The kit's byte stream: its readers pull from one and its writers push into one. A failed or
// short transfer clears the ok flag, which readers check at the end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Geo
{
class IGeoStream
{
public:
    virtual ~IGeoStream() = default;
    // Elements transferred.
    virtual size_t Write(const void* source, size_t elementSize, size_t count) = 0;
    virtual size_t Read(void* destination, size_t elementSize, size_t count) = 0;
    // Moves on by bytes (through the position operations).
    virtual bool Skip(int64_t bytes);
    virtual int64_t GetPosition() const = 0;
    virtual bool SetPosition(int64_t offset) = 0;
    virtual bool IsEof() const = 0;
    virtual bool IsOk() const = 0;

    template<class T>
    bool ReadValue(T& value)
    {
        return Read(&value, sizeof(T), 1) == 1;
    }
    template<class T>
    bool WriteValue(const T& value)
    {
        return Write(&value, sizeof(T), 1) == 1;
    }
};

// Whether bytes more bytes follow the position (read by touching the last of them; the position
// stays). A size read from a file is checked this way before anything is allocated for it.
bool StreamHasBytes(IGeoStream& stream, int64_t bytes);

// A stream over a caller's memory: reads what it holds, writes while there is room.
class GeoMemoryStream : public IGeoStream
{
public:
    GeoMemoryStream(void* memory, size_t size) : m_Memory(static_cast<uint8_t*>(memory)), m_Size(size) {}
    size_t Write(const void* source, size_t elementSize, size_t count) override;
    size_t Read(void* destination, size_t elementSize, size_t count) override;
    int64_t GetPosition() const override { return m_Position; }
    bool SetPosition(int64_t offset) override;
    bool IsEof() const override { return m_Position >= int64_t(m_Size); }
    bool IsOk() const override { return m_Ok; }

private:
    uint8_t* m_Memory;
    size_t m_Size;
    int64_t m_Position = 0;
    bool m_Ok = true;
};
} // namespace Geo
