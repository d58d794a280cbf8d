// VornaEngine.Time: frame timing through the time manager's internal calls.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class Time : public System::Object
{
    VORNA_CLASS(Time, System::Object)
public:
    static float GetTime();
    static float GetTimeSinceLevelLoad();
    static float GetDeltaTime();
    static float GetUnscaledTime();
    static float GetUnscaledDeltaTime();
    static float GetFixedDeltaTime();
    // Never below the fixed delta.
    static void SetMaximumDeltaTime(float value);
    static float GetSmoothDeltaTime();
    static float GetTimeScale();
    // Outside 0 to 100 (or NaN) the engine logs an error and keeps the scale.
    static void SetTimeScale(float value);
    static int32_t GetFrameCount();
    static float GetRealtimeSinceStartup();
};
}
