/*
 * Ties a native gradient's life to its managed object: construction runs Init, finalization runs
 * Cleanup, and Evaluate in between asks the engine for a colour through a result slot.
 */
#include "ScriptingAPI/Graphics/Gradient.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void Gradient::Construct()
{
    Init();
}

void Gradient::Finalize()
{
    // Cleanup is passed as a callable, leaving FinalizeAfter to run it as part of the
    // finalization.
    Managed::FinalizeAfter(*this, [&] { Cleanup(); });
}

Color Gradient::Evaluate(float t)
{
    Color result{};
    // The static form takes the object explicitly, matching the managed signature, whose first
    // parameter is the Gradient.
    INTERNAL_CALL_Evaluate(this, t, result);
    return result;
}

void Gradient::INTERNAL_CALL_Evaluate(Gradient* self, float t, Color& result)
{
    static Managed::InternalCall<void(Gradient*, float, Color*)> s_Call(
        "VornaEngine.Gradient::INTERNAL_CALL_Evaluate(VornaEngine.Gradient,System.Single,VornaEngine.Color&)");
    s_Call(self, t, &result);
}

void Gradient::Init()
{
    static Managed::InternalCall<void(Gradient*)> s_Call("VornaEngine.Gradient::Init()");
    s_Call(this);
}

void Gradient::Cleanup()
{
    static Managed::InternalCall<void(Gradient*)> s_Call("VornaEngine.Gradient::Cleanup()");
    s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Gradient, "VornaEngine", "Gradient", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FINALIZER();
    VORNA_METHOD(Evaluate);
    VORNA_METHOD(INTERNAL_CALL_Evaluate);
    VORNA_METHOD(Init);
    VORNA_METHOD(Cleanup);
VORNA_CLASS_END
