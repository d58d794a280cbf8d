/*
 * Registers a group of the engine's bindings with a single function, which a static registrar
 * object receives during static initialisation. EnsureScriptBindings does no work itself, but a
 * reference to it makes a linker take this object file, and so the registrar, from a static
 * library.
 */
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"

#include "Runtime/Scripting/InternalCallRegistration.h"

void RegisterScriptBindings()
{
    RegisterVector3Bindings();
    RegisterQuaternionBindings();
    RegisterMatrix4x4Bindings();
    RegisterMathfBindings();
    RegisterLayerMaskBindings();
    RegisterRectOffsetBindings();
    RegisterGradientBindings();
    RegisterObjectBindings();
    RegisterComponentBindings();
    RegisterBehaviourBindings();
    RegisterGameObjectBindings();
    RegisterTransformBindings();
    RegisterTimeBindings();
    RegisterRandomBindings();
    RegisterPlayerPrefsBindings();
    RegisterInputBindings();
    RegisterGameBehaviourBindings();
}

static const InternalCallRegistrar s_ScriptBindingsRegistrar(&RegisterScriptBindings);

void EnsureScriptBindings()
{
}
