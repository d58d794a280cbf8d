/*
 * Exposes a trail renderer's time and its start and end widths to scripts as getter and setter
 * pairs. Each accessor unwraps its receiver through Self and makes one call on the native
 * renderer.
 */
#include "Runtime/Camera/Renderers/TrailRenderer.h"
#include "Runtime/Camera/ScriptBindings/RendererScriptBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

// Plain field accessors: no clamping, no notification.
namespace TrailRendererBindings
{
// A null or destroyed receiver raises here, before any accessor touches the renderer.
TrailRenderer& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<TrailRenderer>(self);
}

float get_time(ScriptingObjectPtr self)
{
    return Self(self).GetTime();
}

void set_time(ScriptingObjectPtr self, float value)
{
    Self(self).SetTime(value);
}

float get_startWidth(ScriptingObjectPtr self)
{
    return Self(self).GetStartWidth();
}

// Sets one end only and leaves the end width as it was, whereas the line renderer's width call
// takes both.
void set_startWidth(ScriptingObjectPtr self, float value)
{
    Self(self).SetStartWidth(value);
}

float get_endWidth(ScriptingObjectPtr self)
{
    return Self(self).GetEndWidth();
}

void set_endWidth(ScriptingObjectPtr self, float value)
{
    Self(self).SetEndWidth(value);
}
} // namespace TrailRendererBindings

void RegisterTrailRendererBindings()
{
// TRAILRENDERER_BINDING(get_time) registers "VornaEngine.TrailRenderer::get_time".
#define TRAILRENDERER_BINDING(name) \
    RegisterInternalCall("VornaEngine.TrailRenderer::" #name, reinterpret_cast<const void*>(&TrailRendererBindings::name))
    TRAILRENDERER_BINDING(get_time);
    TRAILRENDERER_BINDING(set_time);
    TRAILRENDERER_BINDING(get_startWidth);
    TRAILRENDERER_BINDING(set_startWidth);
    TRAILRENDERER_BINDING(get_endWidth);
    TRAILRENDERER_BINDING(set_endWidth);
#undef TRAILRENDERER_BINDING
}
