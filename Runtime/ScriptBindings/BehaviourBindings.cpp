// Engine side of VornaEngine.Behaviour's internal calls.
#include "Runtime/Core/Behaviour.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace BehaviourBindings
{
bool get_enabled(ScriptingObjectPtr self)
{
    return GetNativeObjectOrThrow<Behaviour>(self)->GetEnabled();
}

void set_enabled(ScriptingObjectPtr self, bool enabled)
{
    GetNativeObjectOrThrow<Behaviour>(self)->SetEnabled(enabled);
}

// Set exactly while the behaviour is enabled on a game object active in the hierarchy.
bool get_isActiveAndEnabled(ScriptingObjectPtr self)
{
    return GetNativeObjectOrThrow<Behaviour>(self)->IsAddedToManager();
}
}

void RegisterBehaviourBindings()
{
    using namespace BehaviourBindings;
    RegisterInternalCall("VornaEngine.Behaviour::get_enabled", reinterpret_cast<const void*>(&get_enabled));
    RegisterInternalCall("VornaEngine.Behaviour::set_enabled", reinterpret_cast<const void*>(&set_enabled));
    RegisterInternalCall("VornaEngine.Behaviour::get_isActiveAndEnabled", reinterpret_cast<const void*>(&get_isActiveAndEnabled));
}
