// The physics kit's memory: every block it asks for comes from the engine's memory manager
// under the "Physics" label, aligned to 16 bytes.
#pragma once

#include "Platform/PhysX/PxFoundation.h"

class NovodexAllocator : public physx::PxAllocatorCallback
{
public:
    // The kit's type and file names are not passed on.
    void* allocate(size_t size, const char* typeName, const char* fileName, int line) override;
    void deallocate(void* ptr) override;
};
