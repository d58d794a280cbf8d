// Big-endian field readers over memory and over an open file, and a byte sink for
// writing. A reader remembers its first failure, so a parse checks once at the end.
#pragma once
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class FileAccessor;

class ArchiveSpanReader
{
public:
    ArchiveSpanReader(const uint8_t* data, uint64_t length) : m_Data(data), m_Length(length) {}
    uint16_t U16();
    uint32_t U32();
    uint64_t U64();
    bool Bytes(void* destination, uint64_t length);
    // Fails when the terminator is missing.
    core::string CString();
    uint64_t Remaining() const { return m_Failed ? 0 : m_Length - m_Position; }
    uint64_t Position() const { return m_Position; }
    bool Failed() const { return m_Failed; }
private:
    uint64_t Big(uint32_t bytes);
    const uint8_t* m_Data;
    uint64_t m_Length;
    uint64_t m_Position = 0;
    bool m_Failed = false;
};

class ArchiveFileReader
{
public:
    enum : uint32_t
    {
        kMaxStringLength = 4096,
    };
    explicit ArchiveFileReader(FileAccessor& file) : m_File(file) {}
    uint32_t U32();
    uint64_t U64();
    bool Skip(uint64_t length);
    bool Bytes(void* destination, uint64_t length);
    // Read byte by byte up to the terminator; a longer text than kMaxStringLength fails.
    core::string CString();
    bool Failed() const { return m_Failed; }
    // Bytes of the file after the current position.
    uint64_t Remaining();
private:
    uint64_t Big(uint32_t bytes);
    FileAccessor& m_File;
    bool m_Failed = false;
};

class ArchiveByteSink
{
public:
    void U16(uint16_t value) { Big(value, 2); }
    void U32(uint32_t value) { Big(value, 4); }
    void U64(uint64_t value) { Big(value, 8); }
    void Bytes(const void* data, uint64_t length);
    void CString(const core::string& text) { Bytes(text.c_str(), text.size() + 1); }
    const dynamic_array<uint8_t>& Data() const { return m_Data; }
    // Writes everything at the file's position; false on a short write.
    bool WriteTo(FileAccessor& file) const;
private:
    void Big(uint64_t value, uint32_t bytes);
    dynamic_array<uint8_t> m_Data { kMemTempAlloc };
};
