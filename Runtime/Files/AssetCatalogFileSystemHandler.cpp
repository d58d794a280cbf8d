/*
 * Serves read-only files from the "DataAssets" folder of a bundle under a path prefix, "res:" when
 * mounted here. Open reads the whole file into memory and attaches a record of data, length and
 * position to the entry. ReadAt, Read, Seek and Tell then work on that record without going back
 * to the disk, and Close frees it. Exists, and Size for an entry that is not open, look the path
 * up on disk instead. MountDataAssets makes the single handler and registers it, and
 * UnmountDataAssets takes it out and frees it.
 */
#include "Runtime/Files/AssetCatalogFileSystemHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace AssetCatalog
{
// The record behind an open entry: the asset's data as read at open, its length then and the
// read position.
struct OpenAsset
{
    // Owned by the record: ReadAssetData allocates it and Close frees it.
    uint8_t* data;
    uint64_t length;
    uint64_t position;
};

// The entry keeps an untyped pointer, and the cast holds because Open stores an OpenAsset there.
// Null means that the entry is not open, which callers have to test.
OpenAsset* OpenRecord(const FileSystemEntry& entry)
{
    return static_cast<OpenAsset*>(entry.File());
}

bool IsFolder(const core::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A readable regular file is an asset with data; its size through length.
bool IsAssetFile(const core::string& path, uint64_t& length)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), R_OK) != 0)
        return false;
    // Written only on success, so a caller's starting value survives a failure.
    length = static_cast<uint64_t>(info.st_size);
    return true;
}

// The whole file, read at open as the asset's data is; false when it cannot be read whole.
bool ReadAssetData(const core::string& path, OpenAsset& record)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // An empty file still gets one byte, so its data is not null; ReadAt and Seek treat null data
    // as not open.
    record.data = static_cast<uint8_t*>(VORNA_MALLOC(kMemFile, record.length > 0 ? record.length : 1));
    // The length was taken earlier, so a file that has shrunk since then comes up short here and
    // the open fails.
    const bool complete = std::fread(record.data, 1, record.length, file) == record.length;
    std::fclose(file);
    if (!complete)
        VORNA_FREE(kMemFile, record.data);
    return complete;
}

// Null while nothing is mounted; mounting and unmounting both decide by it.
AssetCatalogFileSystemHandler* s_MountedHandler = nullptr;
}

// Null arguments become empty strings, and an empty prefix makes HandlesPath accept every path
// that is not null.
AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* prefix, const char* bundleFolder)
    : m_Prefix(prefix != nullptr ? prefix : "")
    , m_CatalogFolder(JoinPath(bundleFolder != nullptr ? bundleFolder : "", "DataAssets"))
{
}

// Turns a prefixed path into a name relative to the catalog folder: "res:/ui/icon.png" loses
// "res:" and then the slash, leaving "ui/icon.png". An empty result means that there is no usable
// name.
core::string AssetCatalogFileSystemHandler::AssetName(const char* path) const
{
    size_t skipped = 0;
    while (skipped < m_Prefix.size() && path[skipped] == m_Prefix[skipped])
        ++skipped;
    while (path[skipped] == '/')
        ++skipped;
    core::string name(path + skipped);
    // A name that is empty or climbs out with ".." would reach outside the catalog folder.
    if (name.empty() || HasParentPathComponent(name))
        return core::string();
    return name;
}

core::string AssetCatalogFileSystemHandler::FindAssetFile(const char* path) const
{
    const core::string name = AssetName(path);
    // The folder is tested before the name, so a missing catalog is reported even for a path
    // without a usable name.
    if (!AssetCatalog::IsFolder(m_CatalogFolder))
    {
        PrintConsole("Asset catalog file system is since iOS9 (path: \"%s\")", name.c_str());
        return core::string();
    }
    if (name.empty())
        return core::string();
    core::string file = JoinPath(m_CatalogFolder, name);
    uint64_t length = 0;
    return AssetCatalog::IsAssetFile(file, length) ? file : core::string();
}

bool AssetCatalogFileSystemHandler::Open(FileSystemEntry& entry, uint32_t mode, uint32_t)
{
    // Any mode other than plain reading is refused before the disk is touched.
    if (mode != kFileOpenRead)
        return false;
    const core::string file = FindAssetFile(entry.Path());
    AssetCatalog::OpenAsset record = {nullptr, 0, 0};
    // FindAssetFile gives back only the path, so the file is examined again for its length, which
    // ReadAssetData needs to size the buffer. On failure the entry is left as it was, and the
    // local record is dropped.
    if (file.empty() || !AssetCatalog::IsAssetFile(file, record.length) || !AssetCatalog::ReadAssetData(file, record))
        return false;
    entry.SetFile(VORNA_NEW(AssetCatalog::OpenAsset, kMemFile)(record));
    entry.SetHandler(this, this);
    return true;
}

