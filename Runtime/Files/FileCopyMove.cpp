/*
 * Copies and moves files and directory trees through the handlers that own the two paths. A move
 * first tries the handler's own rename and turns to copy-and-delete when that is not possible.
 * CopyItem does the copying, calls itself for directory items and lists what it wrote, so that
 * MoveByCopying can take a failed copy back. MoveFileOrDirectory wraps this with an optional
 * ".bak" of the destination, which is renamed back when the move fails. Errors travel in the
 * entries, so nested failures are passed up to the outer from entry.
 */
#include "Runtime/Files/FileCopyMove.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Paths the copy created or wrote, in creation order, so that a failed move removes
// exactly those and nothing that was at the destination before.
using CopiedPaths = dynamic_array<core::string>;

const uint32_t kLogModeRollbackFailure = kLogModeError | kLogModeFatalError;

// Puts the entry's error code back after asking the handler, so that the question cannot replace a
// code which a caller later reads as the reason of a failure.
bool IsSymbolicLink(FileSystemEntry& entry)
{
    const FileSystemError previous = entry.Error();
    const bool isLink = entry.Handler()->IsSymLink(entry);
    entry.SetError(previous);
    return isLink;
}

bool CopyFileContents(FileSystemEntry& from, FileSystemEntry& to)
{
    FileAccessor source;
    FileAccessor destination;
    if (!source.Open(from, kFileOpenRead) || !destination.Open(to, kFileOpenWrite))
        return false;
    if (!CopyOpenFileContents(source, destination, source.Size()))
        return false;
    // A failed close counts as a failed copy; in a move the source is then kept.
    return destination.Close();
}

// Entries are added to copied on failure too, so the list is valid for a rollback whatever the
// result.
bool CopyItem(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags, CopiedPaths& copied)
{
    if (from.Handler() == nullptr || to.Handler() == nullptr)
        return false;
    // What is deleted here is not listed in copied, so a rollback does not bring it back. Only the
    // ".bak" of MoveFileOrDirectory can do that.
    if ((flags & kCopyReplaceDestination) != 0)
        to.Delete(true);

    const bool sameOwner = from.SameOwnerAs(to);
    if (IsSymbolicLink(from))
    {
        // Links are recreated by their own handler; elsewhere only a link to a file can be
        // represented, by its contents. A linked directory is never entered.
        const bool existed = to.Exists();
        bool copiedLink = false;
        if (sameOwner)
            copiedLink = from.Handler()->Copy(from, to);
        else if (!from.IsDirectory())
            copiedLink = CopyFileContents(from, to);
        else
            from.SetError(FileSystemError::NotSupported);
        // A failed copy may leave a partial file. It is listed only when nothing was there before,
        // so that the rollback removes the remains but not an older item.
        if (copiedLink || (!existed && to.Exists()))
            copied.push_back(to.Path());
        return copiedLink;
    }

    if (from.IsDirectory())
    {
        dynamic_array<FileEntryInfo> items(kMemTempAlloc);
        if (!from.Handler()->Enumerate(from, items, false, nullptr, 0))
            return false;
        // A directory that already exists is merged into and not listed, so a rollback leaves it
        // standing.
        if (!to.Exists() && to.CreateDirectory())
            copied.push_back(to.Path());
        for (const FileEntryInfo& item : items)
        {
            FileSystemEntry itemFrom(item.path);
            const core::string itemPath = JoinPath(to.Path(), FindLastPathComponent(item.path));
            FileSystemEntry itemTo(itemPath.c_str());
            // Items are copied with the replace flag whatever the caller passed: with flags 0 an
            // existing directory is kept, but items of the same name inside it are replaced.
            if (!CopyItem(itemFrom, itemTo, kCopyReplaceDestination, copied))
            {
                // itemFrom ends with this round, so its error is handed to the parent, level by
                // level up to the caller's entry.
                from.SetError(itemFrom.Error());
                return false;
            }
        }
        return true;
    }

    const bool existed = to.Exists();
    const bool ok = sameOwner ? from.Handler()->Copy(from, to) : CopyFileContents(from, to);
    if (ok || (!existed && to.Exists()))
        copied.push_back(to.Path());
    return ok;
}

// Removes what the copy made, newest first: files, then the directories it created
// (which are empty by then, unless something else was put there).
bool RemoveCopiedPaths(const CopiedPaths& copied)
{
    bool removedAll = true;
    // The test comes before the decrement, so three paths are visited as 2, 1, 0 and an empty list
    // ends at once without the unsigned index wrapping.
    for (size_t i = copied.size(); i-- > 0;)
    {
        FileSystemEntry entry(copied[i].c_str());
        if (entry.Exists() && !entry.Delete(false))
            removedAll = false;
    }
    return removedAll;
}

