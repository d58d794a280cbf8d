// Engine side of VornaEngine.Random's internal calls over the global random state. The order
// of the steps and the forms of the formulas (the zero factors, (1 - u) - u) are kept as they
// are: the same seed must give the same values.
#include <bit>
#include <cmath>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/GlobalRandom.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace RandomBindings
{
// 2 pi and the rotation's smallest length, as exact float bits.
constexpr float kTwoPi = std::bit_cast<float>(0x40C90FDBu);
constexpr float kShortestRotation = std::bit_cast<float>(0x3727C5ACu);

void InitState(int32_t seed)
{
    // Negative seeds are valid: the cast keeps the bits, so -1 seeds as 4294967295.
    SeedRandomState(GetGlobalRandom(), static_cast<uint32_t>(seed));
}

float Range(float min, float max)
{
    const float u = StepRandomUnitFloat(GetGlobalRandom());
    // The random number weights min, not max, so a larger u lies nearer min: Range(10, 20) with u
    // = 0.25 gives 2.5 + 15 = 17.5. The state advances even when both bounds are equal.
    return u * min + (1.0f - u) * max;
}

int32_t RandomRangeInt(int32_t min, int32_t max)
{
    // Equal bounds return before the state is stepped, so such a call uses up no random number. It
    // also keeps a span of zero away from the remainder.
    if (min == max)
        return min;
    const uint32_t r = StepRandomState(GetGlobalRandom());
    // Unsigned arithmetic lets the span cover the full integer range without signed overflow. For
    // 5 to 8 the span is 3, and a remainder of 2 gives 7; for 8 to 5 the same remainder is
    // subtracted and gives 6. Max itself is left out both ways.
    if (min < max)
        return static_cast<int32_t>(static_cast<uint32_t>(min) + RandomRemainder(r, static_cast<uint32_t>(max) - static_cast<uint32_t>(min)));
    return static_cast<int32_t>(static_cast<uint32_t>(min) - RandomRemainder(r, static_cast<uint32_t>(min) - static_cast<uint32_t>(max)));
}

float get_value()
{
    return StepRandomUnitFloat(GetGlobalRandom());
}

void GetRandomUnitCircle(Vector2f* result)
{
    RandomState& state = GetGlobalRandom();
    // The angle takes the first random number and the radius the second; swapping them would
    // change the points a seed produces.
    const float u1 = StepRandomUnitFloat(state);
    const float angle = u1 * 0.0f + (1.0f - u1) * kTwoPi;
    const float u2 = StepRandomUnitFloat(state);
    const float v = u2 * 0.0f + (1.0f - u2);
    // The square root spreads points evenly over the area: v = 0.25 gives radius 0.5, and the
    // circle of that radius holds a quarter of the area. The first branch gives infinity where the
    // root of negative infinity would be NaN.
    const float radius = std::isinf(v) && v < 0.0f ? INFINITY : std::fabs(std::sqrt(v));
    *result = Vector2f(radius * std::cos(angle), radius * std::sin(angle));
}

void INTERNAL_get_onUnitSphere(Vector3f* result)
{
    RandomState& state = GetGlobalRandom();
    const float u1 = StepRandomUnitFloat(state);
    // Height is spread evenly from 1 down to -1, which covers a sphere's surface evenly. With u1 =
    // 0.25, z is 0.5 and the ring radius r below is 0.866.
    const float z = (1.0f - u1) - u1;
    const float u2 = StepRandomUnitFloat(state);
    const float angle = (1.0f - u2) * kTwoPi;
    const float r = std::sqrt(1.0f - z * z);
    *result = Vector3f(r * std::cos(angle), r * std::sin(angle), z);
}

void INTERNAL_get_rotation(Quaternionf* result)
{
    RandomState& state = GetGlobalRandom();
    float q[4];
    // Takes four random numbers, in the order x, y, z, w, each mapped to the range -1 to 1.
    for (float& component : q)
    {
        const float u = StepRandomUnitFloat(state);
        component = (1.0f - u) - u;
    }
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // Tested before the division below, which would blow up for a vector close to zero.
    if (length < kShortestRotation)
    {
        *result = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    for (float& component : q)
        component /= length;
    // In effect the sign of w. Negating all four components keeps the rotation, so a w of -0.5
    // becomes 0.5 and the result has no negative w.
    if (q[0] * 0.0f + q[1] * 0.0f + q[2] * 0.0f + q[3] < 0.0f)
        for (float& component : q)
            component = -component;
    *result = Quaternionf(q[0], q[1], q[2], q[3]);
}
}

// Registering does not seed the state; that happens through InitState.
void RegisterRandomBindings()
{
    using namespace RandomBindings;
    RegisterInternalCall("VornaEngine.Random::InitState", reinterpret_cast<const void*>(&InitState));
    RegisterInternalCall("VornaEngine.Random::Range", reinterpret_cast<const void*>(&Range));
    RegisterInternalCall("VornaEngine.Random::RandomRangeInt", reinterpret_cast<const void*>(&RandomRangeInt));
    RegisterInternalCall("VornaEngine.Random::get_value", reinterpret_cast<const void*>(&get_value));
    RegisterInternalCall("VornaEngine.Random::GetRandomUnitCircle", reinterpret_cast<const void*>(&GetRandomUnitCircle));
    RegisterInternalCall("VornaEngine.Random::INTERNAL_get_onUnitSphere", reinterpret_cast<const void*>(&INTERNAL_get_onUnitSphere));
    RegisterInternalCall("VornaEngine.Random::INTERNAL_get_rotation", reinterpret_cast<const void*>(&INTERNAL_get_rotation));
}
