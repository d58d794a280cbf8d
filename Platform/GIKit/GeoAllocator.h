// The kit's allocator: every allocation of the kit goes through the one the host installs, with
// the source file, line and a tag text. Without one installed allocations fail (null).
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace Geo
{
class IGeoAllocator
{
public:
    virtual ~IGeoAllocator() = default;
    virtual void* Allocate(size_t size, size_t alignment, const char* file, int line, const char* tag) = 0;
    virtual void Free(void* memory, const char* file, int line, const char* tag) = 0;
};

// Over the C library's aligned allocation; counts what it holds.
class AnsiAllocator : public IGeoAllocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char* file, int line, const char* tag) override;
    void Free(void* memory, const char* file, int line, const char* tag) override;
    // Allocations not yet freed.
    long GetLiveCount() const;

private:
    long m_Live = 0;
};

// Null removes the allocator.
void SetAllocator(IGeoAllocator* allocator);
IGeoAllocator* GetAllocator();

void* AlignedMalloc(size_t size, size_t alignment, const char* file, int line, const char* tag);
void AlignedFree(void* memory, const char* file, int line, const char* tag);

template<class T, class... Arguments>
T* New(const char* file, int line, const char* tag, Arguments&&... arguments)
{
    void* memory = AlignedMalloc(sizeof(T), alignof(T) < 16 ? 16 : alignof(T), file, line, tag);
    return memory != nullptr ? new (memory) T(std::forward<Arguments>(arguments)...) : nullptr;
}

template<class T>
void Delete(T* object, const char* file, int line, const char* tag)
{
    if (object == nullptr)
        return;
    object->~T();
    AlignedFree(object, file, line, tag);
}
} // namespace Geo

#define GEO_ALIGNED_MALLOC(size, alignment, tag) ::Geo::AlignedMalloc((size), (alignment), __FILE__, __LINE__, (tag))
#define GEO_ALIGNED_FREE(memory, tag) ::Geo::AlignedFree((memory), __FILE__, __LINE__, (tag))
#define GEO_NEW(Type, tag, ...) ::Geo::New<Type>(__FILE__, __LINE__, (tag), ##__VA_ARGS__)
#define GEO_DELETE(object, tag) ::Geo::Delete((object), __FILE__, __LINE__, (tag))
