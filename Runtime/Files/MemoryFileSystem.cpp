#include "Runtime/Files/MemoryFileSystem.h"

#include <cstring>

#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MultiBlocksMemoryFileData.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Word.h"

MemoryFileSystem::MemoryFileSystem(const char* mountPoint)
    : m_MountPoint(mountPoint != nullptr ? mountPoint : "")
{
    if (!m_MountPoint.empty() && m_MountPoint.back() == '/')
        m_MountPoint.pop_back();
    m_Nodes.emplace(core::string(), MemoryFileNode {});
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (auto& item : m_Nodes)
        ReleaseNodeData(item.second);
}

core::string MemoryFileSystem::Normalize(const char* path) const
{
    core::string_view text(path != nullptr ? path : "");
    const size_t found = m_MountPoint.empty() ? core::string_view::npos : text.find(m_MountPoint);
    if (found != core::string_view::npos)
        text.remove_prefix(found + m_MountPoint.size());
    while (!text.empty() && text.front() == '/')
        text.remove_prefix(1);
    if (!text.empty() && text.back() == '/')
        text.remove_suffix(1);
    return ToLowerAscii(text);
}

MemoryFileSystem::MemoryFileNode* MemoryFileSystem::FindNode(const core::string& key)
{
    auto it = m_Nodes.find(key);
    return it != m_Nodes.end() ? &it->second : nullptr;
}

MemoryFileSystem::MemoryFileNode& MemoryFileSystem::CreateFileNode(const core::string& key)
{
    MemoryFileNode& node = m_Nodes[key];
    node.data = VORNA_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, MultiBlocksMemoryFileData::kDefaultBlockSize);
    node.state = kNodeClosed;
    return node;
}

void MemoryFileSystem::ReleaseNodeData(MemoryFileNode& node)
{
    if (node.data != nullptr)
        node.data->Release(kMemFile);
    node.data = nullptr;
}

bool MemoryFileSystem::Open(FileSystemEntry& entry, uint32_t mode, uint32_t)
{
    const core::string key = Normalize(entry.Path());
    MemoryFile* file = nullptr;
    bool directory = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        MemoryFileNode* node = FindNode(key);
        if (mode == kFileOpenWrite || mode == kFileOpenReadWrite || mode == kFileOpenAppend)
        {
            if (node == nullptr)
                node = &CreateFileNode(key);
            if (node->data != nullptr && node->state != kNodeWriting)
            {
                node->state = kNodeWriting;
                file = VORNA_NEW(MemoryFile, kMemFile)(kMemFile, node->data, mode);
                const bool prepared = mode == kFileOpenWrite ? file->Truncate(0)
                                    : mode == kFileOpenAppend ? file->Seek(0, kSeekEnd)
                                                              : true;
                if (!prepared)
                    file->Close();
            }
        }
        else if (mode == kFileOpenRead && node != nullptr && node->state != kNodeWriting)
        {
            if (node->data != nullptr)
            {
                node->state = kNodeReading;
                file = VORNA_NEW(MemoryFile, kMemFile)(kMemFile, node->data, kFileOpenRead);
            }
            else
                directory = true;
        }
    }
    if (file == nullptr && !directory)
        return false;
    return AdoptOpenFile(entry, file);
}

bool MemoryFileSystem::Close(FileSystemEntry& entry)
{
    if (!DeleteOpenFile(entry))
        return false;
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(Normalize(entry.Path()));
    if (node != nullptr && (node->data == nullptr || node->data->GetRefCount() == 1))
        node->state = kNodeClosed;
    return true;
}

bool MemoryFileSystem::Truncate(FileSystemEntry& entry, uint64_t length)
{
    IFile* file = OpenFile(entry);
    return file != nullptr && file->Truncate(length);
}

uint64_t MemoryFileSystem::Size(FileSystemEntry& entry)
{
    if (IFile* file = OpenFile(entry))
        return file->Size();
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(Normalize(entry.Path()));
    return node != nullptr && node->data != nullptr ? node->data->GetSize() : 0;
}

bool MemoryFileSystem::HandlesPath(const char* path)
{
    return path != nullptr && !m_MountPoint.empty() && strstr(path, m_MountPoint.c_str()) != nullptr;
}

core::string MemoryFileSystem::ToAbsolutePath(const char* path)
{
    return JoinPath(m_MountPoint, path != nullptr ? path : "");
}

bool MemoryFileSystem::IsAbsolutePath(const char* path)
{
    return path != nullptr && !m_MountPoint.empty() && strncmp(path, m_MountPoint.c_str(), m_MountPoint.size()) == 0;
}

bool MemoryFileSystem::ParentPath(const char* path, core::string& parent)
{
    core::string text(path != nullptr ? path : "");
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    parent = slash == core::string::npos ? core::string() : text.substr(0, slash);
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(Normalize(parent.c_str())) != nullptr;
}

