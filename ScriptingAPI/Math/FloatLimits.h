// VornaEngine.FloatLimits: the float limits the math class takes its epsilon from. Denormal
// floats count as zero on this system, so Mathf.Epsilon is the smallest normal float.
#pragma once

#include <cfloat>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class FloatLimits : public System::Object
{
    VORNA_CLASS(FloatLimits, System::Object)
public:
    static constexpr float kSmallestNormal = FLT_MIN;
    static constexpr float kSmallestDenormal = FLT_TRUE_MIN;
    static constexpr bool kDenormalsFlushToZero = true;
    static constexpr float Epsilon() { return kDenormalsFlushToZero ? kSmallestNormal : kSmallestDenormal; }
};
}
