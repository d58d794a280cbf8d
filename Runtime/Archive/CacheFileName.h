// Names of download-cache entries and the size of cache folders.
#pragma once
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"

struct Hash128;

// SHA-1 (40 lower-case hex digits) of the URL's last path component without its query,
// then the application identifier when the cache is per application, then the version
// hash's text when it is not zero.
core::string CacheFileNameForURL(bool perApplicationCache, const core::string& applicationIdentifier,
                                 const core::string& url, const Hash128& version);
// Bytes of every file below the folder; 0 when the path is no folder.
int64_t GetFolderSizeRecursive(const char* path);
