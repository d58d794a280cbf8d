#include "Runtime/Physics/PhysicsClassRegistrations.h"

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

void InvokePhysicsClassRegistrations()
{
    PhysicsManager::StaticRegisterClassID();
    PhysicMaterial::StaticRegisterClassID();
    Rigidbody::StaticRegisterClassID();
    Collider::StaticRegisterClassID();
    BoxCollider::StaticRegisterClassID();
    SphereCollider::StaticRegisterClassID();
    CapsuleCollider::StaticRegisterClassID();
}
