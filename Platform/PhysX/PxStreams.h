// Where cooking writes its bytes and mesh creation reads them.
#pragma once

#include "Platform/PhysX/PxBase.h"

namespace physx
{
class PxOutputStream
{
public:
    virtual ~PxOutputStream() = default;
    // Answers how many bytes were taken.
    virtual PxU32 write(const void* source, PxU32 count) = 0;
};

class PxInputStream
{
public:
    virtual ~PxInputStream() = default;
    // Answers how many bytes were read; fewer than asked at the end of the data.
    virtual PxU32 read(void* destination, PxU32 count) = 0;
};
}
