/*
 * Recycles the port nodes and handle records of playables through atomic free-lists, falling back
 * to a fresh allocation when a list is empty. TakeNode makes a missing node at once and raises a
 * flag; RefillIfNeeded later sees that flag and stocks the empty size classes in advance. The made
 * and in-use counts are relaxed atomics because they guard no other data.
 */
#include "Runtime/Director/PlayablePools.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
// Before the director in the init order, so gone after it: the director returns nodes as it goes.
RuntimeStatic<PlayablePools> s_PlayablePools(kMemDirector, "Director", "PlayablePools", kRuntimeStaticCreateOnAccess, 0);

PlayableNode* NewNode(uint32_t sizeClass)
{
    return VORNA_NEW(PlayableNode, kMemDirector)(sizeClass);
}

// T must be the type the stack really holds: the list links only the base node, and deleting
// through T runs the destructor that releases a node's port arrays.
template<class T>
void FreeStack(AtomicStack* stack)
{
    for (AtomicStackNode* node = stack->PopAll(); node != nullptr;)
    {
        // Read before the delete, which frees the memory the link lives in.
        AtomicStackNode* next = node->next;
        VORNA_DELETE(static_cast<T*>(node), kMemDirector);
        node = next;
    }
    DestroyAtomicStack(stack);
}
}

// Room for the whole size class is reserved up front, for example 4 << 2 = 16 inputs and 16
// outputs for class 2.
PlayableNode::PlayableNode(uint32_t nodeSizeClass) : inputs(kMemDirector), outputs(kMemDirector), sizeClass(nodeSizeClass)
{
    next = nullptr;
    inputs.reserve(PlayablePools::CapacityOf(nodeSizeClass));
    outputs.reserve(PlayablePools::CapacityOf(nodeSizeClass));
}

PlayablePools::PlayablePools()
{
    for (uint32_t c = 0; c < kSizeClassCount; ++c)
    {
        m_FreeNodes[c] = CreateAtomicStack();
        m_Made[c].store(0, std::memory_order_relaxed);
        m_InUse[c].store(0, std::memory_order_relaxed);
    }
    m_FreeHandles = CreateAtomicStack();
    for (uint32_t i = 0; i < kHandlesMadeAtStart; ++i)
    {
        auto* record = VORNA_NEW(PlayableHandleRecord, kMemDirector)();
        record->version.store(kPlayableHandleVersionAtStart, std::memory_order_relaxed);
        m_FreeHandles->Push(record);
    }
}

// Frees only what lies on the free-lists, so nodes and records still held by playables have to be
// returned before this runs.
PlayablePools::~PlayablePools()
{
    for (AtomicStack* stack : m_FreeNodes)
        FreeStack<PlayableNode>(stack);
    FreeStack<PlayableHandleRecord>(m_FreeHandles);
}

PlayableNode* PlayablePools::TakeNode(uint32_t sizeClass)
{
    m_InUse[sizeClass].fetch_add(1, std::memory_order_relaxed);
    if (AtomicStackNode* node = m_FreeNodes[sizeClass]->Pop())
    {
        auto* playableNode = static_cast<PlayableNode*>(node);
        playableNode->next = nullptr;
        return playableNode;
    }
    m_Made[sizeClass].fetch_add(1, std::memory_order_relaxed);
    bool expected = false;
    // A failed exchange means that the flag is already set, so the result is not needed.
    m_RefillNeeded.compare_exchange_strong(expected, true, std::memory_order_relaxed);
    return NewNode(sizeClass);
}

void PlayablePools::ReturnNode(PlayableNode* node)
{
    if (node == nullptr)
        return;
    // The ports are cleared before the push, because another thread may pop the node as soon as it
    // is on the list.
    node->inputs.clear();
    node->outputs.clear();
    m_InUse[node->sizeClass].fetch_sub(1, std::memory_order_relaxed);
    m_FreeNodes[node->sizeClass]->Push(node);
}

void PlayablePools::RefillIfNeeded()
{
    if (!m_RefillNeeded.load(std::memory_order_relaxed))
        return;
    for (uint32_t c = 0; c < kSizeClassCount; ++c)
    {
        const int32_t made = m_Made[c].load(std::memory_order_relaxed);
        // Skips classes that never made a node and those that still have a free one.
        if (made <= 0 || !m_FreeNodes[c]->IsEmpty())
            continue;
        // With 3 nodes made and a factor of 1, 3 more are added and the count becomes 6. The
        // product is cut to a whole number, so 1 made at a factor of 0.5 adds none.
        const int32_t extra = int32_t(float(made) * m_ReserveFactor);
        for (int32_t i = 0; i < extra; ++i)
            m_FreeNodes[c]->Push(NewNode(c));
        m_Made[c].fetch_add(extra, std::memory_order_relaxed);
    }
    m_RefillNeeded.store(false, std::memory_order_relaxed);
}

PlayableHandleRecord* PlayablePools::TakeHandleRecord()
{
    if (AtomicStackNode* node = m_FreeHandles->Pop())
        return static_cast<PlayableHandleRecord*>(node);
    return VORNA_NEW(PlayableHandleRecord, kMemDirector)();
}

void PlayablePools::ReturnHandleRecord(PlayableHandleRecord* record)
{
    if (record == nullptr)
        return;
    // Has to come before the push: a thread that pops the record may store its own playable, which
    // a later null would wipe out. The release store pairs with the acquire load in
    // PlayableHandle::Get.
    record->playable.store(nullptr, std::memory_order_release);
    m_FreeHandles->Push(record);
}

PlayablePools& GetPlayablePools()
{
    return s_PlayablePools.Get();
}
