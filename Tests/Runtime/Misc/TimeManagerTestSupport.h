// The time manager as tests bring it up: made, reset and awake, its time started when asked,
// then put in its context slot.
#pragma once

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/TimeManager.h"

// Null, with the slot left alone, when the class cannot be made.
inline TimeManager* InstallTimeManagerForTests(bool resetTime = true)
{
    TimeManager* time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (time == nullptr)
        return nullptr;
    time->Reset();
    time->AwakeFromLoad(kAwakeFromLoadDefault);
    if (resetTime)
        time->ResetTime(true);
    SetManagerInContext(kTimeManagerSlot, time);
    return time;
}

// Destroys a time manager the test made, empties its slot when it holds it, and forgets it.
inline void RemoveTimeManagerForTests(TimeManager*& time)
{
    if (time == nullptr)
        return;
    const bool inSlot = GetManagerContext().managers[kTimeManagerSlot] == time;
    time->CleanupBeforeDestroy();
    Object::DeleteLocked(time);
    if (inSlot)
        GetManagerContext().managers[kTimeManagerSlot] = nullptr;
    time = nullptr;
}
