// VornaEngine.ControllerColliderHit: the record of a character controller's move running into a
// collider (the controller, the collider, where and along which normal it was hit, the move's
// direction and length, and whether the hit may push the collider's body).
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
    Vector3 m_Point;
    Vector3 m_Normal;
    Vector3 m_MoveDirection;
    float m_MoveLength;
    int32_t m_Push;

    void Construct();
    Managed::Ref<Component> GetController() const { return m_Controller; }
    Managed::Ref<Collider> GetCollider() const { return m_Collider; }
    // The collider's body, game object and transform; NullReferenceException without a collider.
    Managed::Ref<Rigidbody> GetRigidbody();
    Managed::Ref<GameObject> GetGameObject();
    Managed::Ref<Transform> GetTransform();
    Vector3 GetPoint() const { return m_Point; }
    Vector3 GetNormal() const { return m_Normal; }
    Vector3 GetMoveDirection() const { return m_MoveDirection; }
    float GetMoveLength() const { return m_MoveLength; }
    bool GetPush() const { return m_Push != 0; }
    void SetPush(bool push) { m_Push = push ? 1 : 0; }

private:
    Collider& CheckedCollider();
};
}
