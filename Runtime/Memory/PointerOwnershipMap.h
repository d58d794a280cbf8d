// One bit per 16-byte granule marking where a live block starts, so an allocator can
// tell its own pointers from any other in constant time. Each 4 GB address window has
// its own four-level radix tree; the first five windows sit in fixed region entries,
// further ones (sanitizer heaps spread over many windows) in an overflow table. Nodes
// come straight from the C library. Not synchronised: the owner locks around it.
#pragma once

#include <cstdint>

class PointerOwnershipMap
{
public:
    PointerOwnershipMap() = default;
    ~PointerOwnershipMap();
    PointerOwnershipMap(const PointerOwnershipMap&) = delete;
    PointerOwnershipMap& operator=(const PointerOwnershipMap&) = delete;

    // Node sizes, counted as bookkeeping of the owning allocator.
    static constexpr uint64_t kUpperNodeSize = 1032;
    static constexpr uint64_t kThirdNodeSize = 264;
    static constexpr uint64_t kLeafNodeSize = 136;
    static constexpr int kRegionCount = 5;

    // Marks a block start; false when the block cannot be recorded (no region or no memory).
    bool Insert(const void* ptr, uint64_t& bookkeeping);
    // Clears a block start, freeing nodes that become empty; false (nothing changed) when the
    // pointer marks no block start.
    bool Remove(const void* ptr, uint64_t& bookkeeping);
    bool Contains(const void* ptr) const;
    // Frees every node.
    void Clear(uint64_t& bookkeeping);
    // Takes over every entry of the other map, which is left empty.
    void TakeFrom(PointerOwnershipMap& other);

    struct Region
    {
        uint32_t key;
        struct UpperNode* root;
    };

private:
    Region* FindRegion(uint32_t key) const;
    Region* ClaimRegion(uint32_t key);
    Region* FindOverflowSlot(uint32_t key) const;

    Region m_Regions[kRegionCount] = {};
    // Open-addressed by key, created when a sixth window comes into use.
    Region* m_OverflowRegions = nullptr;
    bool m_ReportedOverflow = false;
};
