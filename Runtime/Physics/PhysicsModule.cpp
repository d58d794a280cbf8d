#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/Physics/Cloth.h"

#include <cstring>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/CollisionReport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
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

namespace
{
// VornaEngine.ContactPoint's 36 bytes.
struct PhysicsContactRecord
{
    Vector3f point;
    Vector3f normal;
    int32_t thisCollider;
    int32_t otherCollider;
    float separation;
};
static_assert(sizeof(PhysicsContactRecord) == 36, "PhysicsContactRecord must match VornaEngine.ContactPoint");

int32_t PhysicsColliderID(const Collider* collider)
{
    return collider != nullptr ? collider->GetInstanceID() : 0;
}

template<class T>
T* PhysicsObjectField(ScriptingObjectPtr object, int32_t offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}
}

System::Object* PhysicsModule::ConvertCollisionReport(const CollisionReport& report)
{
    const PhysicsScriptingClasses& classes = GetPhysicsScriptingClasses();
    if (classes.collision == nullptr || classes.contactPoint == nullptr || classes.collisionContacts < 0 || classes.collisionCollider < 0 ||
        classes.collisionRigidbody < 0 || classes.collisionImpulse < 0 || classes.collisionRelativeVelocity < 0)
        return nullptr;
    ScriptingArrayPtr contacts = ScriptingArrayNew(classes.contactPoint, int32_t(sizeof(PhysicsContactRecord)), report.pointCount);
    for (uint32_t i = 0; i < report.pointCount; ++i)
    {
        const PhysicsContactRecord record{report.points[i].point, report.GetPointNormal(i), PhysicsColliderID(report.GetPointThisCollider(i)),
                                          PhysicsColliderID(report.GetPointOtherCollider(i)), report.points[i].separation};
        std::memcpy(ScriptingArrayElementPtr(contacts, int32_t(i), int32_t(sizeof(record))), &record, sizeof(record));
    }
    ScriptingObjectPtr collision = ScriptingObjectNew(classes.collision);
    if (collision == nullptr)
        return nullptr;
    *PhysicsObjectField<Vector3f>(collision, classes.collisionImpulse) = report.impulse;
    *PhysicsObjectField<Vector3f>(collision, classes.collisionRelativeVelocity) = report.GetRelativeVelocity();
    Rigidbody* otherBody = report.GetOtherRigidbody();
    Collider* otherCollider = report.GetOtherCollider();
    ScriptingStoreReference(PhysicsObjectField<ScriptingObjectPtr>(collision, classes.collisionRigidbody),
                            otherBody != nullptr ? GetOrCreateScriptingWrapper(otherBody) : nullptr);
    ScriptingStoreReference(PhysicsObjectField<ScriptingObjectPtr>(collision, classes.collisionCollider),
                            otherCollider != nullptr ? GetOrCreateScriptingWrapper(otherCollider) : nullptr);
    ScriptingStoreReference(PhysicsObjectField<ScriptingObjectPtr>(collision, classes.collisionContacts),
                            reinterpret_cast<ScriptingObjectPtr>(contacts));
    return collision;
}

int32_t PhysicsModule::GetColliderMaterialID(Collider& collider)
{
    return collider.GetMaterial();
}

void PhysicsModule::UpdateClothFromSkin(Cloth& cloth, float* positions, float* normals, uint32_t stride, bool readBack)
{
    cloth.UpdateFromSkin(positions, normals, stride);
    if (readBack)
        cloth.ReadBack();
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
