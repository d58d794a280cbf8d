// The download cache's folders on the local disk: the root, working folders under "Temp", moving
// a finished folder into place, deletion that never leaves the folder through a symbolic link,
// and the advisory-lock tests that keep folders in use by some process.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

inline constexpr const char kCacheRootFolderName[] = "VornaCache";
inline constexpr const char kCacheTempFolderName[] = "Temp";
inline constexpr const char kCacheInfoFileName[] = "__info";
inline constexpr const char kCacheLockFileName[] = "__lock";

// The Library folder of the persistent data folder joined with "VornaCache"; empty when the
// Library folder cannot be had (or the file system is not up yet).
core::string GetDefaultCacheRoot();

// root joined with the relative path; with create set a missing folder is made with its parents
// (under one process-wide mutex), and a failure answers empty. An empty root answers empty.
core::string CachePath(const core::string& root, const core::string& relative, bool create);
// True for one plain path component: no separator, not "." or "..", not empty.
bool IsPlainCacheName(const core::string& name);

// A fresh folder named by 32 hexadecimal digits under root/Temp; empty on failure.
core::string CreateCacheTempFolder(const core::string& root);
bool MoveCacheFolder(const core::string& source, const core::string& destination);
// Deletes the folder and everything below it; symbolic links are removed, never followed.
bool RemoveCacheFolder(const core::string& path);
bool IsCacheFolder(const core::string& path);
// True when some file below the folder is held under an advisory lock by any open file.
bool IsAnyFileLocked(const core::string& folder);