bool MemoryFileSystem::IsDirectory(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(Normalize(entry.Path()));
    return node != nullptr && node->data == nullptr;
}

DateTime MemoryFileSystem::LastModified(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(Normalize(entry.Path()));
    return node != nullptr ? node->modified : DateTime {};
}

bool MemoryFileSystem::IsLocked(FileSystemEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    MemoryFileNode* node = FindNode(Normalize(entry.Path()));
    return node != nullptr && node->data != nullptr && node->state == kNodeWriting;
}

bool MemoryFileSystem::CreateFile(FileSystemEntry& entry)
{
    const core::string key = Normalize(entry.Path());
    Mutex::AutoLock lock(m_Mutex);
    if (FindNode(key) != nullptr)
        return false;
    CreateFileNode(key);
    return true;
}

bool MemoryFileSystem::CreateDirectory(FileSystemEntry& entry)
{
    const core::string key = Normalize(entry.Path());
    Mutex::AutoLock lock(m_Mutex);
    return m_Nodes.emplace(key, MemoryFileNode {}).second;
}

bool MemoryFileSystem::Delete(FileSystemEntry& entry, bool recursive)
{
    const core::string key = Normalize(entry.Path());
    if (key.empty())
        return false;
    Mutex::AutoLock lock(m_Mutex);
    auto it = m_Nodes.find(key);
    if (it == m_Nodes.end())
        return false;
    if (it->second.data != nullptr)
    {
        ReleaseNodeData(it->second);
        m_Nodes.erase(it);
        return true;
    }
    // Keys below the directory continue with '/'; others that merely begin with its
    // name ("dir2", "dir.txt") are siblings.
    dynamic_array<NodeMap::iterator> below(kMemTempAlloc);
    for (auto child = std::next(it); child != m_Nodes.end() && child->first.compare(0, key.size(), key) == 0; ++child)
    {
        if (child->first.size() > key.size() && child->first[key.size()] == '/')
            below.push_back(child);
    }
    if (!recursive && !below.empty())
        return false;
    for (NodeMap::iterator child : below)
    {
        ReleaseNodeData(child->second);
        m_Nodes.erase(child);
    }
    m_Nodes.erase(it);
    return true;
}

bool MemoryFileSystem::Lock(FileSystemEntry&, uint32_t)
{
    Mutex::AutoLock lock(m_Mutex);
    return false;
}

bool MemoryFileSystem::ReservedCheck(FileSystemEntry&)
{
    Mutex::AutoLock lock(m_Mutex);
    return false;
}

bool MemoryFileSystem::Move(FileSystemEntry& from, FileSystemEntry& to)
{
    const core::string fromKey = Normalize(from.Path());
    const core::string toKey = Normalize(to.Path());
    Mutex::AutoLock lock(m_Mutex);
    auto source = m_Nodes.find(fromKey);
    if (source == m_Nodes.end() || source->second.data == nullptr || fromKey == toKey)
        return false;
    MemoryFileNode* target = FindNode(toKey);
    if (target != nullptr)
    {
        if (target->data == nullptr || target->state == kNodeWriting)
            return false;
        ReleaseNodeData(*target);
    }
    else
        target = &m_Nodes[toKey];
    target->data = source->second.data;
    target->state = source->second.state;
    m_Nodes.erase(source);
    return true;
}

bool MemoryFileSystem::Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive, void*,
                                 uint32_t filterFlags)
{
    const core::string relative = Normalize(entry.Path());
    const bool fullPaths = IsAbsolutePath(entry.Path());
    Mutex::AutoLock lock(m_Mutex);
    auto it = m_Nodes.find(relative);
    if (it == m_Nodes.end())
        return false;
    bool complete = true;
    for (++it; it != m_Nodes.end() && it->first.compare(0, relative.size(), relative) == 0; ++it)
    {
        const core::string& key = it->first;
        size_t nameStart = 0;
        if (!relative.empty())
        {
            if (key.size() <= relative.size() || key[relative.size()] != '/')
                continue;
            nameStart = relative.size() + 1;
        }
        if (!recursive && key.find('/', nameStart) != core::string::npos)
            continue;
        const core::string path = fullPaths ? m_MountPoint + "/" + key : key;
        if (!EnumeratedPathFits(path, complete))
            continue;
        const bool isDirectory = it->second.data == nullptr;
        if (IsFilteredOut(FindLastPathComponent(key.c_str()), isDirectory, false, filterFlags))
            continue;
        FileEntryInfo& info = list.emplace_back();
        memcpy(info.path, path.c_str(), path.size() + 1);
        info.isDirectory = isDirectory;
        info.modified = it->second.modified;
    }
    return complete;
}

bool MemoryFileSystem::Exists(FileSystemEntry& entry)
{
    const core::string key = Normalize(entry.Path());
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(key) != nullptr;
}
