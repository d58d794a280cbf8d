/*
 * Passes Kinetra's allocations and frees to the engine's memory calls under one label.
 */
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

#include "Runtime/Memory/Allocation.h"

namespace Kinetra
{
namespace memory
{
void* KinetraAllocator::Allocate(size_t size, size_t alignment)
{
    // Alignments below 16 are raised to 16; 32 stays 32.
    return AllocateWithLabel(uint64_t(size), m_Label, int32_t(alignment < 16 ? 16 : alignment), __FILE__, __LINE__);
}

void KinetraAllocator::Deallocate(void* pointer)
{
    if (pointer != nullptr)
        FreeWithLabel(pointer, m_Label);
}
}
}
