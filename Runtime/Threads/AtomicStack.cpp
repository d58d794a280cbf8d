/*
 * Push and pop both work on one tagged head, retrying the compare-and-swap until no other thread
 * has come between. Pushing releases the node links and popping acquires them, so a popped chain
 * can be walked.
 */
#include "Runtime/Threads/AtomicStack.h"

#include "Runtime/Memory/Allocation.h"

void AtomicStack::PushChain(AtomicStackNode* first, AtomicStackNode* last)
{
    TaggedPointer::Pair head = m_Head.LoadForSwap();
    do
    {
        // Linked again on every retry, since the head may have changed.
        StoreNext(last, static_cast<AtomicStackNode*>(head.pointer));
    } while (!m_Head.CompareExchange(head, { first, head.tag + 1 }, __ATOMIC_RELEASE, __ATOMIC_ACQUIRE));
}

AtomicStackNode* AtomicStack::Pop()
{
    TaggedPointer::Pair head = m_Head.LoadForSwap();
    while (head.pointer != nullptr)
    {
        // The node may already belong to another thread; its link is only trusted once
        // the swap confirms the head and tag have not changed.
        AtomicStackNode* next = LoadNext(static_cast<AtomicStackNode*>(head.pointer));
        // With A above B at tag 5, another thread popping both and pushing A back leaves tag 8, so
        // a swap expecting 5 fails instead of installing the stale B.
        if (m_Head.CompareExchange(head, { next, head.tag + 1 }, __ATOMIC_ACQUIRE, __ATOMIC_ACQUIRE))
            return static_cast<AtomicStackNode*>(head.pointer);
    }
    return nullptr;
}

AtomicStackNode* AtomicStack::PopAll()
{
    TaggedPointer::Pair head = m_Head.LoadForSwap();
    while (head.pointer != nullptr)
    {
        if (m_Head.CompareExchange(head, { nullptr, head.tag + 1 }, __ATOMIC_ACQUIRE, __ATOMIC_ACQUIRE))
            return static_cast<AtomicStackNode*>(head.pointer);
    }
    return nullptr;
}

AtomicStack* CreateAtomicStack() { return VORNA_NEW(AtomicStack, kMemThread)(); }
void DestroyAtomicStack(AtomicStack* stack) { VORNA_DELETE(stack, kMemThread); }
