/*
 * Implements the real-time wait and registers it together with its abstract base. Construct turns
 * a duration into a deadline on the start-up clock, and each MoveNext of the base asks
 * GetKeepWaiting to compare that clock with it.
 */
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Time.h"

namespace VornaEngine
{
void RealtimeWait::Construct(float seconds)
{
    // The deadline is fixed at construction, not at the first step: built at 12 with 3 seconds, it
    // is 15.
    m_WaitUntil = Time::GetRealtimeSinceStartup() + seconds;
}

bool RealtimeWait::GetKeepWaiting()
{
    // Strictly less, so the wait ends at exactly 15, and a zero or negative duration ends at the
    // first test.
    return Time::GetRealtimeSinceStartup() < m_WaitUntil;
}
}

VORNA_CLASS_BEGIN(VornaEngine::KeepWaitingInstruction, "VornaEngine", "KeepWaitingInstruction", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_IMPLEMENTS(System::Collections::IEnumerator);
    c.AbstractMethod<bool()>("get_keepWaiting");
    VORNA_METHOD(MoveNext);
    VORNA_NAMED_METHOD("get_Current", GetCurrent);
    // Does nothing, so a finished wait stays finished; the deadline is not renewed.
    VORNA_METHOD(Reset);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::RealtimeWait, "VornaEngine", "RealtimeWait", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("waitUntil", m_WaitUntil);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_keepWaiting", GetKeepWaiting).Override();
VORNA_CLASS_END
