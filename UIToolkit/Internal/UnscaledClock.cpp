/*
 * Reads the engine's unscaled time and delta on each call, keeping no state of its own, and
 * registers both getters under the managed names get_time and get_deltaTime.
 */
#include "UIToolkit/Internal/UnscaledClock.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Time.h"
#include "UIToolkit/Internal/GrowList.h"

float UnscaledClock::GetTime()
{
    return VornaEngine::Time::GetUnscaledTime();
}

float UnscaledClock::GetDeltaTime()
{
    return VornaEngine::Time::GetUnscaledDeltaTime();
}

VORNA_CLASS_BEGIN(UnscaledClock, "", "UnscaledClock", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_time", GetTime);
    VORNA_NAMED_METHOD("get_deltaTime", GetDeltaTime);
VORNA_CLASS_END
