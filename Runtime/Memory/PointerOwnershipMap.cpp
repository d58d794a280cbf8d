/*
 * Keeps a set of 16-byte-aligned addresses as a sparse bitmap tree with one root per 4 GB window.
 * A window's region sits in the inline array or, once that is full, in a hashed overflow table
 * made on demand. Insert builds the nodes along an address's path and Remove frees them as their
 * counts reach zero, both adjusting the caller's bookkeeping total by the node bytes. Nothing here
 * takes a lock, so callers have to keep changes from overlapping other calls.
 */
#include "Runtime/Memory/PointerOwnershipMap.h"

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Logging.h"

// One bit per 16-byte granule of an 8 KB span: 16 words with 32 bits used in each, and 16 * 32 *
// 16 = 8192. Here and in the nodes above, count is the number of pointers recorded underneath, not
// of children in use.
struct LeafNode
{
    uint64_t words[16];
    uint64_t count;
};

// Spans 256 KB, 8 KB per child; a SecondNode spans 32 MB and an UpperNode the whole 4 GB window.
struct ThirdNode
{
    LeafNode* children[32];
    uint64_t count;
};

struct SecondNode
{
    ThirdNode* children[128];
    uint64_t count;
};

struct UpperNode
{
    SecondNode* children[128];
    uint64_t count;
};

static_assert(sizeof(UpperNode) == PointerOwnershipMap::kUpperNodeSize);
static_assert(sizeof(SecondNode) == PointerOwnershipMap::kUpperNodeSize);
static_assert(sizeof(ThirdNode) == PointerOwnershipMap::kThirdNodeSize);
static_assert(sizeof(LeafNode) == PointerOwnershipMap::kLeafNodeSize);

namespace
{
// 2^15 windows of 4 GB cover the whole 47-bit user address space.
constexpr uint32_t kOverflowRegionCount = 1u << 15;

struct Path
{
    uint32_t key, upper, second, third, word, bit;
};

// Splits an address into the index for each level. 0x102046230 gives key 1, upper 1, second 1,
// third 3, word 1 and bit 3. The low four bits are dropped, which is why Remove and Contains turn
// away unaligned addresses first.
Path Decompose(const void* ptr)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(ptr);
    return Path{ static_cast<uint32_t>(address >> 32), static_cast<uint32_t>(address >> 25) & 127, static_cast<uint32_t>(address >> 18) & 127,
                 static_cast<uint32_t>(address >> 13) & 31, static_cast<uint32_t>(address >> 9) & 15, static_cast<uint32_t>(address >> 4) & 31 };
}

template<typename Node>
Node* NewNode(uint64_t& bookkeeping)
{
    // The zeroed memory is what makes a new node valid: null children, empty words and a count of
    // 0.
    Node* node = static_cast<Node*>(MemoryManager::LowLevelCallocate(1, sizeof(Node)));
    if (node != nullptr)
        bookkeeping += sizeof(Node);
    return node;
}

template<typename Node>
void FreeNode(Node* node, uint64_t& bookkeeping)
{
    MemoryManager::LowLevelFree(node);
    bookkeeping -= sizeof(Node);
}

// Multiplicative hash: the shift leaves the top 15 of 32 bits, exactly an index into the 32768
// slots. Key 1 lands in slot 20251.
uint32_t HashKey(uint32_t key)
{
    return (key * 2654435761u) >> 17;
}
}

PointerOwnershipMap::~PointerOwnershipMap()
{
    // The total is thrown away here, so its wrapping below zero does no harm.
    uint64_t bookkeeping = 0;
    Clear(bookkeeping);
    MemoryManager::LowLevelFree(m_OverflowRegions);
}

PointerOwnershipMap::Region* PointerOwnershipMap::FindRegion(uint32_t key) const
{
    for (const Region& region : m_Regions)
    {
        // A null root marks an inline region as free whatever key it still holds, so both have to
        // be checked.
        if (region.root != nullptr && region.key == key)
            return const_cast<Region*>(&region);
    }
    Region* slot = FindOverflowSlot(key);
    return slot != nullptr && slot->key == key + 1 && slot->root != nullptr ? slot : nullptr;
}

// Overflow slots store key + 1 so that 0 marks a slot never claimed; a claimed slot
// keeps its key, so probing never has to skip removed entries.
PointerOwnershipMap::Region* PointerOwnershipMap::FindOverflowSlot(uint32_t key) const
{
    if (m_OverflowRegions == nullptr)
        return nullptr;
    // Linear probing from the hashed slot, wrapping at the end. The probe count ends the loop when
    // the table is full and lacks the key.
    for (uint32_t i = HashKey(key), probes = 0; probes < kOverflowRegionCount; i = (i + 1) & (kOverflowRegionCount - 1), ++probes)
    {
        Region& region = m_OverflowRegions[i];
        if (region.key == key + 1 || region.key == 0)
            return &region;
    }
    return nullptr;
}

PointerOwnershipMap::Region* PointerOwnershipMap::ClaimRegion(uint32_t key)
{
    for (Region& region : m_Regions)
    {
        // Only the key is set here. Until Insert attaches a root the region still counts as free,
        // so a failed insertion does not use it up.
        if (region.root == nullptr)
        {
            region.key = key;
            return &region;
        }
    }
    // Sanitizer heaps spread over many windows by design; there the overflow table is
    // the normal case and not worth an error.
#if !defined(VORNA_SANITIZER_BUILD)
    if (!m_ReportedOverflow)
    {
        m_ReportedOverflow = true;
        LogMessage("Using memoryadresses from more that 16GB of memory", 0, __FILE__, __LINE__, kLogModeError);
    }
#endif
    if (m_OverflowRegions == nullptr)
        m_OverflowRegions = static_cast<Region*>(MemoryManager::LowLevelCallocate(kOverflowRegionCount, sizeof(Region)));
    Region* slot = FindOverflowSlot(key);
    if (slot != nullptr)
        slot->key = key + 1;
    return slot;
}

