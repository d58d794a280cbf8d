/*
 * Keeps a component's stored settings and a kit dynamic actor in step. Create makes the actor
 * inside or outside the scene and replaces it when that changes; the setters for mass, drag,
 * gravity and the like write the field and, if there is one, the actor. The shapes belong to
 * colliders, which are reached through the shapes' user data and rebuilt when a body-wide mode
 * changes. UpdateMassProperties derives the mass data from the shapes and then reapplies the
 * constraints. Transform changes, root motion and script moves steer a kinematic body by targets
 * and a dynamic one by pose or velocity.
 */
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Misc/RootMotionData.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/RigidbodyInterpolationInfo.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody, s_RigidbodyTransfer);

constexpr uint32_t kRigidbodyConstraintsMetaFlags = 0x400001;
// Float epsilon. SetInertiaTensor refuses components at or below it; ApplyConstraints writes its
// zeros straight to the actor and so does not meet this limit.
constexpr float kRigidbodyTensorEpsilon = 1.1920929e-7f;
// Transform change bits the body reads.
constexpr int32_t kRigidbodyChangedPosition = 1;
constexpr int32_t kRigidbodyChangedRotation = 2;
constexpr int32_t kRigidbodyChangedScale = 8;
constexpr int32_t kRigidbodyChangedByAnimation = 64;
// Filter word 0's report bits for a stay handler, an enter or exit handler.
constexpr uint32_t kRigidbodyReportStay = 0x21C00;
// The filter shader shifts word 0 right by 8, so the two values reach the pair flags as 0x21C and
// 0x214. The stay value is this one plus 0x800, so a stay request includes all that an enter or
// exit request asks for.
constexpr uint32_t kRigidbodyReportEnterExit = 0x21400;
constexpr physx::PxU32 kRigidbodyShapeBatch = 8;
// Shape lists up to this size are read onto the stack.
constexpr physx::PxU32 kRigidbodyStackShapes = 248;

// The components whose freeze flags are set (x's flag given; y and z follow it) become 0.
Vector3f RigidbodyZeroFrozenAxes(Vector3f value, uint32_t constraints, uint32_t xFlag)
{
    // Relies on the y and z flags being the next two bits after x's. With xFlag 2 and constraints
    // 10 (binary 1010) the tests use 2, 4 and 8: x and z become 0 and y is kept.
    if ((constraints & xFlag) != 0)
        value.x = 0.0f;
    if ((constraints & (xFlag << 1)) != 0)
        value.y = 0.0f;
    if ((constraints & (xFlag << 2)) != 0)
        value.z = 0.0f;
    return value;
}

// The kit's mode for a script mode, and whether the value is scaled by the mass (forces only).
physx::PxForceMode RigidbodyForceMode(int32_t mode)
{
    // A mode without a case of its own, 0 included, falls to plain force.
    switch (mode)
    {
    case 1:
        return physx::PxForceMode::kImpulse;
    case 2:
        return physx::PxForceMode::kVelocityChange;
    case 5:
        return physx::PxForceMode::kAcceleration;
    default:
        return physx::PxForceMode::kForce;
    }
}

// The kit's mode and value of a force: velocity change and acceleration act as impulse and force
// on the body's mass.
physx::PxForceMode MassForce(const Vector3f& force, int32_t mode, float mass, physx::PxVec3& value)
{
    const physx::PxForceMode kitMode = RigidbodyForceMode(mode);
    value = ToPx(force);
    if (kitMode != physx::PxForceMode::kVelocityChange && kitMode != physx::PxForceMode::kAcceleration)
        return kitMode;
    // Mode 2 with (0, 3, 0) on mass 2 becomes the impulse (0, 6, 0), which changes the speed by 6
    // / 2 = 3 again. After this only force and impulse are left as possible modes.
    value = value * mass;
    return kitMode == physx::PxForceMode::kVelocityChange ? physx::PxForceMode::kImpulse : physx::PxForceMode::kForce;
}

void InitializeRigidbodyClass()
{
    RegisterObjectTransferFunctions(Rigidbody::kClassID, &s_RigidbodyTransfer);
    // The parameter kind has to match what the handler reads from the message: an int of change
    // bits here, a pointer to the root motion record for the animator message.
    RegisterMessageHandler(Rigidbody::kClassID, kOnTransformChanged, &MessageThunk<Rigidbody, &Rigidbody::OnTransformChangedMessage>,
                           kMessageParamInt);
    RegisterMessageHandler(Rigidbody::kClassID, kOnAnimatorMoveBuiltin, &MessageThunk<Rigidbody, &Rigidbody::OnAnimatorMoveMessage>,
                           kMessageParamAnimatorMove);
}

