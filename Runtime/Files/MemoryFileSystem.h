// A tree of named memory files and directories under a mount point. Names are
// case-insensitive; a file has one writer or any number of readers at a time.
#pragma once

#include <map>

#include "Runtime/Files/OwnedFileHandler.h"
#include "Runtime/Threads/Mutex.h"

class MultiBlocksMemoryFileData;

class MemoryFileSystem : public OwnedFileHandler
{
public:
    explicit MemoryFileSystem(const char* mountPoint);
    ~MemoryFileSystem() override;

    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool Close(FileSystemEntry& entry) override;
    bool Truncate(FileSystemEntry& entry, uint64_t length) override;
    uint64_t Size(FileSystemEntry& entry) override;

    bool HandlesPath(const char* path) override;
    core::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "Memory"; }
    bool ParentPath(const char* path, core::string& parent) override;
    const char* LastPathComponent(const char* path) override { return FindLastPathComponent(path); }
    bool IsDirectory(FileSystemEntry& entry) override;
    bool ReservedQuery(FileSystemEntry&) override { return false; }
    bool IsSymLink(FileSystemEntry&) override { return false; }
    DateTime LastModified(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    bool ReservedFlagQuery(FileSystemEntry&, uint32_t) override { return false; }
    bool SetFlags(FileSystemEntry&, uint32_t, uint32_t) override { return false; }
    bool CreateFile(FileSystemEntry& entry) override;
    bool CreateDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool DeleteTree(FileSystemEntry&) override { return false; }
    bool Target(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool Lock(FileSystemEntry& entry, uint32_t lockMode) override;
    bool Copy(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool Move(FileSystemEntry& from, FileSystemEntry& to) override;
    void ReservedInfo(FileSystemEntry&, uint64_t& first, uint64_t& second) override { first = second = 0; }
    bool ExistsWithFlags(FileSystemEntry&, uint32_t) override { return false; }
    bool Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive, void* userData,
                   uint32_t filterFlags) override;
    bool ReservedCheck(FileSystemEntry& entry) override;
    bool Exists(FileSystemEntry& entry) override;

    const core::string& GetMountPoint() const { return m_MountPoint; }

private:
    enum NodeState : uint32_t
    {
        kNodeReading = 1,
        kNodeWriting = 2,
        kNodeClosed = 8,
    };

    struct MemoryFileNode
    {
        MultiBlocksMemoryFileData* data = nullptr; // null for a directory
        DateTime modified;
        uint32_t state = kNodeClosed;
    };

    using NodeMap = std::map<core::string, MemoryFileNode>;

    core::string Normalize(const char* path) const;
    MemoryFileNode* FindNode(const core::string& key);
    MemoryFileNode& CreateFileNode(const core::string& key);
    void ReleaseNodeData(MemoryFileNode& node);

    core::string m_MountPoint;
    NodeMap m_Nodes;
    Mutex m_Mutex;
};
