// Whole-file and directory work on paths; each path is resolved through the file system.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Utilities/EngineString.h"

class FileAccessor;

bool IsDirectoryPath(const char* path);
bool IsExistingFile(const char* path);
bool IsAbsoluteFilePath(const char* path);
// Not recursive; every listed path goes into the set.
bool ListDirectory(const char* path, uint32_t filterFlags, std::set<core::string>& paths);
bool ReadTextFile(core::string& text, const char* path);
bool WriteBytesToFile(const void* data, uint64_t length, const char* path);
// Writes a temporary beside the file ("<path>.tmp") and renames it over the file, so that a
// process killed while saving leaves the old content or the new one, never a truncated file.
bool WriteBytesToFileAtomically(const void* data, uint64_t length, const char* path);
bool ReadFromFileAt(const char* path, void* buffer, uint64_t position, uint64_t length);
bool DeleteFileOrDirectory(const char* path);
// One level only; an existing path answers whether it is a directory.
bool CreateDirectoryAtPath(const char* path);
uint64_t GetFileSizeOfPath(const char* path);
bool SetFileFlags(const char* path, uint32_t mask, uint32_t values);
bool PathExists(const char* path);
bool IsFileLocked(const char* path);

// Copies size bytes between two open files in chunks of at most 64 KiB.
bool CopyOpenFileContents(FileAccessor& source, FileAccessor& destination, uint64_t size);