void CleanupRigidbodyClass()
{
    RegisterObjectTransferFunctions(Rigidbody::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(Rigidbody, &InitializeRigidbodyClass, nullptr, &CleanupRigidbodyClass)

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Vorna::Component(label, mode), m_Mass(1.0f), m_Drag(0.0f), m_AngularDrag(0.05f), m_UseGravity(true), m_IsKinematic(false),
      m_Interpolate(0), m_Constraints(0), m_CollisionDetection(0)
{
}

Rigidbody::~Rigidbody()
{
    // False: the colliders give up their shapes but are not built onto anything else while the
    // body is being destroyed.
    ReleaseActor(false);
    m_DepthListNode.RemoveFromList();
}

// Visits the collider behind each shape on the actor. Shapes without user data are skipped, and a
// collider that owns two of the shapes is visited twice. Does nothing without an actor.
template<class Visitor>
void Rigidbody::ForEachShapeCollider(Visitor visitor) const
{
    if (m_Actor == nullptr)
        return;
    const physx::PxU32 count = m_Actor->getNbShapes();
    physx::PxShape* stackShapes[kRigidbodyStackShapes];
    dynamic_array<physx::PxShape*> heapShapes(kMemTempAlloc);
    physx::PxShape** shapes = stackShapes;
    // The heap array is sized only when needed: 248 shapes still fit on the stack, 249 do not.
    if (count > kRigidbodyStackShapes)
    {
        heapShapes.resize_uninitialized(count);
        shapes = heapShapes.data();
    }
    const physx::PxU32 read = m_Actor->getShapes(shapes, count);
    // Collected first: visitors may change the actor's shape list.
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    colliders.reserve(read);
    for (physx::PxU32 i = 0; i < read; ++i)
        if (shapes[i]->userData != nullptr)
            colliders.push_back(static_cast<Collider*>(shapes[i]->userData));
    for (Collider* collider : colliders)
        visitor(*collider);
}

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Mass, "m_Mass", kFieldMetaDontAnimate);
    transfer.Transfer(m_Drag, "m_Drag", kFieldMetaDontAnimate);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kFieldMetaDontAnimate);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kFieldMetaDontAnimate);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // The bools and the one-byte m_Interpolate come just before; the padding lets the next field
    // start aligned. Moving a field across this point changes the stored layout.
    transfer.Align();
    // Version 1 data holds one bool where later data holds the mask: true becomes the
    // kFreezeRotation bits, false becomes 0, so no position axis is frozen.
    if (transfer.IsOldVersion(1))
    {
        bool freezeRotation = false;
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        m_Constraints = freezeRotation ? kFreezeRotation : 0;
    }
    else
        transfer.Transfer(m_Constraints, "m_Constraints", kRigidbodyConstraintsMetaFlags);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

void Rigidbody::Reset()
{
    Super::Reset();
    // Without an actor the fields are all there is to reset. With one, the setters are used so
    // that the actor changes along with them.
    if (m_Actor == nullptr)
    {
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = 0;
        m_Interpolate = 0;
        m_DetectCollisions = true;
        return;
    }
    SetMass(1.0f);
    SetAngularDrag(0.05f);
    SetDrag(0.0f);
    SetConstraints(0);
    SetIsKinematic(false);
    // Comes after SetIsKinematic(false) because WakeUp ignores a kinematic body.
    WakeUp();
    SetUseGravity(true);
    SetCollisionDetectionMode(0);
    m_Interpolate = 0;
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded data can hold a zero or negative mass; it is raised to kMinMass before it reaches the
    // kit. The upper limit is applied later, in Create and SetMass.
    m_Mass = std::max(m_Mass, kMinMass);
}

