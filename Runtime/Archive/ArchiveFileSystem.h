// Shows the nodes of mounted archives as read-only files below a mount point. The
// player data archive is mounted through it, and loaded bundles under "archive:/".
#pragma once
#include <map>
#include <unordered_map>
#include "Runtime/Archive/ArchiveStorageFormat.h"
#include "Runtime/Files/OwnedFileHandler.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"

class ArchiveStorageReader;

class ArchiveFileSystem : public OwnedFileHandler
{
public:
    explicit ArchiveFileSystem(const char* mountPoint);
    ~ArchiveFileSystem() override;

    // An archive file is mounted at most once for the life of this file system.
    bool MountArchive(const char* archivePath, const char* prefix);
    // The owner keeps the reader alive until UnmountReader.
    bool MountReader(ArchiveStorageReader* reader);
    bool UnmountReader(ArchiveStorageReader* reader);
    bool HasReaders();

    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool Close(FileSystemEntry& entry) override;
    bool Truncate(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t Size(FileSystemEntry& entry) override;

    bool HandlesPath(const char* path) override;
    core::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "Archive"; }
    bool ParentPath(const char* path, core::string& parent) override;
    const char* LastPathComponent(const char* path) override { return path; }
    bool IsDirectory(FileSystemEntry& entry) override;
    bool ReservedQuery(FileSystemEntry&) override { return false; }
    bool IsSymLink(FileSystemEntry&) override { return false; }
    DateTime LastModified(FileSystemEntry&) override { return DateTime {}; }
    bool IsLocked(FileSystemEntry&) override { return false; }
    bool ReservedFlagQuery(FileSystemEntry&, uint32_t) override { return false; }
    bool SetFlags(FileSystemEntry&, uint32_t, uint32_t) override { return false; }
    bool CreateFile(FileSystemEntry&) override { return false; }
    bool CreateDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool DeleteTree(FileSystemEntry&) override { return false; }
    bool Target(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool Lock(FileSystemEntry&, uint32_t) override { return false; }
    bool Copy(FileSystemEntry&, FileSystemEntry&) override { return false; }
    void ReservedInfo(FileSystemEntry&, uint64_t& first, uint64_t& second) override { first = second = 0; }
    bool ExistsWithFlags(FileSystemEntry&, uint32_t) override { return false; }
    bool Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive, void* userData,
                   uint32_t filterFlags) override;
    bool ReservedCheck(FileSystemEntry&) override { return false; }
    bool Exists(FileSystemEntry& entry) override;

private:
    struct NodeRef
    {
        ArchiveStorageReader* reader;
        ArchiveNode node;
    };
    core::string RelativePath(const char* path) const;
    const NodeRef* FindNode(const char* path) const;
    void AddReaderNodes(ArchiveStorageReader* reader);

    core::string m_MountPoint;
    dynamic_array<ArchiveStorageReader*> m_Readers { kMemFile };
    std::unordered_map<core::string, ArchiveStorageReader*> m_ArchivesByPath;
    std::map<core::string, NodeRef> m_NodesByPath;
    mutable Mutex m_Lock;
};

// The handler of the player data archive, for FileSystem::MountDataArchive; null when the
// archive cannot be mounted. Made with plain new: the file system deletes it.
FileSystemHandler* CreateDataArchiveHandler(const char* mountPoint, const char* archivePath);
// Installs CreateDataArchiveHandler as the file system's data-archive factory.
void RegisterDataArchiveFactory();
