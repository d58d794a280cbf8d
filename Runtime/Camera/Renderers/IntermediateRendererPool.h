// The record pool of one intermediate renderer type: made by the start-up pairs and freed at
// shutdown. A renderer is placed in a block and destroyed back into it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/InitCleanup.h"

class PoolAllocator;

class IntermediateRendererPool
{
public:
    IntermediateRendererPool(const char* name, size_t recordSize);

    void* Allocate();
    void Deallocate(void* block);

private:
    static void Create(void* pool);
    static void Destroy(void* pool);

    const char* m_Name;
    int32_t m_RecordSize;
    PoolAllocator* m_Pool = nullptr;
    InitCleanupPairRegistrar m_Lifetime;
};
