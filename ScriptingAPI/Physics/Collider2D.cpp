/*
 * Passes the 2D collider's setters and its attached-body query to engine internal calls, each held
 * in a static object made on first use. The bool goes by value and Vector2 by address, and the
 * engine's body pointer comes back as a managed reference.
 */
#include "ScriptingAPI/Physics/Collider2D.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"

namespace VornaEngine
{
void Collider2D::SetIsTrigger(bool trigger)
{
    static Managed::InternalCall<void(Collider2D*, bool)> s_Call("VornaEngine.Collider2D::set_isTrigger(System.Boolean)");
    s_Call(this, trigger);
}

void Collider2D::SetOffset(const Vector2& offset)
{
    static Managed::InternalCall<void(Collider2D*, Vector2*)> s_Call("VornaEngine.Collider2D::INTERNAL_set_offset(VornaEngine.Vector2&)");
    // The parameter is const but the internal call wants a writable pointer, so it gets the
    // address of a copy.
    Vector2 copy = offset;
    s_Call(this, &copy);
}

Managed::Ref<Rigidbody2D> Collider2D::GetAttachedRigidbody()
{
    static Managed::InternalCall<Rigidbody2D*(Collider2D*)> s_Call("VornaEngine.Collider2D::get_attachedRigidbody()");
    return s_Call(this);
}

void BoxCollider2D::SetSize(const Vector2& size)
{
    static Managed::InternalCall<void(BoxCollider2D*, Vector2*)> s_Call("VornaEngine.BoxCollider2D::INTERNAL_set_size(VornaEngine.Vector2&)");
    Vector2 copy = size;
    s_Call(this, &copy);
}
}

// Marked abstract, unlike BoxCollider2D, which inherits these three methods and registers only its
// size.
VORNA_CLASS_BEGIN(VornaEngine::Collider2D, "VornaEngine", "Collider2D", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_NAMED_METHOD("set_isTrigger", SetIsTrigger);
    VORNA_NAMED_METHOD("set_offset", SetOffset);
    VORNA_NAMED_METHOD("get_attachedRigidbody", GetAttachedRigidbody);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::BoxCollider2D, "VornaEngine", "BoxCollider2D", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("set_size", SetSize);
VORNA_CLASS_END
