/*
 * Serves archive nodes as read-only files from one sorted map, keyed by the reader's prefix plus
 * the node path. Mounting adds a reader's nodes to the map; path queries strip the mount point and
 * look up the rest, with m_Lock guarding the map and the reader lists. Open copies the entry it
 * finds and hands it to an ArchiveReadFile, which takes its own reference to the reader. Archives
 * mounted by path are owned here until destruction, while readers given to MountReader stay their
 * owner's.
 */
#include "Runtime/Archive/ArchiveFileSystem.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Archive/ArchiveReadFile.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"

ArchiveFileSystem::ArchiveFileSystem(const char* mountPoint) : m_MountPoint(mountPoint != nullptr ? mountPoint : "")
{
    // Kept without the trailing slash, so that RelativePath can strip the mount point and the
    // slash in two steps: "archive:/" is stored as "archive:".
    if (!m_MountPoint.empty() && m_MountPoint.back() == '/')
        m_MountPoint.pop_back();
}

ArchiveFileSystem::~ArchiveFileSystem()
{
    // Only readers made by MountArchive are in this map; those from MountReader are not released
    // here.
    for (auto& archive : m_ArchivesByPath)
        archive.second->Release(kMemFile);
}

bool ArchiveFileSystem::MountArchive(const char* archivePath, const char* prefix)
{
    // The archive is opened and its prefix set before the lock is taken, so reading the header
    // does not hold up lookups by other threads.
    ArchiveStorageReader* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
    if (reader->Open(archivePath, 0) != 0)
    {
        reader->Release(kMemFile);
        return false;
    }
    reader->SetPrefix(prefix != nullptr ? prefix : "");
    {
        Mutex::AutoLock lock(m_Lock);
        // For an archive path that is already mounted, the new reader is dropped before any of its
        // nodes reach the map.
        if (!m_ArchivesByPath.emplace(archivePath, reader).second)
        {
            reader->CloseFile();
            reader->Release(kMemFile);
            return false;
        }
        AddReaderNodes(reader);
    }
    // The file is not kept open while mounted; each ArchiveReadFile opens it again through the
    // reader.
    reader->CloseFile();
    return true;
}

// The caller holds m_Lock. A path that is already in the map is taken over by the newer reader.
// The prefix must stay the same while the reader is mounted, because UnmountReader rebuilds the
// keys from it.
void ArchiveFileSystem::AddReaderNodes(ArchiveStorageReader* reader)
{
    m_Readers.push_back(reader);
    for (const ArchiveNode& node : reader->GetNodes())
        m_NodesByPath[reader->GetPrefix() + node.path] = NodeRef { reader, node };
}

bool ArchiveFileSystem::MountReader(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Lock);
    AddReaderNodes(reader);
    return true;
}

bool ArchiveFileSystem::UnmountReader(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Lock);
    auto it = std::find(m_Readers.begin(), m_Readers.end(), reader);
    // Unmounting a reader that is not mounted counts as success.
    if (it == m_Readers.end())
        return true;
    for (const ArchiveNode& node : reader->GetNodes())
        m_NodesByPath.erase(reader->GetPrefix() + node.path);
    m_Readers.erase(it);
    return true;
}

bool ArchiveFileSystem::HasReaders()
{
    Mutex::AutoLock lock(m_Lock);
    return !m_Readers.empty();
}

// Turns a path into a map key: with mount point "archive:", "archive:/a/b" becomes "a/b". A path
// without the mount point is kept, less one leading slash. The path must not be null.
core::string ArchiveFileSystem::RelativePath(const char* path) const
{
    const char* rest = path;
    if (strncmp(rest, m_MountPoint.c_str(), m_MountPoint.size()) == 0)
        rest += m_MountPoint.size();
    if (*rest == '/')
        ++rest;
    return rest;
}

// The caller holds m_Lock and must not use the result after letting go of it, since an unmount
// erases the entry.
const ArchiveFileSystem::NodeRef* ArchiveFileSystem::FindNode(const char* path) const
{
    auto it = m_NodesByPath.find(RelativePath(path));
    return it != m_NodesByPath.end() ? &it->second : nullptr;
}

bool ArchiveFileSystem::Open(FileSystemEntry& entry, uint32_t mode, uint32_t)
{
    if (mode != kFileOpenRead)
        return false;
    NodeRef ref;
    {
        Mutex::AutoLock lock(m_Lock);
        const NodeRef* found = FindNode(entry.Path());
        if (found == nullptr)
            return false;
        // Copied because the pointer into the map is good only under the lock, and the file is
        // made after the lock is released.
        ref = *found;
    }
    return AdoptOpenFile(entry, VORNA_NEW(ArchiveReadFile, kMemFile)(ref.reader, ref.node));
}

bool ArchiveFileSystem::Close(FileSystemEntry& entry)
{
    return DeleteOpenFile(entry);
}

