/*
 * Runs the per-frame and per-fixed-step updates of legacy Animation components. Create installs
 * Update as both player-loop hooks; Update picks the list that fits the current step and Tick
 * walks it. Components are linked through the node they own, so a component is in at most one of
 * the two lists and joining allocates nothing.
 */
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/TimeManager.h"

namespace
{
AnimationManager* s_AnimationManager = nullptr;
}

AnimationManager::AnimationManager()
{
    MakeEmptyList(m_FrameList);
    MakeEmptyList(m_FixedList);
}

AnimationManager::~AnimationManager()
{
    // Members keep no dangling links into the lists.
    for (ListElement* list : {&m_FrameList, &m_FixedList})
        while (!IsListEmpty(*list))
            list->next->RemoveFromList();
}

void AnimationManager::Create()
{
    // A second call must not install a new manager and provider, which would lose the pointers to
    // the earlier ones.
    if (s_AnimationManager != nullptr)
        return;
    s_AnimationManager = VORNA_NEW(AnimationManager, kMemAnimation)();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.AnimationFixedUpdate = &AnimationManager::Update;
    hooks.AnimationUpdate = &AnimationManager::Update;
    SetAnimationStateNetworkProvider(VORNA_NEW(AnimationStateNetworkProvider, kMemPhysics)());
}

void AnimationManager::Destroy()
{
    if (s_AnimationManager != nullptr)
    {
        VORNA_DELETE(s_AnimationManager, kMemAnimation);
        s_AnimationManager = nullptr;
        PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        hooks.AnimationFixedUpdate = nullptr;
        hooks.AnimationUpdate = nullptr;
    }
    // Outside the test above, so a provider is removed even when no manager exists. The cast
    // relies on the provider being of the type Create installs.
    if (IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider())
    {
        SetAnimationStateNetworkProvider(nullptr);
        VORNA_DELETE(static_cast<AnimationStateNetworkProvider*>(provider), kMemPhysics);
    }
}

AnimationManager* AnimationManager::Get()
{
    return s_AnimationManager;
}

void AnimationManager::AddToFrameList(Animation& animation)
{
    animation.GetManagerNode().RemoveFromList();
    animation.GetManagerNode().InsertBefore(m_FrameList);
}

void AnimationManager::AddToFixedList(Animation& animation)
{
    animation.GetManagerNode().RemoveFromList();
    animation.GetManagerNode().InsertBefore(m_FixedList);
}

void AnimationManager::Tick(ListElement& list, double time)
{
    // Members move to a local list and back one by one, so that a member that leaves during
    // the pass is not ticked and one that joins waits for the next pass.
    ListElement pending;
    MakeEmptyList(pending);
    if (!IsListEmpty(list))
    {
        // The whole ring is taken over by relinking its two ends to pending. An empty list must
        // skip this, or pending would point at list itself.
        pending.next = list.next;
        pending.prev = list.prev;
        pending.next->prev = &pending;
        pending.prev->next = &pending;
        MakeEmptyList(list);
    }
    while (!IsListEmpty(pending))
    {
        ListNode<Animation>& node = static_cast<ListNode<Animation>&>(*pending.next);
        node.RemoveFromList();
        // Back in the list before the update, so that a component which removes itself or changes
        // lists in UpdateAnimation stays where it put itself.
        node.InsertBefore(list);
        node.owner->UpdateAnimation(time);
    }
}

void AnimationManager::Update()
{
    if (s_AnimationManager == nullptr)
        return;
    TimeManager& timeManager = GetTimeManager();
    ListElement& list = timeManager.IsInFixedStep() ? s_AnimationManager->m_FixedList : s_AnimationManager->m_FrameList;
    s_AnimationManager->Tick(list, timeManager.GetCurTime());
}
