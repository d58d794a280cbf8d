/*
 * Registers the physics manager, the material, the rigidbody, and the collider and joint classes
 * with the engine's object system. Collider is registered ahead of the box, sphere and capsule
 * colliders, and Joint ahead of the hinge, character and spring joints, so keep the general class
 * first when adding one.
 */
#include "Runtime/Physics/PhysicsClassRegistrations.h"

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"

void InvokePhysicsClassRegistrations()
{
    PhysicsManager::StaticRegisterClassID();
    PhysicMaterial::StaticRegisterClassID();
    Rigidbody::StaticRegisterClassID();
    Collider::StaticRegisterClassID();
    BoxCollider::StaticRegisterClassID();
    SphereCollider::StaticRegisterClassID();
    CapsuleCollider::StaticRegisterClassID();
    Vorna::Joint::StaticRegisterClassID();
    HingeJoint::StaticRegisterClassID();
    CharacterJoint::StaticRegisterClassID();
    SpringJoint::StaticRegisterClassID();
}
