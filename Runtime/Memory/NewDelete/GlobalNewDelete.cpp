// Global operator new/delete go through the memory manager under label NewDelete.
// Linked into every executable (see vorna_executable), never into a library, so the
// definitions win over the C++ runtime's for the whole program. On exhaustion they
// return null after the memory manager's report instead of throwing.
#include <new>

#include "Runtime/Memory/Allocation.h"

void* operator new(std::size_t size)
{
    return AllocateWithLabelEx(size == 0 ? 4 : size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void* operator new[](std::size_t size)
{
    return AllocateWithLabelEx(size == 0 ? 4 : size, 16, kMemNewDelete, 0, "Overloaded New[]", 0);
}

// Passes the size on unchanged. In the manager's size - 1 test a 0 wraps to the largest value, so
// it takes AllocateSlow instead of the common path.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateWithLabelEx(size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateWithLabelEx(size, 16, kMemNewDelete, 0, "Overloaded New[]", 0);
}

// The compiler picks the align_val_t forms for types aligned beyond the default for new.
// RoundAlignment keeps powers of two from 16 up, so 64 stays 64, and raises 8 to 16.
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateWithLabelEx(size == 0 ? 4 : size, static_cast<int32_t>(align), kMemNewDelete, 0, "Overloaded New", 0);
}

void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateWithLabelEx(size == 0 ? 4 : size, static_cast<int32_t>(align), kMemNewDelete, 0, "Overloaded New[]", 0);
}

void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return AllocateWithLabelEx(size, static_cast<int32_t>(align), kMemNewDelete, 0, "Overloaded New", 0);
}

void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return AllocateWithLabelEx(size, static_cast<int32_t>(align), kMemNewDelete, 0, "Overloaded New[]", 0);
}

// These forms all drop size and alignment and free by pointer and label alone, so it does not
// matter which one the compiler picks. The label has to match the one the operators above allocate
// under.
void operator delete(void* ptr) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete[](void* ptr) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete(void* ptr, std::size_t) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete[](void* ptr, std::size_t) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete(void* ptr, std::align_val_t) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete[](void* ptr, std::align_val_t) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete(void* ptr, std::size_t, std::align_val_t) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete[](void* ptr, std::size_t, std::align_val_t) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
// The nothrow forms run when a constructor throws inside a new (std::nothrow) expression, to give
// its memory back.
void operator delete(void* ptr, const std::nothrow_t&) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { FreeWithLabelNoThrow(ptr, kMemNewDelete); }
