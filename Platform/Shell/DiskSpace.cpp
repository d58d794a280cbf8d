#include "Platform/Shell/DiskSpace.h"

#include <mutex>

#include "Platform/Shell/DeviceFolders.h"

namespace diskspace
{
std::mutex s_Mutex;
DiskStatReader s_Reader;

bool ReadVolume(const std::string& path, struct statvfs& volume)
{
    DiskStatReader reader;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        reader = s_Reader;
    }
    return reader ? reader(path, volume) : statvfs(path.c_str(), &volume) == 0;
}
}

int32_t GetFreeDiskSpace(bool total)
{
    const std::string documents = GetDocumentsPath();
    struct statvfs volume = {};
    if (documents.empty() || !diskspace::ReadVolume(documents, volume))
        return -1;
    const uint64_t blocks = total ? uint64_t(volume.f_blocks) : uint64_t(volume.f_bavail);
    return int32_t(uint32_t((blocks * uint64_t(volume.f_frsize)) >> 20));
}

void SetDiskStatReaderForTests(DiskStatReader reader)
{
    std::lock_guard<std::mutex> lock(diskspace::s_Mutex);
    diskspace::s_Reader = std::move(reader);
}
