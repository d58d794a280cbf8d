#include "ScriptingAPI/Physics/Rigidbody2D.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    static Managed::InternalCall<void(Rigidbody2D*, bool)> s_Call("VornaEngine.Rigidbody2D::set_isKinematic(System.Boolean)");
    s_Call(this, kinematic);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Rigidbody2D, "VornaEngine", "Rigidbody2D", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("set_isKinematic", SetIsKinematic);
VORNA_CLASS_END
