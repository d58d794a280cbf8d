// The engine's allocation entry points. Every engine allocation names a memory label
// and an alignment; the memory manager routes it to the allocator serving that label.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "Runtime/Memory/MemoryLabels.h"

// Allocation options: bit 0 returns null quietly when memory cannot be obtained.
enum : uint32_t
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

void* AllocateWithLabelEx(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line);
void* AllocateWithLabel(uint64_t size, MemoryLabel label, int32_t alignment, const char* file, int32_t line);
void* AllocateZeroedWithLabel(uint64_t count, uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line);
void* ReallocateWithLabel(void* ptr, uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line);
void FreeWithLabel(void* ptr, MemoryLabel label);
void FreeWithLabelNoThrow(void* ptr, MemoryLabel label) noexcept;

// Main-thread temporary allocator set-up at start-up and its tear-down at shutdown.
void InitializeThreadTempAllocator();
void CleanupThreadTempAllocator();

#define VORNA_MALLOC(label, size) AllocateWithLabel((size), (label), 16, "", __LINE__)
#define VORNA_MALLOC_ALIGNED(label, size, align) AllocateWithLabel((size), (label), (align), "", __LINE__)
#define VORNA_CALLOC(label, count, size) AllocateZeroedWithLabel((count), (size), 16, (label), 0, "", __LINE__)
#define VORNA_REALLOC_ALIGNED(label, ptr, size, align) ReallocateWithLabel((ptr), (size), (align), (label), 0, "", __LINE__)
#define VORNA_FREE(label, ptr) FreeWithLabel((ptr), (label))

// Objects with a label: VORNA_NEW(T, label)(args...) and VORNA_DELETE(ptr, label).
#define VORNA_NEW(type, label) new (AllocateWithLabel(sizeof(type), (label), alignof(type) > 16 ? alignof(type) : 16, "", __LINE__)) type

template<typename T>
inline void DeleteWithLabel(T* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    ptr->~T();
    FreeWithLabel(const_cast<void*>(static_cast<const void*>(ptr)), label);
}
#define VORNA_DELETE(ptr, label) DeleteWithLabel((ptr), (label))
