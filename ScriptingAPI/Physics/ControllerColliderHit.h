// VornaEngine.ControllerColliderHit: the record of a character controller's move running into a
// collider (the controller, the collider, the world position and normal of the hit, the motion's
// direction and length, and a flag the controller sets: whether the hit may push the body).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Collider;
class Component;
class GameObject;
class Rigidbody;
class Transform;

class ControllerColliderHit : public System::Object
{
    VORNA_CLASS(ControllerColliderHit, System::Object)
public:
    Managed::Ref<Component> m_Controller;
    Managed::Ref<Collider> m_Collider;
    Vector3 m_WorldPosition;
    Vector3 m_WorldNormal;
    Vector3 m_MotionDirection;
    float m_MotionLength;
    int32_t m_Flag;

    void Construct();
    Managed::Ref<Component> GetController() const { return m_Controller; }
    Managed::Ref<Collider> GetCollider() const { return m_Collider; }
    // The collider's body, game object and transform; NullReferenceException without a collider.
    Managed::Ref<Rigidbody> GetRigidbody();
    Managed::Ref<GameObject> GetGameObject();
    Managed::Ref<Transform> GetTransform();
    Vector3 GetWorldPosition() const { return m_WorldPosition; }
    Vector3 GetWorldNormal() const { return m_WorldNormal; }
    Vector3 GetMotionDirection() const { return m_MotionDirection; }
    float GetMotionLength() const { return m_MotionLength; }
    bool GetFlag() const { return m_Flag != 0; }
    void SetFlag(bool flag) { m_Flag = flag ? 1 : 0; }

private:
    Collider& CheckedCollider();
};
}