// Makes sure there is an actor in the wanted place, in the scene or out of it. An actor already
// there is kept; one in the wrong place is replaced by a new actor that takes over its state. When
// the kit is absent or refuses the new actor, the old one stays untouched, because it is released
// only after the new one exists. Callers must therefore still check m_Actor afterwards.
void Rigidbody::Create(bool inScene)
{
    if (m_Actor != nullptr && m_InScene == inScene)
        return;
    physx::PxPhysics* physics = GetPxPhysics();
    if (physics == nullptr)
        return;
    physx::PxRigidDynamic* actor = physics->createRigidDynamic(physx::PxTransform());
    if (actor == nullptr)
        return;
    if (PhysicsManager* manager = TryGetPhysicsManager())
    {
        // The kit takes 1 to 255 iterations, so a setting of 0 becomes 1 and 300 becomes 255.
        actor->setSolverIterationCounts(physx::PxU32(std::clamp(manager->m_SolverIterationCount, 1, 255)),
                                        physx::PxU32(std::clamp(manager->m_SolverVelocityIterations, 1, 255)));
        actor->setSleepThreshold(manager->GetSleepThreshold());
    }
    actor->userData = this;
    if (physx::PxRigidDynamic* old = m_Actor)
    {
        // Everything that lives only on the old actor is read here, before ReleaseActor frees it.
        // GetVelocity and GetAngularVelocity still see the old actor because m_Actor has not been
        // switched yet.
        const physx::PxTransform massPose = old->getCMassLocalPose();
        const physx::PxVec3 tensor = old->getMassSpaceInertiaTensor();
        const Vector3f velocity = GetVelocity();
        const Vector3f angularVelocity = GetAngularVelocity();
        physx::PxU32 positionIterations = 0, velocityIterations = 0;
        old->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = old->getSleepThreshold();
        ReleaseActor(true);
        m_InScene = inScene;
        m_Actor = actor;
        // The tensor and centre setters clear the implicit flags, so they run only for values that
        // were set by hand. Calling them always would stop the mass data from following the
        // shapes.
        if (!m_ImplicitTensor)
        {
            SetInertiaTensorRotation(FromPx(massPose.q));
            SetInertiaTensor(FromPx(tensor));
        }
        if (!m_ImplicitCom)
            SetCenterOfMass(FromPx(massPose.p));
        actor->setAngularDamping(m_AngularDrag);
        SetVelocity(velocity);
        SetAngularVelocity(angularVelocity);
        actor->setSolverIterationCounts(std::clamp(positionIterations, 1u, 255u), std::clamp(velocityIterations, 1u, 255u));
        actor->setSleepThreshold(sleepThreshold);
        // The new actor starts out dynamic and is not in a scene yet, so a kinematic body gets its
        // flag here without SetIsKinematic broadcasting a collider rebuild.
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        // ReleaseActor has set the applied modes equal to the stored ones, so this call and
        // SetDetectCollisions find nothing to rebuild.
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        SetConstraints(m_Constraints);
    }
    else
    {
        m_InScene = inScene;
        m_Actor = actor;
        // A new actor has no shapes to derive a tensor from; it starts with the same unit tensor
        // that UpdateMassProperties gives a body without solid shapes.
        actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f, 1.0f, 1.0f));
        actor->setMass(std::clamp(m_Mass, kMinMass, kMaxMass));
        actor->setLinearDamping(std::max(0.0f, m_Drag));
        actor->setAngularDamping(std::max(0.0f, m_AngularDrag));
        actor->setActorFlag(physx::kPxActorDisableGravity, !m_UseGravity);
        actor->setRigidBodyFlag(physx::kPxRigidBodyKinematic, m_IsKinematic);
    }
    if (inScene)
    {
        // The actor joins the scene last, once its mass, damping and flags are in place, so the
        // scene receives a finished body.
        if (physx::PxScene* scene = GetPhysicsScene())
            scene->addActor(*actor);
        if (GameObject* gameObject = GetGameObjectPtr())
            SetChangeNotificationMask(gameObject->GetChangeNotificationMask());
    }
    UpdateInterpolationRegistration();
}

// Detaches the colliders, takes the actor out of its scene and frees it. With reattachColliders
// the colliders are then built again without this body; otherwise they are left without shapes.
// Without an actor only the depth list entry is dropped, so a second call does no harm to the
// first one's work.
void Rigidbody::ReleaseActor(bool reattachColliders)
{
    if (m_Actor != nullptr)
    {
        dynamic_array<Collider*> colliders(kMemTempAlloc);
        // The colliders are remembered here because the actor's shapes, the only way to find them,
        // are gone by the time they are rebuilt.
        ForEachShapeCollider([&colliders](Collider& collider) {
            collider.ReleaseShape();
            colliders.push_back(&collider);
        });
        if (m_InScene && m_Actor->getScene() != nullptr)
            m_Actor->getScene()->removeActor(*m_Actor);
        m_Actor->release();
        m_Actor = nullptr;
        // Runs once m_Actor is null, and this body is named as the one to leave out, so the
        // colliders do not come back to the actor that was just released.
        if (reattachColliders)
            for (Collider* collider : colliders)
                collider->RecreateExcluding(this);
        FreeInterpolationInfo();
        // No shapes are left, so nothing is built with an outdated mode any more. Equal values
        // keep the two mode setters from asking for a rebuild.
        m_AppliedCollisionDetection = m_CollisionDetection;
        m_AppliedDetectCollisions = m_DetectCollisions;
    }
    m_DepthListNode.RemoveFromList();
}

void Rigidbody::FreeInterpolationInfo()
{
    if (m_InterpolationInfo == nullptr)
        return;
    // The record is a node in the manager's list; freeing it while linked would leave the list
    // pointing at released memory.
    m_InterpolationInfo->RemoveFromList();
    VORNA_DELETE(m_InterpolationInfo, kMemPhysics);
    m_InterpolationInfo = nullptr;
}

// Keeps one rule: the record exists only while interpolation is on, the body is in the scene and
// there is a manager. It has to be called after a change to m_Interpolate or m_InScene. Switching
// from one non-zero mode to another keeps the existing record.
void Rigidbody::UpdateInterpolationRegistration()
{
    PhysicsManager* manager = TryGetPhysicsManager();
    if (m_Interpolate == 0 || !m_InScene || manager == nullptr)
    {
        FreeInterpolationInfo();
        return;
    }
    if (m_InterpolationInfo != nullptr)
        return;
    m_InterpolationInfo = VORNA_NEW(RigidbodyInterpolationInfo, kMemPhysics)();
    m_InterpolationInfo->body = this;
    manager->AddInterpolationInfo(*m_InterpolationInfo);
}

void Rigidbody::UpdateDepthRegistration()
{
    // The node is unlinked first, so a body whose depth changed moves to its new list, and one
    // that has left the scene ends up in none.
    m_DepthListNode.RemoveFromList();
    PhysicsManager* manager = TryGetPhysicsManager();
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransform<Transform>() : nullptr;
    if (!m_InScene || manager == nullptr || transform == nullptr)
        return;
    manager->SetRigidbodyDepth(m_DepthListNode, transform->GetDepth());
}

