/*
 * Forwards the kit's allocations and releases to the engine's labelled calls, using kMemPhysics in
 * both so they match.
 */
#include "Runtime/Physics/NovodexAllocator.h"

#include "Runtime/Memory/Allocation.h"

void* NovodexAllocator::allocate(size_t size, const char*, const char*, int)
{
    return AllocateWithLabelEx(size, 16, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void NovodexAllocator::deallocate(void* ptr)
{
    FreeWithLabel(ptr, kMemPhysics);
}
