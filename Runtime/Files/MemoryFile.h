// An open file over memory-file data; each file has its own position.
#pragma once

#include "Runtime/Files/IFile.h"
#include "Runtime/Memory/MemoryLabels.h"

class MemoryFileData;
class FileSystemEntry;

class MemoryFile : public IFile
{
public:
    // Takes a reference to data; without data it makes its own 8 KiB-block contents.
    MemoryFile(MemoryLabel label, MemoryFileData* data, uint32_t mode);
    ~MemoryFile() override;

    bool IsValid() override { return m_Data != nullptr; }
    bool Close() override;
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool Read(uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten) override;
    bool Write(uint64_t length, const void* data, uint64_t* bytesWritten) override;
    bool Seek(int64_t offset, uint32_t origin) override;
    uint64_t Tell() override { return m_Position; }
    bool Truncate(uint64_t length) override;
    uint64_t Size() override;
    bool IsOpen() override { return true; }

    MemoryFileData* GetData() const { return m_Data; }

private:
    MemoryFileData* m_Data = nullptr;
    uint32_t m_Mode;
    uint64_t m_Position = 0;
};

// An entry whose file operations read and write the given buffer (borrowed unless
// takeOwnership) through a FileAccessor.
FileSystemEntry CreateMemoryFileEntry(MemoryLabel label, uint32_t mode, void* buffer, uint64_t length, bool takeOwnership);
