// The pooled nodes the timed actions are made of: each group of actions keeps a running list and
// a free list between marker nodes (plain nodes, never actions, so every scan stops at one), and
// a record saying whether its pool may grow and how.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/GenericList.h"

// () → nothing: makes one more action in the current group.
class BatchScopeGrowHandler : public System::MulticastDelegate
{
    VORNA_CLASS(BatchScopeGrowHandler, System::MulticastDelegate)
};

class BatchScopeGroup : public System::Object
{
    VORNA_CLASS(BatchScopeGroup, System::Object)
public:
    void AddGrow(BatchScopeGrowHandler* handler);
    void RemoveGrow(BatchScopeGrowHandler* handler);

    bool allowGrowth;
    Managed::Ref<BatchScopeGrowHandler> grow;
};

class BatchScopeNode : public System::Object
{
    VORNA_CLASS(BatchScopeNode, System::Object)
public:
    using NodeList = System::Collections::Generic::List<Managed::Ref<BatchScopeNode>>;
    using GroupList = System::Collections::Generic::List<Managed::Ref<BatchScopeGroup>>;

    // A new group with its four markers; returns its number.
    static int32_t CreateGroup();
    // The first free node of the group moved to the end of its running list (growing the pool
    // when it is empty and may grow); null when none is left.
    static BatchScopeNode* Take(int32_t group);
    // Back to the end of the group's free list; the node's running-list next link stays, so a
    // scan that is on it goes on.
    void Release();
    // Appends this node to the group's free list and records the group's end markers.
    void JoinFreeList(int32_t group);

    Managed::Ref<BatchScopeNode> runningEnd;
    Managed::Ref<BatchScopeNode> freeEnd;
    Managed::Ref<BatchScopeNode> runningNext;
    Managed::Ref<BatchScopeNode> runningPrevious;
    Managed::Ref<BatchScopeNode> freeNext;
    Managed::Ref<BatchScopeNode> freePrevious;

    static inline Managed::Ref<NodeList> s_RunningStarts;
    static inline Managed::Ref<NodeList> s_RunningEnds;
    static inline Managed::Ref<NodeList> s_FreeStarts;
    static inline Managed::Ref<NodeList> s_FreeEnds;
    static inline Managed::Ref<GroupList> s_Groups;
    static inline int32_t s_GroupCount = 0;
};
