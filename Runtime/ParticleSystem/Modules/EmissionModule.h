// How many particles a system emits per step: a rate over time or over travelled distance, and
// up to four bursts at fixed times of the loop. Held inline by the system, enabled from the start.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/XorShift128.h"

// The emission's carry between steps, owned by the caller.
struct EmissionState
{
    float inverseAmount = 0.0f;
    float fraction = 0.0f;
};

class EmissionModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "EmissionModule"; }
    static constexpr int32_t kVersion = 2;
    static constexpr int32_t kMaxBursts = 4;

    EmissionModule();

    // Clamps the rate and the burst slots; a stored burst count outside 0..4 and negative
    // burst counts are repaired too.
    void CheckConsistency();
    void Reseed(uint32_t seed) { m_Random.Seed(seed); }

    // Particles a step from emitter time t0 to t1 (inside the loop) of length dt emits, bursts
    // included; rateCount gets the share of the rate alone. One generator step per call.
    // Amounts beyond the integer range saturate.
    int32_t ComputeEmission(EmissionState& state, uint32_t& rateCount, const Vector3f& emitterVelocity, float t0, float t1,
                            float dt, float duration)
    {
        return ComputeEmission(state, rateCount, emitterVelocity, t0, t1, dt, duration, m_Random);
    }
    // The same with another generator: a sub-emitter's settings copy draws from the sub-system's.
    int32_t ComputeEmission(EmissionState& state, uint32_t& rateCount, const Vector3f& emitterVelocity, float t0, float t1,
                            float dt, float duration, XorShift128& random) const;
    // Sum of the counts of the bursts whose time lies in [from, to); a drawn count runs from the
    // smaller bound up to below the larger one.
    int32_t CountBursts(float from, float to) { return CountBursts(from, to, m_Random); }
    int32_t CountBursts(float from, float to, XorShift128& random) const;
    // A count between the bounds of burst slot i, drawn as CountBursts draws it.
    int32_t DrawBurstCount(int32_t i, XorShift128& random) const;

    // Version 2; version 1 had no separate burst maxima (they equal the minima).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kMinNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const kMaxNames[kMaxBursts] = {"cntmax0", "cntmax1", "cntmax2", "cntmax3"};
        static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};

        ParticleSystemModule::Transfer(transfer);
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Rate, "rate");
        for (int32_t i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(m_BurstMinCount[i], kMinNames[i]);
        for (int32_t i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(m_BurstMaxCount[i], kMaxNames[i]);
        for (int32_t i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(m_BurstTime[i], kTimeNames[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
        if (transfer.IsReading() && transfer.IsVersionSmallerOrEqual(1))
        {
            for (int32_t i = 0; i < kMaxBursts; ++i)
                m_BurstMaxCount[i] = m_BurstMinCount[i];
        }
    }

    int32_t m_Type;
    MinMaxCurve m_Rate;
    float m_BurstTime[kMaxBursts];
    int32_t m_BurstMinCount[kMaxBursts];
    int32_t m_BurstMaxCount[kMaxBursts];
    int32_t m_BurstCount;
    XorShift128 m_Random;
};
