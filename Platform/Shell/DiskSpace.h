// The documents volume's size as the shell reports it to scripts: megabytes (bytes shifted
// right by 20, truncated to 32 bits) of its total size, or of the space still free to the
// application; -1 when the volume's attributes cannot be read.
#pragma once

#include <sys/statvfs.h>

#include <cstdint>
#include <functional>
#include <string>

int32_t GetFreeDiskSpace(bool total);
// The volume's attributes of a path: statvfs unless tests give another reader (null restores
// it); false for an unreadable volume.
using DiskStatReader = std::function<bool(const std::string& path, struct statvfs& volume)>;
void SetDiskStatReaderForTests(DiskStatReader reader);
