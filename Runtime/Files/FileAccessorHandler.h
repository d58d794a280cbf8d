// Root interface of everything that performs file operations on a FileSystemEntry.
#pragma once

#include <cstdint>

class FileSystemEntry;

// Open modes.
enum : uint32_t
{
    kFileOpenRead = 0,
    kFileOpenWrite = 1,     // create or empty
    kFileOpenReadWrite = 2, // creates a missing file on the local disk
    kFileOpenAppend = 3,
};

// Seek origins; any other value counts as the beginning.
enum : uint32_t
{
    kSeekBegin = 1,
    kSeekCurrent = 2,
    kSeekEnd = 3,
};

class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() = default;

    // On success sets the entry's handler, accessor and file.
    virtual bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) = 0;
    virtual bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead) = 0;
    virtual bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead) = 0;
    virtual bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten) = 0;
    virtual bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t* bytesWritten) = 0;
    // True when nothing was open.
    virtual bool Close(FileSystemEntry& entry) = 0;
    virtual bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) = 0;
    virtual uint64_t Tell(FileSystemEntry& entry) = 0;
    virtual bool Truncate(FileSystemEntry& entry, uint64_t length) = 0;
    // 0 when the size cannot be determined.
    virtual uint64_t Size(FileSystemEntry& entry) = 0;
};
