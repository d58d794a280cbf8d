/*
 * Ties a collider component's life to one PhysX shape: FindAttachedBody picks the actor,
 * CreateShapeWithGeometry builds the shape on it, and ReleaseShape takes it down again. m_Shape is
 * the shared state, null while the collider is inactive, disabled or could not be built, so
 * setters store their value first and touch the kit afterwards if a shape exists. Transform, layer
 * and mask changes arrive as messages or overrides and rewrite the pose or filter words in place;
 * a different body found after reparenting forces a rebuild. Filter data carries the layer, report
 * bits and the collider's own address.
 */
#include "Runtime/Physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/PxGeometryQuery.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Both report values leave the low byte clear, because word 0 keeps the layer there. The stay
// value is the enter/exit value plus 0x800.
constexpr uint32_t kColliderReportStay = 0x21C00;
constexpr uint32_t kColliderReportEnterExit = 0x21400;
// Filter word 2: the actor kind, continuous collision and the no-collisions mark.
constexpr uint32_t kColliderWordStatic = 1;
constexpr uint32_t kColliderWordDynamic = 2;
constexpr uint32_t kColliderWordContinuous = 4;
// 12 is 8 | 4, so a test for the continuous bit also matches continuous dynamic.
constexpr uint32_t kColliderWordContinuousDynamic = 12;
constexpr uint32_t kColliderWordNoCollisions = 0x10;
constexpr float kColliderLargestDistance = 3.4028235e38f;
const char* const kColliderActorFailure = "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

// Searches the first collider's list alone, so an ignored pair has to be entered in both
// colliders' lists to be found in either order.
bool ColliderIgnoreQuery(const void* collider0, const void* collider1)
{
    return static_cast<const Collider*>(collider0)->IsIgnoring(*static_cast<const Collider*>(collider1));
}

void InitializeColliderClass()
{
    SetColliderPairIgnoreQuery(&ColliderIgnoreQuery);
}

void CleanupColliderClass()
{
    SetColliderPairIgnoreQuery(nullptr);
}

// Splits the collider's address over two 32-bit words: 0x00007F1234567890 gives word1 0x34567890
// and word3 0x00007F12. Widening to 64 bits before the shift keeps it defined where pointers have
// 32 bits; word3 is then 0.
void ColliderAddressWords(const Collider& collider, physx::PxFilterData& data)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(&collider);
    data.word1 = static_cast<physx::PxU32>(address);
    data.word3 = static_cast<physx::PxU32>(uint64_t(address) >> 32);
}

bool ColliderMatrixFinite(const Matrix4x4f& matrix)
{
    // Rotation and translation: the first three rows of every column.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            if (!std::isfinite(matrix.Get(row, column)))
                return false;
    return true;
}

physx::PxTransform ColliderPoseFromMatrix(const Matrix4x4f& matrix)
{
    // PhysX expects a unit quaternion, and one extracted from a matrix can be slightly off, hence
    // the normalisation.
    return physx::PxTransform(ToPx(matrix.GetPosition()), ToPx(NormalizeSafe(MatrixToQuaternion(matrix))));
}
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider, &InitializeColliderClass, nullptr, &CleanupColliderClass)

uint32_t ColliderReportBitsForMask(uint32_t mask)
{
    // Stay is tested first because its value includes the enter/exit bits: a mask with both kinds
    // of handler gives 0x21C00, and testing in the other order would lose the stay reports.
    if ((mask & kChangeNotificationCollisionStay) != 0)
        return kColliderReportStay;
    if ((mask & kChangeNotificationCollisionEnterExit) != 0)
        return kColliderReportEnterExit;
    return 0;
}

void Collider::RegisterColliderMessages(int32_t classID)
{
    RegisterMessageHandler(classID, kOnLayersChanged, &MessageThunkNoData<Collider, &Collider::OnLayersChanged>, kMessageParamNone);
    RegisterMessageHandler(classID, kForceRecreateCollider, &MessageThunkNoData<Collider, &Collider::OnForceRecreate>, kMessageParamNone);
    RegisterMessageHandler(classID, kOnTransformChanged, &MessageThunk<Collider, &Collider::OnTransformChangedMessage>, kMessageParamInt);
}

