// The download cache's "__info" files as the cache reads them back: the first byte chooses an
// entry's (its access time and file list) or the cache folder's (its expiry time), the rest is
// the file, written into a folder of the target's own. A file that does not read is one the
// cache treats as missing, so the digest holds whether it read and what.
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/CacheInfoFiles.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
const std::string& Folder()
{
    static const std::string s_Folder = [] {
        char folder[] = "/tmp/vorna-fuzz-cache-info-XXXXXX";
        return std::string(mkdtemp(folder) != nullptr ? folder : "/tmp");
    }();
    return s_Folder;
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    if (size == 0)
        return true;
    std::ofstream(Folder() + "/__info", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    const core::string folder(Folder().c_str());
    if (data[0] % 2 == 0)
    {
        int64_t time = 0;
        std::vector<core::string> files;
        const bool read = ReadCacheEntryInfoFile(folder, &time, &files);
        AppendToDigest(digest, read);
        AppendToDigest(digest, time);
        for (const core::string& file : files)
        {
            AppendToDigest(digest, file.size());
            digest.append(file.data(), file.size());
        }
        return true;
    }
    int64_t expiry = 0;
    AppendToDigest(digest, ReadCacheFolderInfoFile(folder, expiry));
    AppendToDigest(digest, expiry);
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
