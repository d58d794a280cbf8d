// Several handlers asked as one, the last pushed first: the player data archive is
// layered over the local disk this way. The chain does not own its handlers.
#pragma once

#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Utilities/dynamic_array.h"

// Presents a stack of handlers through the interface of a single one, so callers use it like any
// other handler. Path operations search the stack from the top, and a successful Open hands the
// entry over to the handler that did it. The file operations with fixed answers are thus met only
// by an entry that still points to the chain, meaning one with no file open through it. The pushed
// handlers must outlive the chain's use, and the list has no lock of its own.
class HandlerChain : public FileSystemHandler
{
public:
    // Push the base first: after Push(disk) and Push(archive), the archive is asked before the
    // disk. The pointer must not be null, because searches dereference it without a test.
    void Push(FileSystemHandler* handler) { m_Handlers.push_back(handler); }

    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t*) override { return false; }
    bool Read(FileSystemEntry&, uint64_t, void*, uint64_t*) override { return false; }
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t*) override { return false; }
    // Closing an entry that no handler opened leaves nothing to do, so it counts as success.
    bool Close(FileSystemEntry&) override { return true; }
    bool Seek(FileSystemEntry&, int64_t, uint32_t) override { return false; }
    uint64_t Tell(FileSystemEntry&) override { return 0; }
    bool Truncate(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t Size(FileSystemEntry& entry) override;

    bool HandlesPath(const char* path) override;
    core::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Attach(FileSystemEntry& entry) override;
    // The chain keeps no count of its entries, so attaching and detaching have no effect on its
    // lifetime.
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "Chain"; }
    bool ParentPath(const char* path, core::string& parent) override;
    const char* LastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool ReservedQuery(FileSystemEntry& entry) override;
    bool IsSymLink(FileSystemEntry& entry) override;
    DateTime LastModified(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    bool ReservedFlagQuery(FileSystemEntry& entry, uint32_t value) override;
    bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileSystemEntry& entry) override;
    bool CreateDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    // This reaches the handlers as Delete with recursive set, so a DeleteTree override in a pushed
    // handler is not called.
    bool DeleteTree(FileSystemEntry& entry) override { return Delete(entry, true); }
    bool Target(FileSystemEntry& entry, FileSystemEntry& target) override;
    bool Lock(FileSystemEntry& entry, uint32_t lockMode) override;
    bool Copy(FileSystemEntry& from, FileSystemEntry& to) override;
    bool Move(FileSystemEntry& from, FileSystemEntry& to) override;
    void ReservedInfo(FileSystemEntry& entry, uint64_t& first, uint64_t& second) override;
    bool ExistsWithFlags(FileSystemEntry& entry, uint32_t flags) override;
    bool Enumerate(FileSystemEntry& entry, dynamic_array<FileEntryInfo>& list, bool recursive, void* userData,
                   uint32_t filterFlags) override;
    // Answers without asking the handlers and, unlike the inherited version, leaves the entry's
    // error alone.
    bool ReservedCheck(FileSystemEntry&) override { return false; }
    bool Exists(FileSystemEntry& entry) override;

private:
    // The first handler, last pushed first, for which the predicate holds; null if none.
    template<class Predicate>
    FileSystemHandler* FindHandler(Predicate predicate);
    // The first handler that has the entry's path.
    FileSystemHandler* FindExisting(FileSystemEntry& entry);

    // Index 0 has the lowest priority.
    dynamic_array<FileSystemHandler*> m_Handlers { kMemFile };
};
