// Waits decided in managed code: an enumerator whose current value is always null and whose
// step answers the virtual keepWaiting test; RealtimeWait waits for real time since start-up,
// untouched by the time scale and by pauses of game time.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class KeepWaitingInstruction : public System::Object
{
    VORNA_CLASS(KeepWaitingInstruction, System::Object)
public:
    virtual bool GetKeepWaiting() = 0;
    bool MoveNext() { return GetKeepWaiting(); }
    System::Object* GetCurrent() { return nullptr; }
    void Reset() {}
};

class RealtimeWait final : public KeepWaitingInstruction
{
    VORNA_CLASS(RealtimeWait, KeepWaitingInstruction)
public:
    explicit RealtimeWait(float seconds) { Construct(seconds); }
    void Construct(float seconds);
    bool GetKeepWaiting() override;
    float m_WaitUntil;
};
}
