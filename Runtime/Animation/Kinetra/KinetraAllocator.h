// The Kinetra allocator over the engine's memory manager: every block carries one memory
// label; freeing null does nothing.
#pragma once

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Memory/MemoryLabels.h"

namespace Kinetra
{
namespace memory
{
class KinetraAllocator : public Allocator
{
public:
    explicit KinetraAllocator(MemoryLabel label) : m_Label(label) {}

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

private:
    MemoryLabel m_Label;
};
}
}
