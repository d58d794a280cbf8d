/*
 * Packs a rotation curve into bit vectors and rebuilds it from them. Packing turns key times into
 * whole hundredths and stores their differences, then packs the values and the slopes, with the
 * out-slopes left out when they repeat the in-slopes. Unpacking tells the two slope layouts apart
 * by the item count alone, so both directions must agree on the order. Times are rounded down to
 * hundredths, so a round trip is not exact.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>

#include "Runtime/Animation/AnimationCurveRecords.h"

namespace
{
constexpr int32_t kCompressedSlopeBits = 6;

// (time − origin) × 100 in float, truncated toward zero.
uint32_t CompressedTimeHundredths(float time, float origin)
{
    const float hundredths = (time - origin) * 100.0f;
    // The negated test also catches NaN. Converting NaN, a negative value or one past the range to
    // an unsigned integer is undefined, hence this check and the cap below.
    if (!(hundredths > 0.0f))
        return 0;
    return hundredths >= 4294967296.0f ? 0xFFFFFFFFu : uint32_t(hundredths);
}

bool CompressedSlopesMatch(const Quaternionf& in, const Quaternionf& out)
{
    return in.x == out.x && in.y == out.y && in.z == out.z && in.w == out.w;
}
}

CompressedAnimationCurve::CompressedAnimationCurve()
    : m_Times(kMemAnimation), m_Values(kMemAnimation), m_Slopes(kMemAnimation), m_PreInfinity(kCurveWrapClamp), m_PostInfinity(kCurveWrapClamp)
{
}

void CompressedAnimationCurve::CompressQuatCurve(const QuaternionCurve& source)
{
    const AnimationCurveQuat::KeyframeContainer& keys = source.curve.GetKeys();
    const int32_t count = int32_t(keys.size());

    // Starting from 0 means that only negative times move the origin. Keys at -0.5, 0 and 1 become
    // 0, 50 and 150 hundredths, stored as the steps 0, 50 and 100, and they come back as 0, 0.5
    // and 1.5.
    float origin = 0.0f;
    for (const auto& key : keys)
        origin = std::min(origin, key.time);
    dynamic_array<uint32_t> times(size_t(count), kMemTempAlloc);
    uint32_t previous = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t hundredths = CompressedTimeHundredths(keys[i].time, origin);
        times[i] = hundredths - previous;
        previous = hundredths;
    }
    m_Times.PackInts(times.data(), count);

    dynamic_array<Quaternionf> values(size_t(count), kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
        values[i] = keys[i].value;
    m_Values.PackQuats(values.data(), count);

    // One key with differing slopes is enough to store both sets for the whole curve: all
    // in-slopes first, then all out-slopes.
    const bool sameSlopes = std::all_of(keys.begin(), keys.end(),
                                        [](const auto& key) { return CompressedSlopesMatch(key.inSlope, key.outSlope); });
    dynamic_array<Quaternionf> slopes(kMemTempAlloc);
    slopes.reserve(size_t(count) * (sameSlopes ? 1 : 2));
    for (const auto& key : keys)
        slopes.push_back(key.inSlope);
    if (!sameSlopes)
        for (const auto& key : keys)
            slopes.push_back(key.outSlope);
    m_Slopes.PackFloats(reinterpret_cast<const float*>(slopes.data()), 1, int32_t(sizeof(float)), int32_t(slopes.size()) * 4, kCompressedSlopeBits, false);

    m_PreInfinity = source.curve.GetPreInfinity();
    m_PostInfinity = source.curve.GetPostInfinity();
    m_Path = source.path;
}

bool CompressedAnimationCurve::DecompressQuatCurve(QuaternionCurve& destination) const
{
    const uint32_t count = m_Times.m_NumItems;
    const uint64_t slopeItems = uint64_t(count) * 4;
    // The path and wrap modes are set before the data is checked, so they are replaced even when
    // the call fails.
    destination.path = m_Path;
    destination.curve.SetPreInfinity(m_PreInfinity);
    destination.curve.SetPostInfinity(m_PostInfinity);

    // Every key takes 32 bits of m_Values, so a count checked against them is backed by
    // stored data before anything is sized by it.
    const bool separateOutSlopes = m_Slopes.m_NumItems == slopeItems * 2;
    const uint64_t slopesUsed = separateOutSlopes ? slopeItems * 2 : slopeItems;
    const bool complete = m_Values.m_NumItems == count && m_Values.IsComplete() && m_Times.IsComplete() &&
                          m_Slopes.m_NumItems >= slopeItems;
    dynamic_array<uint32_t> times(kMemTempAlloc);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    dynamic_array<float> slopes(kMemTempAlloc);
    if (complete)
    {
        times.resize(count);
        values.resize(count);
        slopes.resize(size_t(slopesUsed));
    }
    if (!complete || !m_Times.UnpackInts(times.data()) || !m_Values.UnpackQuats(values.data()) ||
        !m_Slopes.UnpackFloats(slopes.data(), 1, int32_t(sizeof(float)), 0, int32_t(slopesUsed)))
    {
        destination.curve.Assign(nullptr, nullptr);
        return false;
    }

    dynamic_array<KeyframeTpl<Quaternionf>> keys(size_t(count), kMemTempAlloc);
    uint32_t hundredths = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        hundredths += times[i];
        KeyframeTpl<Quaternionf>& key = keys[i];
        // The product is formed in double because float cannot hold every whole number above
        // 16777216.
        key.time = float(double(hundredths) * 0.01);
        key.value = values[i];
        const float* in = &slopes[size_t(i) * 4];
        // With ten keys, key 2 has its in-slope at floats 8 to 11 and its out-slope at 48 to 51.
        const float* out = separateOutSlopes ? &slopes[size_t(slopeItems + i * 4)] : in;
        key.inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        key.outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
    }
    destination.curve.Assign(keys.begin(), keys.end());
    return true;
}
