/*
 * Implements the scalar math that is not inline in the header, with stated results for awkward
 * inputs such as NaN, ties and overflow. Conversions to integer share SaturatingToInteger, the
 * array queries share one scan, and the angle and ping-pong functions build on RepeatFloat. The
 * smoothing step keeps its state in the caller's velocity, which must be passed back in on the
 * next step.
 */
#include "ScriptingAPI/Math/Mathf.h"

#include <cmath>
#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace MathfDetail
{
// The float array of a min/max query; null raises NullReferenceException.
System::Array& FloatArray(System::Array* values)
{
    if (values == nullptr)
        Managed::ThrowNullReference();
    // The element class must be exactly float, since At<float> is used on the elements afterwards.
    if (&values->GetElementClass() != &Managed::ClassOf<float>::Get())
        Managed::ThrowInvalidCast(values->GetClass(), Managed::ClassOf<float>::Get().GetArrayClass());
    return *values;
}

// The first element that no later one beats (0 for none); the array as FloatArray checks it.
template<class Beats>
float FloatArrayExtreme(System::Array* values, Beats beats)
{
    System::Array& array = FloatArray(values);
    if (array.GetLength() == 0)
        return 0.0f;
    // Comparisons with NaN are false, so position matters: a NaN in front stays the result, while
    // a later one is skipped.
    float result = array.At<float>(0);
    for (int32_t i = 1; i < array.GetLength(); ++i)
        if (beats(array.At<float>(i), result))
            result = array.At<float>(i);
    return result;
}

// Half to even on (double)f: the nearest integer, a tie going to the even one, by the default
// rounding mode. Floats of 2^23 and more in magnitude (and infinities and NaN) come back as they
// are; a zero result keeps the sign of a negative input (-0.3 gives -0) but -0.0 gives +0, as the
// integer part and the rounding away from it would.
double RoundHalfToEven(float f)
{
    // 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(double(f));
    if (rounded == 0.0)
        return f < 0.0f ? -0.0 : 0.0;
    return rounded;
}
}

