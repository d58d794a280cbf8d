/*
 * Implements the trail's float properties as pairs of engine calls. One macro generates a getter
 * and a setter per property, each with its own binding, and the table at the end publishes them
 * under the get_ and set_ names that managed property accessors use. No value is cached here, so
 * each read and write goes to the engine.
 */
#include "ScriptingAPI/Graphics/TrailRenderer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
// The name argument must be a string literal, because it is joined to its neighbours by literal
// concatenation. The static binding sits inside each generated function, so no two accessors share
// one.
#define TRAILRENDERER_PROPERTY(Getter, Setter, name)                                                                   \
    float TrailRenderer::Getter()                                                                                      \
    {                                                                                                                  \
        static Managed::InternalCall<float(TrailRenderer*)> s_Call("VornaEngine.TrailRenderer::get_" name "()");      \
        return s_Call(this);                                                                                           \
    }                                                                                                                  \
    void TrailRenderer::Setter(float value)                                                                            \
    {                                                                                                                  \
        static Managed::InternalCall<void(TrailRenderer*, float)> s_Call("VornaEngine.TrailRenderer::set_" name       \
                                                                          "(System.Single)");                          \
        s_Call(this, value);                                                                                           \
    }
// Expands to calls bound to "VornaEngine.TrailRenderer::get_time()" and
// "VornaEngine.TrailRenderer::set_time(System.Single)".
TRAILRENDERER_PROPERTY(GetTime, SetTime, "time")
TRAILRENDERER_PROPERTY(GetStartWidth, SetStartWidth, "startWidth")
TRAILRENDERER_PROPERTY(GetEndWidth, SetEndWidth, "endWidth")
#undef TRAILRENDERER_PROPERTY
}

// A property added above also needs its two entries here to be registered.
VORNA_CLASS_BEGIN(VornaEngine::TrailRenderer, "VornaEngine", "TrailRenderer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_time", GetTime);
    VORNA_NAMED_METHOD("set_time", SetTime);
    VORNA_NAMED_METHOD("get_startWidth", GetStartWidth);
    VORNA_NAMED_METHOD("set_startWidth", SetStartWidth);
    VORNA_NAMED_METHOD("get_endWidth", GetEndWidth);
    VORNA_NAMED_METHOD("set_endWidth", SetEndWidth);
VORNA_CLASS_END
