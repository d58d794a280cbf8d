/*
 * Forwards script calls on joints to the native objects, with the members common to joints
 * registered under Joint and the spring settings under SpringJoint. Each function unwraps self
 * first and leaves the handling of values to the joint classes.
 */
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptBindings/PhysicsBindingSupport.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptBindings.h"
#include "Runtime/Physics/SpringJoint.h"

namespace JointBindings
{
ScriptingObjectPtr get_connectedBody(ScriptingObjectPtr self)
{
    // A joint without a connected body yields a null managed reference.
    return PhysicsBindingWrapper(PhysicsBindingSelf<Vorna::Joint>(self).GetConnectedBody());
}
void set_connectedBody(ScriptingObjectPtr self, ScriptingObjectPtr body)
{
    Vorna::Joint& joint = PhysicsBindingSelf<Vorna::Joint>(self);
    // A null or destroyed body becomes instance ID 0, so the joint is given a null reference; only
    // a dead joint raises an exception.
    joint.SetConnectedBody(PPtr<Rigidbody>(PhysicsBindingInstanceID(body)));
}
void INTERNAL_set_axis(ScriptingObjectPtr self, const Vector3f* axis)
{
    PhysicsBindingSelf<Vorna::Joint>(self).SetAxis(*axis);
}
void INTERNAL_set_anchor(ScriptingObjectPtr self, const Vector3f* anchor)
{
    PhysicsBindingSelf<Vorna::Joint>(self).SetAnchor(*anchor);
}
}

namespace SpringJointBindings
{
void set_spring(ScriptingObjectPtr self, float value)
{
    PhysicsBindingSelf<SpringJoint>(self).SetSpring(value);
}
void set_damper(ScriptingObjectPtr self, float value)
{
    PhysicsBindingSelf<SpringJoint>(self).SetDamper(value);
}
void set_maxDistance(ScriptingObjectPtr self, float value)
{
    PhysicsBindingSelf<SpringJoint>(self).SetMaxDistance(value);
}
}

void RegisterJointBindings()
{
    using namespace JointBindings;
    // The function name becomes part of the registered name, here
    // "VornaEngine.Joint::get_connectedBody", so both sides must be renamed together.
    PHYSICS_REGISTER_CALL(Joint, get_connectedBody);
    PHYSICS_REGISTER_CALL(Joint, set_connectedBody);
    PHYSICS_REGISTER_CALL(Joint, INTERNAL_set_axis);
    PHYSICS_REGISTER_CALL(Joint, INTERNAL_set_anchor);
}

void RegisterSpringJointBindings()
{
    using namespace SpringJointBindings;
    PHYSICS_REGISTER_CALL(SpringJoint, set_spring);
    PHYSICS_REGISTER_CALL(SpringJoint, set_damper);
    PHYSICS_REGISTER_CALL(SpringJoint, set_maxDistance);
}
