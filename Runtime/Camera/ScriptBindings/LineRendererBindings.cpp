/*
 * Gives scripts three write calls on a line renderer: its widths, its colours and one position at
 * a time. Each call unwraps its receiver through Self, and RegisterLineRendererBindings ties each
 * function to its script name.
 */
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/ScriptBindings/RendererScriptBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace LineRendererBindings
{
// Dereferences without a test because GetNativeObjectOrThrow raises for a null or destroyed
// receiver.
LineRenderer& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<LineRenderer>(self);
}

void INTERNAL_CALL_SetWidth(ScriptingObjectPtr self, float start, float end)
{
    Self(self).SetWidth(start, end);
}

void INTERNAL_CALL_SetColors(ScriptingObjectPtr self, const ColorRGBAf* start, const ColorRGBAf* end)
{
    Self(self).SetColors(*start, *end);
}

void INTERNAL_CALL_SetPosition(ScriptingObjectPtr self, int32_t index, const Vector3f* position)
{
    Self(self).SetPosition(index, *position);
}
} // namespace LineRendererBindings

void RegisterLineRendererBindings()
{
// The name is both the symbol and the registered text, so renaming a function also changes what
// scripts must ask for.
#define LINERENDERER_BINDING(name) \
    RegisterInternalCall("VornaEngine.LineRenderer::" #name, reinterpret_cast<const void*>(&LineRendererBindings::name))
    LINERENDERER_BINDING(INTERNAL_CALL_SetWidth);
    LINERENDERER_BINDING(INTERNAL_CALL_SetColors);
    LINERENDERER_BINDING(INTERNAL_CALL_SetPosition);
#undef LINERENDERER_BINDING
}
