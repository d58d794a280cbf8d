// The open-file interface of files that are objects rather than system streams.
#pragma once

#include <cstdint>

class IFile
{
public:
    virtual ~IFile() = default;
    virtual bool IsValid() = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead) = 0;
    // At the current position.
    virtual bool Read(uint64_t length, void* buffer, uint64_t* bytesRead) = 0;
    virtual bool WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten) = 0;
    virtual bool Write(uint64_t length, const void* data, uint64_t* bytesWritten) = 0;
    virtual bool Seek(int64_t offset, uint32_t origin) = 0;
    virtual uint64_t Tell() = 0;
    virtual bool Truncate(uint64_t length) = 0;
    virtual uint64_t Size() = 0;
    virtual bool IsOpen() = 0;
};
