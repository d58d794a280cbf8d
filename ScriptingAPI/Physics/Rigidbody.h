// VornaEngine.Rigidbody: the 3D body of a game object. Every member is one internal call; the
// managed side adds only the overloads with the default force mode (0) and the component-wise
// AddForce. Modes: 0 force, 1 impulse, 2 velocity change, 5 acceleration, others act as 0.
#pragma once

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Rigidbody : public Component
{
    VORNA_CLASS(Rigidbody, Component)
public:
    Vector3 GetVelocity();
    void SetVelocity(const Vector3& velocity);
    Vector3 GetAngularVelocity();
    void SetAngularVelocity(const Vector3& velocity);
    float GetDrag();
    void SetDrag(float drag);
    float GetAngularDrag();
    void SetAngularDrag(float drag);
    float GetMass();
    void SetMass(float mass);
    void SetUseGravity(bool use);
    bool GetIsKinematic();
    void SetIsKinematic(bool kinematic);
    void SetFreezeRotation(bool freeze);
    void SetConstraints(int32_t constraints);
    Vector3 GetCenterOfMass();
    void SetCenterOfMass(const Vector3& centre);
    Vector3 GetWorldCenterOfMass();
    void SetInertiaTensorRotation(const Quaternion& rotation);
    void SetInertiaTensor(const Vector3& tensor);
    void SetDetectCollisions(bool detect);
    Vector3 GetPosition();
    void SetPosition(const Vector3& position);
    Quaternion GetRotation();
    void SetRotation(const Quaternion& rotation);
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    void SetInterpolation(int32_t interpolation);
    void Sleep();
    void SetMaxAngularVelocity(float velocity);

    void AddForceWithMode(const Vector3& force, int32_t mode);
    void AddForceDefaultMode(const Vector3& force) { AddForceWithMode(force, 0); }
    void AddForceComponents(float x, float y, float z) { AddForceComponentsWithMode(x, y, z, 0); }
    void AddForceComponentsWithMode(float x, float y, float z, int32_t mode) { AddForceWithMode(Vector3::Construct(x, y, z), mode); }
    void AddTorqueWithMode(const Vector3& torque, int32_t mode);
    void AddTorqueDefaultMode(const Vector3& torque) { AddTorqueWithMode(torque, 0); }
    // World-space position; mode 0.
    void AddForceAtPosition(const Vector3& force, const Vector3& position);
};
}
