/*
 * Passes reads and writes of the frame timing values straight to engine internal calls, with no
 * copy kept on this side. Macros generate one static method per value, and the class block then
 * exposes each under its managed property accessor name. Two reads in the same frame are therefore
 * two engine calls.
 */
#include "ScriptingAPI/Core/Time.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

// One internal-call wrapper per member: resolved on first use, then cached.
#define TIME_GETTER(Type, Member, Name)                                                    \
    Type Time::Member()                                                                    \
    {                                                                                      \
        static Managed::InternalCall<Type()> s_Call("VornaEngine.Time::" Name "()");      \
        return s_Call();                                                                   \
    }
// A setter's signature must also spell out its parameter type, here System.Single for the C++
// float. The value is handed over unchecked, so the limits noted in the header are applied by the
// engine and not in this wrapper.
#define TIME_SETTER(Member, Name)                                                                   \
    void Time::Member(float value)                                                                  \
    {                                                                                               \
        static Managed::InternalCall<void(float)> s_Call("VornaEngine.Time::" Name "(System.Single)"); \
        s_Call(value);                                                                              \
    }

namespace VornaEngine
{
// The first argument becomes both the return type and the type of the internal call, so it has to
// match what the engine returns: float for the times, int32_t for the frame count.
TIME_GETTER(float, GetTime, "get_time")
TIME_GETTER(float, GetTimeSinceLevelLoad, "get_timeSinceLevelLoad")
TIME_GETTER(float, GetDeltaTime, "get_deltaTime")
TIME_GETTER(float, GetUnscaledTime, "get_unscaledTime")
TIME_GETTER(float, GetUnscaledDeltaTime, "get_unscaledDeltaTime")
TIME_GETTER(float, GetFixedDeltaTime, "get_fixedDeltaTime")
TIME_SETTER(SetMaximumDeltaTime, "set_maximumDeltaTime")
TIME_GETTER(float, GetSmoothDeltaTime, "get_smoothDeltaTime")
TIME_GETTER(float, GetTimeScale, "get_timeScale")
TIME_SETTER(SetTimeScale, "set_timeScale")
TIME_GETTER(int32_t, GetFrameCount, "get_frameCount")
TIME_GETTER(float, GetRealtimeSinceStartup, "get_realtimeSinceStartup")
}

#undef TIME_GETTER
#undef TIME_SETTER

// The accessor names repeat those given to the macros above. A renamed property needs both places
// changed, because nothing ties the two strings together at build time.
VORNA_CLASS_BEGIN(VornaEngine::Time, "VornaEngine", "Time", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_time", GetTime);
    VORNA_NAMED_METHOD("get_timeSinceLevelLoad", GetTimeSinceLevelLoad);
    VORNA_NAMED_METHOD("get_deltaTime", GetDeltaTime);
    VORNA_NAMED_METHOD("get_unscaledTime", GetUnscaledTime);
    VORNA_NAMED_METHOD("get_unscaledDeltaTime", GetUnscaledDeltaTime);
    VORNA_NAMED_METHOD("get_fixedDeltaTime", GetFixedDeltaTime);
    // Only the setter of this property is exposed here, while timeScale has both a getter and a
    // setter.
    VORNA_NAMED_METHOD("set_maximumDeltaTime", SetMaximumDeltaTime);
    VORNA_NAMED_METHOD("get_smoothDeltaTime", GetSmoothDeltaTime);
    VORNA_NAMED_METHOD("get_timeScale", GetTimeScale);
    VORNA_NAMED_METHOD("set_timeScale", SetTimeScale);
    VORNA_NAMED_METHOD("get_frameCount", GetFrameCount);
    VORNA_NAMED_METHOD("get_realtimeSinceStartup", GetRealtimeSinceStartup);
VORNA_CLASS_END
