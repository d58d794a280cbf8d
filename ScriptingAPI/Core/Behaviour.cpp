/*
 * Forwards a component's enabled state to the engine, which holds it; nothing is kept on the C++
 * side.
 */
#include "ScriptingAPI/Core/Behaviour.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
namespace
{
// At namespace scope, unlike the other calls here, because GetEnabled and GetEnabledCall share it.
Managed::InternalCall<bool(Behaviour*)> s_GetEnabled("VornaEngine.Behaviour::get_enabled()");
}

bool Behaviour::GetEnabled()
{
    return s_GetEnabled(this);
}

Behaviour::EnabledCall Behaviour::GetEnabledCall()
{
    // Hands out the bare function, so the caller supplies the Behaviour on each call and gets the
    // same answer as from GetEnabled.
    return s_GetEnabled.GetFunction();
}

void Behaviour::SetEnabled(bool enabled)
{
    static Managed::InternalCall<void(Behaviour*, bool)> s_Call("VornaEngine.Behaviour::set_enabled(System.Boolean)");
    s_Call(this, enabled);
}

bool Behaviour::GetIsActiveAndEnabled()
{
    static Managed::InternalCall<bool(Behaviour*)> s_Call("VornaEngine.Behaviour::get_isActiveAndEnabled()");
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Behaviour, "VornaEngine", "Behaviour", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_enabled", GetEnabled);
    VORNA_NAMED_METHOD("set_enabled", SetEnabled);
    VORNA_NAMED_METHOD("get_isActiveAndEnabled", GetIsActiveAndEnabled);
VORNA_CLASS_END
