// The "__info" text files of the download cache: an entry's (its last access time and file list)
// and the cache folder's own (its expiry time).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

// Valid with at least three lines of which the first is negative; with files wanted, also at
// least one file line and at least as many as the count says. Numbers are decimal, cut to 32 bits.
bool ReadCacheEntryInfoFile(const core::string& entryFolder, int64_t* outTime, std::vector<core::string>* outFiles);
// "-1", the time, the count, then one line per file; answers the bytes written, 0 on failure.
size_t WriteCacheEntryInfoFile(const core::string& entryFolder, const std::vector<core::string>& files, int64_t time);

// The expiry time (first line, cut to 32 bits); false for a missing or unreadable file.
bool ReadCacheFolderInfoFile(const core::string& cacheFolder, int64_t& outExpirationTime);
bool WriteCacheFolderInfoFile(const core::string& cacheFolder, int64_t expirationTime, int64_t oldestAccessTime);
