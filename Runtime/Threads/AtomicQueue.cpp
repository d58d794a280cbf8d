/*
 * Producers swap the tail and then link the old tail to their chain, while consumers move the head
 * along those links with a tagged compare-and-swap. The two ends meet only through the next links,
 * so no lock is needed.
 */
#include "Runtime/Threads/AtomicQueue.h"

#include "Runtime/Memory/Allocation.h"

AtomicQueue::AtomicQueue(AtomicNode* dummy)
{
    StoreNext(dummy, nullptr);
    m_Head.Store(dummy, 0);
    __atomic_store_n(&m_Tail, dummy, __ATOMIC_RELEASE);
}

void AtomicQueue::EnqueueChain(AtomicNode* first, AtomicNode* last)
{
    StoreNext(last, nullptr);
    // The exchange gives each producer its own predecessor. Until the store below links it, the
    // new chain can't be reached from the head, and Dequeue may return null.
    AtomicNode* previous = __atomic_exchange_n(&m_Tail, last, __ATOMIC_ACQ_REL);
    // Sequentially consistent, so a thread that announces it will sleep and then finds
    // the queue empty cannot miss an element whose producer then looks for sleepers.
    __atomic_store_n(&previous->next, static_cast<AtomicStackNode*>(first), __ATOMIC_SEQ_CST);
}

AtomicNode* AtomicQueue::Dequeue()
{
    TaggedPointer::Pair head = m_Head.LoadForSwap();
    for (;;)
    {
        AtomicNode* dummy = static_cast<AtomicNode*>(head.pointer);
        AtomicNode* next = static_cast<AtomicNode*>(__atomic_load_n(&dummy->next, __ATOMIC_ACQUIRE));
        if (next == nullptr)
            return nullptr;
        // Copied before the swap: afterwards next is the shared dummy, which another consumer may
        // take and refill.
        void* payload[3] = { next->Get(0), next->Get(1), next->Get(2) };
        if (m_Head.CompareExchange(head, { next, head.tag + 1 }, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        {
            for (int i = 0; i < 3; ++i)
                dummy->Set(i, payload[i]);
            return dummy;
        }
    }
}

bool AtomicQueue::IsEmpty() const
{
    const AtomicNode* dummy = static_cast<const AtomicNode*>(m_Head.LoadPointer());
    return __atomic_load_n(&dummy->next, __ATOMIC_SEQ_CST) == nullptr;
}

AtomicQueue* CreateAtomicQueue()
{
    AtomicNode* dummy = VORNA_NEW(AtomicNode, kMemThread)();
    return VORNA_NEW(AtomicQueue, kMemThread)(dummy);
}

void DestroyAtomicQueue(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    // Fetched first, because the pointer is lost once the queue is deleted.
    AtomicNode* dummy = queue->GetDummy();
    VORNA_DELETE(queue, kMemThread);
    VORNA_DELETE(dummy, kMemThread);
}
