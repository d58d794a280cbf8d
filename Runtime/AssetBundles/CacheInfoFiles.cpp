/*
 * Reads and writes the small line-based text files that describe an entry or a whole cache folder.
 * Both readers go through ReadLines and ParseNumber, both writers through WriteText, so the two
 * formats share one size limit and one way of reporting failure. A negative first line marks an
 * entry's file.
 */
#include "Runtime/AssetBundles/CacheInfoFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : size_t
{
    // Info files are a few lines; anything larger is not one.
    kMaxInfoFileSize = 1 << 20,
};

bool ReadLines(const core::string& path, std::vector<core::string>& lines)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    core::string text;
    char buffer[4096];
    ssize_t count = 0;
    // The size is tested after each read, so the text overshoots the limit by less than one buffer
    // before the file is refused. A file of exactly the limit is refused too.
    while ((count = read(descriptor, buffer, sizeof(buffer))) > 0 && text.size() < kMaxInfoFileSize)
        text.append(buffer, size_t(count));
    close(descriptor);
    if (count < 0 || text.size() >= kMaxInfoFileSize)
        return false;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // A last line without a line break is kept, and a final line break adds no empty line.
        if (end == core::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

int32_t ParseNumber(const core::string& line)
{
    // Text that does not start with a number gives 0, which fails the negative-marker test of an
    // entry file.
    return static_cast<int32_t>(std::strtoll(line.c_str(), nullptr, 10));
}

size_t WriteText(const core::string& path, const core::string& text)
{
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return 0;
    const bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close is the left operand so that it runs even when the write failed.
    return close(descriptor) == 0 && written ? text.size() : 0;
}
}

bool ReadCacheEntryInfoFile(const core::string& entryFolder, int64_t* outTime, std::vector<core::string>* outFiles)
{
    std::vector<core::string> lines;
    // The outputs are written only after the checks have passed, so a false answer leaves them
    // untouched.
    if (!ReadLines(JoinPath(entryFolder, kCacheInfoFileName), lines) || lines.size() < 3 || ParseNumber(lines[0]) >= 0)
        return false;
    if (outFiles != nullptr)
    {
        const int32_t count = ParseNumber(lines[2]);
        // A negative count lists no file, so it cannot name the files it should.
        if (lines.size() < 4 || count < 0 || lines.size() - 3 < static_cast<size_t>(count))
            return false;
        // Lines beyond the count are ignored. An entry written with no files has three lines, so
        // it is refused when files are wanted, though its time can still be read.
        outFiles->assign(lines.begin() + 3, lines.begin() + 3 + count);
    }
    if (outTime != nullptr)
        *outTime = ParseNumber(lines[1]);
    return true;
}

size_t WriteCacheEntryInfoFile(const core::string& entryFolder, const std::vector<core::string>& files, int64_t time)
{
    // For files a and b at time 5 the lines are -1, 5, 2, a and b: 11 bytes, which is the answer.
    // A file name must not contain a line break, as the reader splits on it.
    core::string text = FormatString("-1\n%d\n%d\n", static_cast<int32_t>(time), static_cast<int32_t>(files.size()));
    for (const core::string& file : files)
        text += file + "\n";
    return WriteText(JoinPath(entryFolder, kCacheInfoFileName), text);
}

bool ReadCacheFolderInfoFile(const core::string& cacheFolder, int64_t& outExpirationTime)
{
    std::vector<core::string> lines;
    if (!ReadLines(JoinPath(cacheFolder, kCacheInfoFileName), lines) || lines.empty())
        return false;
    outExpirationTime = ParseNumber(lines[0]);
    return true;
}

bool WriteCacheFolderInfoFile(const core::string& cacheFolder, int64_t expirationTime, int64_t oldestAccessTime)
{
    // The reader above uses only the first of these three lines.
    const core::string text = FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(expirationTime), 1,
                                           static_cast<unsigned long long>(oldestAccessTime));
    return WriteText(JoinPath(cacheFolder, kCacheInfoFileName), text) != 0;
}
