#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"

#include <cstring>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Runtime/Math/Float4.h"

namespace Kinetra
{
namespace
{
Float4 Load(const float4& v)
{
    return Float4::Load(&v.x);
}

float4 Stored(Float4 v)
{
    float4 result;
    v.Store(&result.x);
    return result;
}

float4 Align(const float4& q, const float4& reference)
{
    return QuatDot(q, reference) < 0.0f ? Float4Scale(q, -1.0f) : q;
}

// The rotation q scaled toward the identity by weight.
float4 ScaleQ(const float4& q, float weight)
{
    return NormalizeValueQuaternion(float4(weight * q.x, weight * q.y, weight * q.z, q.w));
}

// The three parts mixed as plain sums (floats one by one, positions and scales four wide).
template<class F>
void ForLinearParts(const ValueArray& values, F&& f)
{
    f(values.m_FloatCount, &ValueArray::m_FloatValues, &ValueArrayMask::m_FloatValues, &ValueArrayWeight::m_FloatValues);
    f(values.m_PositionCount, &ValueArray::m_PositionValues, &ValueArrayMask::m_PositionValues, &ValueArrayWeight::m_PositionValues);
    f(values.m_ScaleCount, &ValueArray::m_ScaleValues, &ValueArrayMask::m_ScaleValues, &ValueArrayWeight::m_ScaleValues);
}

// a + k·b, for floats and for four-wide values.
float MulAdd(float a, float k, float b)
{
    return a + k * b;
}

float4 MulAdd(const float4& a, float k, const float4& b)
{
    return Stored(Load(a) + Float4::Splat(k) * Load(b));
}

float Difference(float a, float b)
{
    return a - b;
}

float4 Difference(const float4& a, const float4& b)
{
    return Stored(Load(a) - Load(b));
}

// Floats as w · input + (1 − w) · base, four-wide values as base + w · (input − base).
float Toward(float base, float input, float weight)
{
    return weight * input + (1.0f - weight) * base;
}

float4 Toward(const float4& base, const float4& input, float weight)
{
    return MulAdd(base, weight, Difference(input, base));
}

float Zero(float)
{
    return 0.0f;
}

float4 Zero(const float4&)
{
    return float4();
}

// Masks are mostly uniform over a run: an input selects all of it, and the accumulated values
// were touched by every earlier input or by none.
struct RunFlags
{
    bool allSelected;
    bool allSeen;
    bool noneSeen;
};

RunFlags FlagsOf(const bool* selected, const bool* seen, uint32_t count)
{
    if (count == 0)
        return {false, false, false};
    return {std::memchr(selected, 0, count) == nullptr, std::memchr(seen, 0, count) == nullptr, std::memchr(seen, 1, count) == nullptr};
}

float* Lanes(float* values)
{
    return values;
}

const float* Lanes(const float* values)
{
    return values;
}

static_assert(sizeof(float4) == 4 * sizeof(float), "a float4 is four packed lanes");

float* Lanes(float4* values)
{
    return &values->x;
}

const float* Lanes(const float4* values)
{
    return &values->x;
}

// sum + weight · in per lane, from a zero sum where nothing was summed yet (the same operations
// as one value at a time, so the results are the same bit for bit).
void AccumulateLanes(float* sum, const float* in, uint32_t count, float weight, bool summed)
{
    if (summed)
        for (uint32_t i = 0; i < count; ++i)
            sum[i] = sum[i] + weight * in[i];
    else
        for (uint32_t i = 0; i < count; ++i)
            sum[i] = 0.0f + weight * in[i];
}

void AddWeight(float* w, uint32_t count, float weight, bool summed)
{
    if (summed)
        for (uint32_t i = 0; i < count; ++i)
            w[i] += weight;
    else
        for (uint32_t i = 0; i < count; ++i)
            w[i] = 0.0f + weight;
}
}

float4 NormalizeValueQuaternion(const float4& q)
{
    const float lengthSquared = QuatDot(q, q);
    if (lengthSquared == 0.0f)
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    return Stored(Load(q) * Float4::Splat(FastReciprocalSqrt(lengthSquared)));
}

void ValueArrayAccumulate(ValueArray& accumulated, ValueArrayWeight& weights, ValueArrayMask& touched, const ValueArray& input,
                          const ValueArrayMask& inputMask, float weight)
{
    ForLinearParts(accumulated, [&](uint32_t count, auto values, auto maskPart, auto weightPart) {
        auto* sum = (accumulated.*values).Get();
        const auto* in = (input.*values).Get();
        const bool* selected = (inputMask.*maskPart).Get();
        bool* seen = (touched.*maskPart).Get();
        float* w = (weights.*weightPart).Get();
        const RunFlags flags = FlagsOf(selected, seen, count);
        if (flags.allSelected && (flags.allSeen || flags.noneSeen))
        {
            // The same sums as below, lane by lane without a test per value.
            constexpr uint32_t kLanes = sizeof(*sum) / sizeof(float);
            AccumulateLanes(Lanes(sum), Lanes(in), count * kLanes, weight, flags.allSeen);
            AddWeight(w, count, weight, flags.allSeen);
            std::memset(seen, 1, count);
            return;
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!selected[i])
                continue;
            if (!seen[i])
            {
                w[i] = 0.0f;
                sum[i] = Zero(sum[i]);
                seen[i] = true;
            }
            w[i] += weight;
            sum[i] = MulAdd(sum[i], weight, in[i]);
        }
    });
    const uint32_t quaternionCount = accumulated.m_QuaternionCount;
    float4* quaternions = accumulated.m_QuaternionValues.Get();
    const float4* inQuaternions = input.m_QuaternionValues.Get();
    const bool* quaternionSelected = inputMask.m_QuaternionValues.Get();
    bool* quaternionSeen = touched.m_QuaternionValues.Get();
    float* quaternionWeights = weights.m_QuaternionValues.Get();
    const RunFlags quaternionFlags = FlagsOf(quaternionSelected, quaternionSeen, quaternionCount);
    if (quaternionFlags.allSelected && quaternionFlags.noneSeen)
    {
        // A zero sum aligns nothing (its dot product is never negative).
        AccumulateLanes(Lanes(quaternions), Lanes(inQuaternions), quaternionCount * 4, weight, false);
        AddWeight(quaternionWeights, quaternionCount, weight, false);
        std::memset(quaternionSeen, 1, quaternionCount);
    }
    else if (quaternionFlags.allSelected && quaternionFlags.allSeen)
    {
        for (uint32_t i = 0; i < quaternionCount; ++i)
        {
            // Negating the weight instead of the quaternion gives the same products.
            const float4& q = inQuaternions[i];
            float4& s = quaternions[i];
            const float k = QuatDot(q, s) < 0.0f ? -weight : weight;
            s = float4(s.x + k * q.x, s.y + k * q.y, s.z + k * q.z, s.w + k * q.w);
        }
        AddWeight(quaternionWeights, quaternionCount, weight, true);
    }
    else
    {
        for (uint32_t i = 0; i < quaternionCount; ++i)
        {
            if (!quaternionSelected[i])
                continue;
            float& w = quaternionWeights[i];
            if (!quaternionSeen[i])
            {
                w = 0.0f;
                quaternions[i] = float4();
                quaternionSeen[i] = true;
            }
            w += weight;
            quaternions[i] = MulAdd(quaternions[i], weight, Align(inQuaternions[i], quaternions[i]));
        }
    }
    int32_t* ints = accumulated.m_IntValues.Get();
    const int32_t* inInts = input.m_IntValues.Get();
    const bool* intSelected = inputMask.m_IntValues.Get();
    bool* intSeen = touched.m_IntValues.Get();
    float* intWeights = weights.m_IntValues.Get();
    for (uint32_t i = 0; i < accumulated.m_IntCount; ++i)
    {
        if (!intSelected[i])
            continue;
        float& w = intWeights[i];
        if (!intSeen[i])
        {
            w = -1.0f;
            ints[i] = 0;
            intSeen[i] = true;
        }
        if (weight > w)
        {
            w = weight;
            ints[i] = inInts[i];
        }
    }
}

