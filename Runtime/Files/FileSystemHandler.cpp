/*
 * Supplies the answers a handler inherits when it has no version of its own, along with free
 * helpers for error codes, names and enumeration filters. The inherited answers come in two kinds.
 * Those that go through Unsupported leave NotSupported on the entry, while the others return a
 * plain false, null or zero and leave the entry's error as it was. After a plain false the error
 * may therefore still belong to an earlier operation.
 */
#include "Runtime/Files/FileSystemHandler.h"

#include <cerrno>
#include <cstring>
#include <strings.h>

#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Utilities/Word.h"

FileSystemError TranslateSystemError(int systemError)
{
    switch (systemError)
    {
        case 0: return FileSystemError::None;
        case EPERM:
        case EACCES: return FileSystemError::AccessDenied;
        case ENOENT: return FileSystemError::NotFound;
        case EXDEV: return FileSystemError::CrossDevice;
        // Every errno without a case of its own, such as ENOSPC, ends up here, so callers cannot
        // tell those apart.
        default: return FileSystemError::Failure;
    }
}

const char* FindLastPathComponent(const char* path)
{
    // A '/' anywhere wins over a later '\\': "a/b\\c" gives "b\\c", while "a\\b" gives "b". A path
    // ending in '/' gives an empty name, not null.
    if (const char* slash = strrchr(path, '/'))
        return slash + 1;
    if (const char* backslash = strrchr(path, '\\'))
        return backslash + 1;
    return path;
}

bool IsFilteredOut(const char* name, bool isDirectory, bool isHidden, uint32_t filterFlags)
{
    if (filterFlags == 0)
        return false;
    // Exactly one of the four bits applies to an item, chosen by its kind and visibility.
    const uint32_t kindBit = isDirectory ? (isHidden ? kEnumerateSkipHiddenDirectories : kEnumerateSkipVisibleDirectories)
                                         : (isHidden ? kEnumerateSkipHiddenFiles : kEnumerateSkipVisibleFiles);
    if ((filterFlags & kindBit) != 0)
        return true;
    if ((filterFlags & kEnumerateSkipDotCvsAndBackups) != 0)
    {
        const size_t length = strlen(name);
        // A leading dot counts here even when the caller passed isHidden as false. The length test
        // keeps an empty name from being indexed at -1.
        if (name[0] == '.' || strcasecmp(name, "cvs") == 0 || (length > 0 && name[length - 1] == '~'))
            return true;
    }
    return (filterFlags & kEnumerateSkipTmpFiles) != 0 && !isDirectory && EndsWithCaseInsensitive(name, strlen(name), ".tmp", 4);
}

static bool Unsupported(FileSystemEntry& entry)
{
    entry.SetError(FileSystemError::NotSupported);
    return false;
}

bool FileSystemHandler::ParentPath(const char*, core::string&) { return false; }
const char* FileSystemHandler::LastPathComponent(const char*) { return nullptr; }
bool FileSystemHandler::ReservedQuery(FileSystemEntry& entry) { return Unsupported(entry); }
bool FileSystemHandler::IsSymLink(FileSystemEntry& entry) { return Unsupported(entry); }

DateTime FileSystemHandler::LastModified(FileSystemEntry& entry)
{
    Unsupported(entry);
    return DateTime {};
}

bool FileSystemHandler::IsLocked(FileSystemEntry& entry) { return Unsupported(entry); }
bool FileSystemHandler::ReservedFlagQuery(FileSystemEntry&, uint32_t) { return false; }
bool FileSystemHandler::SetFlags(FileSystemEntry&, uint32_t, uint32_t) { return false; }
bool FileSystemHandler::CreateFile(FileSystemEntry&) { return false; }
// Delete is called virtually, so a handler that overrides only Delete gets a matching DeleteTree.
bool FileSystemHandler::DeleteTree(FileSystemEntry& entry) { return Delete(entry, true); }
bool FileSystemHandler::Target(FileSystemEntry& entry, FileSystemEntry&) { return Unsupported(entry); }
bool FileSystemHandler::Copy(FileSystemEntry& from, FileSystemEntry&) { return Unsupported(from); }
bool FileSystemHandler::Move(FileSystemEntry& from, FileSystemEntry&) { return Unsupported(from); }

void FileSystemHandler::ReservedInfo(FileSystemEntry&, uint64_t& first, uint64_t& second)
{
    // HandlerChain::ReservedInfo reads two zeros as no answer and goes on to its next handler.
    first = 0;
    second = 0;
}

bool FileSystemHandler::ExistsWithFlags(FileSystemEntry& entry, uint32_t) { return Unsupported(entry); }
bool FileSystemHandler::ReservedCheck(FileSystemEntry& entry) { return Unsupported(entry); }
