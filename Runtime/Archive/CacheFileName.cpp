/*
 * Turns a URL and version into a fixed-length cache name, and adds up folder sizes by recursion.
 */
#include "Runtime/Archive/CacheFileName.h"

#include <set>

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/SHA1HexDigest.h"

core::string CacheFileNameForURL(bool perApplicationCache, const core::string& applicationIdentifier,
                                 const core::string& url, const Hash128& version)
{
    size_t slash = url.rfind('/');
    core::string name = slash == core::string::npos ? url : url.substr(slash + 1);
    // The query is cut before anything is appended: "a/ui.bundle?v=3" leaves "ui.bundle", to which
    // the identifier and version text are then added.
    size_t query = name.find('?');
    if (query != core::string::npos)
        name.resize(query);
    if (perApplicationCache)
        name += applicationIdentifier;
    if (version.IsValid())
        name += Hash128ToHexString(version);
    return SHA1HexDigest(name.data(), name.size());
}

int64_t GetFolderSizeRecursive(const char* path)
{
    if (!IsDirectoryPath(path))
        return 0;
    std::set<core::string> entries;
    if (!ListDirectory(path, 0, entries))
        return 0;
    int64_t total = 0;
    // Entries are used as they come, without joining them to the folder, so ListDirectory has to
    // deliver complete paths.
    for (const core::string& entry : entries)
        total += IsDirectoryPath(entry.c_str()) ? GetFolderSizeRecursive(entry.c_str()) : int64_t(GetFileSizeOfPath(entry.c_str()));
    return total;
}
