// One item of a directory listing.
#pragma once

#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Utilities/dynamic_array.h"

struct FileEntryInfo
{
    char path[FileSystemEntry::kPathCapacity] = {};
    uint8_t reserved[32] = {};
    DateTime modified;
    bool isDirectory = false;
    bool isSymbolicLink = false;
    bool isHidden = false;
};

// Filter flags of Enumerate.
enum : uint32_t
{
    kEnumerateSkipHiddenFiles = 1u << 1,
    kEnumerateSkipHiddenDirectories = 1u << 2,
    kEnumerateSkipVisibleFiles = 1u << 3,
    kEnumerateSkipVisibleDirectories = 1u << 4,
    kEnumerateSkipDotCvsAndBackups = 1u << 5,
    kEnumerateSkipTmpFiles = 1u << 6,
};

// True when the filter flags remove an item of the given name and kind. The name is the
// last path component.
bool IsFilteredOut(const char* name, bool isDirectory, bool isHidden, uint32_t filterFlags);
