// VornaEngine.Joint, VornaEngine.HingeJoint and VornaEngine.SpringJoint: the connected body (null
// clears it; the own body is refused by the engine with an error), axis and anchor; the spring
// joint's spring, damper and maximum distance.
#pragma once

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Rigidbody;

class Joint : public Component
{
    VORNA_CLASS(Joint, Component)
public:
    Managed::Ref<Rigidbody> GetConnectedBody();
    void SetConnectedBody(Rigidbody* body);
    void SetAxis(const Vector3& axis);
    void SetAnchor(const Vector3& anchor);
};

// A joint that turns about its axis; the crash joint of the rider's body.
class HingeJoint : public Joint
{
    VORNA_CLASS(HingeJoint, Joint)
};

class SpringJoint : public Joint
{
    VORNA_CLASS(SpringJoint, Joint)
public:
    void SetSpring(float spring);
    void SetDamper(float damper);
    void SetMaxDistance(float distance);
};
}
