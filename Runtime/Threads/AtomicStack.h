// A lock-free stack of caller-owned nodes (any number of pushing and popping threads).
// Every successful change adds 1 to the tag, so a node popped and pushed back between
// another thread's read and its swap cannot be taken for the old head.
#pragma once

#include "Runtime/Threads/TaggedPointer.h"

class AtomicStack
{
public:
    AtomicStack() = default;
    AtomicStack(const AtomicStack&) = delete;
    AtomicStack& operator=(const AtomicStack&) = delete;

    void Push(AtomicStackNode* node) { PushChain(node, node); }
    // Pushes a chain already linked from first to last.
    void PushChain(AtomicStackNode* first, AtomicStackNode* last);
    // Null when empty; the tag is then unchanged.
    AtomicStackNode* Pop();
    // Takes the whole chain at once; null when empty.
    AtomicStackNode* PopAll();
    bool IsEmpty() const { return m_Head.LoadPointer() == nullptr; }
    uint64_t GetTag() const { return m_Head.LoadTag(); }

private:
    TaggedPointer m_Head;
};

// Stacks of the job system live on the heap under label Thread, 16-byte aligned.
AtomicStack* CreateAtomicStack();
void DestroyAtomicStack(AtomicStack* stack);
