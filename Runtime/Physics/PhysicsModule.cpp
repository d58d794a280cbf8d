#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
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

bool PhysXRaycast::Raycast(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                           RaycastHit& outHit)
{
    PhysicsManager* manager = TryGetPhysicsManager();
    return manager != nullptr && manager->Raycast(origin, direction, outHit, layerMask, triggerMode, distance);
}

void PhysXRaycast::RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                              std::vector<RaycastHit>& outHits)
{
    outHits.clear();
    PhysicsManager* manager = TryGetPhysicsManager();
    if (manager == nullptr)
        return;
    const dynamic_array<RaycastHit>& hits = manager->RaycastAll(origin, direction, layerMask, triggerMode, distance);
    outHits.assign(hits.begin(), hits.end());
}

GameObject* PhysXRaycast::GetHitGameObject(const RaycastHit& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    Rigidbody* body = hit.collider->GetRigidbody();
    return body != nullptr ? body->GetGameObjectPtr() : hit.collider->GetGameObjectPtr();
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

void InstallPhysicsRaycast()
{
    if (GetRaycastInterface() == nullptr)
        SetRaycastInterface(VORNA_NEW(PhysXRaycast, kMemPhysics)());
}

void RemovePhysicsRaycast()
{
    IRaycast* raycast = GetRaycastInterface();
    SetRaycastInterface(nullptr);
    VORNA_DELETE(raycast, kMemPhysics);
}