void Rigidbody::SetInterpolation(int32_t interpolation)
{
    m_Interpolate = uint8_t(interpolation);
    UpdateInterpolationRegistration();
}

// Called where a dynamic body's pose jumps: SetPosition, SetRotation and a transform change.
// MovePosition and MoveRotation leave interpolation running.
void Rigidbody::DisableInterpolationUntilNextStep()
{
    if (m_InterpolationInfo != nullptr)
        m_InterpolationInfo->disabled = 1;
}

void Rigidbody::RecreateShapeColliders()
{
    ForEachShapeCollider([](Collider& collider) { collider.RecreateShape(); });
}

// Brings the actor's mass, centre of mass and inertia tensor in line with the settings and the
// shapes. The parts set by hand (m_ImplicitCom or m_ImplicitTensor false) are kept, the others are
// derived again. Needed after a change to the mass, the constraints, the centre or the kinematic
// flag.
void Rigidbody::UpdateMassProperties()
{
    if (m_Actor == nullptr)
        return;
    // A kinematic body is not moved by forces, so only its mass is stored. SetIsKinematic calls
    // again when the body turns dynamic, and the tensor is worked out then.
    if (m_Actor->isKinematic())
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    if (!m_ImplicitTensor && !m_ImplicitCom)
        return;
    const physx::PxRigidActor::ShapeList& shapes = m_Actor->getShapeList();
    // Triggers do not count as mass. A body with triggers alone is treated like one without
    // shapes: centre at the actor's origin and a unit tensor.
    const bool solid = std::any_of(shapes.begin(), shapes.end(), [](const physx::PxShape* shape) { return !shape->isTrigger(); });
    if (!solid)
    {
        if (m_ImplicitCom)
        {
            physx::PxTransform massPose = m_Actor->getCMassLocalPose();
            massPose.p = physx::PxVec3();
            m_Actor->setCMassLocalPose(massPose);
        }
        if (m_ImplicitTensor)
        {
            m_Actor->setMass(m_Mass);
            m_Actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f, 1.0f, 1.0f));
            if (m_Constraints != 0)
                ApplyConstraints();
        }
        return;
    }
    // Saved because the next call overwrites the centre, the frame's rotation and the tensor
    // together, even when only some of them are implicit.
    const physx::PxTransform saved = m_Actor->getCMassLocalPose();
    const physx::PxVec3 savedTensor = m_Actor->getMassSpaceInertiaTensor();
    physx::PxRigidBodyExt::setMassAndUpdateInertia(*m_Actor, m_Mass, m_ImplicitCom ? nullptr : &saved.p);
    // A tensor is only meaningful in its own axes, so a hand-set one is put back along with the
    // frame's rotation. The centre stays as the call above left it.
    if (!m_ImplicitTensor)
    {
        physx::PxTransform massPose = m_Actor->getCMassLocalPose();
        massPose.q = saved.q;
        m_Actor->setCMassLocalPose(massPose);
        m_Actor->setMassSpaceInertiaTensor(savedTensor);
    }
    // The tensor just computed has lost the zeros that freeze rotation axes; they have to be
    // written again.
    if (m_Constraints != 0)
        ApplyConstraints();
}