void ValueArrayAccumulateFinish(ValueArray& accumulated, const ValueArrayMask& mask, const ValueArrayWeight& weights, const ValueArray* defaults)
{
    if (defaults != nullptr)
    {
        ForLinearParts(accumulated, [&](uint32_t count, auto values, auto maskPart, auto weightPart) {
            auto* sum = (accumulated.*values).Get();
            const auto* fallback = (defaults->*values).Get();
            const bool* selected = (mask.*maskPart).Get();
            const float* w = (weights.*weightPart).Get();
            for (uint32_t i = 0; i < count; ++i)
                if (selected[i] && w[i] < 1.0f)
                    sum[i] = MulAdd(sum[i], 1.0f - w[i], fallback[i]);
        });
    }
    float4* quaternions = accumulated.m_QuaternionValues.Get();
    const bool* selected = mask.m_QuaternionValues.Get();
    const float* quaternionWeights = weights.m_QuaternionValues.Get();
    const float4* fallback = defaults != nullptr ? defaults->m_QuaternionValues.Get() : nullptr;
    for (uint32_t i = 0; i < accumulated.m_QuaternionCount; ++i)
    {
        if (!selected[i])
            continue;
        const float w = quaternionWeights[i];
        if (fallback != nullptr && w < 1.0f)
            quaternions[i] = MulAdd(quaternions[i], 1.0f - w, Align(fallback[i], quaternions[i]));
        quaternions[i] = NormalizeValueQuaternion(quaternions[i]);
    }
}