bool AssetCatalogFileSystemHandler::ReadAt(FileSystemEntry& entry, uint64_t position, uint64_t length, void* buffer,
                                           uint64_t* bytesRead)
{
    AssetCatalog::OpenAsset* record = AssetCatalog::OpenRecord(entry);
    if (record == nullptr || record->data == nullptr)
        return false;
    uint64_t count = 0;
    // A start past the end is no error: it reads 0 bytes and still succeeds. Testing it first also
    // keeps the subtraction below from wrapping.
    if (position <= record->length)
    {
        // With 100 bytes of data, asking for 20 at position 90 copies 10. Comparing against what
        // is left avoids position + length, which could overflow.
        count = std::min(record->length - position, length);
        if (count > 0)
            std::memcpy(buffer, record->data + position, count);
    }
    if (bytesRead != nullptr)
        *bytesRead = count;
    // A read at an explicit position moves the shared position too, so the next Read goes on from
    // where this one ended.
    record->position = position + count;
    return true;
}

bool AssetCatalogFileSystemHandler::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    AssetCatalog::OpenAsset* record = AssetCatalog::OpenRecord(entry);
    if (record == nullptr)
        return false;
    return ReadAt(entry, record->position, length, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::Close(FileSystemEntry& entry)
{
    AssetCatalog::OpenAsset* record = AssetCatalog::OpenRecord(entry);
    if (record == nullptr)
        return false;
    // The data goes first, because its only pointer is in the record freed next.
    VORNA_FREE(kMemFile, record->data);
    VORNA_DELETE(record, kMemFile);
    entry.SetError(FileSystemError::None);
    // Clearing the pointer makes a second Close return false instead of freeing twice, and sends
    // Size back to the disk.
    entry.SetFile(nullptr);
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    AssetCatalog::OpenAsset* record = AssetCatalog::OpenRecord(entry);
    if (record == nullptr || record->data == nullptr)
        return false;
    // A negative offset becomes a huge unsigned number, and adding it wraps to the right place:
    // from position 10, an offset of −4 gives 6.
    const uint64_t distance = static_cast<uint64_t>(offset);
    uint64_t target = 0;
    switch (origin)
    {
        case kSeekBegin: target = distance; break;
        case kSeekCurrent: target = record->position + distance; break;
        case kSeekEnd: target = record->length - distance; break;
        default: return false;
    }
    // Unsigned arithmetic: a target before the start wraps and is refused with those past the end.
    if (target > record->length)
        return false;
    // The position changes only after the range test, so a refused seek leaves it alone. The end
    // itself is allowed, and a read there gives 0 bytes.
    record->position = target;
    return true;
}

uint64_t AssetCatalogFileSystemHandler::Tell(FileSystemEntry& entry)
{
    const AssetCatalog::OpenAsset* record = AssetCatalog::OpenRecord(entry);
    // An entry that is not open gives 0, the same as one at its start.
    return record != nullptr ? record->position : 0;
}

uint64_t AssetCatalogFileSystemHandler::Size(FileSystemEntry& entry)
{
    // An open entry reports the length taken at open, which matches the data in memory even if the
    // file has changed since.
    if (const AssetCatalog::OpenAsset* record = AssetCatalog::OpenRecord(entry))
        return record->length;
    const core::string file = FindAssetFile(entry.Path());
    uint64_t length = 0;
    return !file.empty() && AssetCatalog::IsAssetFile(file, length) ? length : 0;
}

bool AssetCatalogFileSystemHandler::HandlesPath(const char* path)
{
    // Compares the prefix only, with case, and does not ask whether the asset exists.
    return path != nullptr && std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

core::string AssetCatalogFileSystemHandler::ToAbsolutePath(const char* path)
{
    return JoinPath(m_Prefix, path != nullptr ? path : "");
}

void AssetCatalogFileSystemHandler::Attach(FileSystemEntry& entry)
{
    // Ties the entry to this handler without opening it, so no data is read yet.
    entry.SetHandler(this, this);
}

bool AssetCatalogFileSystemHandler::Exists(FileSystemEntry& entry)
{
    return !FindAssetFile(entry.Path()).empty();
}

void MountDataAssets(const char* bundleFolder)
{
    // A second mount is ignored, even with another folder; the first has to be unmounted before.
    if (AssetCatalog::s_MountedHandler != nullptr)
        return;
    AssetCatalog::s_MountedHandler = VORNA_NEW(AssetCatalogFileSystemHandler, kMemFile)("res:", bundleFolder);
    GetFileSystem().Mount(AssetCatalog::s_MountedHandler);
}

void UnmountDataAssets()
{
    if (AssetCatalog::s_MountedHandler == nullptr)
        return;
    // Taken out of the file system before the delete, so that it is not left holding a freed
    // handler.
    GetFileSystem().Unmount(AssetCatalog::s_MountedHandler);
    VORNA_DELETE(AssetCatalog::s_MountedHandler, kMemFile);
    AssetCatalog::s_MountedHandler = nullptr;
}
