// Engine side of VornaEngine.Gradient's internal calls: the managed object holds the address of
// a native Gradient in its first field.
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace GradientBindings
{
// A new gradient (two white keys, opaque), replacing whatever the object held.
void Init(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullExceptionObjectNull();
    SetCachedPtrInScriptingObject(self, VORNA_NEW(Gradient, kMemDefault)());
}

// The pointer is cleared with the gradient, so a second clean-up does nothing and a later
// evaluation raises "GetRef" instead of reading freed memory.
void Cleanup(ScriptingObjectPtr self)
{
    Gradient* gradient = self != nullptr ? static_cast<Gradient*>(GetCachedPtrFromScriptingObject(self)) : nullptr;
    if (gradient == nullptr)
        return;
    SetCachedPtrInScriptingObject(self, nullptr);
    VORNA_DELETE(gradient, kMemDefault);
}

// The colour at t clamped to [0, 1], in 8-bit fixed point (each channel a multiple of 1/255).
void INTERNAL_CALL_Evaluate(ScriptingObjectPtr self, float t, ColorRGBAf* result)
{
    const ColorRGBA32 color = GetNativeHandleOrThrow<Gradient>(self)->Evaluate(t);
    *result = ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}
}

void RegisterGradientBindings()
{
    using namespace GradientBindings;
    RegisterInternalCall("VornaEngine.Gradient::Init", reinterpret_cast<const void*>(&Init));
    RegisterInternalCall("VornaEngine.Gradient::Cleanup", reinterpret_cast<const void*>(&Cleanup));
    RegisterInternalCall("VornaEngine.Gradient::INTERNAL_CALL_Evaluate", reinterpret_cast<const void*>(&INTERNAL_CALL_Evaluate));
}
