// A custom memory label served from the C heap that records what was asked of it, for
// tests that check which label and sizes a container allocates with.
#pragma once

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"

class RecordingAllocator : public BaseAllocator
{
public:
    RecordingAllocator() : BaseAllocator("Recording") {}
    void* Allocate(uint64_t size, int32_t alignment) override
    {
        sizes.push_back(size);
        void* p = nullptr;
        if (posix_memalign(&p, static_cast<size_t>(alignment), size) != 0)
            return nullptr;
        live[p] = size;
        return p;
    }
    void* Reallocate(void* ptr, uint64_t size, int32_t alignment) override
    {
        void* fresh = Allocate(size, alignment);
        if (fresh != nullptr && ptr != nullptr)
        {
            const uint64_t old = live[ptr];
            std::memcpy(fresh, ptr, static_cast<size_t>(old < size ? old : size));
            Deallocate(ptr);
        }
        return fresh;
    }
    void Deallocate(void* ptr) override
    {
        ++frees;
        live.erase(ptr);
        std::free(ptr);
    }
    bool Contains(const void* ptr) const override { return live.count(ptr) != 0; }
    uint64_t GetPtrSize(const void*) const override { return 0; }

    std::vector<uint64_t> sizes;
    std::map<const void*, uint64_t> live; // block and its size
    int frees = 0;
};

// Registers a RecordingAllocator under a custom label for the scope.
class RecordingLabel
{
public:
    RecordingLabel()
        : m_Allocator(new (std::malloc(sizeof(RecordingAllocator))) RecordingAllocator())
        , m_Label(GetMemoryManager().RegisterCustomAllocator(m_Allocator))
    {
    }
    ~RecordingLabel()
    {
        GetMemoryManager().UnregisterCustomAllocator(m_Label);
        m_Allocator->~RecordingAllocator();
        std::free(m_Allocator);
    }
    RecordingAllocator& Allocator() { return *m_Allocator; }
    MemoryLabel Label() const { return m_Label; }

private:
    RecordingAllocator* m_Allocator;
    MemoryLabel m_Label;
};
