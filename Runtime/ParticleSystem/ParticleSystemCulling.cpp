// Culling while unseen: a procedural system stops updating when its renderer becomes invisible
// and, when it is seen again, simulates the time it missed (wrapped into one loop when looping).
#include <cmath>

#include "Runtime/Core/GameObject.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleRendererHooks.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

namespace
{
// Null when the system has no game object or the object has no such renderer; both callers test
// for it.
const Vorna::Component* CulledSystemRenderer(const ParticleSystem& system)
{
    const GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentByClassID(ParticleSystem::kRendererClassID) : nullptr;
}
}

// Without hooks or a renderer the stretched test is skipped and the state's two flags decide
// alone. FastForward asks the same question to choose between recorded and stepped simulation.
bool ParticleSystem::IsProceduralAndCullable() const
{
    const ParticleRendererHooks* hooks = GetParticleRendererHooks();
    const Vorna::Component* renderer = CulledSystemRenderer(*this);
    if (hooks != nullptr && renderer != nullptr && hooks->drawsStretched(*renderer))
        return false;
    return m_State->proceduralAllowed && !m_State->settingsDirty;
}

// The frame time stored here is the point from which Uncull measures the missed time.
void ParticleSystem::Cull()
{
    if (!IsWorldPlaying())
        return;
    m_State->culled = true;
    m_State->cullTime = ParticleSystemFrameTime();
    RemoveFromUpdateList();
}

// The test of the culled flag keeps a second call from moving cullTime forward, which would
// shorten the time to catch up.
void ParticleSystem::CullIfInvisible()
{
    const ParticleRendererHooks* hooks = GetParticleRendererHooks();
    const Vorna::Component* renderer = CulledSystemRenderer(*this);
    if (hooks == nullptr || renderer == nullptr || !hooks->isInScene(*renderer) || m_State->culled || !IsProceduralAndCullable())
        return;
    Cull();
}

void ParticleSystem::Uncull()
{
    PlaybackState& state = *m_State;
    const PlaybackSettings& settings = *m_Settings;
    if (!state.culled)
        return;
    // Cleared ahead of the next test, so a system that is not playing still leaves the culled
    // state, without simulating.
    state.culled = false;
    if (!state.playing || !IsWorldPlaying())
        return;
    const double now = ParticleSystemFrameTime();
    // The subtraction is done in double and only the small difference is narrowed, which keeps its
    // precision when the frame time is large.
    float missed = float(now - state.cullTime);
    const float life = GetInitialModule().m_StartLifetime.GetScalar();
    // Every particle would have died meanwhile.
    if ((!settings.looping && missed + state.emitterTime > settings.lengthInSec + life) ||
        (state.stopped && now - state.stopTime > life))
    {
        Stop();
        Clear(kParticleClearUpdateBounds);
        return;
    }
    const bool wasStopped = state.stopped;
    const double stopTime = state.stopTime;
    // Stopped while culled: emit until the stop, then let the particles live on.
    if (state.cullTime < state.stopTime)
    {
        // Culled at 10, stopped at 12 and seen at 13: 2 seconds are simulated as emitting, then 1
        // second as stopped.
        state.stopped = false;
        float untilStop = float(state.stopTime - state.cullTime);
        if (settings.looping)
            untilStop = std::fmod(untilStop, settings.lengthInSec);
        state.playing = true;
        SimulateNow(true, false, untilStop);
        state.playing = false;
        state.needRestart = false;
        RemoveFromUpdateList();
        state.stopped = true;
        // Whole loops dropped from untilStop stay in missed until the next wrap removes them. With
        // a loop of 5, 8 missed and a stop after 7, untilStop is 2, missed becomes 6 and wraps to
        // 1, the time since the stop.
        missed -= untilStop;
    }
    if (settings.looping)
        missed = std::fmod(missed, settings.lengthInSec);
    state.playing = true;
    SimulateNow(true, false, missed);
    state.playing = false;
    state.needRestart = false;
    RemoveFromUpdateList();
    // The catch-up leaves the system not playing and off the update list, so it has to be started
    // again here. The saved stop flag and time go back afterwards, and a system that was stopped
    // stays so with its first stop time.
    Play(true);
    state.stopped = wasStopped;
    state.stopTime = stopTime;
}
