/*
 * Forwards joint settings from scripts to the engine through internal calls, each bound by its
 * managed signature. No value is kept on this side, so a read asks the engine again and a write
 * reaches it at once. The joint itself is the first argument of every call. The hinge joint is
 * registered without members of its own.
 */
#include "ScriptingAPI/Physics/Joint.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VornaEngine
{
Managed::Ref<Rigidbody> Joint::GetConnectedBody()
{
    // A function-local static, so the call object is constructed once, on first use, and reused
    // for every joint. The text must match the managed signature exactly, parameter types
    // included.
    static Managed::InternalCall<Rigidbody*(Joint*)> s_Call("VornaEngine.Joint::get_connectedBody()");
    return s_Call(this);
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    static Managed::InternalCall<void(Joint*, Rigidbody*)> s_Call("VornaEngine.Joint::set_connectedBody(VornaEngine.Rigidbody)");
    // A null body is passed on unchanged, since null is how a script disconnects the joint.
    s_Call(this, body);
}

void Joint::SetAxis(const Vector3& axis)
{
    static Managed::InternalCall<void(Joint*, Vector3*)> s_Call("VornaEngine.Joint::INTERNAL_set_axis(VornaEngine.Vector3&)");
    // The call takes a non-const pointer, so it gets the address of a local copy and the caller's
    // const vector stays out of reach.
    Vector3 copy = axis;
    s_Call(this, &copy);
}

void Joint::SetAnchor(const Vector3& anchor)
{
    static Managed::InternalCall<void(Joint*, Vector3*)> s_Call("VornaEngine.Joint::INTERNAL_set_anchor(VornaEngine.Vector3&)");
    Vector3 copy = anchor;
    s_Call(this, &copy);
}

void SpringJoint::SetSpring(float spring)
{
    static Managed::InternalCall<void(SpringJoint*, float)> s_Call("VornaEngine.SpringJoint::set_spring(System.Single)");
    s_Call(this, spring);
}

void SpringJoint::SetDamper(float damper)
{
    static Managed::InternalCall<void(SpringJoint*, float)> s_Call("VornaEngine.SpringJoint::set_damper(System.Single)");
    s_Call(this, damper);
}

void SpringJoint::SetMaxDistance(float distance)
{
    static Managed::InternalCall<void(SpringJoint*, float)> s_Call("VornaEngine.SpringJoint::set_maxDistance(System.Single)");
    s_Call(this, distance);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Joint, "VornaEngine", "Joint", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_connectedBody", GetConnectedBody);
    VORNA_NAMED_METHOD("set_connectedBody", SetConnectedBody);
    VORNA_NAMED_METHOD("set_axis", SetAxis);
    VORNA_NAMED_METHOD("set_anchor", SetAnchor);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::HingeJoint, "VornaEngine", "HingeJoint", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::SpringJoint, "VornaEngine", "SpringJoint", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("set_spring", SetSpring);
    VORNA_NAMED_METHOD("set_damper", SetDamper);
    VORNA_NAMED_METHOD("set_maxDistance", SetMaxDistance);
VORNA_CLASS_END
