/*
 * Offers one-call operations on paths by building a temporary entry or accessor, doing the work
 * and letting it go. Some functions resolve the path to an absolute one first, others hand it to
 * the entry or accessor as given. Results are plain booleans or sizes, and the functions that
 * write data count the closing of the file as part of success. CopyOpenFileContents is the
 * exception that works on files the caller has opened.
 */
#include "Runtime/Files/FileOperations.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/LocalFileSystemHandler.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

static const uint64_t kMaxTextFileSize = 2147483631ull;

bool IsDirectoryPath(const char* path)
{
    FileSystemEntry entry(GetFileSystem().ResolvePath(path).c_str());
    return entry.DirectoryExists();
}

bool IsExistingFile(const char* path)
{
    FileSystemEntry entry(GetFileSystem().ResolvePath(path).c_str());
    return !entry.IsDirectory() && entry.Exists();
}

bool IsAbsoluteFilePath(const char* path)
{
    return GetFileSystem().IsAbsolutePath(path);
}

// Found paths are added to what the set already holds; the set sorts them and drops duplicates.
bool ListDirectory(const char* path, uint32_t filterFlags, std::set<core::string>& paths)
{
    dynamic_array<FileEntryInfo> items(kMemTempAlloc);
    GetFileSystem().Enumerate(path, items, false, filterFlags);
    for (const FileEntryInfo& item : items)
        paths.insert(item.path);
    return true;
}

bool ReadTextFile(core::string& text, const char* path)
{
    FileSystemEntry entry(path);
    const uint64_t size = entry.Size();
    FileAccessor file;
    // The size is checked before text is resized to it. The open must succeed for an empty file
    // too, because a size of 0 alone does not prove that there is a file. When this test fails,
    // text keeps its old content.
    if (size > kMaxTextFileSize || !file.Open(entry, kFileOpenRead))
        return false;
    text.resize(size_t(size));
    if (size == 0)
        return true;
    uint64_t bytesRead = 0;
    if (!file.Read(size, text.data(), &bytesRead) || bytesRead != size)
    {
        // A short read gives no partial text: the string is emptied, not left with a part of the
        // file.
        text.clear();
        return false;
    }
    return true;
}

bool WriteBytesToFile(const void* data, uint64_t length, const char* path)
{
    FileAccessor file;
    if (!file.OpenPath(path, kFileOpenWrite))
        return false;
    uint64_t bytesWritten = 0;
    const bool written = file.Write(length, data, &bytesWritten) && bytesWritten == length;
    // Close stands first so that it also runs after a failed write; the other order would skip it.
    return file.Close() && written;
}

bool WriteBytesToFileAtomically(const void* data, uint64_t length, const char* path)
{
    const core::string temporary = core::string(path) + ".tmp";
    FileSystemEntry from(GetFileSystem().ResolvePath(temporary.c_str()).c_str());
    FileSystemEntry to(GetFileSystem().ResolvePath(path).c_str());
    // Only one handler's own rename replaces the file in one step.
    if (from.Handler() == nullptr || !from.SameOwnerAs(to))
        return false;
    // WriteBytesToFile has closed the temporary by the time the rename runs. If either step fails,
    // the temporary is deleted and the file at path has not been written to.
    if (WriteBytesToFile(data, length, temporary.c_str()) && from.Handler()->Move(from, to))
        return true;
    DeleteFileOrDirectory(temporary.c_str());
    return false;
}

bool ReadFromFileAt(const char* path, void* buffer, uint64_t position, uint64_t length)
{
    FileAccessor file;
    if (!file.OpenPath(path, kFileOpenRead))
        return false;
    uint64_t bytesRead = 0;
    return file.ReadAt(position, length, buffer, &bytesRead);
}

bool DeleteFileOrDirectory(const char* path)
{
    // The deletion is recursive, so a directory goes with its contents.
    return DeletePath(path, true);
}

bool CreateDirectoryAtPath(const char* path)
{
    FileSystemEntry entry(GetFileSystem().ResolvePath(path).c_str());
    if (entry.Exists())
        return entry.IsDirectory();
    if (entry.CreateDirectory())
        return true;
    PrintConsole("CreateDirectory '%s' failed: %s\n", path, GetFileSystem().GetLastErrorText().c_str());
    return false;
}

uint64_t GetFileSizeOfPath(const char* path)
{
    FileSystemEntry entry(path);
    return entry.Size();
}

bool SetFileFlags(const char* path, uint32_t mask, uint32_t values)
{
    FileSystemEntry entry(path);
    return entry.SetFlags(mask, values);
}

bool PathExists(const char* path)
{
    FileSystemEntry entry(path);
    return entry.Exists();
}

bool IsFileLocked(const char* path)
{
    FileSystemEntry entry(path);
    return entry.IsLocked();
}

// Works from the current positions of both files. A size of 150000 is copied as 65536, 65536 and
// 18928 bytes; a size below 65536 gets a buffer of just that size.
bool CopyOpenFileContents(FileAccessor& source, FileAccessor& destination, uint64_t size)
{
    if (size == 0)
        return true;
    const uint64_t chunk = size < 65536 ? size : 65536;
    void* buffer = VORNA_MALLOC(kMemTempAlloc, chunk);
    uint64_t written = 0;
    bool ok = true;
    while (ok && written != size)
    {
        uint64_t bytesRead = 0;
        uint64_t bytesWritten = 0;
        const uint64_t wanted = size - written < chunk ? size - written : chunk;
        // Only the bytes just read are written, so a read shorter than wanted is made up in later
        // rounds. A failed read skips the write, and the loop then ends through ok so that the
        // buffer is still freed.
        ok = source.Read(wanted, buffer, &bytesRead) && destination.Write(bytesRead, buffer, &bytesWritten) &&
             bytesWritten == bytesRead;
        written += bytesWritten;
    }
    VORNA_FREE(kMemTempAlloc, buffer);
    return ok;
}
