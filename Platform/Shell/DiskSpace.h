// The documents volume's size as the shell reports it to scripts: megabytes (bytes shifted
// right by 20, truncated to 32 bits) of its total size, or of the space still free to the
// application; -1 when the volume's attributes cannot be read.
#pragma once

#include <cstdint>

int32_t GetFreeDiskSpace(bool total);
// Tests: every query answers this many megabytes (−1 for an unreadable volume) until
// kNoDiskSpaceOverride is set again.
constexpr int32_t kNoDiskSpaceOverride = INT32_MIN;
void SetFreeDiskSpaceForTests(int32_t megabytes);
