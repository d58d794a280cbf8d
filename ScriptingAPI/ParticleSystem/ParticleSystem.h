// VornaEngine.ParticleSystem: plays, stops, clears and asks after a particle system and, on
// request, the particle systems below it; the emission module handle switches emission.
#pragma once

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class ParticleSystem : public Component
{
    VORNA_CLASS(ParticleSystem, Component)
public:
    // True stops a walk.
    using IteratorCallback = bool (*)(ParticleSystem* system);

    // VornaEngine.ParticleSystem/EmissionModule: only a handle on its system.
    struct EmissionModule
    {
        Managed::Ref<ParticleSystem> m_ParticleSystem;

        static EmissionModule Construct(ParticleSystem* system);
        void SetEnabledProperty(bool enabled);
        // A null system (a module a script made itself) raises NullReferenceException.
        static void SetEnabled(ParticleSystem* system, bool enabled);
    };

    bool GetLoop();
    void SetStartColor(Color color);
    void INTERNAL_set_startColor(Color& color);

    void PlayDefault() { Play(true); }
    void Play(bool withChildren);
    void Stop(bool withChildren);
    void ClearDefault() { Clear(true); }
    void Clear(bool withChildren);
    bool IsAlive(bool withChildren);
    EmissionModule GetEmissionModule();

    static bool Internal_Play(ParticleSystem* system);
    static bool Internal_Stop(ParticleSystem* system);
    static bool Internal_Clear(ParticleSystem* system);
    static bool Internal_IsAlive(ParticleSystem* system);
    static bool PlayAdapter(ParticleSystem* system) { return Internal_Play(system); }
    static bool StopAdapter(ParticleSystem* system) { return Internal_Stop(system); }
    static bool ClearAdapter(ParticleSystem* system) { return Internal_Clear(system); }
    static bool IsAliveAdapter(ParticleSystem* system) { return Internal_IsAlive(system); }

    // The callback on this system, then, with children, on the systems below it.
    bool ForSelfAndChildren(bool withChildren, IteratorCallback callback);
    // Depth first over the children that hold a particle system; an object without one ends
    // the walk below it. Stops at the first callback that returns true.
    static bool ForChildren(Transform* transform, IteratorCallback callback);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::ParticleSystem::EmissionModule)
