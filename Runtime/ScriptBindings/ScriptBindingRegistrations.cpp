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
}

static const InternalCallRegistrar s_ScriptBindingsRegistrar(&RegisterScriptBindings);

void EnsureScriptBindings()
{
}
