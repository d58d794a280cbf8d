/*
 * Serves fixed-size blocks from a PoolAllocator that lives between the Create and Destroy
 * callbacks of the lifetime registrar. Allocate and Deallocate use it unchecked, so they must be
 * called within that span.
 */
#include "Runtime/Camera/Renderers/IntermediateRendererPool.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/PoolAllocator.h"

namespace
{
constexpr int32_t kPoolChunkBytes = 16 * 1024;
}

IntermediateRendererPool::IntermediateRendererPool(const char* name, size_t recordSize)
    : m_Name(name), m_RecordSize(int32_t(recordSize)), m_Lifetime(&Create, &Destroy, 0, this)
{
}

void* IntermediateRendererPool::Allocate()
{
    return m_Pool->Allocate();
}

void IntermediateRendererPool::Deallocate(void* block)
{
    m_Pool->Deallocate(block);
}

void IntermediateRendererPool::Create(void* pool)
{
    // The callbacks are static, so the registrar hands back the instance given to it as this in
    // the constructor.
    IntermediateRendererPool& self = *static_cast<IntermediateRendererPool*>(pool);
    self.m_Pool = VORNA_NEW(PoolAllocator, kMemPoolAlloc)(self.m_Name, self.m_RecordSize, kPoolChunkBytes, kMemPoolAlloc, 16);
}

void IntermediateRendererPool::Destroy(void* pool)
{
    IntermediateRendererPool& self = *static_cast<IntermediateRendererPool*>(pool);
    if (self.m_Pool != nullptr)
        VORNA_DELETE(self.m_Pool, kMemPoolAlloc);
    self.m_Pool = nullptr;
}
