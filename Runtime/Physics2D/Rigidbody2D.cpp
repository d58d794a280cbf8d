/*
 * Ties a 2D body component to a Box2D body: the component keeps the settings, and its setters
 * store them first and push them to m_Body when it exists. Create builds the body from the
 * settings and the transform, Deactivate takes it down, and m_Body is null outside that span.
 * Transform messages either teleport the body or, for animated changes, go through MovePosition
 * and MoveRotation, which put the body's own velocity aside until the matching Restore call.
 * ResetMassData and UpdateConstraints call each other, because the freeze joints are anchored at
 * the centre of mass. m_Pose carries the pending moves, the last known transform pose and the
 * history for interpolation.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
// The animator's root-motion record is plain data shared with the 3D body.
#include "Runtime/Misc/RootMotionData.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D, s_Rigidbody2DTransfer);

// Kept above zero because Box2D replaces a mass of zero or less by 1.
constexpr float kBody2DMinMass = 1e-4f;
constexpr float kBody2DMax = 1e6f;
constexpr float kBody2DRadiansToDegrees = 57.29578f;
// Bits of the integer carried by the transform message; several can be set at once, and
// TransformChanged tests each on its own.
constexpr int32_t kBody2DChangedPosition = 1;
constexpr int32_t kBody2DChangedRotation = 2;
constexpr int32_t kBody2DChangedByAnimation = 0x40;
constexpr int32_t kBody2DChangedParent = 0x80;

// The callers divide by the result, so the fallback without a time manager is a usable step and
// not zero.
float Body2DFixedDeltaTime()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

void InitializeRigidbody2DClass()
{
    RegisterObjectTransferFunctions(Rigidbody2D::kClassID, &s_Rigidbody2DTransfer);
    // The parameter kind given here has to match what the handler reads from the message: an
    // integer for transform changes, a record pointer for the animator.
    RegisterMessageHandler(Rigidbody2D::kClassID, kOnTransformChanged,
                           &MessageThunk<Rigidbody2D, &Rigidbody2D::OnTransformChangedMessage>, kMessageParamInt);
    RegisterMessageHandler(Rigidbody2D::kClassID, kOnLayersChanged, &MessageThunkNoData<Rigidbody2D, &Rigidbody2D::OnLayersChanged>,
                           kMessageParamNone);
    RegisterMessageHandler(Rigidbody2D::kClassID, kOnAnimatorMoveBuiltin,
                           &MessageThunk<Rigidbody2D, &Rigidbody2D::OnAnimatorMoveMessage>, kMessageParamAnimatorMove);
}

void CleanupRigidbody2DClass()
{
    RegisterObjectTransferFunctions(Rigidbody2D::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(Rigidbody2D, &InitializeRigidbody2DClass, nullptr, &CleanupRigidbody2DClass)

float Rotation2DAngle(const Quaternionf& rotation)
{
    // q and -q are the same rotation, so the sign is moved to keep w non-negative and the result
    // within -pi to pi. A quarter turn has z = w = 0.7071 and gives 2 * atan2(0.7071, 0.7071) =
    // pi/2; with both negated it gives the same. The x and y parts are ignored.
    const float z = rotation.w < 0.0f ? -rotation.z : rotation.z;
    return 2.0f * std::atan2(z, std::fabs(rotation.w));
}

// Walks from the object up through its parents and returns the nearest body that is not the
// excluded one and whose object is active. A body on an inactive object does not end the search;
// the walk goes on to the parent. Null when the root is passed without a match.
Rigidbody2D* FindAttachedRigidbody2D(GameObject* gameObject, const Rigidbody2D* excluded)
{
    for (GameObject* current = gameObject; current != nullptr;)
    {
        Rigidbody2D* body = static_cast<Rigidbody2D*>(current->QueryComponentByClassID(Rigidbody2D::kClassID));
        if (body != nullptr && body != excluded && current->IsActive())
            return body;
        Transform* parent = current->GetTransform<Transform>() != nullptr ? current->GetTransform<Transform>()->GetParent() : nullptr;
        current = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return nullptr;
}

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Vorna::Component(label, mode), m_UseAutoMass(false), m_Mass(1.0f), m_LinearDrag(0.0f), m_AngularDrag(0.05f), m_GravityScale(1.0f),
      m_IsKinematic(false), m_Interpolate(0), m_SleepingMode(1), m_CollisionDetection(0), m_Constraints(0), m_DepthListNode(this)
{
    // The pose record is linked into a list of its own, so it needs a way back to its body.
    m_Pose.owner = this;
}

Rigidbody2D::~Rigidbody2D()
{
    // Deactivate also detaches the colliders and the joints, so it has to run while the members
    // are still alive. The list nodes are unlinked below even if there never was a body.
    if (m_Body != nullptr)
        Deactivate(kDeactivateComponentWillBeDestroyed);
    m_DepthListNode.RemoveFromList();
    m_Pose.RemoveFromList();
}

template<class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    // The order, the names and the Align calls make up the stored layout, so a change here needs a
    // new version and a branch for older data.
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_UseAutoMass, "m_UseAutoMass");
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints");
    if (transfer.IsOldVersion(1))
    {
        // Version 1 data stored frozen rotation as a separate bool. It decides the rotation bit in
        // both directions, and the other constraint bits are kept.
        bool fixedAngle = false;
        transfer.Transfer(fixedAngle, "m_FixedAngle");
        m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation);
    }
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Numbers are pulled to the nearest limit, while an unknown mode below falls back to its
    // default, since the nearest mode would have an unrelated meaning.
    m_Mass = std::clamp(m_Mass, kBody2DMinMass, kBody2DMax);
    m_LinearDrag = std::clamp(m_LinearDrag, 0.0f, kBody2DMax);
    m_AngularDrag = std::clamp(m_AngularDrag, 0.0f, kBody2DMax);
    m_GravityScale = std::clamp(m_GravityScale, -kBody2DMax, kBody2DMax);
    if (m_Interpolate > 2)
        m_Interpolate = 0;
    if (m_SleepingMode > 2)
        m_SleepingMode = 1;
    if (m_CollisionDetection > 1)
        m_CollisionDetection = 0;
}

void Rigidbody2D::Reset()
{
    Super::Reset();
    // The same defaults as in the constructor; the two lists have to be kept in step. The fields
    // alone change here, not a live body.
    m_UseAutoMass = false;
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_IsKinematic = false;
    m_Interpolate = 0;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
    m_Constraints = 0;
}

// Collapses the pose history onto the last written pose, so that interpolation has no earlier pose
// to blend from after a jump.
void Rigidbody2D::ResetPoseToWritten()
{
    m_Pose.hasPreviousPose = false;
    m_Pose.lastPosition = m_Pose.previousPosition = m_Pose.writtenPosition;
    m_Pose.lastRotation = m_Pose.previousRotation = m_Pose.writtenRotation;
}

void Rigidbody2D::Create()
{
    b2World* world = GetPhysics2DB2World();
    // Calling this again with a live body does nothing, which lets AwakeFromLoad call it each time
    // the component is active.
    if (m_Body != nullptr || world == nullptr)
        return;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.allowSleep = m_SleepingMode != 0;
    def.awake = m_SleepingMode != 2;
    // Set in the definition so that UpdateConstraints, reached through ResetMassData below, finds
    // the flag already equal and goes straight to the joints.
    def.fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    def.bullet = m_CollisionDetection == 1;
    // Leads from a Box2D body back to its component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.gravityScale = m_GravityScale;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        const Transform& transform = *gameObject->GetTransform<Transform>();
        // The written pose is filled from the transform first, because ResetPoseToWritten copies
        // it into the history further down. Without an active object the body starts at the
        // definition's default, the origin.
        m_Pose.writtenPosition = transform.GetPosition();
        m_Pose.writtenRotation = transform.GetRotation();
        def.position.Set(m_Pose.writtenPosition.x, m_Pose.writtenPosition.y);
        def.angle = Rotation2DAngle(m_Pose.writtenRotation);
    }
    m_Body = world->CreateBody(&def);
    // There are no fixtures yet, so this uses the fallback mass properties; it also creates the
    // freeze joints.
    ResetMassData();
    ResetPoseToWritten();
    if (Physics2DManager* manager = GetPhysics2DManagerInstance())
        manager->RegisterRigidbody(*this);
}

// The mode bits choose the work. Mode 0 pushes the settings and refilters; mode 4 skips the
// settings but recreates the colliders and refilters; mode 0x10 pushes the settings and refilters;
// mode 1 does no more than create the body.
void Rigidbody2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (IsActive())
        Create();
    if ((mode & 5) == 0)
    {
        // SetMass refuses and warns under auto mass, so that case goes to ResetMassData directly.
        if (m_UseAutoMass)
            ResetMassData();
        else
            SetMass(m_Mass);
        m_LinearDrag = std::clamp(m_LinearDrag, 0.0f, kBody2DMax);
        m_AngularDrag = std::clamp(m_AngularDrag, 0.0f, kBody2DMax);
        // A pending move holds the damping at zero. The new drag is in the field already, and the
        // Restore call applies it.
        if (m_Body != nullptr && !m_Pose.linearMovePending)
            m_Body->SetLinearDamping(m_LinearDrag);
        if (m_Body != nullptr && !m_Pose.angularMovePending)
            m_Body->SetAngularDamping(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        ResetPoseToWritten();
        if (m_Body != nullptr)
            m_Body->SetBullet(m_CollisionDetection == 1);
        SetSleepMode(m_SleepingMode);
    }
    if ((mode & 4) != 0)
        RecreateColliders();
    if (mode == 0 || (mode & 0x14) != 0)
        RefilterColliders();
}

void Rigidbody2D::SetMass(float mass)
{
    if (m_UseAutoMass)
    {
        WarningStringObject("Mass cannot be set on the rigid-body when it is using auto-mass.", GetInstanceID());
        return;
    }
    m_Mass = std::clamp(mass, kBody2DMinMass, kBody2DMax);
    if (m_Body != nullptr)
        ResetMassData();
}

// Gathers the mass, centre and inertia of the solid fixtures, then scales the inertia to the
// component's mass. Needed after each change that makes Box2D recompute the mass from fixture
// densities, such as a new body type or fixed rotation, since that drops m_Mass.
void Rigidbody2D::ResetMassData()
{
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() == b2_dynamicBody)
    {
        float total = 0.0f;
        b2Vec2 centre(0.0f, 0.0f);
        float inertia = 0.0f;
        for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            // Sensors and fixtures without density add no weight and do not shift the centre.
            if (fixture->GetDensity() == 0.0f || fixture->IsSensor())
                continue;
            b2MassData data;
            fixture->GetMassData(&data);
            total += data.mass;
            centre += data.mass * data.center;
            inertia += data.I;
        }
        // The sum is weighted by mass: 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3. Without any
        // weight the body acts as mass 1 centred on its origin, which also avoids a division by
        // zero.
        if (total > 0.0f)
            centre *= 1.0f / total;
        else
        {
            total = 1.0f;
            centre.SetZero();
        }
        // Under auto mass the fixtures decide m_Mass. Otherwise their total serves just as the
        // ratio for scaling the inertia.
        if (m_UseAutoMass)
        {
            m_Mass = std::clamp(total, kBody2DMinMass, kBody2DMax);
            total = m_Mass;
        }
        // The library takes the inertia about the body origin and moves it to the centre.
        b2MassData mass;
        mass.mass = m_Mass;
        mass.center = centre;
        // Fixture inertias are about the body origin. With total 2, centre (1, 0), inertia 2.5 and
        // m_Mass 4, the centred value is (2.5 - 2) * 4 / 2 = 1; the next line adds 4 * 1 and
        // passes 5, from which Box2D takes the 4 off again.
        const float centred = inertia > 0.0f ? (inertia - total * b2Dot(centre, centre)) * m_Mass / total : 1.0f;
        mass.I = (m_Constraints & kFreezeRotation) != 0 ? 0.0f : centred + m_Mass * b2Dot(centre, centre);
        m_Body->SetMassData(&mass);
    }
    // The centre of mass may have moved, so the joints anchored there are rebuilt. This also runs
    // for bodies that are not dynamic.
    UpdateConstraints(false);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = std::clamp(scale, -kBody2DMax, kBody2DMax);
    // An unchanged scale returns early so that a sleeping body is not woken for nothing. A new
    // scale of 0 does not wake it either.
    if (m_Body == nullptr || std::fabs(m_Body->GetGravityScale() - m_GravityScale) <= 1e-6f)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    // The colliders are copied out first, so the loop does not walk the fixture list while
    // fixtures are being recreated.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        collider->Recreate(true, nullptr);
    const b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (m_Body->GetType() != type)
    {
        m_Body->SetType(type);
        // SetType makes Box2D recompute the mass from the fixtures, so the component's mass is put
        // back.
        ResetMassData();
    }
    if (!kinematic)
        return;
    // During a pending move the live velocity is what carries the body to its target, so the saved
    // velocities are cleared instead and the later Restore puts back zero.
    if (m_Pose.linearMovePending || m_Pose.angularMovePending)
    {
        m_Pose.savedLinearVelocity = Vector2f();
        m_Pose.savedAngularVelocity = 0.0f;
        return;
    }
    m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(0.0f);
}

// Mode 0 forbids sleeping. Modes 1 and 2 act alike here; they differ in Create, where 2 starts the
// body asleep.
void Rigidbody2D::SetSleepMode(uint8_t mode)
{
    m_SleepingMode = mode;
    if (m_Body == nullptr)
        return;
    m_Body->SetSleepingAllowed(mode != 0);
    if (mode == 0)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetSleeping(bool sleep)
{
    // Putting a body to sleep also makes Box2D clear its velocities and accumulated forces.
    if (m_Body != nullptr)
        m_Body->SetAwake(!sleep);
}

void Rigidbody2D::SetConstraints(int32_t constraints)
{
    m_Constraints = constraints;
    if (m_Body == nullptr)
        return;
    // Box2D drops the angular velocity and recomputes the mass when this flag changes.
    // ResetMassData restores the mass and ends in UpdateConstraints, which rebuilds the position
    // joints.
    m_Body->SetFixedRotation((constraints & kFreezeRotation) != 0);
    ResetMassData();
}

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

bool Rigidbody2D::IsBodyActive() const
{
    return m_Body != nullptr && m_Body->IsEnabled();
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f();
    // While a move is pending the live velocity is the one made up to reach the target, so callers
    // get the body's own velocity from before the move.
    if (m_Pose.linearMovePending)
        return m_Pose.savedLinearVelocity;
    return Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0.0f;
    // Box2D and the saved value use radians; callers receive degrees. MoveRotation, in contrast,
    // takes radians.
    const float radians = m_Pose.angularMovePending ? m_Pose.savedAngularVelocity : m_Body->GetAngularVelocity();
    return radians * kBody2DRadiansToDegrees;
}

// Sleeping bodies and bodies that are not dynamic ignore the call; a force does not wake a body.
void Rigidbody2D::AddForce(const Vector2f& force, bool impulse)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !m_Body->IsAwake())
        return;
    // An impulse changes the velocity at once by force / mass: (6, 0) on mass 3 adds 2 along x. A
    // plain force is accumulated and takes effect in the next step.
    if (impulse)
        m_Body->SetLinearVelocity(m_Body->GetLinearVelocity() + (1.0f / m_Body->GetMass()) * b2Vec2(force.x, force.y));
    else
        m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), false);
}

// Reaches the target through one step of velocity, not a teleport, so the body still meets
// contacts on its way.
void Rigidbody2D::MovePosition(const Vector2f& target)
{
    if (m_Body == nullptr)
        return;
    // A second call before the restore must not save the first move's artificial velocity, so
    // saving happens once.
    if (!m_Pose.linearMovePending)
        m_Pose.savedLinearVelocity = Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
    if (m_Body->GetType() != b2_staticBody)
    {
        // A target 0.1 away with a step of 0.02 needs a velocity of 5.
        const b2Vec2 velocity = (1.0f / Body2DFixedDeltaTime()) * (b2Vec2(target.x, target.y) - m_Body->GetPosition());
        if (velocity.LengthSquared() > 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetLinearVelocity(velocity);
    }
    // Damping would slow the body and leave it short of the target; RestoreLinearVelocity sets the
    // drag again.
    m_Body->SetLinearDamping(0.0f);
    m_Pose.linearMovePending = true;
}

void Rigidbody2D::MoveRotation(float angle)
{
    if (m_Body == nullptr)
        return;
    // Wraps the difference to the shorter way round: from 3.0 to -3.0 the plain difference is -6,
    // the wrapped one about 0.283.
    const float delta = std::atan2(std::sin(angle - m_Body->GetAngle()), std::cos(angle - m_Body->GetAngle()));
    if (!m_Pose.angularMovePending)
        m_Pose.savedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
    {
        const float omega = delta / Body2DFixedDeltaTime();
        if (omega * omega > 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(omega);
    }
    m_Body->SetAngularDamping(0.0f);
    m_Pose.angularMovePending = true;
}

void Rigidbody2D::RestoreLinearVelocity()
{
    if (!m_Pose.linearMovePending)
        return;
    // Cleared before the body check, so a pending move does not outlive a body that is gone.
    m_Pose.linearMovePending = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != b2_staticBody)
    {
        const b2Vec2 saved(m_Pose.savedLinearVelocity.x, m_Pose.savedLinearVelocity.y);
        if (saved.LengthSquared() > 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetLinearVelocity(saved);
    }
    m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::RestoreAngularVelocity()
{
    if (!m_Pose.angularMovePending)
        return;
    m_Pose.angularMovePending = false;
    if (m_Body == nullptr)
        return;
    // The same condition as in MoveRotation, so a velocity is put back just where one could have
    // been set.
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
    {
        if (m_Pose.savedAngularVelocity != 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(m_Pose.savedAngularVelocity);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

// Appends each attached collider once and returns how many were added; entries already in the
// array stay untouched. The order is by address, so callers must not rely on it.
int32_t Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& out) const
{
    if (m_Body == nullptr)
        return 0;
    const size_t start = out.size();
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        if (fixture->GetUserData().pointer != 0)
            out.push_back(reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer));
    // A collider with several fixtures turns up once per fixture. Sorting brings the repeats
    // together for unique, and the resize cuts off the leftovers.
    std::sort(out.begin() + start, out.end());
    out.resize_uninitialized(size_t(std::unique(out.begin() + start, out.end()) - out.begin()));
    return int32_t(out.size() - start);
}

void Rigidbody2D::RecreateColliders()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    // Goes by the components of this object, not by fixtures, so colliders without fixtures are
    // reached too, but not those on child objects. They are collected before any is recreated.
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        if (IsDerivedFrom(gameObject->GetComponentClassIDAtIndex(i), Collider2D::kClassID))
            colliders.push_back(static_cast<Collider2D*>(&gameObject->GetComponentAtIndex(i)));
    for (Collider2D* collider : colliders)
        if (collider->GetEnabled())
            collider->Recreate(false, nullptr);
}

void Rigidbody2D::RefilterColliders()
{
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    // A count above zero also proves that m_Body is not null, which the wake-up at the end relies
    // on.
    if (GetAttachedColliders(colliders) == 0)
        return;
    for (Collider2D* collider : colliders)
        if (collider->GetEnabled() && !collider->m_UsedByEffector && collider->HasFixtures())
            collider->Refilter();
    m_Body->SetAwake(true);
}

void Rigidbody2D::DestroyFreezeJoints()
{
    b2World* world = GetPhysics2DB2World();
    for (b2Joint** joint : {&m_FreezeJointX, &m_FreezeJointY})
    {
        // Without a world there is nothing to destroy, but the pointers are still cleared so that
        // they cannot be used again.
        if (*joint != nullptr && world != nullptr)
            world->DestroyJoint(*joint);
        *joint = nullptr;
    }
}

void Rigidbody2D::UpdateConstraints(bool destroyOnly)
{
    if (m_Body == nullptr)
        return;
    // Changing fixed rotation resets the mass, so only a change is passed on.
    if (m_Body->IsFixedRotation() != ((m_Constraints & kFreezeRotation) != 0))
    {
        m_Body->SetFixedRotation((m_Constraints & kFreezeRotation) != 0);
        // ResetMassData comes back into this method with the flags now equal and builds the joints
        // in that nested call, hence the return.
        ResetMassData();
        return;
    }
    // The joints are rebuilt, not adjusted, because each is anchored at the centre of mass as it
    // was on creation.
    DestroyFreezeJoints();
    b2World* world = GetPhysics2DB2World();
    // Box2D does not allow joints to be created while the world is in a step.
    if (destroyOnly || world == nullptr || world->IsLocked())
        return;
    for (int axis = 0; axis < 2; ++axis)
    {
        if ((m_Constraints & (axis == 0 ? kFreezePositionX : kFreezePositionY)) == 0)
            continue;
        b2WheelJointDef def;
        // The axis is the direction left free: freezing x gives the axis (0, 1), so the body can
        // still slide along y. With both joints no translation is left, while rotation stays free.
        def.Initialize(GetPhysics2DGroundBody(), m_Body, m_Body->GetWorldCenter(), axis == 0 ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
        // Box2D would otherwise suppress contacts between this body and colliders attached to the
        // ground body.
        def.collideConnected = true;
        def.enableMotor = false;
        def.maxMotorTorque = 0.0f;
        def.motorSpeed = 0.0f;
        // Frequency 0: no spring, so the body slides only along the axis.
        def.stiffness = 0.0f;
        def.damping = 0.0f;
        (axis == 0 ? m_FreezeJointX : m_FreezeJointY) = world->CreateJoint(&def);
    }
}

// Moves the Box2D body alone to the origin at rest; the transform and the pose history are left as
// they are.
void Rigidbody2D::ResetBodyPose()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() == b2_staticBody)
        return;
    m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(0.0f);
}

// Shifts the history by one: the last pose becomes the one to blend from, before a new last pose
// is stored.
void Rigidbody2D::StartInterpolationStep()
{
    m_Pose.previousPosition = m_Pose.lastPosition;
    m_Pose.previousRotation = m_Pose.lastRotation;
    m_Pose.hasPreviousPose = true;
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (m_Body == nullptr)
        return;
    // DestroyBody frees the fixtures still attached, so the colliders have to let go of theirs
    // first. If the object stays active they are recreated and told which body is leaving;
    // otherwise their fixtures are just removed.
    if (m_Body->GetFixtureList() != nullptr)
    {
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetAttachedColliders(colliders);
        const bool active = IsActive();
        for (Collider2D* collider : colliders)
        {
            if (active)
                collider->Recreate(false, this);
            else
                collider->RemoveFixtures(false);
        }
    }
    Physics2DManager* manager = GetPhysics2DManagerInstance();
    if (manager != nullptr)
        manager->ForgetBodyContacts(this);
    // Has to come before DestroyBody, which would destroy the attached joints itself and leave
    // both joint pointers dangling.
    DestroyFreezeJoints();
    if (b2World* world = GetPhysics2DB2World())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
    if (manager != nullptr)
        manager->UnregisterRigidbody(*this);
    else
    {
        // With the manager gone, nobody else unlinks the nodes from its lists.
        m_DepthListNode.RemoveFromList();
        m_Pose.RemoveFromList();
    }
}

void Rigidbody2D::OnTransformChangedMessage(MessageData& data)
{
    TransformChanged(data.data.intValue);
}

void Rigidbody2D::OnLayersChanged()
{
    // Box2D skips contacts in which no body is awake, so a sleeping body would not have its
    // contacts looked at again.
    if (m_Body != nullptr && !m_Body->IsAwake())
        m_Body->SetAwake(true);
}

void Rigidbody2D::TransformChanged(int32_t flags)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManagerInstance();
    const bool messagesEnabled = manager == nullptr || manager->AreTransformMessagesEnabled();
    // With messages switched off, the component's own transform writes and changes to sleeping
    // bodies are dropped. Kinematic and awake bodies still follow the transform unless the write
    // is their own.
    if (!messagesEnabled && (m_Pose.writingTransform || (m_Body->GetType() != b2_kinematicBody && !m_Body->IsAwake())))
        return;
    if ((flags & kBody2DChangedParent) != 0 && manager != nullptr)
        manager->RegisterRigidbody(*this);
    // Animated changes become velocities so that the body pushes what is in its way; a static body
    // cannot have a velocity and is teleported.
    const bool moveByVelocity = (flags & kBody2DChangedByAnimation) != 0 && m_Body->GetType() != b2_staticBody;
    const Transform& transform = *GetGameObject().GetTransform<Transform>();
    const Vector3f position = transform.GetPosition();
    bool realMove = (flags & kBody2DChangedPosition) != 0;
    // Under interpolation mode 1 a position within 1e-4 of the written one is an echo, not a move:
    // with x written as 2.0, 2.00005 is ignored and 2.001 counts. This has to be compared before
    // writtenPosition is overwritten below.
    if (realMove && m_Pose.hasPreviousPose && m_Interpolate == 1 && std::fabs(position.x - m_Pose.writtenPosition.x) <= 1e-4f &&
        std::fabs(position.y - m_Pose.writtenPosition.y) <= 1e-4f)
        realMove = false;
    if ((flags & (kBody2DChangedPosition | kBody2DChangedRotation)) != 0)
    {
        m_Pose.writtenPosition = position;
        m_Pose.writtenRotation = transform.GetRotation();
        // The part that did not change is taken from the body, not from the transform, which may
        // show an interpolated pose.
        const b2Vec2 target = (flags & kBody2DChangedPosition) != 0 ? b2Vec2(position.x, position.y) : m_Body->GetPosition();
        const float angle = (flags & kBody2DChangedRotation) != 0 ? Rotation2DAngle(m_Pose.writtenRotation) : m_Body->GetAngle();
        if ((flags & kBody2DChangedRotation) != 0 || realMove)
        {
            if (moveByVelocity)
            {
                MovePosition(Vector2f(target.x, target.y));
                if (m_Body != nullptr)
                    MoveRotation(angle);
                // Leaves both moves pending; going on would reach the Restore calls and cancel
                // them.
                return;
            }
            m_Body->SetTransform(target, angle);
            // A teleport skips the space in between, so filtering is renewed and the body woken,
            // and the freeze joints are anchored again at the new place. The old anchors would
            // pull the body back.
            RefilterColliders();
            UpdateConstraints(false);
        }
    }
    if (messagesEnabled && !moveByVelocity)
    {
        // A pose set from outside replaces the history and ends a pending move, position and
        // rotation each on its own.
        if (realMove)
            ResetPoseToWritten();
        if ((flags & kBody2DChangedPosition) != 0)
            RestoreLinearVelocity();
        if ((flags & kBody2DChangedRotation) != 0)
            RestoreAngularVelocity();
    }
}

void Rigidbody2D::OnAnimatorMoveMessage(MessageData& data)
{
    if (data.data.pointer != nullptr)
        ApplyRootMotion(*static_cast<RootMotionData*>(data.data.pointer));
}

void Rigidbody2D::ApplyRootMotion(RootMotionData& record)
{
    // The flag makes sure that one record's motion is applied once, even if several receivers see
    // it.
    if (m_Body == nullptr || record.didApply)
        return;
    const float targetAngle = Rotation2DAngle(record.targetRotation);
    // A kinematic body is not pushed by forces, so the step is applied directly as a teleport.
    if (m_Body->GetType() == b2_kinematicBody)
        m_Body->SetTransform(m_Body->GetPosition() + b2Vec2(record.deltaPosition.x, record.deltaPosition.y), targetAngle);
    else
    {
        const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
        // Without a time manager this is 0, so the animated part of the velocity vanishes.
        const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const Quaternionf rotation = GetGameObject().GetTransform<Transform>()->GetRotation();
        const Quaternionf inverse = Conjugate(rotation);
        const Vector2f current = GetVelocity();
        const float g = record.gravityWeight;
        if (m_GravityScale > 0.0f)
        {
            const Physics2DSettings* settings = GetPhysics2DSettings();
            const Vector2f gravity = settings != nullptr ? settings->m_Gravity : Vector2f(0.0f, -9.81f);
            // Cancels the share of gravity that the animation replaces. With mass 2, scale 1,
            // gravity -9.81 and g = 0.25 the force is 14.715 upwards against a weight of 19.62,
            // which leaves a quarter. At g = 1 the force is zero.
            AddForce(gravity * (m_GravityScale * m_Mass * (g - 1.0f)), false);
        }
        if (m_Body->GetType() != b2_staticBody)
        {
            const Vector3f animated = RotateVectorByQuat(inverse, record.deltaPosition * inverseDelta);
            const Vector3f simulated = RotateVectorByQuat(inverse, Vector3f(current.x, current.y, 0.0f));
            // The blend is along the object's own y axis, which is why both velocities are turned
            // into local space first. With g = 0.25, simulated y = -4 and animated y = 2 the
            // result is -1 + 1.5 = 0.5. The local x comes from the animation alone.
            const Vector3f local(animated.x, g * simulated.y + (1.0f - g) * animated.y, animated.z);
            const Vector3f world = RotateVectorByQuat(rotation, local);
            const b2Vec2 velocity(world.x, world.y);
            if (velocity.LengthSquared() > 0.0f)
                m_Body->SetAwake(true);
            m_Body->SetLinearVelocity(velocity);
        }
        // The turn is left pending as with any MoveRotation, so the earlier angular velocity comes
        // back on restore.
        MoveRotation(targetAngle);
    }
    m_Body->SetAwake(true);
    record.didApply = true;
}
