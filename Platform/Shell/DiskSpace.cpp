#include "Platform/Shell/DiskSpace.h"

#include <sys/statvfs.h>

#include <atomic>
#include <string>

#include "Platform/Shell/DeviceFolders.h"

namespace diskspace
{
std::atomic<int32_t> s_Override{kNoDiskSpaceOverride};
}

int32_t GetFreeDiskSpace(bool total)
{
    const int32_t forced = diskspace::s_Override.load(std::memory_order_relaxed);
    if (forced != kNoDiskSpaceOverride)
        return forced;
    const std::string documents = GetDocumentsPath();
    struct statvfs volume;
    if (documents.empty() || statvfs(documents.c_str(), &volume) != 0)
        return -1;
    const uint64_t blocks = total ? uint64_t(volume.f_blocks) : uint64_t(volume.f_bavail);
    return int32_t(uint32_t((blocks * uint64_t(volume.f_frsize)) >> 20));
}

void SetFreeDiskSpaceForTests(int32_t megabytes)
{
    diskspace::s_Override.store(megabytes, std::memory_order_relaxed);
}
