// DiskSpaceQuery: the size of the application's documents volume in megabytes, from the shell:
// its total size when total is set, else the space still free; -1 when it cannot be read.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

class DiskSpaceQuery : public System::Object
{
    VORNA_CLASS(DiskSpaceQuery, System::Object)
public:
    static int32_t NativeFreeDiskSpace(bool total);
    static int32_t FreeDiskSpaceMegabytes(bool total) { return NativeFreeDiskSpace(total); }
};