// Enforces the frozen axes on the actor. Position is held at the centre of mass, not at the
// actor's origin, using the Transform's pose as the place to hold; rotation is held through the
// inertia tensor. It only adds restrictions: freeing a rotation axis again takes a new tensor from
// UpdateMassProperties.
void Rigidbody::ApplyConstraints()
{
    if (m_Actor == nullptr)
        return;
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransform<Transform>() : nullptr;
    const physx::PxTransform actorPose = m_Actor->getGlobalPose();
    const physx::PxTransform massPose = m_Actor->getCMassLocalPose();
    physx::PxTransform transformPose = actorPose;
    if (transform != nullptr)
        transformPose = physx::PxTransform(ToPx(transform->GetPosition()), ToPx(transform->GetRotation()));
    // Where the centre of mass would be if the actor stood exactly at the Transform. Without a
    // Transform it equals the present centre and nothing is pulled back.
    const physx::PxVec3 wanted = transformPose.transform(massPose.p);
    physx::PxVec3 centre = actorPose.transform(massPose.p);
    physx::PxVec3 velocity = m_Actor->getLinearVelocity();
    const bool frozen[3] = {(m_Constraints & kFreezePositionX) != 0, (m_Constraints & kFreezePositionY) != 0,
                            (m_Constraints & kFreezePositionZ) != 0};
    float* centreAxes[3] = {&centre.x, &centre.y, &centre.z};
    float* velocityAxes[3] = {&velocity.x, &velocity.y, &velocity.z};
    const float wantedAxes[3] = {wanted.x, wanted.y, wanted.z};
    // With y frozen, the wanted centre at y = 2 and the actor's at 2.3, the centre goes back to 2
    // and the vertical speed to 0, while x and z keep their values.
    for (int axis = 0; axis < 3; ++axis)
        if (frozen[axis])
        {
            *centreAxes[axis] = wantedAxes[axis];
            *velocityAxes[axis] = 0.0f;
        }
    // False leaves a sleeping body asleep.
    if (!m_Actor->isKinematic() && m_InScene)
        m_Actor->setLinearVelocity(velocity, false);

    if ((m_Constraints & kFreezeRotation) != 0)
    {
        // A zero tensor component is infinite inertia about that axis: rotation is frozen there.
        const physx::PxQuat massFrame = actorPose.q * massPose.q;
        // The tensor's axes are those of the mass frame, so the angular velocity is turned into
        // that frame before its components are cleared and turned back afterwards.
        physx::PxVec3 angular = massFrame.rotateInv(m_Actor->getAngularVelocity());
        physx::PxVec3 tensor = m_Actor->getMassSpaceInertiaTensor();
        bool changed = false;
        const int32_t bits[3] = {kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ};
        float* tensorAxes[3] = {&tensor.x, &tensor.y, &tensor.z};
        float* angularAxes[3] = {&angular.x, &angular.y, &angular.z};
        // Freezing y turns the tensor (2, 3, 4) into (2, 0, 4). An axis that is already 0 is
        // passed over, so repeated calls write nothing more.
        for (int axis = 0; axis < 3; ++axis)
            if ((m_Constraints & bits[axis]) != 0 && *tensorAxes[axis] > 0.0f)
            {
                *tensorAxes[axis] = 0.0f;
                *angularAxes[axis] = 0.0f;
                changed = true;
            }
        if (changed)
        {
            m_Actor->setMassSpaceInertiaTensor(tensor);
            if (!m_Actor->isKinematic() && m_InScene)
                m_Actor->setAngularVelocity(massFrame.rotate(angular));
        }
    }
    // The rotation stays; the position puts the centre of mass on the constrained point.
    const physx::PxVec3 position = centre - actorPose.q.rotate(massPose.p);
    m_Actor->setGlobalPose(physx::PxTransform(position, actorPose.q));
}

// Puts the actor where the Transform is. A pose with non-finite numbers or a rotation that is not
// unit length is dropped, and the actor stays where it was.
void Rigidbody::SyncWithTransform()
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Transform* transform = GetGameObject().GetTransform<Transform>();
    if (transform == nullptr)
        return;
    const physx::PxTransform pose(ToPx(transform->GetPosition()), ToPx(transform->GetRotation()));
    if (!pose.isValid())
        return;
    // In the scene a kinematic body gets the pose as its target too, so that an older target does
    // not carry it away in the next step. The kit accepts targets only for actors in a scene.
    if (m_Actor->isKinematic())
    {
        if (m_InScene)
            m_Actor->setKinematicTarget(pose);
        // Records that the pose came from the Transform. The script moves (SetPosition,
        // SetRotation, MovePosition, MoveRotation) clear it again for kinematic bodies.
        m_PoseFromTransform = true;
    }
    m_Actor->setGlobalPose(pose);
}

void Rigidbody::SetMass(float mass)
{
    // NaN is replaced first because its comparisons are all false and std::clamp would let it
    // through. Zero and negative masses become kMinMass.
    m_Mass = std::clamp(std::isnan(mass) ? kMinMass : mass, kMinMass, kMaxMass);
    if (m_Actor == nullptr)
        return;
    // An implicit tensor grows with the mass and has to be derived again; a tensor set by hand
    // stays as it is.
    if (m_ImplicitTensor)
        UpdateMassProperties();
    else
        m_Actor->setMass(m_Mass);
}

// Like the drag getters, reads the live value from the actor and falls back to the field while
// there is none.
float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

float Rigidbody::GetDrag() const
{
    return m_Actor != nullptr ? m_Actor->getLinearDamping() : m_Drag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return m_Actor != nullptr ? m_Actor->getAngularDamping() : m_AngularDrag;
}

void Rigidbody::SetUseGravity(bool use)
{
    // A sleeping body is not simulated and would hang in place after gravity is switched on.
    if (use)
        WakeUp();
    if (m_Actor != nullptr)
        m_Actor->setActorFlag(physx::kPxActorDisableGravity, !use);
    m_UseGravity = use;
}