// The contact offset is read from the manager once, here, and handed to each shape built later;
// without a manager it is 0.
Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Vorna::Component(label, mode), m_IgnoredColliders(kMemPhysics),
      m_ContactOffset(TryGetPhysicsManager() != nullptr ? TryGetPhysicsManager()->GetDefaultContactOffset() : 0.0f)
{
}

Collider::~Collider()
{
    // A collider freed without the engine's destruction (a test's own) still leaves its pairs
    // here; the batch-delete thread only frees colliders whose clean-up did it already.
    if (Thread::CurrentThreadIsMainThread())
        ForgetTriggerPairs();
    // Does nothing when CleanupBeforeDestroy has already cleared m_Shape. A virtual call from a
    // destructor runs this class's version, not a derived override.
    ReleaseShape();
}

void Collider::CleanupBeforeDestroy()
{
    ForgetTriggerPairs();
    ReleaseShape();
    Super::CleanupBeforeDestroy();
}

void Collider::ForgetTriggerPairs()
{
    // Pairs still naming the collider are flagged, so that no dispatch reads it.
    if (PhysicsManager* manager = TryGetPhysicsManager())
        manager->ForgetTriggerPairsOfCollider(this);
}

Transform* Collider::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
}

void Collider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (GetGameObjectPtr() == nullptr || !IsActive() || !m_Enabled)
    {
        ReleaseShape();
        return;
    }
    // A shape that survived the load gets the freshly read material and trigger state through the
    // setters. The support check keeps SetMaterial from logging its error for classes without a
    // material.
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    // Builds a shape if none exists; an existing one is kept. The mass update after it does
    // nothing for a static collider.
    CreateShapeIfNeeded();
    UpdateBodyMass();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Stored before the shape calls because CreateShapeIfNeeded reads it: when disabling, the
    // shape is released and no new one is made.
    m_Enabled = enabled;
    if (!enabled)
        ForgetTriggerPairs();
    ReleaseShape();
    CreateShapeIfNeeded();
}

void Collider::SetIsTrigger(bool trigger)
{
    // Without a shape the value just waits here; CreateShapeOnActor applies it through
    // ApplyShapeFlags.
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    ApplyShapeFlags();
    UpdateBodyMass();
}

void Collider::ApplyShapeFlags() const
{
    // Starts from the current flags so that others, such as visualization, survive. PhysX refuses
    // a shape that is both simulation and trigger, so the new combination is set in one call.
    // Scene queries stay on in both cases.
    physx::PxU32 flags = m_Shape->getFlags();
    if (m_IsTrigger)
        flags = (flags & ~physx::PxU32(physx::kPxShapeSimulation | physx::kPxShapeSceneQuery | physx::kPxShapeTrigger)) |
                physx::kPxShapeSceneQuery | physx::kPxShapeTrigger;
    else
        // Triangle meshes and height fields on moving bodies would be the exception; no shape class makes them.
        flags = (flags & ~physx::PxU32(physx::kPxShapeTrigger)) | physx::kPxShapeSceneQuery | physx::kPxShapeSimulation;
    m_Shape->setFlags(flags);
}

// Asks the shape's actor instead of keeping a pointer of its own, so the answer follows the shape.
// A static actor has no body behind it and gives null.
Rigidbody* Collider::GetRigidbody() const
{
    if (m_Shape == nullptr)
        return nullptr;
    physx::PxRigidActor* actor = m_Shape->getActor();
    return actor->isDynamic() ? static_cast<Rigidbody*>(actor->userData) : nullptr;
}

