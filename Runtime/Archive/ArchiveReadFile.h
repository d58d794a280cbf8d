// An open node of an archive: reads through the archive's reader; read-only.
#pragma once
#include "Runtime/Archive/ArchiveStorageFormat.h"
#include "Runtime/Files/IFile.h"

class ArchiveStorageReader;

class ArchiveReadFile : public IFile
{
public:
    // Takes a reference to the reader and opens its file.
    ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode& node);
    ~ArchiveReadFile() override;
    bool IsValid() override { return m_Reader != nullptr; }
    bool Close() override;
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool Read(uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(uint64_t, const void*, uint64_t*) override { return false; }
    bool Seek(int64_t offset, uint32_t origin) override;
    uint64_t Tell() override { return m_Position; }
    bool Truncate(uint64_t) override { return false; }
    uint64_t Size() override { return m_Node.size; }
    bool IsOpen() override { return true; }
private:
    ArchiveStorageReader* m_Reader = nullptr;
    ArchiveNode m_Node;
    uint64_t m_Position = 0;
};
