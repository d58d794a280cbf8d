/*
 * Works out how many particles a step emits. The rate gives a fractional amount, whose whole part
 * is emitted and whose remainder is carried to the next step in the caller's EmissionState, so the
 * same state must be passed each time. In time mode, the bursts whose time falls inside the step
 * are added, with the window split in two when the step wraps past the loop end. Sums saturate
 * instead of overflowing.
 */
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

EmissionModule::EmissionModule() : ParticleSystemModule(true), m_Type(0), m_BurstCount(0), m_Random(0)
{
    m_Rate.SetScalar(10.0f);
    for (int32_t i = 0; i < kMaxBursts; ++i)
    {
        m_BurstTime[i] = 0.0f;
        m_BurstMinCount[i] = 30;
        m_BurstMaxCount[i] = 30;
    }
}

void EmissionModule::CheckConsistency()
{
    m_Rate.SetScalar(RaiseModuleValue(m_Rate.GetScalar(), 0.0f));
    // Only four slots exist; negative counts would shrink the live arrays.
    m_BurstCount = std::clamp<int32_t>(m_BurstCount, 0, kMaxBursts);
    for (int32_t i = 0; i < kMaxBursts; ++i)
    {
        // All four slots are repaired, also those beyond m_BurstCount; times and the order of the
        // bounds are only repaired for slots in use.
        m_BurstMinCount[i] = std::max(m_BurstMinCount[i], 0);
        m_BurstMaxCount[i] = std::max(m_BurstMaxCount[i], 0);
    }
    for (int32_t i = 0; i < m_BurstCount; ++i)
    {
        m_BurstTime[i] = m_BurstTime[i] > 0.0f ? m_BurstTime[i] : 0.0f;
        // The maximum is raised, not the minimum lowered: 30 and 10 become 30 and 30.
        if (static_cast<float>(m_BurstMinCount[i]) > static_cast<float>(m_BurstMaxCount[i]))
            m_BurstMaxCount[i] = m_BurstMinCount[i];
    }
}

namespace
{
// Truncation toward zero that stays defined for amounts beyond the integer range.
uint32_t EmissionTruncate(float total)
{
    // As a float this rounds up to 2147483648, so any total below it fits an int32_t.
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max());
    // Written as a negation so that NaN also yields 0.
    if (!(total > 0.0f))
        return 0;
    return total >= kLimit ? static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) : static_cast<uint32_t>(total);
}

int32_t EmissionSaturatingAdd(int32_t a, int32_t b)
{
    // Summed in 64 bits, so the sum cannot overflow before it is clamped.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}
}

int32_t EmissionModule::ComputeEmission(EmissionState& state, uint32_t& rateCount, const Vector3f& emitterVelocity, float t0,
                                        float t1, float dt, float duration, XorShift128& random) const
{
    // Drawn before any branch, so the sequence advances by this step whichever mode is active.
    const float r = random.NextFraction();
    float amount;
    bool crossedLoopEnd = false;
    const float a = std::max(t0, 0.0f);
    const float b = std::max(t1, 0.0f);
    if (m_Type != 0)
    {
        // Distance mode: dt * speed is the distance travelled, so the rate counts particles per
        // unit of length.
        const float speed = std::sqrt(emitterVelocity.x * emitterVelocity.x + emitterVelocity.y * emitterVelocity.y +
                                      emitterVelocity.z * emitterVelocity.z);
        amount = std::max(m_Rate.Evaluate(t1 / duration, r), 0.0f) * dt * speed;
    }
    else if (b >= a)
        amount = std::max(m_Rate.Evaluate(b / duration, r), 0.0f) * (b - a);
    else
    {
        // The end lies before the start, so the step wrapped. With duration 5, a = 4.9 and b =
        // 0.1, it covers 0.1 s after the loop start and 0.1 s before its end, the latter at the
        // curve's final value.
        crossedLoopEnd = true;
        amount = std::max(m_Rate.Evaluate(b / duration, r), 0.0f) * b + std::max(m_Rate.Evaluate(1.0f, r), 0.0f) * (duration - a);
    }

    // A tiny amount falls back to 1, which avoids dividing by zero.
    state.inverseAmount = amount < 0.0001f ? 1.0f : 1.0f / amount;
    const float total = amount + state.fraction;
    const uint32_t n = EmissionTruncate(total);
    // At 0.16 per step nothing is emitted for six steps; the seventh reaches 1.12, emits one and
    // carries 0.12.
    state.fraction = total - static_cast<float>(n);
    rateCount = n;
    int32_t count = static_cast<int32_t>(n);
    // Distance mode has no bursts.
    if (m_Type != 0)
        return count;
    float upper = b;
    if (crossedLoopEnd)
    {
        // The wrapped part starts at 0. The small margin on the other window lets a burst placed
        // exactly at the duration count, since the upper end is exclusive.
        count = EmissionSaturatingAdd(count, CountBursts(0.0f, b, random));
        upper = duration + 0.0001f;
    }
    return EmissionSaturatingAdd(count, CountBursts(a, upper, random));
}

int32_t EmissionModule::CountBursts(float from, float to, XorShift128& random) const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < m_BurstCount && i < kMaxBursts; ++i)
    {
        // The half-open window counts a burst on the boundary of two adjoining steps once, in the
        // later one.
        if (from <= m_BurstTime[i] && m_BurstTime[i] < to)
            sum = EmissionSaturatingAdd(sum, DrawBurstCount(i, random));
    }
    return sum;
}

int32_t EmissionModule::DrawBurstCount(int32_t i, XorShift128& random) const
{
    const int32_t lo = m_BurstMinCount[i];
    const int32_t hi = m_BurstMaxCount[i];
    // Bounds 10 and 13 give 10, 11 or 12. Equal bounds return the count without advancing the
    // generator.
    if (lo < hi)
        return lo + static_cast<int32_t>(random.Next() % static_cast<uint32_t>(hi - lo));
    if (hi < lo)
        return lo - static_cast<int32_t>(random.Next() % static_cast<uint32_t>(lo - hi));
    return lo;
}
