// A standard-library allocator for the scripting manager's containers: their nodes are
// counted under the memory label "ScriptManager".
#pragma once

#include <cstddef>

#include "Runtime/Memory/Allocation.h"

template<class T>
struct ScriptManagerAllocator
{
    using value_type = T;

    ScriptManagerAllocator() noexcept = default;
    template<class U>
    ScriptManagerAllocator(const ScriptManagerAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        return static_cast<T*>(AllocateWithLabel(count * sizeof(T), kMemScriptManager, alignof(T) > 16 ? alignof(T) : 16,
                                                 __FILE__, __LINE__));
    }
    void deallocate(T* pointer, size_t) noexcept { FreeWithLabel(pointer, kMemScriptManager); }

    template<class U>
    bool operator==(const ScriptManagerAllocator<U>&) const noexcept
    {
        return true;
    }
};
