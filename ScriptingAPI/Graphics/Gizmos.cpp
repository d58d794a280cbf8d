/*
 * Forwards gizmo drawing and the gizmo colour to the engine's internal calls, giving each one
 * local copies of the vectors or colour it takes by reference.
 */
#include "ScriptingAPI/Graphics/Gizmos.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void Gizmos::DrawLine(const Vector3& from, const Vector3& to)
{
    static Managed::InternalCall<void(Vector3*, Vector3*)> s_Call(
        "VornaEngine.Gizmos::INTERNAL_CALL_DrawLine(VornaEngine.Vector3&,VornaEngine.Vector3&)");
    // Copies, because the call takes non-const pointers while from and to are const references;
    // the caller's points cannot be altered through them.
    Vector3 a = from;
    Vector3 b = to;
    s_Call(&a, &b);
}

// The two sphere forms share one shape of call.
#define GIZMOS_SPHERE_CALL(Member, Name)                                                                              \
    void Gizmos::Member(const Vector3& center, float radius)                                                          \
    {                                                                                                                 \
        static Managed::InternalCall<void(Vector3*, float)> s_Call("VornaEngine.Gizmos::" Name                       \
                                                                   "(VornaEngine.Vector3&,System.Single)");           \
        Vector3 copy = center;                                                                                        \
        s_Call(&copy, radius);                                                                                        \
    }
// Name must be a string literal: it is joined to its neighbours at compile time, giving
// "VornaEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(VornaEngine.Vector3&,System.Single)" for the
// first.
GIZMOS_SPHERE_CALL(DrawWireSphere, "INTERNAL_CALL_DrawWireSphere")
GIZMOS_SPHERE_CALL(DrawSphere, "INTERNAL_CALL_DrawSphere")
#undef GIZMOS_SPHERE_CALL

void Gizmos::SetColor(const Color& color)
{
    // The bound routine is a property setter's by-reference form, hence set_color in lower case.
    static Managed::InternalCall<void(Color*)> s_Call("VornaEngine.Gizmos::INTERNAL_set_color(VornaEngine.Color&)");
    Color copy = color;
    s_Call(&copy);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Gizmos, "VornaEngine", "Gizmos", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(DrawLine);
    VORNA_METHOD(DrawWireSphere);
    VORNA_METHOD(DrawSphere);
    // Registered as set_color, the accessor name managed code uses for a property called color;
    // the C++ name would not match it.
    VORNA_NAMED_METHOD("set_color", SetColor);
VORNA_CLASS_END
