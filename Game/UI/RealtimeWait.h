// RealtimeWait: a wait in real time for UI code, unaffected by the time scale (the pause screen
// sets it to 0). Yielded from a coroutine: co_yield RealtimeWait::Seconds(1.0f).
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

class RealtimeWait : public System::Object
{
    VORNA_CLASS(RealtimeWait, System::Object)
public:
    // Notes the real time since start-up on its first step and ends on the first step (that
    // one included) at which the time has come; 0 or less ends at once.
    static Managed::Enumerator Seconds(float seconds);
};