int32_t Mathf::SaturatingToInteger(double d)
{
    // Must be tested on its own: NaN fails both range checks below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(d))
        return 0;
    if (d >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    // The bound is one below the minimum because the cast truncates: -2147483648.5 still converts
    // properly to -2147483648.
    if (d <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

int32_t Mathf::AbsInt(int32_t i)
{
    // Negated in unsigned arithmetic, so the most negative value wraps to itself.
    return i < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(i)) : i;
}

// Zero counts as positive, and so does -0.0; NaN fails the comparison and gives -1.
float Mathf::SignOf(float f)
{
    return f >= 0.0f ? 1.0f : -1.0f;
}

float Mathf::MinOfArray(System::Array* values)
{
    return MathfDetail::FloatArrayExtreme(values, [](float a, float b) { return a < b; });
}

float Mathf::MaxOfArray(System::Array* values)
{
    return MathfDetail::FloatArrayExtreme(values, [](float a, float b) { return a > b; });
}

float Mathf::SqrtFloat(float f)
{
    return std::sqrt(f);
}

float Mathf::SinFloat(float f)
{
    return static_cast<float>(std::sin(static_cast<double>(f)));
}

float Mathf::CosFloat(float f)
{
    return static_cast<float>(std::cos(static_cast<double>(f)));
}

float Mathf::TanFloat(float f)
{
    return static_cast<float>(std::tan(static_cast<double>(f)));
}

// An input even slightly outside -1..1 gives NaN, so a caller whose value may drift through
// rounding has to clamp it first.
float Mathf::AcosFloat(float f)
{
    return static_cast<float>(std::acos(static_cast<double>(f)));
}

float Mathf::Atan2Float(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Mathf::PowFloat(float f, float p)
{
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}

float Mathf::LogNatural(float f)
{
    return static_cast<float>(std::log(static_cast<double>(f)));
}

float Mathf::LogBase(float f, float base)
{
    const double quotient = std::log(static_cast<double>(f)) / std::log(static_cast<double>(base));
    // Turns a negative zero into +0: the log of 1 in base 0.5 is 0 divided by a negative number,
    // which is -0.0.
    return static_cast<float>(quotient == 0.0 ? 0.0 : quotient);
}

float Mathf::CeilFloat(float f)
{
    return std::ceil(f);
}

float Mathf::FloorFloat(float f)
{
    return std::floor(f);
}

int32_t Mathf::CeilToInteger(float f)
{
    return SaturatingToInteger(std::ceil(f));
}

// Rounds toward negative infinity before converting, so -1.5 gives -2, where the cast alone would
// give -1.
int32_t Mathf::FloorToInteger(float f)
{
    return SaturatingToInteger(std::floor(f));
}

float Mathf::RoundFloat(float f)
{
    return static_cast<float>(MathfDetail::RoundHalfToEven(f));
}

int32_t Mathf::RoundToInteger(float f)
{
    return SaturatingToInteger(MathfDetail::RoundHalfToEven(f));
}

float Mathf::InverseLerpClamped(float a, float b, float v)
{
    // Equal ends would divide by zero below.
    if (a == b)
        return 0.0f;
    // Also works for a descending range: a = 10, b = 0, v = 4 gives -6 / -10 = 0.6.
    const float q = (v - a) / (b - a);
    return ClampToUnit(q);
}

float Mathf::RepeatFloat(float t, float length)
{
    // Using floor wraps negative input upward: t = -1 with length 3 gives -1 + 3 = 2. A length of
    // 0 gives NaN.
    return t - std::floor(t / length) * length;
}

float Mathf::PingPongFloat(float t, float length)
{
    // A triangle wave with period 2 * length: t = 4 with length 3 gives 3 - |4 - 3| = 2.
    return length - AbsFloat(RepeatFloat(t, length + length) - length);
}

float Mathf::LerpAngleClamped(float a, float b, float t)
{
    // Takes the shorter way round. From 350 to 10 the difference -340 wraps to 20; from 10 to 350
    // it is 340, reduced to -20. Exactly 180 stays positive. The result is not wrapped, so halfway
    // from 350 to 10 is 360.
    float d = RepeatFloat(b - a, 360.0f);
    if (d > 180.0f)
        d = d + -360.0f;
    return a + d * ClampToUnit(t);
}

float Mathf::CriticallyDampedStep(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                  float deltaTime)
{
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = MaxFloat(smoothTime, 0.0001f);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): at x = 1 it gives 1 / 2.715, about 0.3683, against
    // 0.3679.
    const float decay = 1.0f / (((x + 1.0f) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    const float maxChange = smoothTime * maxSpeed;
    float change = current - target;
    // Limits speed by limiting the distance the spring sees. With smoothTime 0.5 and maxSpeed 10,
    // a gap of 20 is treated as 5, and the step heads for a point 5 away.
    change = change < -maxChange ? -maxChange : (change > maxChange ? maxChange : change);
    const float limitedTarget = current - change;
    const float temp = (omega * change + velocity) * deltaTime;
    const float out = limitedTarget + (change + temp) * decay;
    // Both sides agree when the step has passed the target from either direction. The real target
    // is used here, not the limited one.
    if ((target - current > 0.0f) == (out > target))
    {
        // Settled on the target; a zero step leaves no speed behind (not 0/0).
        velocity = deltaTime != 0.0f ? (target - target) / deltaTime : 0.0f;
        return target;
    }
    velocity = (velocity - omega * temp) * decay;
    return out;
}

float Mathf::CriticallyDampedStepPerFrame(float current, float target, float& velocity, float smoothTime)
{
    // An infinite speed makes the distance limit infinite, so it never applies. The frame time is
    // read on each call, so two calls in one frame advance two steps.
    return CriticallyDampedStep(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(),
                                Time::GetDeltaTime());
}

float Mathf::GammaToLinearSpace(float v)
{
    static Managed::InternalCall<float(float)> s_Call("VornaEngine.Mathf::GammaToLinearSpace(System.Single)");
    return s_Call(v);
}

float Mathf::LinearToGammaSpace(float v)
{
    static Managed::InternalCall<float(float)> s_Call("VornaEngine.Mathf::LinearToGammaSpace(System.Single)");
    return s_Call(v);
}

float Mathf::PerlinNoise(float x, float y)
{
    static Managed::InternalCall<float(float, float)> s_Call("VornaEngine.Mathf::PerlinNoise(System.Single,System.Single)");
    return s_Call(x, y);
}
}

// Sealed together with abstract is how .NET marks a static class. Just the three internal calls
// are registered here.
VORNA_CLASS_BEGIN(VornaEngine::Mathf, "VornaEngine", "Mathf", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed | Managed::kClassAbstract)
    VORNA_METHOD(GammaToLinearSpace);
    VORNA_METHOD(LinearToGammaSpace);
    VORNA_METHOD(PerlinNoise);
VORNA_CLASS_END
