/*
 * Passes path operations on to the pushed handlers, starting with the last one. Most methods hand
 * FindHandler the operation itself as the predicate, so the search both performs the work and
 * stops at the first handler that reports success. Size, IsDirectory and the similar queries first
 * pick the handler that has the path, then ask that one alone. Enumerate differs by asking all
 * handlers and merging their items. The handlers share one entry, so an error left by one that
 * declined can remain on it.
 */
#include "Runtime/Files/HandlerChain.h"

#include "Runtime/Files/FileSystemEntry.h"

template<class Predicate>
FileSystemHandler* HandlerChain::FindHandler(Predicate predicate)
{
    // The test compares before it decrements, so two handlers are visited as 1, then 0, and the
    // unsigned index is never used after wrapping. An empty chain goes straight to null.
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        // The predicate may open, delete or create something, so handlers after the first success
        // must not be called.
        if (predicate(*m_Handlers[i]))
            return m_Handlers[i];
    }
    return nullptr;
}

FileSystemHandler* HandlerChain::FindExisting(FileSystemEntry& entry)
{
    return FindHandler([&](FileSystemHandler& h) { return h.Exists(entry); });
}

bool HandlerChain::Open(FileSystemEntry& entry, uint32_t mode, uint32_t options)
{
    // The handler that opens the file re-points the entry to itself.
    return FindHandler([&](FileSystemHandler& h) { return h.Open(entry, mode, options); }) != nullptr;
}

uint64_t HandlerChain::Size(FileSystemEntry& entry)
{
    FileSystemHandler* handler = FindExisting(entry);
    // Zero stands for a missing path as well as for an empty file.
    return handler != nullptr ? handler->Size(entry) : 0;
}

bool HandlerChain::IsDirectory(FileSystemEntry& entry)
{
    FileSystemHandler* handler = FindExisting(entry);
    // The topmost handler that has the path decides: if it holds a file there, a directory of the
    // same path further down is not considered.
    return handler != nullptr && handler->IsDirectory(entry);
}

bool HandlerChain::ReservedQuery(FileSystemEntry& entry)
{
    FileSystemHandler* handler = FindExisting(entry);
    return handler != nullptr && handler->ReservedQuery(entry);
}

bool HandlerChain::IsSymLink(FileSystemEntry& entry)
{
    FileSystemHandler* handler = FindExisting(entry);
    return handler != nullptr && handler->IsSymLink(entry);
}

DateTime HandlerChain::LastModified(FileSystemEntry& entry)
{
    FileSystemHandler* handler = FindExisting(entry);
    return handler != nullptr ? handler->LastModified(entry) : DateTime {};
}

bool HandlerChain::HandlesPath(const char* path)
{
    return FindHandler([&](FileSystemHandler& h) { return h.HandlesPath(path); }) != nullptr;
}

core::string HandlerChain::ToAbsolutePath(const char* path)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        core::string result = m_Handlers[i]->ToAbsolutePath(path);
        // A handler that returns the text unchanged counts as having no answer. A path that no
        // handler changes comes back as it was given.
        if (result != path)
            return result;
    }
    return path;
}

bool HandlerChain::IsAbsolutePath(const char* path)
{
    return FindHandler([&](FileSystemHandler& h) { return h.IsAbsolutePath(path); }) != nullptr;
}

void HandlerChain::Attach(FileSystemEntry& entry)
{
    // The chain takes both roles, so the first Open on the entry reaches it. Once a handler has
    // opened the file, the entry's operations go to that handler directly.
    entry.SetHandler(this, this);
}

bool HandlerChain::ParentPath(const char* path, core::string& parent)
{
    return FindHandler([&](FileSystemHandler& h) { return h.ParentPath(path, parent); }) != nullptr;
}

const char* HandlerChain::LastPathComponent(const char* path)
{
    for (size_t i = m_Handlers.size(); i-- > 0;)
    {
        // The inherited LastPathComponent returns null, so handlers without their own version are
        // passed over.
        if (const char* component = m_Handlers[i]->LastPathComponent(path))
            return component;
    }
    return nullptr;
}

bool HandlerChain::IsLocked(FileSystemEntry& entry)
{
    return FindHandler([&](FileSystemHandler& h) { return h.IsLocked(entry); }) != nullptr;
}

bool HandlerChain::ReservedFlagQuery(FileSystemEntry& entry, uint32_t value)
{
    return FindHandler([&](FileSystemHandler& h) { return h.ReservedFlagQuery(entry, value); }) != nullptr;
}

bool HandlerChain::SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values)
{
    return FindHandler([&](FileSystemHandler& h) { return h.SetFlags(entry, mask, values); }) != nullptr;
}

bool HandlerChain::CreateFile(FileSystemEntry& entry)
{
    return FindHandler([&](FileSystemHandler& h) { return h.CreateFile(entry); }) != nullptr;
}

bool HandlerChain::CreateDirectory(FileSystemEntry& entry)
{
    return FindHandler([&](FileSystemHandler& h) { return h.CreateDirectory(entry); }) != nullptr;
}

bool HandlerChain::Delete(FileSystemEntry& entry, bool recursive)
{
    // Only one handler deletes. If a lower handler has the same path, its item stays, and Exists
    // can still answer true afterwards.
    return FindHandler([&](FileSystemHandler& h) { return h.Delete(entry, recursive); }) != nullptr;
}

bool HandlerChain::Target(FileSystemEntry& entry, FileSystemEntry& target)
{
    return FindHandler([&](FileSystemHandler& h) { return h.Target(entry, target); }) != nullptr;
}

bool HandlerChain::Lock(FileSystemEntry& entry, uint32_t lockMode)
{
    return FindHandler([&](FileSystemHandler& h) { return h.Lock(entry, lockMode); }) != nullptr;
}

bool HandlerChain::Copy(FileSystemEntry& from, FileSystemEntry& to)
{
    // One handler has to manage both entries. The chain does not read through one handler and
    // write through another.
    return FindHandler([&](FileSystemHandler& h) { return h.Copy(from, to); }) != nullptr;
}

bool HandlerChain::Move(FileSystemEntry& from, FileSystemEntry& to)
{
    return FindHandler([&](FileSystemHandler& h) { return h.Move(from, to); }) != nullptr;
}

void HandlerChain::ReservedInfo(FileSystemEntry& entry, uint64_t& first, uint64_t& second)
{
    first = 0;
    second = 0;
    FindHandler([&](FileSystemHandler& h) {
        h.ReservedInfo(entry, first, second);
        // One non-zero value is enough to stop: 0 and 5 ends the search, 0 and 0 moves on to the
        // next handler.
        return first != 0 || second != 0;
    });
}

bool HandlerChain::ExistsWithFlags(FileSystemEntry& entry, uint32_t flags)
{
    return FindHandler([&](FileSystemHandler& h) { return h.ExistsWithFlags(entry, flags); }) != nullptr;
}

bool HandlerChain::Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive, void* userData,
                             uint32_t filterFlags)
{
    bool anySucceeded = false;
    for (size_t i = m_Handlers.size(); i-- > 0;)
        anySucceeded |= m_Handlers[i]->Enumerate(entry, list, recursive, userData, filterFlags);
    return anySucceeded;
}

bool HandlerChain::Exists(FileSystemEntry& entry)
{
    return FindExisting(entry) != nullptr;
}