// Looks on the collider's own game object first, then up the parents. An inactive or excluded body
// does not end the search: with an inactive body on the parent and an active one on the
// grandparent, the grandparent's is returned. Null means the collider becomes static.
Rigidbody* Collider::FindAttachedBody(Rigidbody* exclude) const
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    auto usable = [exclude](Vorna::Component* component) {
        return component != nullptr && component != exclude && component->IsActive();
    };
    Vorna::Component* own = gameObject->QueryComponentByClassID(Rigidbody::kClassID);
    if (usable(own))
        return static_cast<Rigidbody*>(own);
    Transform* transform = gameObject->GetTransform<Transform>();
    for (Transform* ancestor = transform != nullptr ? transform->GetParent() : nullptr; ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        GameObject* owner = ancestor->GetGameObjectPtr();
        Vorna::Component* body = owner != nullptr ? owner->QueryComponentByClassID(Rigidbody::kClassID) : nullptr;
        if (usable(body))
            return static_cast<Rigidbody*>(body);
    }
    return nullptr;
}

// Joins the handlers of the collider's game object with those of the body's, so a script on either
// side gets reports. The body is reached through m_Shape, which must therefore be set before this
// is called.
uint32_t Collider::GetReportBits() const
{
    uint32_t mask = GetGameObjectPtr() != nullptr ? GetGameObject().GetChangeNotificationMask() : 0u;
    if (m_Shape != nullptr)
        if (Rigidbody* body = GetRigidbody(); body != nullptr && body->GetGameObjectPtr() != nullptr)
            mask |= body->GetGameObject().GetChangeNotificationMask();
    return ColliderReportBitsForMask(mask);
}

// Expects any earlier shape to be released already, since m_Shape is overwritten. Success shows in
// m_Shape: it stays null if the scene, the actor or the material is lacking.
void Collider::CreateShapeWithGeometry(const physx::PxGeometry& geometry, Rigidbody* exclude)
{
    physx::PxPhysics* physics = GetPxPhysics();
    physx::PxScene* scene = GetPhysicsScene();
    if (physics == nullptr || scene == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Rigidbody* body = FindAttachedBody(exclude);
    if (body != nullptr)
    {
        body->Create(true);
        physx::PxRigidDynamic* actor = body->GetActor();
        if (actor == nullptr)
        {
            ErrorStringObject(kColliderActorFailure, GetInstanceID());
            return;
        }
        const int32_t detection = body->GetCollisionDetectionMode();
        // Modes 1 and 2 turn on the actor's continuous detection; other modes turn it off.
        actor->setRigidBodyFlag(physx::kPxRigidBodyEnableCCD, detection == 1 || detection == 2);
        CreateShapeOnActor(*actor, geometry, uint32_t(detection), !body->GetDetectCollisions());
        if (m_Shape == nullptr)
            return;
        Matrix4x4f pose;
        // The shape was made at the actor's origin and is moved to its place here. If the pose is
        // not finite, it stays at the origin. The mass update follows, so that it sees the shape
        // in position.
        if (Transform* bodyTransform = body->GetGameObject().GetTransform<Transform>();
            bodyTransform != nullptr && ComputeLocalPoseInBody(*bodyTransform, pose))
            SetShapeLocalPose(*m_Shape, *actor, pose);
        body->UpdateMassProperties();
        return;
    }
    physx::PxRigidStatic* actor = physics->createRigidStatic(physx::PxTransform());
    if (actor == nullptr)
    {
        ErrorStringObject(kColliderActorFailure, GetInstanceID());
        return;
    }
    actor->userData = nullptr;
    CreateShapeOnActor(*actor, geometry, 0, false);
    if (m_Shape == nullptr)
    {
        // ReleaseShape reaches a static actor through m_Shape, so with no shape the new actor has
        // to be released here or it would leak.
        actor->release();
        return;
    }
    // Posed before it joins the scene, so that it does not first appear at the world origin.
    UpdateStaticActorPose();
    scene->addActor(*actor);
    // The report bits are already in place; this call matters for the trigger bit, which has to be
    // passed on to the manager.
    SetChangeNotificationMask(GetGameObject().GetChangeNotificationMask());
}

void Collider::CreateShapeOnActor(physx::PxRigidActor& actor, const physx::PxGeometry& geometry, uint32_t collisionDetection,
                                  bool noCollisions)
{
    // Falls back to the default material when none is assigned or the assigned one has no kit
    // material. With neither, no shape is made and callers see m_Shape still null.
    physx::PxMaterial* material = nullptr;
    if (PhysicMaterial* own = m_Material)
        material = own->GetPhysXMaterial();
    if (material == nullptr)
        material = GetDefaultPhysicsMaterial();
    if (material == nullptr)
        return;
    m_Shape = actor.createShape(geometry, *material, physx::PxTransform(),
                                physx::kPxShapeSimulation | physx::kPxShapeSceneQuery | physx::kPxShapeVisualization);
    if (m_Shape == nullptr)
        return;
    m_Shape->userData = this;

    physx::PxFilterData simulation;
    // Runs after m_Shape is set because GetReportBits finds the body through it. Layer 5 with an
    // enter handler gives 0x21405.
    simulation.word0 = (GetGameObject().GetLayer() & 0xFFu) | GetReportBits();
    ColliderAddressWords(*this, simulation);
    // The bits add up: a body in mode 2 with collisions off gives 2 | 12 | 0x10 = 0x1E.
    simulation.word2 = actor.isDynamic() ? kColliderWordDynamic : kColliderWordStatic;
    if (collisionDetection == 1)
        simulation.word2 |= kColliderWordContinuous;
    else if (collisionDetection == 2)
        simulation.word2 |= kColliderWordContinuousDynamic;
    if (noCollisions)
        simulation.word2 |= kColliderWordNoCollisions;
    // Queries get the same layer, report bits and address, but no actor kind or collision marks.
    physx::PxFilterData query = simulation;
    query.word2 = 0;
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    ApplyShapeFlags();
    m_Shape->setRestOffset(0.0f);
    m_Shape->setContactOffset(m_ContactOffset);
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    physx::PxShape* shape = m_Shape;
    // Cleared before the release, so that code asking this collider during it finds no shape. The
    // actor is fetched from the local copy while the shape still exists.
    m_Shape = nullptr;
    physx::PxRigidActor* actor = shape->getActor();
    // A dynamic actor belongs to the Rigidbody and may hold other shapes, so just this shape goes.
    // A static actor was made for this collider alone and takes the shape with it.
    if (actor->isDynamic())
        // The layer reports the shape's touching pairs as lost, waking the bodies it touched.
        shape->release();
    else
        actor->release();
}

// Rebuilds an existing shape and does nothing without one, the opposite case to
// CreateShapeIfNeeded.
void Collider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    ReleaseShape();
    CreateShape(nullptr);
}

