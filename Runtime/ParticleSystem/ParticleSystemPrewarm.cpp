// Skipping ahead: the prewarm of a looping system, the fast-forward it runs, and the time it
// must simulate so that a whole lifetime of particles (and of their sub-emitters) exists.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
float PrewarmFixedDeltaTime()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    return time != nullptr ? time->GetFixedDeltaTime() : TimeManager::kDefaultFixedTimestep;
}

// `path` holds the systems on the walk from the root, so a reference cycle of any length ends.
float MaxSubEmitterDurationOnPath(const ParticleSystem& system, float time, std::vector<const ParticleSystem*>& path)
{
    ParticleSystem* subEmitters[SubModule::kSlots];
    const int32_t count = system.GetSubModule().GetSubEmitters(subEmitters);
    path.push_back(&system);
    float longest = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const ParticleSystem* sub = subEmitters[i];
        if (std::find(path.begin(), path.end(), sub) != path.end())
            continue;
        const float subTime = sub->GetInitialModule().m_StartLifetime.GetValueRange().second + time;
        longest = std::max({longest, subTime, MaxSubEmitterDurationOnPath(*sub, subTime, path)});
    }
    path.pop_back();
    return longest;
}
}

float ParticleSystem::GetMaxSubEmitterDuration(float time) const
{
    std::vector<const ParticleSystem*> path;
    return MaxSubEmitterDurationOnPath(*this, time, path);
}

void ParticleSystem::Prewarm()
{
    if (m_Settings->prewarm && m_Settings->looping)
        FastForward(true, true, 0.0f);
}

void ParticleSystem::FastForward(bool restart, bool fixedSteps, float time)
{
    PlaybackState& state = *m_State;
    if (restart)
    {
        ResetModuleSeeds();
        Stop();
        Clear(kParticleClearUpdateBounds);
        Play(false);
        // A looping system prewarms first and then simulates the time asked for.
        const bool timeAfterwards = time != 0.0f && m_Settings->looping;
        float prewarmFor = timeAfterwards ? 0.0f : time;
        if (!timeAfterwards && state.emitterTime == 0.0f && state.startDelayRemaining > 0.0f)
        {
            const float left = state.startDelayRemaining - prewarmFor;
            prewarmFor = std::max(-left, 0.0f);
            state.startDelayRemaining = std::max(left, 0.0f);
        }
        float prewarmTime = 0.0f;
        if (!ComputePrewarmTime(prewarmTime, prewarmFor))
        {
            Stop();
            Clear(kParticleClearUpdateBounds);
        }
        else
        {
            // A procedural system only records its emissions and computes its particles once.
            SimulateNow(fixedSteps, IsProceduralAndCullable(), prewarmTime);
            if (timeAfterwards)
                SimulateNow(fixedSteps, false, time);
        }
    }
    else
    {
        state.playing = true;
        SimulateNow(fixedSteps, false, time);
    }
    state.playing = false;
    state.needRestart = false;
    RemoveFromUpdateList();
}

bool ParticleSystem::ComputePrewarmTime(float& prewarmTime, float time)
{
    PlaybackState& state = *m_State;
    const PlaybackSettings& settings = *m_Settings;
    const float fixedStep = PrewarmFixedDeltaTime();
    const float lifetime = GetInitialModule().m_StartLifetime.GetValueRange().second;
    const float length = settings.lengthInSec;
    if (!settings.looping && lifetime + length < time)
        return false;
    const float subEmitters = GetSubModule().m_Enabled ? GetMaxSubEmitterDuration(lifetime) : 0.0f;
    const float lead = std::max(lifetime, subEmitters);
    const float remainder = std::fmod(time, fixedStep);
    float start = time - lead - remainder;
    prewarmTime = remainder + lead;
    if (!settings.prewarm)
    {
        start = std::max(start, 0.0f);
        prewarmTime = std::min(remainder + lead, time);
    }
    // A negative start moves into the loop by whole loop lengths.
    float t = start >= 0.0f ? start : start + length * std::ceil(-start / length);
    const float end = std::fabs(start) + t;
    state.emitterTime = std::fmod(t, length);
    if (!(end + fixedStep > end) || !(t + fixedStep > t))
    {
        ErrorStringObject(
            "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.",
            GetInstanceID());
        return false;
    }
    // The emission fraction the skipped stretch would leave behind.
    EmissionState scratch;
    uint32_t rateCount = 0;
    const Vector3f still(0.0f, 0.0f, 0.0f);
    for (; t + 0.0001f < end; t += fixedStep)
        ComputeEmission(scratch, rateCount, still, std::fmod(t, length), std::fmod(t + fixedStep, length), fixedStep);
    state.emissionState.fraction = (start >= 0.0f ? scratch.fraction : 1.0f - scratch.fraction) + 0.0001f;
    return true;
}
