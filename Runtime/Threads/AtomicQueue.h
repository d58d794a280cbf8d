// A lock-free first-in-first-out queue for any number of producers and consumers.
// It always holds one dummy node: the head points at it and its successor is the first
// element. Dequeue hands the caller the old dummy carrying the dequeued payload, so
// the node that comes out is not the node that went in.
#pragma once

#include "Runtime/Threads/TaggedPointer.h"

struct AtomicNode : AtomicStackNode
{
    // Payload words are atomic for the same reason as the link: a consumer that lost
    // its race may still copy them while the node is being refilled.
    void* Get(int index) const { return __atomic_load_n(&m_Data[index], __ATOMIC_RELAXED); }
    void Set(int index, void* value) { __atomic_store_n(&m_Data[index], value, __ATOMIC_RELAXED); }

    void* m_Data[3];
};

class AtomicQueue
{
public:
    // The queue takes ownership of the dummy node.
    explicit AtomicQueue(AtomicNode* dummy);
    AtomicQueue(const AtomicQueue&) = delete;
    AtomicQueue& operator=(const AtomicQueue&) = delete;

    void Enqueue(AtomicNode* node) { EnqueueChain(node, node); }
    // Enqueues a chain already linked from first to last in one step.
    void EnqueueChain(AtomicNode* first, AtomicNode* last);
    // Null when empty; else a node the caller now owns, carrying the element's payload.
    AtomicNode* Dequeue();
    bool IsEmpty() const;
    // The current dummy, for the owner to free when the queue is destroyed.
    AtomicNode* GetDummy() const { return static_cast<AtomicNode*>(m_Head.LoadPointer()); }

private:
    TaggedPointer m_Head;
    AtomicNode* m_Tail;
};

// Queue and dummy node under label Thread, 16-byte aligned; destruction frees the
// current dummy and the queue.
AtomicQueue* CreateAtomicQueue();
void DestroyAtomicQueue(AtomicQueue* queue);