void Collider::CreateShapeIfNeeded()
{
    if (m_Shape == nullptr && GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        CreateShape(nullptr);
}

// Moves the shape off the given body: FindAttachedBody skips it and goes on to the next one up, or
// the collider becomes static. CreateShape releases the old shape itself.
void Collider::RecreateExcluding(Rigidbody* body)
{
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        CreateShape(body);
}

void Collider::UpdateBodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassProperties();
}

// Leaves the scale out because PhysX poses have none; the scale goes into the geometry through
// ScaleChanged.
Matrix4x4f Collider::GetShapeWorldPose(const Transform& transform) const
{
    Matrix4x4f pose;
    pose.SetTR(transform.GetPosition(), transform.GetRotation());
    return pose;
}

Matrix4x4f Collider::ShapePoseAtCenter(const Transform& transform, const Vector3f& center, const Quaternionf& axis)
{
    Matrix4x4f pose;
    // The axis rotation is the right-hand factor, so it turns the shape in its own frame before
    // the transform's rotation applies.
    pose.SetTR(transform.TransformPoint(center), transform.GetRotation() * axis);
    return pose;
}

Vector3f Collider::GetLossyScale() const
{
    Transform* transform = GetTransformPtr();
    return transform != nullptr ? transform->GetLossyScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

bool Collider::ComputeLocalPoseInBody(const Transform& bodyTransform, Matrix4x4f& outPose) const
{
    Transform* own = GetTransformPtr();
    if (own == nullptr)
        return false;
    // World pose seen from the body: unrotated, a body at (10, 0, 0) and a collider at (12, 0, 0)
    // give (2, 0, 0). The body's scale is left out, since actors have no scale and dividing by it
    // would shift the shape. On failure outPose is left untouched.
    Matrix4x4f pose = bodyTransform.GetWorldToLocalMatrixNoScale();
    pose.Multiply(GetShapeWorldPose(*own));
    if (!ColliderMatrixFinite(pose))
    {
        core::string text("Infinity or NaN floating point numbers appear when calculating the transform matrix for a Collider. ");
        text += GetSceneHierarchyPath(GetGameObjectPtr());
        ErrorStringObject(text.c_str(), GetInstanceID());
        return false;
    }
    outPose = pose;
    return true;
}

void Collider::SetShapeLocalPose(physx::PxShape& shape, physx::PxRigidActor& actor, const Matrix4x4f& pose)
{
    shape.setLocalPose(ColliderPoseFromMatrix(pose));
    // Moving a shape does not wake a sleeping body, so it is woken here. PhysX allows wakeUp just
    // for a non-kinematic actor in a scene.
    if (actor.isDynamic() && actor.getScene() != nullptr)
    {
        physx::PxRigidDynamic& body = static_cast<physx::PxRigidDynamic&>(actor);
        if (!body.isKinematic())
            body.wakeUp();
    }
}

void Collider::TransformChanged(uint32_t changeMask)
{
    // Comes first because it can replace the shape or leave none, which the next check catches.
    // Reparenting under the same body keeps the shape.
    if ((changeMask & kChangedParent) != 0 && m_Shape != nullptr && FindAttachedBody(nullptr) != GetRigidbody())
        RecreateShape();
    if (m_Shape == nullptr)
        return;
    if ((changeMask & kChangedScale) != 0)
        ScaleChanged();
    Rigidbody* body = GetRigidbody();
    if (body == nullptr)
    {
        UpdateStaticActorPose();
        return;
    }
    Matrix4x4f pose;
    if (Transform* bodyTransform = body->GetGameObject().GetTransform<Transform>();
        bodyTransform != nullptr && ComputeLocalPoseInBody(*bodyTransform, pose))
        SetShapeLocalPose(*m_Shape, *m_Shape->getActor(), pose);
    // A collider on a child object shifts within the body when it moves, so even a plain position
    // change updates the mass. On the body's own object, moving both together changes nothing, and
    // the scale or forced bit is needed.
    if ((changeMask & (kChangedScale | kChangedForced)) != 0 || body->GetGameObjectPtr() != GetGameObjectPtr())
        UpdateBodyMass();
}

void Collider::CenterChanged()
{
    // The forced bit makes the mass follow, although neither the scale nor the parent changed.
    if (m_Shape != nullptr)
        TransformChanged(kChangedForced | kChangedPosition | kChangedRotation);
}

void Collider::UpdateStaticActorPose()
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    // A static collider's whole pose sits on the actor; the shape's local pose stays at identity.
    m_Shape->getActor()->setGlobalPose(ColliderPoseFromMatrix(GetShapeWorldPose(*transform)));
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
        ErrorStringMsg("Setting the Material property is not supported for Colliders of type %s.", GetClassName());
    m_Material = material;
    if (m_Shape == nullptr)
        return;
    // Same fallback as at creation, so clearing the material puts the default one back on the
    // shape.
    physx::PxMaterial* kitMaterial = nullptr;
    if (PhysicMaterial* resolved = m_Material)
        kitMaterial = resolved->GetPhysXMaterial();
    if (kitMaterial == nullptr)
        kitMaterial = GetDefaultPhysicsMaterial();
    if (kitMaterial != nullptr)
        m_Shape->setMaterials(&kitMaterial, 1);
}

