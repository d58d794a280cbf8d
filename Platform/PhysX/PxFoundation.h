// The kit's foundation: the host's allocator and error sink, which every other kit object uses.
// One foundation exists at a time; while it does, Bullet allocates through it as well.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "Platform/PhysX/PxBase.h"

namespace physx
{
class PxAllocatorCallback
{
public:
    virtual ~PxAllocatorCallback() = default;
    // Memory aligned to 16 bytes, or null.
    virtual void* allocate(size_t size, const char* typeName, const char* fileName, int line) = 0;
    virtual void deallocate(void* ptr) = 0;
};

class PxErrorCallback
{
public:
    virtual ~PxErrorCallback() = default;
    virtual void reportError(PxErrorCode code, const char* message, const char* file, int line) = 0;
};

class PxFoundation
{
public:
    PxFoundation(PxAllocatorCallback& allocator, PxErrorCallback& errorCallback);
    PxFoundation(const PxFoundation&) = delete;
    PxFoundation& operator=(const PxFoundation&) = delete;

    // Every other kit object must be released first.
    void release();

    // Codes outside the mask never reach the error callback.
    void setErrorLevel(PxU32 mask) { m_ErrorLevel = mask; }
    PxU32 getErrorLevel() const { return m_ErrorLevel; }
    PxAllocatorCallback& getAllocatorCallback() { return m_Allocator; }
    PxErrorCallback& getErrorCallback() { return m_ErrorCallback; }

    // The layer's own reports: printf-style, filtered by the error level.
    void error(PxErrorCode code, const char* file, int line, const char* format, ...) __attribute__((format(printf, 5, 6)));

private:
    ~PxFoundation() = default;

    PxAllocatorCallback& m_Allocator;
    PxErrorCallback& m_ErrorCallback;
    PxU32 m_ErrorLevel = kPxErrorAll;
};

// Null, after a report to the given callback, for another version or while a foundation exists.
PxFoundation* PxCreateFoundation(PxU32 version, PxAllocatorCallback& allocator, PxErrorCallback& errorCallback);
// The live foundation; only valid between PxCreateFoundation and its release.
PxFoundation& PxGetFoundation();
bool PxIsFoundationCreated();

// Allocation of the layer's own objects and containers through the foundation's allocator.
void* PxAllocate(size_t size, const char* typeName);
void PxDeallocate(void* ptr);

template<class T, class... Args>
T* PxNew(const char* typeName, Args&&... args)
{
    void* memory = PxAllocate(sizeof(T), typeName);
    return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template<class T>
void PxDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    PxDeallocate(object);
}

// A standard-library allocator over the foundation, for the layer's containers.
template<class T>
struct PxAllocator
{
    using value_type = T;
    PxAllocator() = default;
    template<class U>
    PxAllocator(const PxAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        void* memory = PxAllocate(count * sizeof(T), "PxAllocator");
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* ptr, size_t) { PxDeallocate(ptr); }
    template<class U>
    bool operator==(const PxAllocator<U>&) const
    {
        return true;
    }
};
}
