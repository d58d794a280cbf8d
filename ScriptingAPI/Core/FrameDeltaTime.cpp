/*
 * Asks the engine for the value on each call and keeps no copy.
 */
#include "ScriptingAPI/Core/FrameDeltaTime.h"

#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
float ReadFrameDeltaTime()
{
    static Managed::InternalCall<float()> s_GetDeltaTime("VornaEngine.Time::get_deltaTime()");
    return s_GetDeltaTime();
}
}
