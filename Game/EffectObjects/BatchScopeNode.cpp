/*
 * Keeps the action nodes of each group in two doubly linked lists, one free and one running. Each
 * list lies between a start and an end marker, so linking and unlinking need no case for an empty
 * list. The markers sit in parallel lists under the group's index. A node enters through
 * JoinFreeList, Take moves it to the end of the running list, and Release moves it back to the end
 * of the free list, so nodes are reused in the order they were released.
 */
#include "Game/EffectObjects/BatchScopeNode.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"

using Managed::Ref;

void BatchScopeGroup::AddGrow(BatchScopeGrowHandler* handler)
{
    grow = Managed::Cast<BatchScopeGrowHandler>(System::MulticastDelegate::Combine(grow.Get(), handler).Get());
}

void BatchScopeGroup::RemoveGrow(BatchScopeGrowHandler* handler)
{
    // Removing the last handler can leave grow null, which Take tests for before it calls.
    grow = Managed::Cast<BatchScopeGrowHandler>(System::MulticastDelegate::Remove(grow.Get(), handler).Get());
}

// Returns the new group's index, 0 for the first. Every list gains exactly one entry per call,
// which keeps that index valid in all of them.
int32_t BatchScopeNode::CreateGroup()
{
    if (s_Groups == nullptr)
    {
        s_RunningStarts = Managed::New<NodeList>();
        s_RunningEnds = Managed::New<NodeList>();
        s_FreeStarts = Managed::New<NodeList>();
        s_FreeEnds = Managed::New<NodeList>();
        s_Groups = Managed::New<GroupList>();
    }
    s_Groups->Add(Managed::New<BatchScopeGroup>());
    Ref<BatchScopeNode> runningStart = Managed::New<BatchScopeNode>();
    Ref<BatchScopeNode> runningEnd = Managed::New<BatchScopeNode>();
    Ref<BatchScopeNode> freeStart = Managed::New<BatchScopeNode>();
    Ref<BatchScopeNode> freeEnd = Managed::New<BatchScopeNode>();
    runningStart->runningNext = runningEnd;
    runningEnd->runningPrevious = runningStart;
    freeStart->freeNext = freeEnd;
    freeEnd->freePrevious = freeStart;
    s_RunningStarts->Add(runningStart);
    s_RunningEnds->Add(runningEnd);
    s_FreeStarts->Add(freeStart);
    s_FreeEnds->Add(freeEnd);
    return s_GroupCount++;
}

// Returns null when the free list is empty and growth is off or the grow callback added no node.
// The callback has to add its nodes to this same group's free list.
BatchScopeNode* BatchScopeNode::Take(int32_t group)
{
    BatchScopeNode* freeStart = (*s_FreeStarts)[group].Get();
    BatchScopeNode* freeEndMarker = (*s_FreeEnds)[group].Get();
    if (freeStart->freeNext.Get() == freeEndMarker)
    {
        BatchScopeGroup& record = *(*s_Groups)[group];
        if (!record.allowGrowth)
            return nullptr;
        if (record.grow != nullptr)
            record.grow->Invoke(nullptr);
        // A grow callback that made nothing leaves the pool empty.
        if (freeStart->freeNext.Get() == freeEndMarker)
            return nullptr;
    }
    // The counted reference holds the node while the links that pointed to it are rewritten.
    Ref<BatchScopeNode> node = freeStart->freeNext;
    node->freePrevious->freeNext = node->freeNext;
    node->freeNext->freePrevious = node->freePrevious;
    BatchScopeNode* runningEndMarker = (*s_RunningEnds)[group].Get();
    Ref<BatchScopeNode> last = runningEndMarker->runningPrevious;
    last->runningNext = node;
    node->runningPrevious = last;
    node->runningNext = runningEndMarker;
    runningEndMarker->runningPrevious = node;
    return node.Get();
}

// Only for a running node; a second call would link it into the free list twice. Its own running
// links stay as they were until the next Take.
void BatchScopeNode::Release()
{
    runningPrevious->runningNext = runningNext;
    runningNext->runningPrevious = runningPrevious;
    Ref<BatchScopeNode> last = freeEnd->freePrevious;
    last->freeNext = this;
    freePrevious = last;
    freeNext = freeEnd;
    freeEnd->freePrevious = this;
}

// Call once per node, after the group exists. The end markers are stored so that Release can work
// without the group index.
void BatchScopeNode::JoinFreeList(int32_t group)
{
    runningEnd = (*s_RunningEnds)[group];
    freeEnd = (*s_FreeEnds)[group];
    Ref<BatchScopeNode> last = freeEnd->freePrevious;
    last->freeNext = this;
    freePrevious = last;
    freeNext = freeEnd;
    freeEnd->freePrevious = this;
}

VORNA_CLASS_BEGIN(BatchScopeGrowHandler, "", "BatchScopeGrowHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BatchScopeGroup, "", "BatchScopeGroup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(allowGrowth).Public();
    VORNA_FIELD(grow);
    // The add_ and remove_ prefixes are the accessor names of a managed event.
    VORNA_NAMED_METHOD("add_Grow", AddGrow);
    VORNA_NAMED_METHOD("remove_Grow", RemoveGrow);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BatchScopeNode, "", "BatchScopeNode", GetGameAssembly, Managed::kClassPublic)
    VORNA_STATIC_FIELD(s_RunningStarts);
    VORNA_STATIC_FIELD(s_RunningEnds);
    VORNA_STATIC_FIELD(s_FreeStarts);
    VORNA_STATIC_FIELD(s_FreeEnds);
    VORNA_STATIC_FIELD(s_Groups);
    VORNA_STATIC_FIELD(s_GroupCount);
    VORNA_FIELD(runningEnd);
    VORNA_FIELD(freeEnd);
    VORNA_FIELD(runningNext);
    VORNA_FIELD(runningPrevious);
    VORNA_FIELD(freeNext);
    VORNA_FIELD(freePrevious);
VORNA_CLASS_END
