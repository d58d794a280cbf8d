/*
 * Carries script calls on a particle system to the engine's internal calls. Play, Stop, Clear and
 * IsAlive share one path: each hands its adapter to ForSelfAndChildren, which runs it on this
 * system and, when asked, passes it to ForChildren for the transforms below. The emission module
 * is a small value holding a reference to its system, so setting its enabled property reaches the
 * engine through that reference. The tables at the end bind the managed names to these methods.
 */
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace VornaEngine
{
namespace
{
// The four walk callbacks, made once and kept for the process.
struct ParticleSystemCallbacks
{
    ParticleSystem::IteratorCallback play = &ParticleSystem::PlayAdapter;
    ParticleSystem::IteratorCallback stop = &ParticleSystem::StopAdapter;
    ParticleSystem::IteratorCallback clear = &ParticleSystem::ClearAdapter;
    ParticleSystem::IteratorCallback isAlive = &ParticleSystem::IsAliveAdapter;
};

// The table is built on the first call and shared by later ones; C++ makes the initialisation of a
// function-local static thread-safe.
const ParticleSystemCallbacks& GetParticleSystemCallbacks()
{
    static const ParticleSystemCallbacks s_Callbacks;
    return s_Callbacks;
}
}

ParticleSystem::EmissionModule ParticleSystem::EmissionModule::Construct(ParticleSystem* system)
{
    EmissionModule module;
    module.m_ParticleSystem = system;
    return module;
}

// Setting this on a copy of the module changes the same system, since the module carries the
// reference and no enabled state of its own.
void ParticleSystem::EmissionModule::SetEnabledProperty(bool enabled)
{
    SetEnabled(m_ParticleSystem.Get(), enabled);
}

ParticleSystem::EmissionModule ParticleSystem::GetEmissionModule()
{
    return EmissionModule::Construct(this);
}

void ParticleSystem::EmissionModule::SetEnabled(ParticleSystem* system, bool enabled)
{
    static Managed::InternalCall<void(ParticleSystem*, bool)> s_Call(
        "VornaEngine.ParticleSystem/EmissionModule::SetEnabled(VornaEngine.ParticleSystem,System.Boolean)");
    s_Call(system, enabled);
}

bool ParticleSystem::GetLoop()
{
    static Managed::InternalCall<bool(ParticleSystem*)> s_Call("VornaEngine.ParticleSystem::get_loop()");
    return s_Call(this);
}

void ParticleSystem::SetStartColor(Color color)
{
    // The by-value parameter is this method's own copy, so the internal call can take its address
    // without touching the caller's colour.
    INTERNAL_set_startColor(color);
}

void ParticleSystem::INTERNAL_set_startColor(Color& color)
{
    static Managed::InternalCall<void(ParticleSystem*, Color*)> s_Call(
        "VornaEngine.ParticleSystem::INTERNAL_set_startColor(VornaEngine.Color&)");
    s_Call(this, &color);
}

bool ParticleSystem::Internal_Play(ParticleSystem* system)
{
    static Managed::InternalCall<bool(ParticleSystem*)> s_Call("VornaEngine.ParticleSystem::Internal_Play(VornaEngine.ParticleSystem)");
    return s_Call(system);
}

bool ParticleSystem::Internal_Stop(ParticleSystem* system)
{
    static Managed::InternalCall<bool(ParticleSystem*)> s_Call("VornaEngine.ParticleSystem::Internal_Stop(VornaEngine.ParticleSystem)");
    return s_Call(system);
}

bool ParticleSystem::Internal_Clear(ParticleSystem* system)
{
    static Managed::InternalCall<bool(ParticleSystem*)> s_Call("VornaEngine.ParticleSystem::Internal_Clear(VornaEngine.ParticleSystem)");
    return s_Call(system);
}

bool ParticleSystem::Internal_IsAlive(ParticleSystem* system)
{
    static Managed::InternalCall<bool(ParticleSystem*)> s_Call(
        "VornaEngine.ParticleSystem::Internal_IsAlive(VornaEngine.ParticleSystem)");
    return s_Call(system);
}

void ParticleSystem::Play(bool withChildren)
{
    ForSelfAndChildren(withChildren, GetParticleSystemCallbacks().play);
}

void ParticleSystem::Stop(bool withChildren)
{
    ForSelfAndChildren(withChildren, GetParticleSystemCallbacks().stop);
}

void ParticleSystem::Clear(bool withChildren)
{
    ForSelfAndChildren(withChildren, GetParticleSystemCallbacks().clear);
}

bool ParticleSystem::IsAlive(bool withChildren)
{
    return ForSelfAndChildren(withChildren, GetParticleSystemCallbacks().isAlive);
}

bool ParticleSystem::ForSelfAndChildren(bool withChildren, IteratorCallback callback)
{
    bool result = callback(this);
    // The walk stands left of the || so that it runs even when this system already answered true;
    // swapped, a true from the parent would leave the children unplayed or unstopped. Parent true
    // and children false still gives true.
    if (withChildren)
        result = ForChildren(GetTransform().Get(), callback) || result;
    return result;
}

bool ParticleSystem::ForChildren(Transform* transform, IteratorCallback callback)
{
    if (transform == nullptr)
        throw System::NullReferenceException();
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
    {
        Managed::Ref<Transform> child = transform->GetChild(i);
        if (child == nullptr)
            throw System::NullReferenceException();
        Managed::Ref<ParticleSystem> system = child->GetComponent<ParticleSystem>();
        // A missing or destroyed system skips the child's whole subtree: in root > A > B, with a
        // system on B but none on A, B is not reached.
        if (!Object::OperatorBool(system.Get()))
            continue;
        // A true result returns through all the recursion levels, so later siblings are not
        // visited: IsAlive over three childless children answering false, true, true asks just the
        // first two.
        if (callback(system.Get()))
            return true;
        if (ForChildren(child.Get(), callback))
            return true;
    }
    return false;
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::ParticleSystem::EmissionModule, "VornaEngine", "ParticleSystem/EmissionModule",
                       VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_ParticleSystem);
    VORNA_NAMED_METHOD("SetEnabled", SetEnabled);
    VORNA_NAMED_METHOD("set_enabled", SetEnabledProperty);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::ParticleSystem, "VornaEngine", "ParticleSystem", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_loop", GetLoop);
    VORNA_NAMED_METHOD("set_startColor", SetStartColor);
    // Play and Clear are each registered twice, once for a script's call without arguments, which
    // passes true, and once for the call with the flag; Stop and IsAlive are registered with the
    // flag only.
    VORNA_NAMED_METHOD("Play", PlayDefault);
    VORNA_NAMED_METHOD("Play", Play);
    VORNA_NAMED_METHOD("Stop", Stop);
    VORNA_NAMED_METHOD("Clear", ClearDefault);
    VORNA_NAMED_METHOD("Clear", Clear);
    VORNA_NAMED_METHOD("IsAlive", IsAlive);
    VORNA_NAMED_METHOD("get_emission", GetEmissionModule);
VORNA_CLASS_END
