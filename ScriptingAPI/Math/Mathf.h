// VornaEngine.Mathf: the scripting API's scalar math library. Every constant is a 32-bit
// float; transcendental functions compute in double precision and return floats. The colour
// curves and Perlin noise are internal calls.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/FloatLimits.h"

namespace System
{
class Array;
}

namespace VornaEngine
{
class Mathf : public System::Object
{
    VORNA_CLASS(Mathf, System::Object)
public:
    // Denormal floats count as zero on this system, so the smallest float treated as
    // non-zero is the smallest normal one.
    static constexpr bool kDenormalsFlushToZero = FloatLimits::kDenormalsFlushToZero;
    static constexpr float Epsilon = FloatLimits::Epsilon();
    // Degrees to radians and back, as the Euler and angle operations scale.
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;

    static int32_t AbsInt(int32_t i);
    static float AbsFloat(float f) { return std::fabs(f); }
    static float SignOf(float f);
    static float MinFloat(float a, float b) { return a < b ? a : b; }
    static float MaxFloat(float a, float b) { return a > b ? a : b; }
    static int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
    // A null array raises NullReferenceException; an empty one gives 0.
    static float MinOfArray(System::Array* values);
    static float MaxOfArray(System::Array* values);
    static float ClampFloat(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
    static int32_t ClampInt(int32_t v, int32_t min, int32_t max) { return v < min ? min : (v > max ? max : v); }
    // NaN stays NaN (the minimum with 1 keeps a NaN operand).
    static float ClampToUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    static float SqrtFloat(float f);
    static float SinFloat(float f);
    static float CosFloat(float f);
    static float TanFloat(float f);
    static float AcosFloat(float f);
    static float Atan2Float(float y, float x);
    static float PowFloat(float f, float p);
    static float LogNatural(float f);
    static float LogBase(float f, float base);

    static float CeilFloat(float f);
    static float FloorFloat(float f);
    // Saturating at the integer range; NaN gives 0.
    static int32_t CeilToInteger(float f);
    static int32_t FloorToInteger(float f);
    // Half to even, in double precision.
    static float RoundFloat(float f);
    static int32_t RoundToInteger(float f);

    static float LerpClamped(float a, float b, float t) { return a + (b - a) * ClampToUnit(t); }
    static float InverseLerpClamped(float a, float b, float v);
    static float RepeatFloat(float t, float length);
    static float PingPongFloat(float t, float length);
    static float LerpAngleClamped(float a, float b, float t);
    // Defined here so that comparisons of many fields (text settings, layout values) inline it.
    // A zero difference is always within the tolerance (at least 8 * Epsilon), so equal finite
    // values skip the scaled tolerance; equal infinities differ by NaN and still compare unequal.
    static bool NearlyEqual(float a, float b)
    {
        const float difference = b - a;
        return difference == 0.0f || AbsFloat(difference) < MaxFloat(1e-6f * MaxFloat(AbsFloat(a), AbsFloat(b)), Epsilon * 8.0f);
    }
    // Moves current toward target like a critically damped spring, never past it: a step
    // that would cross the target returns the target with velocity 0.
    static float CriticallyDampedStep(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                      float deltaTime);
    // The same over the frame's delta time (VornaEngine.Time::get_deltaTime), without a speed limit.
    static float CriticallyDampedStepPerFrame(float current, float target, float& velocity, float smoothTime);

    static float GammaToLinearSpace(float v);
    static float LinearToGammaSpace(float v);
    static float PerlinNoise(float x, float y);

    // A float to a 32-bit integer, truncating toward zero, saturating, NaN giving 0.
    static int32_t SaturatingToInteger(double d);
};
}