// Switches between kinematic and dynamic. Without an actor only the field changes, and Create
// applies it later. The order matters: flag, collider rebuild, then mass, because the mass data is
// derived from the shapes that the rebuild leaves on the body.
void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr || m_Actor->isKinematic() == kinematic)
        return;
    m_Actor->setRigidBodyFlag(physx::kPxRigidBodyKinematic, kinematic);
    // Concave mesh colliders take shapes only on kinematic bodies: they rebuild once the flag
    // has changed, so that a body turned dynamic drops its triangle meshes and one turned
    // kinematic gains them.
    if (m_Actor->getScene() != nullptr)
        if (Transform* transform = GetGameObject().GetTransform<Transform>(); transform != nullptr && MeshCollider::HasConcaveMeshColliderBelow(*transform))
        {
            MessageData data;
            transform->BroadcastMessage(kForceRecreateCollider, data);
        }
    UpdateInterpolationRegistration();
    UpdateMassProperties();
    // Read back so that the field agrees with what the actor really is after the rebuild.
    m_IsKinematic = m_Actor->isKinematic();
    m_PoseFromTransform = false;
    // Only possible now, since WakeUp does nothing while the actor is kinematic.
    if (!m_IsKinematic)
        WakeUp();
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    if (constraints == m_Constraints && m_Actor == nullptr)
        return;
    // True when a bit is being cleared: going from 6 to 2 gives 6 & ~2 = 4, and a body at rest
    // wakes because it may now move. Going from 2 to 6 gives 0 and lets it sleep.
    if ((m_Constraints & ~constraints) != 0)
        WakeUp();
    const bool same = constraints == m_Constraints;
    m_Constraints = constraints;
    // An unchanged mask still passes when there is an actor, which is how Create and AwakeFromLoad
    // put the constraints on an actor that has not seen them.
    if (!same || m_Actor != nullptr)
        UpdateMassProperties();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    SetConstraints(freeze ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation));
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    // Frozen axes are cleared before the kit sees the value, so a script cannot push the body
    // along them. True wakes a sleeping body.
    m_Actor->setLinearVelocity(ToPx(RigidbodyZeroFrozenAxes(velocity, m_Constraints, kFreezePositionX)), true);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    m_Actor->setAngularVelocity(ToPx(RigidbodyZeroFrozenAxes(velocity, m_Constraints, kFreezeRotationX)), true);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetCenterOfMass(const Vector3f& centre)
{
    if (m_Actor == nullptr)
        return;
    physx::PxTransform massPose = m_Actor->getCMassLocalPose();
    massPose.p = ToPx(centre);
    m_Actor->setCMassLocalPose(massPose);
    // Cleared before the update; otherwise UpdateMassProperties would derive a centre from the
    // shapes and overwrite the one just set. An implicit tensor is worked out again for the new
    // centre.
    m_ImplicitCom = false;
    UpdateMassProperties();
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getCMassLocalPose().p) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getGlobalPose().transform(m_Actor->getCMassLocalPose().p)) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_ImplicitTensor = false;
    // Written as a negated "all greater" test so that NaN is refused as well. A tensor of (1, 0,
    // 1) is refused because of y.
    if (!(tensor.x > kRigidbodyTensorEpsilon && tensor.y > kRigidbodyTensorEpsilon && tensor.z > kRigidbodyTensorEpsilon))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToPx(tensor));
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getMassSpaceInertiaTensor()) : Vector3f(1.0f, 1.0f, 1.0f);
}

// Turns only the axes the tensor refers to; the centre of mass in the same pose is read back and
// kept.
void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_ImplicitTensor = false;
    if (m_Actor == nullptr)
        return;
    physx::PxTransform massPose = m_Actor->getCMassLocalPose();
    massPose.q = ToPx(rotation);
    m_Actor->setCMassLocalPose(massPose);
}

void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    m_CollisionDetection = mode;
    // Compared with the mode the shapes were built with, not with the old field, because Transfer
    // and Reset write the field directly. After loading, passing the field's own value still
    // triggers the rebuild when it is needed.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_AppliedCollisionDetection = mode;
    // The colliders rebuild their shapes with the new mode; shape creation sets the actor's flag.
    RecreateShapeColliders();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (detect == m_AppliedDetectCollisions)
        return;
    m_AppliedDetectCollisions = detect;
    RecreateShapeColliders();
}

void Rigidbody::SetMaxAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setMaxAngularVelocity(velocity);
}

// Changes one half of the kinematic target, or both; a null argument keeps that half.
void Rigidbody::MoveKinematicTarget(const Vector3f* position, const Quaternionf* rotation)
{
    if (!m_InScene || m_Actor == nullptr)
        return;
    physx::PxTransform target;
    // Starting from a pending target lets calls add up: MovePosition followed by MoveRotation
    // before the next step reaches both. Without a target the present pose fills the other half.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    if (position != nullptr)
        target.p = ToPx(*position);
    if (rotation != nullptr)
        target.q = ToPx(*rotation);
    m_Actor->setKinematicTarget(target);
}

