/*
 * Owns the single foundation object, through which the layer's memory and error reports reach the
 * host's callbacks. PxCreateFoundation builds it in host memory and then routes Bullet's aligned
 * allocations there as well; release undoes both in reverse order. The free functions for
 * allocation and access use the global pointer unchecked, so they may be called only between those
 * two points.
 */
#include "Platform/PhysX/PxFoundation.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include <LinearMath/btAlignedAllocator.h>

#include "Platform/PhysX/PxPhysics.h"

namespace physx
{
namespace
{
PxFoundation* s_Foundation = nullptr;

// Bullet asks for its own alignments; the host's allocator gives 16 bytes. Larger alignments
// over-allocate and keep the host's block address just before the aligned block.
constexpr size_t kFoundationHostAlignment = 16;

void* FoundationBulletAllocate(size_t size, int alignment)
{
    const size_t align = alignment > static_cast<int>(kFoundationHostAlignment) ? static_cast<size_t>(alignment) : kFoundationHostAlignment;
    const size_t padding = align + sizeof(void*);
    void* block = s_Foundation->getAllocatorCallback().allocate(size + padding, "Bullet", __FILE__, __LINE__);
    if (block == nullptr)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(block) + sizeof(void*);
    // Rounds up by masking, which needs a power of two. For alignment 32 and a block at 1008 with
    // 8-byte pointers, start is 1016 and aligned 1024; the slot at 1016 then holds 1008 for the
    // free function to find.
    const uintptr_t aligned = (start + align - 1) & ~static_cast<uintptr_t>(align - 1);
    reinterpret_cast<void**>(aligned)[-1] = block;
    return reinterpret_cast<void*>(aligned);
}

void FoundationBulletFree(void* ptr)
{
    if (ptr != nullptr)
        s_Foundation->getAllocatorCallback().deallocate(static_cast<void**>(ptr)[-1]);
}
}

PxFoundation::PxFoundation(PxAllocatorCallback& allocator, PxErrorCallback& errorCallback)
    : m_Allocator(allocator), m_ErrorCallback(errorCallback)
{
}

void PxFoundation::release()
{
    // Bullet's objects live in the foundation's memory until the physics object goes.
    if (PxIsPhysicsCreated())
    {
        error(kPxErrorInvalidOperation, __FILE__, __LINE__, "PxFoundation::release: the physics object must be released first");
        return;
    }
    // Null hooks bring back Bullet's default allocator. This must happen while the foundation
    // still exists, since the hooks reach the host through it.
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    s_Foundation = nullptr;
    // Taken out first, because the member is gone once the destructor has run and the memory still
    // has to be returned.
    PxAllocatorCallback& allocator = m_Allocator;
    this->~PxFoundation();
    allocator.deallocate(this);
}

void PxFoundation::error(PxErrorCode code, const char* file, int line, const char* format, ...)
{
    // Codes are bits, and those missing from the error level are dropped before any formatting.
    if ((code & m_ErrorLevel) == 0)
        return;
    char message[512];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 511 characters and a terminator.
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    m_ErrorCallback.reportError(code, message, file, line);
}

PxFoundation* PxCreateFoundation(PxU32 version, PxAllocatorCallback& allocator, PxErrorCallback& errorCallback)
{
    if (version != kPxPhysicsVersion)
    {
        // Reports straight to the callback, as there may be no foundation yet to report through.
        errorCallback.reportError(kPxErrorInvalidParameter, "Wrong version: the kit was built for another version", __FILE__,
                                  __LINE__);
        return nullptr;
    }
    if (s_Foundation != nullptr)
    {
        errorCallback.reportError(kPxErrorInvalidOperation, "A foundation object already exists: only one is allowed", __FILE__,
                                  __LINE__);
        return nullptr;
    }
    void* memory = allocator.allocate(sizeof(PxFoundation), "PxFoundation", __FILE__, __LINE__);
    if (memory == nullptr)
    {
        errorCallback.reportError(kPxErrorOutOfMemory, "The foundation could not be allocated", __FILE__, __LINE__);
        return nullptr;
    }
    s_Foundation = new (memory) PxFoundation(allocator, errorCallback);
    // Comes after the pointer is set, because the hooks dereference it.
    btAlignedAllocSetCustomAligned(&FoundationBulletAllocate, &FoundationBulletFree);
    return s_Foundation;
}

PxFoundation& PxGetFoundation()
{
    return *s_Foundation;
}

bool PxIsFoundationCreated()
{
    return s_Foundation != nullptr;
}

void* PxAllocate(size_t size, const char* typeName)
{
    return s_Foundation->getAllocatorCallback().allocate(size, typeName, __FILE__, __LINE__);
}

void PxDeallocate(void* ptr)
{
    if (ptr != nullptr)
        s_Foundation->getAllocatorCallback().deallocate(ptr);
}
}
