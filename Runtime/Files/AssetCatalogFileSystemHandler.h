// Serves the application's data assets read-only under a prefix ("res:"). The asset catalog is
// the folder DataAssets in the bundle folder, one file per asset named by its asset name; a
// readable regular file is an asset with data (an empty one too). Without the folder the
// platform has no data assets. Loading threads may call it: all state lives in the entries.
#pragma once

#include "Runtime/Files/FileSystemHandler.h"

class AssetCatalogFileSystemHandler : public FileSystemHandler
{
public:
    AssetCatalogFileSystemHandler(const char* prefix, const char* bundleFolder);

    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    // A read past the end succeeds with count 0.
    bool ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead) override;
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t*) override { return false; }
    bool Close(FileSystemEntry& entry) override;
    // Origins 1 (start), 2 (current) and 3 (back from the end); another origin or a target past
    // the end fails and keeps the position.
    bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) override;
    uint64_t Tell(FileSystemEntry& entry) override;
    bool Truncate(FileSystemEntry&, uint64_t) override { return false; }
    // The open asset's length; for an unopened entry the asset is looked up again.
    uint64_t Size(FileSystemEntry& entry) override;

    bool HandlesPath(const char* path) override;
    core::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override { return HandlesPath(path); }
    void Attach(FileSystemEntry& entry) override;
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "AssetCatalog"; }
    bool IsDirectory(FileSystemEntry&) override { return false; }
    bool CreateDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool Lock(FileSystemEntry&, uint32_t) override { return true; }
    bool Enumerate(FileSystemEntry&, dynamic_array<FileEntryInfo>&, bool, void*, uint32_t) override { return false; }
    bool Exists(FileSystemEntry& entry) override;

    // The asset name of a path: the prefix skipped as far as the path agrees with it, then
    // every '/'. Empty when the name could leave the catalog folder (empty, a ".." component).
    core::string AssetName(const char* path) const;

private:
    // The catalog file of the path's asset; empty when there is none (the console says why
    // when the platform has no data assets).
    core::string FindAssetFile(const char* path) const;

    core::string m_Prefix;
    core::string m_CatalogFolder;
};

// Mounts the bundle's data assets under "res:" (mounted last, so asked first) and unmounts and
// destroys them again; the player's start-up and clean-up call these.
void MountDataAssets(const char* bundleFolder);
void UnmountDataAssets();
