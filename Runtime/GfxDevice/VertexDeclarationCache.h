// Channel layout -> the back end's vertex declaration, created once per layout and safe to
// look up from two threads: the main map is read without a lock and changes only in a flush;
// new declarations go to a pending map under the mutex.
#pragma once

#include <cstring>
#include <map>

#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Mutex.h"

// Base of the back ends' declaration objects: one per channel layout, made and destroyed
// only through a cache.
class VertexDeclaration
{
public:
    explicit VertexDeclaration(const VertexChannelLayout& layout) : layout(layout) {}
    virtual ~VertexDeclaration() = default;
    VertexChannelLayout layout;
};

// Map nodes carry memory label VertexData.
template<typename T>
struct VertexDeclarationNodeAllocator
{
    using value_type = T;
    VertexDeclarationNodeAllocator() = default;
    template<typename U>
    VertexDeclarationNodeAllocator(const VertexDeclarationNodeAllocator<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(VORNA_MALLOC_ALIGNED(kMemVertexData, n * sizeof(T), alignof(T) > 16 ? alignof(T) : 16)); }
    void deallocate(T* p, size_t) { VORNA_FREE(kMemVertexData, p); }
    template<typename U>
    bool operator==(const VertexDeclarationNodeAllocator<U>&) const
    {
        return true;
    }
};

struct VertexChannelLayoutLess
{
    bool operator()(const VertexChannelLayout& a, const VertexChannelLayout& b) const
    {
        return std::memcmp(&a, &b, sizeof(VertexChannelLayout)) < 0;
    }
};

class VertexDeclarationCache
{
public:
    VertexDeclarationCache() = default;
    // Frees the map nodes, not the declarations (Clear destroys those).
    virtual ~VertexDeclarationCache() = default;
    VertexDeclarationCache(const VertexDeclarationCache&) = delete;
    VertexDeclarationCache& operator=(const VertexDeclarationCache&) = delete;

    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout);
    // Moves the pending declarations into the main map; only while no other thread looks up.
    void FlushPending();
    // Flush, then destroy every declaration and empty the map (device destruction, context loss).
    void Clear();

    size_t GetMainCount() const { return m_Main.size(); }
    size_t GetPendingCount() const { return m_Pending.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    using DeclarationMap =
        std::map<VertexChannelLayout, VertexDeclaration*, VertexChannelLayoutLess,
                 VertexDeclarationNodeAllocator<std::pair<const VertexChannelLayout, VertexDeclaration*>>>;
    DeclarationMap m_Main;
    DeclarationMap m_Pending;
    Mutex m_PendingMutex;
};