bool Rigidbody::RotationValid(const Quaternionf& rotation) const
{
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w);
    // A length of 0.995 passes, 1.02 does not, and an all-zero rotation has length 0 and is
    // refused. The finite test catches NaN and infinity.
    if (std::isfinite(length) && std::fabs(length - 1.0f) < 0.01f)
        return true;
    ErrorStringObject("Rotation quaternions must be unit length.", GetInstanceID());
    return false;
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.p = ToPx(position);
    // A kinematic body needs its target moved as well as its pose, or the next step would take it
    // back towards the old target. A dynamic body jumps, so interpolation must not blend across
    // the gap.
    if (m_Actor->isKinematic())
    {
        MoveKinematicTarget(&position, nullptr);
        m_PoseFromTransform = false;
    }
    else
        DisableInterpolationUntilNextStep();
    m_Actor->setGlobalPose(pose);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getGlobalPose().p) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !RotationValid(rotation))
        return;
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToPx(rotation);
    if (m_Actor->isKinematic())
    {
        MoveKinematicTarget(nullptr, &rotation);
        m_PoseFromTransform = false;
    }
    else
        DisableInterpolationUntilNextStep();
    m_Actor->setGlobalPose(pose);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getGlobalPose().q) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    // Unlike SetPosition, this leaves the pose alone for a kinematic body: the step carries it to
    // the target. A dynamic body has no target, and its pose changes at once.
    if (m_Actor->isKinematic())
    {
        MoveKinematicTarget(&position, nullptr);
        m_PoseFromTransform = false;
        return;
    }
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.p = ToPx(position);
    m_Actor->setGlobalPose(pose);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !RotationValid(rotation))
        return;
    if (m_Actor->isKinematic())
    {
        MoveKinematicTarget(nullptr, &rotation);
        m_PoseFromTransform = false;
        return;
    }
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToPx(rotation);
    m_Actor->setGlobalPose(pose);
}

// Whether a push can have an effect. Zero is turned away because the kit calls that follow wake
// the body, and a script adding a zero force each frame would keep it from ever sleeping.
bool Rigidbody::TakesPush(const Vector3f& amount) const
{
    return m_InScene && m_Actor != nullptr && !m_Actor->isKinematic() && !(amount.x == 0.0f && amount.y == 0.0f && amount.z == 0.0f);
}

void Rigidbody::AddForce(const Vector3f& force, int32_t mode)
{
    if (!TakesPush(force))
        return;
    physx::PxVec3 value;
    const physx::PxForceMode kitMode = MassForce(force, mode, m_Mass, value);
    m_Actor->addForce(value, kitMode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int32_t mode)
{
    if (!TakesPush(torque))
        return;
    m_Actor->addTorque(ToPx(torque), RigidbodyForceMode(mode), true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int32_t mode)
{
    if (!TakesPush(force))
        return;
    physx::PxVec3 value;
    // addForceAtPos accepts only force and impulse, which are the two modes MassForce returns.
    const physx::PxForceMode kitMode = MassForce(force, mode, m_Mass, value);
    physx::PxRigidBodyExt::addForceAtPos(*m_Actor, value, ToPx(position), kitMode, true);
}

void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->putToSleep();
}

void Rigidbody::WakeUp()
{
    // The kit allows waking only for a dynamic actor that is in a scene.
    if (m_Actor != nullptr && !m_Actor->isKinematic() && m_Actor->getScene() != nullptr)
        m_Actor->wakeUp();
}

bool Rigidbody::IsSleeping() const
{
    // A body without an actor counts as asleep.
    return m_Actor == nullptr || m_Actor->isSleeping();
}

void Rigidbody::OnTransformChangedMessage(MessageData& data)
{
    OnTransformChanged(data.data.intValue);
}

void Rigidbody::OnTransformChanged(int32_t changeBits)
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const bool kinematic = m_Actor->isKinematic();
    // While the manager's flag is off, an awake dynamic body is driven by the simulation and
    // ignores its Transform. A sleeping one still follows, as do kinematic bodies.
    if (!kinematic && !PhysicsManager::GetColliderTransformMessages() && !m_Actor->isSleeping())
        return;
    Transform* transform = GetGameObject().GetTransform<Transform>();
    if (transform == nullptr)
        return;
    const bool position = (changeBits & kRigidbodyChangedPosition) != 0;
    const bool rotation = (changeBits & kRigidbodyChangedRotation) != 0;
    // Bits 1 and 2 together, or a scale change, take over the whole pose. Bit 1 alone moves the
    // actor and keeps its rotation; bit 64 alone changes nothing.
    const bool whole = (position && rotation) || (changeBits & kRigidbodyChangedScale) != 0;
    if (!whole && !position && !rotation)
        return;
    physx::PxTransform pose = m_Actor->getGlobalPose();
    const Vector3f worldPosition = transform->GetPosition();
    const Quaternionf worldRotation = transform->GetRotation();
    if (whole || position)
        pose.p = ToPx(worldPosition);
    if (whole || rotation)
        pose.q = ToPx(worldRotation);
    if (!pose.isValid())
        return;
    if (kinematic)
    {
        // Bits 65 (position by animation) set only the target, so the body travels there during
        // the step. Without bit 64 the pose jumps there at once as well.
        if ((changeBits & kRigidbodyChangedByAnimation) == 0)
            m_Actor->setGlobalPose(pose);
        if (m_InScene)
            MoveKinematicTarget(whole || position ? &worldPosition : nullptr, whole || rotation ? &worldRotation : nullptr);
        m_PoseFromTransform = true;
        return;
    }
    m_Actor->setGlobalPose(pose);
    DisableInterpolationUntilNextStep();
}

void Rigidbody::OnAnimatorMoveMessage(MessageData& data)
{
    if (data.data.pointer != nullptr)
        OnAnimatorMove(*static_cast<RootMotionData*>(data.data.pointer));
}