void ValueArrayBlend(const ValueArray& defaults, const ValueArray& input, const ValueArrayMask& inputMask, bool additive, ValueArray& output,
                     ValueArrayMask& outputIsDefault, float weight)
{
    ForLinearParts(defaults, [&](uint32_t count, auto values, auto maskPart, auto) {
        auto* out = (output.*values).Get();
        const auto* in = (input.*values).Get();
        const auto* fallback = (defaults.*values).Get();
        const bool* selected = (inputMask.*maskPart).Get();
        bool* isDefault = (outputIsDefault.*maskPart).Get();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!selected[i])
                continue;
            const auto base = isDefault[i] ? fallback[i] : out[i];
            if (additive)
                out[i] = MulAdd(base, weight, in[i]);
            else if (weight < 1.0f)
                out[i] = Toward(base, in[i], weight);
            else
                out[i] = in[i];
            isDefault[i] = false;
        }
    });
    float4* quaternions = output.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < defaults.m_QuaternionCount; ++i)
    {
        if (!inputMask.m_QuaternionValues.Get()[i])
            continue;
        bool& isDefault = outputIsDefault.m_QuaternionValues.Get()[i];
        const float4 base = isDefault ? defaults.m_QuaternionValues.Get()[i] : quaternions[i];
        const float4& in = input.m_QuaternionValues.Get()[i];
        if (additive)
            quaternions[i] = QuatMul(base, ScaleQ(in, weight));
        else if (weight < 1.0f)
            quaternions[i] = NormalizeValueQuaternion(MulAdd(base, weight, Difference(Align(in, base), base)));
        else
            quaternions[i] = in;
        isDefault = false;
    }
    int32_t* ints = output.m_IntValues.Get();
    for (uint32_t i = 0; i < defaults.m_IntCount; ++i)
    {
        if (!inputMask.m_IntValues.Get()[i])
            continue;
        bool& isDefault = outputIsDefault.m_IntValues.Get()[i];
        const int32_t base = isDefault ? defaults.m_IntValues.Get()[i] : ints[i];
        ints[i] = weight > 0.5f ? input.m_IntValues.Get()[i] : base;
        isDefault = false;
    }
}

void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    ForLinearParts(values, [&](uint32_t count, auto part, auto maskPart, auto) {
        auto* v = (values.*part).Get();
        const auto* r = (reference.*part).Get();
        const bool* selected = (mask.*maskPart).Get();
        for (uint32_t i = 0; i < count; ++i)
            if (selected[i])
                v[i] = Difference(v[i], r[i]);
    });
    float4* quaternions = values.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues.Get()[i])
            quaternions[i] = NormalizeValueQuaternion(QuatMul(QuatConj(reference.m_QuaternionValues.Get()[i]), quaternions[i]));
}

void ValueArrayAddDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask, float weight)
{
    ForLinearParts(output, [&](uint32_t count, auto part, auto maskPart, auto) {
        auto* out = (output.*part).Get();
        const auto* pa = (a.*part).Get();
        const auto* pb = (b.*part).Get();
        const bool* selected = (mask.*maskPart).Get();
        for (uint32_t i = 0; i < count; ++i)
            if (selected[i])
                out[i] = MulAdd(out[i], weight, Difference(pa[i], pb[i]));
    });
    float4* quaternions = output.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues.Get()[i])
            continue;
        const float4 delta = QuatMul(QuatConj(b.m_QuaternionValues.Get()[i]), a.m_QuaternionValues.Get()[i]);
        quaternions[i] = NormalizeValueQuaternion(QuatMul(quaternions[i], ScaleQ(delta, weight)));
    }
}
}
