// DiskSpaceQuery: the size (bit 0 of the flag set) or the free space of the volume that holds the
// game's saved data, in MiB; -1 when it cannot be read.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

class DiskSpaceQuery : public System::Object
{
    VORNA_CLASS(DiskSpaceQuery, System::Object)
public:
    static int32_t GetMegabytes(int32_t flag);
};
