/*
 * Serves paths that start with "archive:/" by passing their entries to one ArchiveFileSystem,
 * created when the first bundle reader is mounted. MountBundleReader registers this handler with
 * the global file system before it hands the reader on. UnmountBundleReader takes the handler out
 * again once no reader is left, but keeps the archive file system for the next mount. The single
 * instance is created on demand and deleted by the clean-up function registered at the end.
 */
#include "Runtime/Archive/AssetBundleFileSystem.h"

#include <cstring>

#include "Runtime/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystemHandler.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/InitCleanup.h"

static const char* const kBundleRoot = "archive:/";
static AssetBundleFileSystem* s_AssetBundleFileSystem = nullptr;

AssetBundleFileSystem::AssetBundleFileSystem() = default;

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    // The global file system may not exist when this runs, so the handler is taken out only if it
    // does.
    if (m_Mounted && IsFileSystemCreated())
        GetFileSystem().Unmount(this);
    VORNA_DELETE(m_Archives, kMemFile);
}

bool AssetBundleFileSystem::MountBundleReader(ArchiveStorageReader* reader)
{
    // A failed Mount leaves m_Mounted false, so the next call tries again.
    if (!m_Mounted)
        m_Mounted = GetFileSystem().Mount(this);
    if (m_Archives == nullptr)
        m_Archives = VORNA_NEW(ArchiveFileSystem, kMemFile)(kBundleRoot);
    return m_Archives->MountReader(reader);
}

void AssetBundleFileSystem::UnmountBundleReader(ArchiveStorageReader* reader)
{
    if (m_Archives == nullptr)
        return;
    m_Archives->UnmountReader(reader);
    // With two readers mounted, removing the first leaves the handler registered and removing the
    // second takes it out.
    if (m_Mounted && !m_Archives->HasReaders())
    {
        GetFileSystem().Unmount(this);
        m_Mounted = false;
    }
}

bool AssetBundleFileSystem::HandlesPath(const char* path)
{
    return path != nullptr && strncmp(path, kBundleRoot, strlen(kBundleRoot)) == 0;
}

core::string AssetBundleFileSystem::ToAbsolutePath(const char* path)
{
    if (HandlesPath(path))
        return path;
    // Null fails HandlesPath, so it arrives here and is joined as an empty path.
    return JoinPath(kBundleRoot, path != nullptr ? path : "");
}

void AssetBundleFileSystem::Attach(FileSystemEntry& entry)
{
    // Until the first mount there is no archive file system, and the local handler takes the entry
    // instead.
    if (m_Archives != nullptr)
        m_Archives->Attach(entry);
    else
        GetFileSystem().GetLocalHandler()->Attach(entry);
}

bool AssetBundleFileSystem::ExistsWithFlags(FileSystemEntry& entry, uint32_t)
{
    entry.SetError(FileSystemError::NotSupported);
    return false;
}

AssetBundleFileSystem& GetAssetBundleFileSystem()
{
    if (s_AssetBundleFileSystem == nullptr)
        s_AssetBundleFileSystem = VORNA_NEW(AssetBundleFileSystem, kMemFile)();
    return *s_AssetBundleFileSystem;
}

void DestroyAssetBundleFileSystem()
{
    VORNA_DELETE(s_AssetBundleFileSystem, kMemFile);
    // Clearing the pointer lets a later GetAssetBundleFileSystem create a new instance instead of
    // returning a deleted one.
    s_AssetBundleFileSystem = nullptr;
}

static void CleanupAssetBundleFileSystem(void*)
{
    DestroyAssetBundleFileSystem();
}

static InitCleanupPairRegistrar s_Registrar(nullptr, CleanupAssetBundleFileSystem, 0);
