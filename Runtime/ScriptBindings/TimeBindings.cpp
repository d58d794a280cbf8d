// Engine side of VornaEngine.Time's internal calls: forwards to the time manager. Without one
// (no global managers loaded) the getters answer 0 and the setters do nothing.
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace TimeBindings
{
// Looks the slot up at every call, so a manager that appears or goes away is noticed at once. The
// cast is unchecked: the slot must hold a TimeManager or null.
TimeManager* Manager()
{
    return static_cast<TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
}


// The result is a float, so its steps grow with the time: near 100000 seconds neighbouring values
// lie 1/128 second apart. Measure short spans with the delta getters rather than by subtracting
// two of these.
float get_time()
{
    const TimeManager* m = Manager();
    return m != nullptr ? float(m->GetCurTime()) : 0.0f;
}
float get_timeSinceLevelLoad()
{
    const TimeManager* m = Manager();
    return m != nullptr ? float(m->GetTimeSinceLevelLoad()) : 0.0f;
}
// The answer is 0 without a manager, so a caller that divides by it has to allow for that.
float get_deltaTime()
{
    const TimeManager* m = Manager();
    return m != nullptr ? m->GetDeltaTime() : 0.0f;
}
float get_unscaledTime()
{
    const TimeManager* m = Manager();
    return m != nullptr ? float(m->GetUnscaledTime()) : 0.0f;
}
float get_unscaledDeltaTime()
{
    const TimeManager* m = Manager();
    return m != nullptr ? float(m->GetUnscaledDeltaTime()) : 0.0f;
}
float get_fixedDeltaTime()
{
    const TimeManager* m = Manager();
    return m != nullptr ? m->GetFixedDeltaTime() : 0.0f;
}
float get_smoothDeltaTime()
{
    const TimeManager* m = Manager();
    return m != nullptr ? m->GetSmoothDeltaTime() : 0.0f;
}
// Without a manager the answer is 0, which a script cannot tell from a scale that was set to 0.
float get_timeScale()
{
    const TimeManager* m = Manager();
    return m != nullptr ? m->GetTimeScale() : 0.0f;
}
// Stays an integer because a float could not hold every count above 16777216.
int32_t get_frameCount()
{
    const TimeManager* m = Manager();
    return m != nullptr ? m->GetFrameCount() : 0;
}
float get_realtimeSinceStartup()
{
    const TimeManager* m = Manager();
    return m != nullptr ? float(m->GetRealtimeSinceStartup()) : 0.0f;
}

// Never below the fixed delta (the time manager's rule).
void set_maximumDeltaTime(float value)
{
    // One lookup serves both the null test and the call.
    if (TimeManager* manager = Manager())
        manager->SetMaximumDeltaTime(value);
}

// Outside 0 to 100, or NaN: refused with the time manager's logged error.
void set_timeScale(float value)
{
    // The value is handed on unchecked, which leaves the range rule in one place: 0 and 100 pass,
    // -1 and 100.5 are refused there.
    if (TimeManager* manager = Manager())
        manager->SetTimeScale(value);
}
}

// The return type matters as much as the name: common calling conventions return a float and an
// integer in different registers, and the cast to a plain address hides a mismatch.
void RegisterTimeBindings()
{
    using namespace TimeBindings;
    RegisterInternalCall("VornaEngine.Time::get_time", reinterpret_cast<const void*>(&get_time));
    RegisterInternalCall("VornaEngine.Time::get_timeSinceLevelLoad", reinterpret_cast<const void*>(&get_timeSinceLevelLoad));
    RegisterInternalCall("VornaEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&get_deltaTime));
    RegisterInternalCall("VornaEngine.Time::get_unscaledTime", reinterpret_cast<const void*>(&get_unscaledTime));
    RegisterInternalCall("VornaEngine.Time::get_unscaledDeltaTime", reinterpret_cast<const void*>(&get_unscaledDeltaTime));
    RegisterInternalCall("VornaEngine.Time::get_fixedDeltaTime", reinterpret_cast<const void*>(&get_fixedDeltaTime));
    RegisterInternalCall("VornaEngine.Time::set_maximumDeltaTime", reinterpret_cast<const void*>(&set_maximumDeltaTime));
    RegisterInternalCall("VornaEngine.Time::get_smoothDeltaTime", reinterpret_cast<const void*>(&get_smoothDeltaTime));
    RegisterInternalCall("VornaEngine.Time::get_timeScale", reinterpret_cast<const void*>(&get_timeScale));
    RegisterInternalCall("VornaEngine.Time::set_timeScale", reinterpret_cast<const void*>(&set_timeScale));
    RegisterInternalCall("VornaEngine.Time::get_frameCount", reinterpret_cast<const void*>(&get_frameCount));
    RegisterInternalCall("VornaEngine.Time::get_realtimeSinceStartup", reinterpret_cast<const void*>(&get_realtimeSinceStartup));
}