void Rigidbody::OnAnimatorMove(RootMotionData& motion)
{
    if (m_Actor == nullptr || motion.didApply)
        return;
    // Marks the motion as used, so that another receiver of the same record can see it has been
    // applied.
    motion.didApply = true;
    if (m_Actor->isKinematic())
    {
        // The two calls add up in the kinematic target: the second starts from the position the
        // first has put there.
        SetPosition(GetPosition() + motion.deltaPosition);
        SetRotation(motion.targetRotation);
        return;
    }
    // The vertical speed in the body's frame keeps the gravity-driven part by the weight.
    const physx::PxQuat rotation = m_Actor->getGlobalPose().q;
    // The frame's movement divided by its duration is the speed the animation asks for, turned
    // into the body's own axes.
    const physx::PxVec3 wanted = rotation.rotateInv(ToPx(motion.deltaPosition * GetTimeManager().GetInvDeltaTime()));
    const physx::PxVec3 current = rotation.rotateInv(m_Actor->getLinearVelocity());
    const float weight = motion.gravityWeight;
    // Weight 1 keeps the body's present vertical speed, weight 0 takes the animation's. With
    // present -4, wanted 2 and weight 0.25 the result is -4 * 0.25 + 2 * 0.75 = 0.5.
    const physx::PxVec3 blended(wanted.x, current.y * weight + wanted.y * (1.0f - weight), wanted.z);
    if ((m_Actor->getActorFlags() & physx::kPxActorDisableGravity) == 0)
        if (PhysicsManager* manager = TryGetPhysicsManager())
            AddForce(manager->GetGravity() * -(1.0f - weight), 0);
    SetVelocity(FromPx(rotation.rotate(blended)));
    // MoveRotation, not SetRotation, so that the turn does not switch off the body's interpolation
    // every frame.
    MoveRotation(motion.targetRotation);
}

// Replaces the report bits on all shapes of the actor, which must exist. The shapes are read in
// pages: 20 of them come as 8, 8 and 4. Writing filter data leaves the shape list as it is, so the
// offsets stay valid.
void Rigidbody::ApplyFilterReportBits(uint32_t reportBits)
{
    physx::PxShape* batch[kRigidbodyShapeBatch];
    for (physx::PxU32 start = 0; start < m_Actor->getNbShapes(); start += kRigidbodyShapeBatch)
    {
        const physx::PxU32 count = m_Actor->getShapes(batch, kRigidbodyShapeBatch, start);
        for (physx::PxU32 i = 0; i < count; ++i)
        {
            physx::PxFilterData data = batch[i]->getSimulationFilterData();
            // The low byte is the layer the filter shader looks up and must survive: 0x21405 with
            // the stay bits becomes 0x21C05.
            data.word0 = (data.word0 & 0xFFu) | reportBits;
            batch[i]->setSimulationFilterData(data);
        }
    }
}

void Rigidbody::SetChangeNotificationMask(uint32_t mask)
{
    if (m_Actor == nullptr)
        return;
    // Stay is tested first because its bits include those of enter and exit. With neither handler
    // the bits become 0 and contacts are no longer reported for this body's sake.
    const uint32_t reportBits = (mask & kChangeNotificationCollisionStay) != 0       ? kRigidbodyReportStay
                                : (mask & kChangeNotificationCollisionEnterExit) != 0 ? kRigidbodyReportEnterExit
                                                                                      : 0u;
    if ((mask & kChangeNotificationTrigger) != 0)
        if (PhysicsManager* manager = TryGetPhysicsManager())
            manager->TriggerStayWantedForBody(this);
    ApplyFilterReportBits(reportBits);
}

void Rigidbody::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    const bool active = IsActive();
    Create(active);
    if (m_Actor == nullptr)
        return;
    // Transfer writes the fields without touching the actor, so the stored settings are replayed
    // through the setters here. With bit 0 of the mode set this is skipped.
    if ((mode & 1) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        SetConstraints(m_Constraints);
    }
    // m_Interpolate can also have been loaded directly, and Create may have returned early without
    // bringing the record up to date.
    UpdateInterpolationRegistration();
    if (active)
        SyncWithTransform();
    if (!m_IsKinematic)
        m_PoseFromTransform = false;
    // Colliders below that found another body or none while this one was inactive come to it.
    if ((mode & kAwakeFromLoadActivation) != 0)
        if (Transform* transform = GetGameObject().GetTransform<Transform>())
        {
            MessageData data;
            transform->BroadcastMessage(kForceRecreateCollider, data);
        }
    // Needs m_InScene as Create has left it; an inactive body is taken out of the depth lists.
    UpdateDepthRegistration();
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (PhysicsManager* manager = TryGetPhysicsManager())
        manager->ForgetTriggerPairsOfBody(this);
    // An inactive body keeps its state on an actor outside the scene.
    if (operation != kDeactivateHierarchyWillBeDestroyed)
        Create(false);
    // ReleaseActor does this as well, but it has not run if Create was skipped or found the actor
    // already outside the scene.
    m_DepthListNode.RemoveFromList();
}

void Rigidbody::CleanupBeforeDestroy()
{
    // Nothing is reattached during destruction. The destructor's own call then finds no actor
    // left.
    ReleaseActor(false);
    Super::CleanupBeforeDestroy();
}
