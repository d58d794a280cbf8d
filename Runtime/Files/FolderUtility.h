// The application's folders and directory creation on top of the file system.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

core::string GetApplicationContentsPath();
// The folder the player started on (SetApplicationDataFolder), else the application's "Data".
core::string GetDataFolder();
// The data folder's folder of raw files the game reads as they are (the content builder writes them).
inline constexpr const char kStreamingAssetsFolderName[] = "Raw";
core::string GetStreamingAssetsPath();
// The documents folder, created when missing; empty when it cannot be had.
core::string GetPersistentDataPath();
// The caches folder, created when missing; empty when it cannot be had.
core::string GetTemporaryCacheFolder();
const char* GetSharedFolderName();

// An existing path answers whether it is a directory.
bool CreateDirectory(const char* path, bool recursive);
// Creates missing parents first. A relative name without a separator is created in the
// current directory like any other path.
bool CreateDirectoryRecursive(const char* path);
// An existing path answers whether it is not a directory; otherwise makes an empty file.
bool EnsureFileExists(const char* path);
// prefix followed by 32 hex digits of a new GUID; empty after attempts failures.
core::string CreateTemporaryCacheDirectory(const char* prefix, int32_t attempts);
