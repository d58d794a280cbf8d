// VornaEngine.WallClock: the current local date and time, and the fixed epoch
// (1970-01-01 00:00:00 UTC) that times counted in seconds start from.
#pragma once

#include "Platform/ManagedRuntime/DateTime.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class WallClock : public System::Object
{
    VORNA_CLASS(WallClock, System::Object)
public:
    static System::DateTime GetNow() { return System::DateTime::GetNow(); }

    static System::DateTime Epoch;
};
}