void Collider::SetChangeNotificationMask(uint32_t mask)
{
    // A body rewrites the words of all its shapes itself.
    if (m_Shape == nullptr || GetRigidbody() != nullptr)
        return;
    if ((mask & kChangeNotificationTrigger) != 0)
        if (PhysicsManager* manager = TryGetPhysicsManager())
            manager->TriggerStayWantedForCollider(this);
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    // Replaces the report bits and keeps the layer byte: 0x21405 with no collision handlers left
    // becomes 0x5.
    data.word0 = (data.word0 & 0xFFu) | ColliderReportBitsForMask(mask);
    m_Shape->setSimulationFilterData(data);
}

void Collider::OnLayersChanged()
{
    if (m_Shape == nullptr)
        return;
    const uint32_t layer = GetGameObject().GetLayer();
    physx::PxFilterData simulation = m_Shape->getSimulationFilterData();
    // The reverse of the mask update: the layer byte changes and the report bits stay, so 0x21405
    // moved to layer 8 becomes 0x21408.
    simulation.word0 = (simulation.word0 & ~0xFFu) | layer;
    ColliderAddressWords(*this, simulation);
    physx::PxFilterData query = m_Shape->getQueryFilterData();
    query.word0 = simulation.word0;
    ColliderAddressWords(*this, query);
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    // PhysX keeps the filter result of pairs it already tracks; without the reset, touching pairs
    // would go on under the old layer.
    if (physx::PxScene* scene = m_Shape->getActor()->getScene())
        scene->resetFiltering(*m_Shape->getActor());
}

