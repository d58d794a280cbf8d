/*
 * Keeps combiners in a doubly linked free list and a doubly linked in-use list by rewriting the
 * poolNext and poolPrevious fields of the combiners themselves. Construct has to come first,
 * because insertions go in front of a tail sentinel. Items leave at the front of the free list and
 * return at its end, so the one that has been free longest is reused first.
 */
#include "Game/EffectObjects/CombinerPool.h"

#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"

using gamerequire::Require;
using Managed::Ref;
using VornaEngine::GameObject;

namespace
{
Ref<GameObject> SentinelObject(int32_t index, Ref<MeshGroupCombiner>& sentinel)
{
    Ref<GameObject> object = Managed::New<GameObject>();
    object->ConstructNamed(System::String::New(GameNames::EffectObjects::kPoolSentinels[index]).Get());
    sentinel = object->AddComponentOfType<MeshGroupCombiner>();
    return object;
}

// An empty list is a head and a tail that point at each other, so an item between them has a
// neighbour on both sides and needs no end cases.
void LinkEnds(MeshGroupCombiner& head, MeshGroupCombiner& tail)
{
    head.poolNext = &tail;
    head.poolPrevious = nullptr;
    tail.poolNext = nullptr;
    tail.poolPrevious = &head;
}
}

void CombinerPool::Construct()
{
    sentinelObject0 = SentinelObject(0, inUseHead);
    sentinelObject1 = SentinelObject(1, inUseTail);
    sentinelObject2 = SentinelObject(2, freeHead);
    sentinelObject3 = SentinelObject(3, freeTail);
    LinkEnds(*inUseHead, *inUseTail);
    LinkEnds(*freeHead, *freeTail);
}

void CombinerPool::Unlink(MeshGroupCombiner& item)
{
    // The null tests let an item that is in no list pass through.
    if (MeshGroupCombiner* previous = item.poolPrevious.Get())
        previous->poolNext = item.poolNext;
    if (MeshGroupCombiner* next = item.poolNext.Get())
        next->poolPrevious = item.poolPrevious;
    // MeshGroupCombiner::SetPool reads a non-null link as membership, so both must be cleared.
    item.poolNext = nullptr;
    item.poolPrevious = nullptr;
}

// The node passed as next needs a predecessor; both tails have one, a head does not.
void CombinerPool::InsertBefore(MeshGroupCombiner& item, MeshGroupCombiner& next)
{
    MeshGroupCombiner& previous = Require(next.poolPrevious);
    item.poolPrevious = &previous;
    item.poolNext = &next;
    previous.poolNext = &item;
    next.poolPrevious = &item;
}

Ref<MeshGroupCombiner> CombinerPool::Acquire()
{
    // With an empty free list this is the tail sentinel itself, which must not be handed out.
    Ref<MeshGroupCombiner> first = freeHead->poolNext;
    if (VornaEngine::Object::CompareObjects(first.Get(), freeTail.Get()))
        return nullptr;
    first->inUse = true;
    Unlink(*first);
    InsertBefore(*first, *inUseTail);
    return first;
}

void CombinerPool::Release(MeshGroupCombiner* item)
{
    MeshGroupCombiner& released = Require(item);
    if (!released.inUse)
        return;
    released.inUse = false;
    Unlink(released);
    InsertBefore(released, *freeTail);
}

// The item must not be linked anywhere yet, or its old neighbours would still point at it.
void CombinerPool::AddFree(MeshGroupCombiner* item)
{
    InsertBefore(Require(item), *freeTail);
}

VORNA_CLASS_BEGIN(CombinerPool, "", "CombinerPool", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(inUseTail);
    VORNA_FIELD(inUseHead);
    VORNA_FIELD(freeHead);
    VORNA_FIELD(freeTail);
    VORNA_FIELD(sentinelObject0);
    VORNA_FIELD(sentinelObject1);
    VORNA_FIELD(sentinelObject2);
    VORNA_FIELD(sentinelObject3);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Acquire);
    VORNA_METHOD(Release);
    VORNA_METHOD(AddFree);
    VORNA_METHOD(Spawn);
    VORNA_METHOD(Despawn);
    VORNA_METHOD(Unlink);
VORNA_CLASS_END
