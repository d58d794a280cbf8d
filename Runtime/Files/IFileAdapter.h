// Lets code written for files work on an IFile: an entry made here forwards the file
// operations to the file. The adapter lives while entries are attached to it and, when
// it owns the file, destroys the file with itself.
#pragma once

#include <atomic>

#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Memory/MemoryLabels.h"

class IFile;

// Wraps one IFile as a handler whose lifetime follows its attached entries. Because the last
// Detach deletes the adapter, it must be allocated dynamically, as CreateFileAdapter does, and
// never placed on the stack or in another object. Directory operations and locks answer false, as
// there is no path behind the file.
class IFileAdapter : public FileSystemHandler
{
public:
    IFileAdapter(MemoryLabel label, IFile* file, bool ownsFile);
    ~IFileAdapter() override;

    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t position, uint64_t length, const void* data, uint64_t* bytesWritten) override;
    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t* bytesWritten) override;
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) override;
    uint64_t Tell(FileSystemEntry& entry) override;
    bool Truncate(FileSystemEntry& entry, uint64_t length) override;
    uint64_t Size(FileSystemEntry& entry) override;

    // Refusing every path keeps a lookup by path from choosing the adapter; entries get it through
    // Attach.
    bool HandlesPath(const char*) override { return false; }
    core::string ToAbsolutePath(const char* path) override { return path != nullptr ? path : ""; }
    bool IsAbsolutePath(const char*) override { return false; }
    void Attach(FileSystemEntry& entry) override;
    void Detach(FileSystemEntry& entry) override;
    const char* GetName() override { return "FileAdapter"; }
    bool IsDirectory(FileSystemEntry&) override { return false; }
    bool CreateDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool Lock(FileSystemEntry&, uint32_t) override { return false; }
    bool Enumerate(FileSystemEntry&, dynamic_array<FileEntryInfo>&, bool, void*, uint32_t) override { return false; }
    // True whatever the state of the file, even when Open would fail.
    bool Exists(FileSystemEntry&) override { return true; }

private:
    MemoryLabel m_Label;
    // May be null: Open then fails and Size gives 0. When not owned, it must outlive the attached
    // entries.
    IFile* m_File;
    bool m_OwnsFile;
    // Starts at zero, so whoever creates an adapter has to attach an entry before any Detach.
    std::atomic<int32_t> m_Entries { 0 };
};

FileSystemEntry CreateFileAdapter(MemoryLabel label, IFile* file, bool ownsFile);