bool RemoveCopiedPathsAfterFailure(const CopiedPaths& copied, const char* from, const char* to)
{
    if (RemoveCopiedPaths(copied))
        return true;
    ErrorStringMsg("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", from, to);
    return false;
}

void LogRollbackFailure(const char* from, const char* to, const char* backup)
{
    const core::string message = FormatString(
        "Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'", from, to,
        backup);
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeRollbackFailure);
}

// The source is deleted only after the whole copy has succeeded. Until that deletion starts, a
// failure is undone by removing the copies; after it, by copying back from the destination.
bool MoveByCopying(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags)
{
    CopiedPaths copied(kMemTempAlloc);
    if (!CopyItem(from, to, flags, copied))
    {
        RemoveCopiedPathsAfterFailure(copied, from.Path(), to.Path());
        return false;
    }

    // The link test stands beside the directory test because a link can also answer as a
    // directory. Such a link is deleted as one item, without recursion.
    if (IsSymbolicLink(from) || !from.IsDirectory())
    {
        if (from.Delete(false))
            return true;
        RemoveCopiedPathsAfterFailure(copied, from.Path(), to.Path());
        return false;
    }

    // A directory is first moved aside, so a failed deletion leaves it whole.
    const core::string asidePath = AppendPathExtension(from.Path(), "tmp");
    FileSystemEntry aside(asidePath.c_str());
    FileSystemEntry* doomed = &from;
    // When no rename to the ".tmp" path is possible, because of another owner, CrossDevice or
    // NotSupported, the directory is deleted in place. Other errors end the move, and the copies
    // are removed.
    if (!aside.SameOwnerAs(from))
        from.SetError(FileSystemError::CrossDevice);
    else if (from.Handler()->Move(from, aside))
        doomed = &aside;
    else if (from.Error() != FileSystemError::CrossDevice && from.Error() != FileSystemError::NotSupported)
    {
        RemoveCopiedPathsAfterFailure(copied, from.Path(), to.Path());
        return false;
    }

    if (doomed->Delete(true))
        return true;
    // The deletion may have removed part of the tree, so the copy at the destination is now needed
    // and stays. The source is refilled from it at its original path, even if it had been moved
    // aside.
    from.SetError(doomed->Error());
    if (!CopyItem(to, from, 0, copied))
        LogRollbackFailure(from.Path(), to.Path(), to.Path());
    return false;
}
}

bool CopyFileOrDirectory(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags)
{
    CopiedPaths copied(kMemTempAlloc);
    return CopyItem(from, to, flags, copied);
}

bool MoveFileOrDirectory(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags)
{
    if (from.Handler() == nullptr || to.Handler() == nullptr)
        return false;
    if (from.SameOwnerAs(to))
    {
        if (from.Handler()->Move(from, to))
            return true;
        // Only these two errors lead on to copying; with another one the move ends before the
        // destination is backed up or written.
        if (from.Error() != FileSystemError::NotSupported && from.Error() != FileSystemError::CrossDevice)
            return false;
    }
    else
        from.SetError(FileSystemError::CrossDevice);

    FileSystemEntry backup;
    bool hasBackup = false;
    // The value 2 in the low bits asks for a backup, while 3 does not: its lowest bit makes
    // CopyItem delete the destination instead.
    if ((flags & 3) == kMoveBackupDestination && to.Exists())
    {
        const core::string backupPath = AppendPathExtension(to.Path(), "bak");
        backup.SetPath(backupPath.c_str());
        if (!backup.SameOwnerAs(to))
        {
            to.SetError(FileSystemError::CrossDevice);
            return false;
        }
        if (!to.Handler()->Move(to, backup))
            return false;
        backup.SetFlags(11, 3);
        hasBackup = true;
    }

    if (MoveByCopying(from, to, flags))
    {
        // The move itself is complete here, so a backup that cannot be deleted is logged and the
        // result stays true.
        if (hasBackup && !backup.Delete(true))
            ErrorStringMsg("Unable to delete backup after file move operation from '%s' to '%s'.", from.Path(), to.Path());
        return true;
    }

    // A successful rename back still returns false, since the move failed. The log entry with the
    // backup's path is written only when the destination could not be restored.
    if (hasBackup)
    {
        if (!backup.SameOwnerAs(to))
            backup.SetError(FileSystemError::CrossDevice);
        else if (backup.Handler()->Move(backup, to))
            return false;
        LogRollbackFailure(from.Path(), to.Path(), backup.Path());
    }
    return false;
}