bool PointerOwnershipMap::Insert(const void* ptr, uint64_t& bookkeeping)
{
    const Path path = Decompose(ptr);
    Region* region = FindRegion(path.key);
    if (region == nullptr)
        region = ClaimRegion(path.key);
    if (region == nullptr)
        return false;

    // When a deeper node cannot be had, the nodes already made stay in place and in the
    // bookkeeping; a later insertion on the same path uses them, or Clear frees them.
    if (region->root == nullptr && (region->root = NewNode<UpperNode>(bookkeeping)) == nullptr)
        return false;
    UpperNode* upper = region->root;
    SecondNode*& second = upper->children[path.upper];
    if (second == nullptr && (second = NewNode<SecondNode>(bookkeeping)) == nullptr)
        return false;
    ThirdNode*& third = second->children[path.second];
    if (third == nullptr && (third = NewNode<ThirdNode>(bookkeeping)) == nullptr)
        return false;
    LeafNode*& leaf = third->children[path.third];
    if (leaf == nullptr && (leaf = NewNode<LeafNode>(bookkeeping)) == nullptr)
        return false;

    const uint64_t mask = uint64_t(1) << path.bit;
    // A pointer already present leaves the counts alone; counting it twice would keep its nodes
    // alive after Remove.
    if (leaf->words[path.word] & mask)
        return true;
    leaf->words[path.word] |= mask;
    ++leaf->count;
    ++third->count;
    ++second->count;
    ++upper->count;
    return true;
}

bool PointerOwnershipMap::Remove(const void* ptr, uint64_t& bookkeeping)
{
    // Block starts are 16-byte aligned; another address would name some block's granule.
    if ((reinterpret_cast<uintptr_t>(ptr) & 15) != 0)
        return false;
    const Path path = Decompose(ptr);
    Region* region = FindRegion(path.key);
    if (region == nullptr)
        return false;
    UpperNode* upper = region->root;
    SecondNode* second = upper->children[path.upper];
    ThirdNode* third = second != nullptr ? second->children[path.second] : nullptr;
    LeafNode* leaf = third != nullptr ? third->children[path.third] : nullptr;
    const uint64_t mask = uint64_t(1) << path.bit;
    if (leaf == nullptr || (leaf->words[path.word] & mask) == 0)
        return false;

    leaf->words[path.word] &= ~mask;
    // Works from the leaf upwards, because each parent is still needed to null the link to the
    // child just freed. Removing the only pointer of a window frees all four nodes and leaves the
    // root null, which makes an inline region free again.
    if (--leaf->count == 0)
    {
        FreeNode(leaf, bookkeeping);
        third->children[path.third] = nullptr;
    }
    if (--third->count == 0)
    {
        FreeNode(third, bookkeeping);
        second->children[path.second] = nullptr;
    }
    if (--second->count == 0)
    {
        FreeNode(second, bookkeeping);
        upper->children[path.upper] = nullptr;
    }
    if (--upper->count == 0)
    {
        FreeNode(upper, bookkeeping);
        region->root = nullptr;
    }
    return true;
}

bool PointerOwnershipMap::Contains(const void* ptr) const
{
    if ((reinterpret_cast<uintptr_t>(ptr) & 15) != 0)
        return false;
    const Path path = Decompose(ptr);
    const Region* region = FindRegion(path.key);
    if (region == nullptr)
        return false;
    const SecondNode* second = region->root->children[path.upper];
    if (second == nullptr)
        return false;
    const ThirdNode* third = second->children[path.second];
    if (third == nullptr)
        return false;
    const LeafNode* leaf = third->children[path.third];
    return leaf != nullptr && (leaf->words[path.word] >> path.bit) & 1;
}

void PointerOwnershipMap::TakeFrom(PointerOwnershipMap& other)
{
    uint64_t bookkeeping = 0;
    Clear(bookkeeping);
    // Only after Clear, which walks this table to reach its trees.
    MemoryManager::LowLevelFree(m_OverflowRegions);
    for (int i = 0; i < kRegionCount; ++i)
    {
        m_Regions[i] = other.m_Regions[i];
        // Emptying the source leaves the moved nodes with a single owner, so its destructor does
        // not free them.
        other.m_Regions[i] = Region{};
    }
    m_OverflowRegions = other.m_OverflowRegions;
    m_ReportedOverflow = other.m_ReportedOverflow;
    other.m_OverflowRegions = nullptr;
}

// Frees children before their parent, whose array the loops are still reading. The overflow table
// and its claimed keys stay, ready for reuse; the destructor and TakeFrom free the table
// themselves.
void PointerOwnershipMap::Clear(uint64_t& bookkeeping)
{
    auto clearRegion = [&bookkeeping](Region& region) {
        UpperNode* upper = region.root;
        if (upper == nullptr)
            return;
        for (SecondNode* second : upper->children)
        {
            if (second == nullptr)
                continue;
            for (ThirdNode* third : second->children)
            {
                if (third == nullptr)
                    continue;
                for (LeafNode* leaf : third->children)
                {
                    if (leaf != nullptr)
                        FreeNode(leaf, bookkeeping);
                }
                FreeNode(third, bookkeeping);
            }
            FreeNode(second, bookkeeping);
        }
        FreeNode(upper, bookkeeping);
        region.root = nullptr;
    };
    for (Region& region : m_Regions)
        clearRegion(region);
    if (m_OverflowRegions != nullptr)
    {
        for (uint32_t i = 0; i < kOverflowRegionCount; ++i)
            clearRegion(m_OverflowRegions[i]);
    }
}
