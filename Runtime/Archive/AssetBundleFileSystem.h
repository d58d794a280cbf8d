// "archive:/": mounted while bundle readers exist, it hands every entry to the archive
// file system it owns, where the bundles' nodes live.
#pragma once
#include "Runtime/Files/FileSystemHandler.h"

class ArchiveFileSystem;
class ArchiveStorageReader;

// Does no reading or writing itself: it recognises and completes paths, and Attach passes each
// entry to the archive or local handler. The file operations below therefore just refuse,
// returning false or 0 without touching their output arguments.
class AssetBundleFileSystem : public FileSystemHandler
{
public:
    AssetBundleFileSystem();
    ~AssetBundleFileSystem() override;

    // The result is that of the archive file system taking the reader; IsMounted tells whether
    // this handler itself is registered.
    bool MountBundleReader(ArchiveStorageReader* reader);
    void UnmountBundleReader(ArchiveStorageReader* reader);
    bool IsMounted() const { return m_Mounted; }

    bool Open(FileSystemEntry&, uint32_t, uint32_t) override { return false; }
    bool ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t*) override { return false; }
    bool Read(FileSystemEntry&, uint64_t, void*, uint64_t*) override { return false; }
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t*) override { return false; }
    bool Close(FileSystemEntry&) override { return false; }
    bool Seek(FileSystemEntry&, int64_t, uint32_t) override { return false; }
    uint64_t Tell(FileSystemEntry&) override { return 0; }
    bool Truncate(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t Size(FileSystemEntry&) override { return 0; }

    bool HandlesPath(const char* path) override;
    core::string ToAbsolutePath(const char* path) override;
    // A path counts as absolute exactly when it has the "archive:/" prefix, and ToAbsolutePath
    // returns such a path unchanged.
    bool IsAbsolutePath(const char* path) override { return HandlesPath(path); }
    void Attach(FileSystemEntry& entry) override;
    // Attach keeps no record of the entry here, so there is nothing to undo.
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "ArchiveRedirect"; }
    bool IsDirectory(FileSystemEntry&) override { return false; }
    bool CreateDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool Lock(FileSystemEntry&, uint32_t) override { return false; }
    // Unlike the other refusals, this one also records NotSupported in the entry.
    bool ExistsWithFlags(FileSystemEntry& entry, uint32_t flags) override;
    bool Enumerate(FileSystemEntry&, dynamic_array<FileEntryInfo>&, bool, void*, uint32_t) override { return false; }
    bool Exists(FileSystemEntry&) override { return false; }

private:
    // Owned. It stays allocated after the last reader leaves, so it can be set while m_Mounted is
    // false.
    ArchiveFileSystem* m_Archives = nullptr;
    bool m_Mounted = false;
};

// Created on first use; destroyed at engine clean-up.
AssetBundleFileSystem& GetAssetBundleFileSystem();
// References obtained earlier from GetAssetBundleFileSystem are invalid after this call.
void DestroyAssetBundleFileSystem();
