// Ticks every playing legacy Animation component: the frame list once per frame, the fixed
// list (components that animate physics) once per fixed step. One per process, made by the
// Animation class's initialise step, which also installs the network state provider.
#pragma once

#include "Runtime/Core/ListNode.h"

class Animation;

class AnimationManager
{
public:
    static void Create();
    static void Destroy();
    // Null outside the Animation class's lifetime.
    static AnimationManager* Get();
    // The player-loop entry of both lists: the fixed list inside a fixed step, else the frame list.
    static void Update();

    // Leaves its current list first; joins at the end.
    void AddToFrameList(Animation& animation);
    void AddToFixedList(Animation& animation);

    AnimationManager();
    ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

private:
    void Tick(ListElement& list, double time);

    ListElement m_FrameList;
    ListElement m_FixedList;
};
