// Recursive copies, and moves that fall back to copy-and-delete across devices with an
// optional backup of the destination and rollback on failure.
#pragma once

#include <cstdint>

class FileSystemEntry;

enum : uint32_t
{
    // The copy deletes what is at the destination first.
    kCopyReplaceDestination = 1,
    // With the two low bits equal to this, an existing destination is moved aside (".bak")
    // until the move has succeeded.
    kMoveBackupDestination = 2,
};

// A symbolic link is copied as a link and never entered.
bool CopyFileOrDirectory(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags);
// The from entry's error code tells why a move failed.
bool MoveFileOrDirectory(FileSystemEntry& from, FileSystemEntry& to, uint32_t flags);
