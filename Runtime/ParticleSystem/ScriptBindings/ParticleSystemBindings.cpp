/*
 * Gives managed code access to the native particle system. The calls run on state that the update
 * jobs also use, so the jobs are completed before a setting is read or changed. System calls
 * resolve their object through one shared helper, while the emission module's setter does its own
 * lookup because it is handed a module instance. The two register functions tie the functions to
 * their managed names.
 */
#include "Runtime/ParticleSystem/ScriptBindings/ParticleSystemBindings.h"

#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace
{
// The system of a managed reference, with the frame's particle jobs completed; a null or
// destroyed system raises before anything is waited for.
ParticleSystem& SyncedParticleSystem(ScriptingObjectPtr self)
{
    ParticleSystem* system = GetNativeObjectOrThrow<ParticleSystem>(self);
    ParticlesModule::SyncAll(true);
    return *system;
}
}

namespace ParticleSystem_EmissionModuleBindings
{
void SetEnabled(ScriptingObjectPtr self, bool enabled)
{
    // The module object's cached pointer leads to the owning system, not to a native module. An
    // instance made by hand has none and raises, as does a null reference.
    void* native = self != nullptr ? GetCachedPtrFromScriptingObject(self) : nullptr;
    if (native == nullptr)
        RaiseNullException("Do not create your own module instances, get them from a ParticleSystem instance");
    // Goes through Object because a void pointer carries no type: the second cast can then apply
    // any offset between the base and the derived class.
    ParticleSystem* system = static_cast<ParticleSystem*>(static_cast<Object*>(native));
    ParticlesModule::SyncAll(true);
    system->GetEmissionModule().m_Enabled = enabled;
    system->GetState().settingsDirty = true;
}
}

namespace ParticleSystemBindings
{
bool get_loop(ScriptingObjectPtr self)
{
    return SyncedParticleSystem(self).GetSettings().looping;
}

void INTERNAL_set_startColor(ScriptingObjectPtr self, const float* color)
{
    // Reads four consecutive floats, so the caller must pass a full colour.
    SyncedParticleSystem(self).SetStartColor(color[0], color[1], color[2], color[3]);
}

bool Internal_Play(ScriptingObjectPtr self)
{
    SyncedParticleSystem(self).Play(true);
    // A fixed answer, not a sign of failure; Stop and Clear answer the same.
    return false;
}

bool Internal_Stop(ScriptingObjectPtr self)
{
    SyncedParticleSystem(self).Stop();
    return false;
}

bool Internal_Clear(ScriptingObjectPtr self)
{
    SyncedParticleSystem(self).Clear(kParticleClearUpdateBounds);
    return false;
}

bool Internal_IsAlive(ScriptingObjectPtr self)
{
    return SyncedParticleSystem(self).IsAlive();
}
}

void RegisterParticleSystemBindings()
{
    using namespace ParticleSystemBindings;
    // The cast erases the function's type, so the compiler cannot check a signature against its
    // managed declaration; change both together.
    RegisterInternalCall("VornaEngine.ParticleSystem::get_loop", reinterpret_cast<const void*>(&get_loop));
    RegisterInternalCall("VornaEngine.ParticleSystem::INTERNAL_set_startColor", reinterpret_cast<const void*>(&INTERNAL_set_startColor));
    RegisterInternalCall("VornaEngine.ParticleSystem::Internal_Play", reinterpret_cast<const void*>(&Internal_Play));
    RegisterInternalCall("VornaEngine.ParticleSystem::Internal_Stop", reinterpret_cast<const void*>(&Internal_Stop));
    RegisterInternalCall("VornaEngine.ParticleSystem::Internal_Clear", reinterpret_cast<const void*>(&Internal_Clear));
    RegisterInternalCall("VornaEngine.ParticleSystem::Internal_IsAlive", reinterpret_cast<const void*>(&Internal_IsAlive));
}

void RegisterEmissionModuleBindings()
{
    RegisterInternalCall("VornaEngine.ParticleSystem/EmissionModule::SetEnabled",
                         reinterpret_cast<const void*>(&ParticleSystem_EmissionModuleBindings::SetEnabled));
}