uint64_t ArchiveFileSystem::Size(FileSystemEntry& entry)
{
    // An open file answers from its own copy of the node, without the lock; otherwise the path is
    // looked up, and an unknown one gives 0.
    if (IFile* file = OpenFile(entry))
        return file->Size();
    Mutex::AutoLock lock(m_Lock);
    const NodeRef* found = FindNode(entry.Path());
    return found != nullptr ? found->node.size : 0;
}

bool ArchiveFileSystem::HandlesPath(const char* path)
{
    // The mount point may stand anywhere in the path here, while IsAbsolutePath wants it at the
    // start.
    return path != nullptr && strstr(path, m_MountPoint.c_str()) != nullptr;
}

core::string ArchiveFileSystem::ToAbsolutePath(const char* path)
{
    return JoinPath(m_MountPoint, path != nullptr ? path : "");
}

bool ArchiveFileSystem::IsAbsolutePath(const char* path)
{
    return path != nullptr && strncmp(path, m_MountPoint.c_str(), m_MountPoint.size()) == 0;
}

bool ArchiveFileSystem::ParentPath(const char* path, core::string& parent)
{
    // The parent is filled in even when the result is false, which means that no node has that
    // path. The leading :: selects the free function instead of this method.
    parent = ::ParentPath(path != nullptr ? path : "");
    Mutex::AutoLock lock(m_Lock);
    return FindNode(parent.c_str()) != nullptr;
}

bool ArchiveFileSystem::IsDirectory(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Lock);
    const NodeRef* found = FindNode(entry.Path());
    return found != nullptr && (found->node.flags & kArchiveNodeDirectory) != 0;
}

bool ArchiveFileSystem::Exists(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Lock);
    return FindNode(entry.Path()) != nullptr;
}

// Relies on the map's order: keys that begin with the directory's path lie in one run, so the scan
// starts just past the directory's own node and ends at the first key without that beginning.
// Returns false for a path without a node, and for the root while nothing is mounted.
bool ArchiveFileSystem::Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive, void*,
                                  uint32_t filterFlags)
{
    Mutex::AutoLock lock(m_Lock);
    core::string relative = RelativePath(entry.Path());
    if (!relative.empty() && relative.back() == '/')
        relative.pop_back();
    // Entries are reported in the style of the question: full paths for a full path, otherwise
    // relative ones.
    bool fullPaths = IsAbsolutePath(entry.Path());
    auto it = m_NodesByPath.begin();
    if (relative.empty())
    {
        if (it == m_NodesByPath.end())
            return false;
    }
    else
    {
        it = m_NodesByPath.find(relative);
        if (it == m_NodesByPath.end())
            return false;
        ++it;
    }
    for (; it != m_NodesByPath.end(); ++it)
    {
        const core::string& key = it->first;
        if (key.compare(0, relative.size(), relative) != 0)
            break;
        size_t rest = relative.size();
        if (!relative.empty())
        {
            // Skips rather than stops, because siblings can sort in between: for "data", the key
            // "data-old" comes before "data/a".
            if (key.size() <= rest || key[rest] != '/')
                continue;
            ++rest;
        }
        // Without recursion, a slash after the directory's own marks a deeper node: for "data",
        // "data/sub" is listed and "data/sub/x" is not.
        if (!recursive && key.find('/', rest) != core::string::npos)
            continue;
        core::string shown = fullPaths ? m_MountPoint + "/" + key : key;
        FileEntryInfo& info = list.emplace_back();
        strncpy(info.path, shown.c_str(), FileSystemEntry::kMaxPathLength);
        // strncpy writes no terminator when it cuts a long path.
        info.path[FileSystemEntry::kMaxPathLength] = '\0';
        info.isDirectory = (it->second.node.flags & kArchiveNodeDirectory) != 0;
        // The filter looks at the finished entry, so a rejected one is taken off the list again.
        if (IsFilteredOut(FindLastPathComponent(info.path), info.isDirectory, false, filterFlags))
            list.pop_back();
    }
    return true;
}

FileSystemHandler* CreateDataArchiveHandler(const char* mountPoint, const char* archivePath)
{
    ArchiveFileSystem* handler = new ArchiveFileSystem(mountPoint);
    // The empty prefix puts the archive's nodes directly below the mount point.
    if (!handler->MountArchive(archivePath, ""))
    {
        delete handler;
        return nullptr;
    }
    return handler;
}

void RegisterDataArchiveFactory()
{
    FileSystem::SetDataArchiveFactory(CreateDataArchiveHandler);
}

namespace
{
    // Linked in with the archive module, the data archive mounts without further set-up.
    struct DataArchiveFactoryInstaller
    {
        DataArchiveFactoryInstaller() { RegisterDataArchiveFactory(); }
    } s_DataArchiveFactoryInstaller;
}