void Collider::OnForceRecreate()
{
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        CreateShape(nullptr);
}

void Collider::OnTransformChangedMessage(MessageData& data)
{
    // The mask travels as a signed int; the cast restores the bits, including kChangedForced in
    // the top one.
    TransformChanged(uint32_t(data.data.intValue));
}

void Collider::Deactivate(DeactivateOperation operation)
{
    ForgetTriggerPairs();
    ReleaseShape();
    // Ignored pairs do not outlast deactivation; they have to be set up again afterwards.
    ForgetIgnoredColliders();
    Super::Deactivate(operation);
}

// Removes this collider from each partner's list before clearing its own, so that no list keeps a
// pointer to it. Lists are sorted by address: lower_bound gives the first entry not below this
// one, which may be a different collider, hence the equality check. Erasing keeps the order that
// IsIgnoring needs.
void Collider::ForgetIgnoredColliders()
{
    for (Collider* other : m_IgnoredColliders)
    {
        dynamic_array<Collider*>& list = other->m_IgnoredColliders;
        auto found = std::lower_bound(list.begin(), list.end(), this);
        if (found != list.end() && *found == this)
            list.erase(found);
    }
    m_IgnoredColliders.clear();
}

bool Collider::IsIgnoring(const Collider& other) const
{
    return std::binary_search(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), &other);
}

// Needs a shape; callers check m_Shape first. Unrotated, an actor at (10, 0, 0) with a local pose
// of (2, 0, 0) gives (12, 0, 0).
physx::PxTransform Collider::GetShapeGlobalPose() const
{
    return m_Shape->getActor()->getGlobalPose().transform(m_Shape->getLocalPose());
}

AABB Collider::GetBounds() const
{
    if (m_Shape == nullptr)
    {
        Transform* transform = GetTransformPtr();
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    }
    // The inflation factor 1.0 gives the exact bounds; PhysX would otherwise enlarge them slightly
    // by default.
    const physx::PxBounds3 bounds = physx::PxGeometryQuery::getWorldBounds(m_Shape->getGeometry().any(), GetShapeGlobalPose(), 1.0f);
    return AABB::FromMinMax(FromPx(bounds.minimum), FromPx(bounds.maximum));
}

bool Collider::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& outHit) const
{
    if (m_Shape == nullptr)
        return false;
    if (maxDistance == INFINITY)
        maxDistance = kColliderLargestDistance;
    physx::PxRaycastHit hit;
    // Tests this one geometry directly, not the scene, so layers, trigger state and ignored pairs
    // play no part.
    const physx::PxU32 count = physx::PxGeometryQuery::raycast(ToPx(origin), ToPx(direction), m_Shape->getGeometry().any(),
                                                               GetShapeGlobalPose(), maxDistance, hit);
    // Written as a negated comparison so that a NaN distance is rejected too. outHit is left
    // untouched on a miss.
    if (count == 0 || !(hit.distance > 0.0f))
        return false;
    outHit = RaycastHitFromKit(hit, *m_Shape);
    return true;
}
