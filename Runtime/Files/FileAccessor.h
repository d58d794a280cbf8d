// One open file: an entry and whether it was opened. Every operation forwards to the
// entry's accessor and answers false or 0 without one.
#pragma once

#include "Runtime/Files/FileSystemEntry.h"

class FileAccessor
{
public:
    FileAccessor() = default;
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Closes what was open before.
    bool Open(const FileSystemEntry& entry, uint32_t mode, uint32_t options = 0);
    bool OpenPath(const char* path, uint32_t mode, uint32_t options = 0);
    bool Read(uint64_t length, void* buffer, uint64_t* bytesRead);
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead);
    bool Write(uint64_t length, const void* data, uint64_t* bytesWritten);
    bool WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten);
    bool Seek(int64_t offset, uint32_t origin);
    uint64_t Tell();
    bool Truncate(uint64_t length);
    uint64_t Size();
    // True when never opened.
    bool Close();

    FileSystemEntry& Entry() { return m_Entry; }
    // Takes over an entry that was opened elsewhere (a lock taken through the entry).
    void AdoptOpenEntry(FileSystemEntry& entry);

private:
    FileSystemEntry m_Entry;
    bool m_Opened = false;
};
