#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
void PhysicsModuleBeforeInitialize()
{
}

void PhysicsModuleCreateInterface()
{
    SetPhysicsModule(VORNA_NEW(PhysicsModule, kMemPhysics)());
}

void PhysicsModuleCleanup()
{
    IPhysics* module = GetPhysicsModule();
    SetPhysicsModule(nullptr);
    VORNA_DELETE(module, kMemPhysics);
}
}

void PhysicsModule::SetRigidbodyState(Rigidbody& body, const RigidbodyState& state)
{
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

void PhysicsModule::GetRigidbodyState(Rigidbody& body, RigidbodyState& state)
{
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Rigidbody& body)
{
    return body.GetVelocity();
}

Vector3f PhysicsModule::GetGravity()
{
    PhysicsManager* manager = TryGetPhysicsManager();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
}

void PhysicsModule::SetCapsuleHeight(CapsuleCollider& capsule, float height)
{
    capsule.SetHeight(height);
}

System::Object* PhysicsModule::ConvertCollisionReport(const CollisionReport& report)
{
    (void)report;
    return nullptr;
}

int32_t PhysicsModule::GetColliderMaterialID(Collider& collider)
{
    return collider.GetMaterial();
}

void RegisterPhysicsModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    if (registry.moduleCreateInterface.IsRegistered(&PhysicsModuleCreateInterface))
        return;
    registry.moduleBeforeInitialize.Register(&PhysicsModuleBeforeInitialize);
    registry.moduleCreateInterface.Register(&PhysicsModuleCreateInterface);
    registry.moduleCleanup.Register(&PhysicsModuleCleanup);
}
