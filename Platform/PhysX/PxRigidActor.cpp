/*
 * Keeps each actor as one Bullet object whose compound shape holds the simulation shapes, with
 * trigger shapes as separate objects placed beside it. The Bullet object sits at the actor's pose
 * times m_ObjectOffset, the centre of mass, so poses are converted on the way in and out. Changes
 * to shapes, centre of mass or body flags take the affected objects out of the scene, rebuild the
 * compound and put them back, in that order. For dynamic bodies, BeforeStep applies damping and
 * kinematic targets, and AfterStep caps the spin and drops the target.
 */
#include "Platform/PhysX/PxRigidActor.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxJoint.h"
#include "Platform/PhysX/PxScene.h"

namespace physx
{
// Takes ownership of the object, which the destructor deletes along with both shapes. The compound
// is made without a bounding-box tree of its own.
PxRigidActor::PxRigidActor(btCollisionObject* object)
    : m_Object(object), m_Compound(PxNew<btCompoundShape>("btCompoundShape", false, 0)),
      m_EmptyShape(PxNew<btEmptyShape>("btEmptyShape"))
{
    // Leads from a Bullet object back to its actor; the user index marks the object as belonging
    // to one.
    m_Object->setUserPointer(this);
    m_Object->setUserIndex(kPxBulletActorObject);
    // Bullet calls its contact-added callback for a contact only if one of the two objects carries
    // this flag.
    m_Object->setCollisionFlags(m_Object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // The empty shape gives the object a collision shape until the first simulation shape arrives.
    m_Object->setCollisionShape(m_EmptyShape);
}

PxRigidActor::~PxRigidActor()
{
    // The object is deleted before the compound and empty shape it points to. The compound keeps
    // plain pointers to the shapes' Bullet shapes and does not follow them when destroyed, so the
    // shapes can go first.
    for (PxShape* shape : m_Shapes)
        PxDelete(shape);
    PxDelete(m_Object);
    PxDelete(m_Compound);
    PxDelete(m_EmptyShape);
}

void PxRigidActor::release()
{
    if (m_Scene != nullptr)
    {
        // The scene may refuse the removal. A scene pointer that is still set afterwards means the
        // actor is still in use there, so it stays alive.
        m_Scene->removeActor(*this);
        if (m_Scene != nullptr)
            return;
    }
    // The joints lose this side: it becomes the world.
    const std::vector<PxJoint*, PxAllocator<PxJoint*>> joints = m_Joints;
    // The joints are told from a copy after the list is emptied, so a call back into removeJoint
    // finds nothing to erase and cannot upset the loop.
    m_Joints.clear();
    for (PxJoint* joint : joints)
        joint->actorReleased(*this);
    PxDelete(this);
}

void PxRigidActor::addJoint(PxJoint& joint)
{
    m_Joints.push_back(&joint);
}

void PxRigidActor::removeJoint(PxJoint& joint)
{
    // Keeps the order of the remaining joints; a joint that is not listed changes nothing.
    m_Joints.erase(std::remove(m_Joints.begin(), m_Joints.end(), &joint), m_Joints.end());
}

void PxRigidActor::jointsFollow()
{
    // Iterates over a copy, so the loop stays valid if a joint adds or removes itself while
    // following.
    const std::vector<PxJoint*, PxAllocator<PxJoint*>> joints = m_Joints;
    for (PxJoint* joint : joints)
        joint->actorChanged();
}

bool PxRigidActor::refuseWhileSimulating(const char* operation) const
{
    // An actor outside a scene is not refused. The operation's name is handed to the scene with
    // the question.
    return m_Scene != nullptr && m_Scene->IsSimulating(operation);
}

PxShape* PxRigidActor::createShape(const PxGeometry& geometry, PxMaterial& material, const PxTransform& localPose, PxU32 flags)
{
    // Starts out false so that a geometry type without a case below is refused as invalid.
    bool valid = false;
    switch (geometry.getType())
    {
    case PxGeometryType::kBox:
        valid = static_cast<const PxBoxGeometry&>(geometry).isValid();
        break;
    case PxGeometryType::kSphere:
        valid = static_cast<const PxSphereGeometry&>(geometry).isValid();
        break;
    case PxGeometryType::kCapsule:
        valid = static_cast<const PxCapsuleGeometry&>(geometry).isValid();
        break;
    case PxGeometryType::kConvexMesh:
        valid = static_cast<const PxConvexMeshGeometry&>(geometry).isValid();
        break;
    case PxGeometryType::kTriangleMesh:
        valid = static_cast<const PxTriangleMeshGeometry&>(geometry).isValid();
        break;
    }
    if (refuseWhileSimulating("PxRigidActor::createShape"))
        return nullptr;
    if (!valid)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRigidActor::createShape: invalid geometry");
        return nullptr;
    }
    if (!localPose.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRigidActor::createShape: local pose is not valid");
        return nullptr;
    }
    // Both bits together are refused; either one alone, or neither, is accepted.
    if ((flags & (kPxShapeSimulation | kPxShapeTrigger)) == (kPxShapeSimulation | kPxShapeTrigger))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxRigidActor::createShape: a shape cannot be a simulation shape and a trigger");
        return nullptr;
    }
    PxShape* shape = PxNew<PxShape>("PxShape", *this, geometry, material, localPose, flags);
    // The shape joins the list between begin and end: begin takes the object out of the scene
    // while its old compound is intact, and end rebuilds the compound from the list, now with the
    // new shape. A trigger leaves the compound alone.
    beginShapeChange(*shape);
    m_Shapes.push_back(shape);
    endShapeChange(*shape);
    return shape;
}

PxU32 PxRigidActor::getShapes(PxShape** buffer, PxU32 size, PxU32 start) const
{
    PxU32 written = 0;
    // With five shapes, a start of 4 and room for 2, one pointer is written. A start past the end
    // writes none.
    for (PxU32 i = start; i < m_Shapes.size() && written < size; ++i)
        buffer[written++] = m_Shapes[i];
    return written;
}

void PxRigidActor::setGlobalPose(const PxTransform& pose)
{
    if (refuseWhileSimulating("PxRigidActor::setGlobalPose"))
        return;
    if (!pose.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRigidActor::setGlobalPose: pose is not valid");
        return;
    }
    const btTransform transform = ObjectTransform(pose);
    if (btRigidBody* body = btRigidBody::upcast(m_Object))
    {
        // Besides the pose, this refreshes Bullet's interpolation state and the inertia in world
        // space. The forced activation wakes kinematic bodies too.
        body->setCenterOfMassTransform(transform);
        body->activate(true);
    }
    else
    {
        m_Object->setWorldTransform(transform);
        // Joints hold a static actor's frames in world space.
        jointsFollow();
    }
    // Trigger objects are separate from the compound and would otherwise stay at the old pose.
    syncTriggerObjects();
    if (m_Scene != nullptr)
        m_Scene->actorMoved(*this);
}

PxTransform PxRigidActor::getGlobalPose() const
{
    // Undoes ObjectTransform: the object is actor times offset, so the actor is object times
    // inverse offset. Without rotation, an object at height 3 with an offset of 1 gives an actor
    // at height 2.
    return FromBullet(m_Object->getWorldTransform() * ToBullet(m_ObjectOffset).inverse());
}

btTransform PxRigidActor::ObjectTransform(const PxTransform& pose) const
{
    return ToBullet(pose) * ToBullet(m_ObjectOffset);
}

// Takes the actor's objects out of the scene before a change to the whole body. It must be
// followed by endActorChange, or they stay out.
void PxRigidActor::beginActorChange()
{
    if (m_Scene != nullptr)
        m_Scene->detachActorObjects(*this);
}

void PxRigidActor::endActorChange()
{
    // The children's poses depend on m_ObjectOffset, so the compound is rebuilt before the objects
    // return to the scene.
    RebuildCompound();
    if (m_Scene != nullptr)
        m_Scene->attachActorObjects(*this);
}

// Expects the actor's main object to be out of the scene already, and puts back that one alone;
// trigger objects are not touched.
void PxRigidActor::RebuildCompoundIntoWorld()
{
    RebuildCompound();
    if (m_Scene != nullptr)
        m_Scene->attachActorObject(*this);
}

void PxRigidActor::beginShapeChange(PxShape& shape)
{
    // Remembers what the shape was before the change, since endShapeChange can see only what it
    // has become. The two calls must pair up, without another shape's change in between.
    m_ShapeChangeKeepsCompound = shape.isTrigger();
    if (m_Scene == nullptr)
        return;
    if (!m_ShapeChangeKeepsCompound)
        m_Scene->detachActorObject(*this);
    m_Scene->detachTriggerObject(shape);
}

void PxRigidActor::endShapeChange(PxShape& shape)
{
    // A shape that was a trigger and still is one skips the rebuild. In the other cases the
    // compound may gain, lose or move a child; if the shape was not a trigger before,
    // beginShapeChange has already taken the object out.
    if (!m_ShapeChangeKeepsCompound || !shape.isTrigger())
    {
        // A trigger that stops being one joins the compound, which leaves the world first.
        if (m_ShapeChangeKeepsCompound && m_Scene != nullptr)
            m_Scene->detachActorObject(*this);
        RebuildCompoundIntoWorld();
    }
    if (m_Scene != nullptr && shape.isTrigger())
        m_Scene->attachTriggerObject(*this, shape);
}

bool PxRigidActor::detachShape(PxShape& shape)
{
    if (refuseWhileSimulating("PxShape::release"))
        return false;
    // There is no matching endShapeChange, because the shape is leaving and its trigger object
    // must not be attached again. The rebuild below does the rest of that work.
    beginShapeChange(shape);
    // The scene forgets the shape's pairs while the shape is still listed and alive.
    forgetShapePairs(shape);
    m_Shapes.erase(std::remove(m_Shapes.begin(), m_Shapes.end(), &shape), m_Shapes.end());
    if (!m_ShapeChangeKeepsCompound)
    {
        // Drops the compound's pointer to the shape's Bullet shape, which would dangle once the
        // shape is deleted.
        RebuildCompoundIntoWorld();
    }
    return true;
}

void PxRigidActor::forgetShapePairs(PxShape& shape)
{
    if (m_Scene != nullptr)
        m_Scene->forgetShape(shape, false);
}

void PxRigidActor::RebuildCompound()
{
    // Bullet fills a removed child's place with the last child, so removing from the end moves
    // nothing.
    while (m_Compound->getNumChildShapes() > 0)
        m_Compound->removeChildShapeByIndex(m_Compound->getNumChildShapes() - 1);
    // Local poses are relative to the actor, but the compound's origin is the centre of mass. With
    // the centre at height 1, a shape at local height 1 becomes a child at height 0.
    const btTransform toObject = ToBullet(m_ObjectOffset).inverse();
    for (PxShape* shape : m_Shapes)
        if (shape->isSimulation())
            m_Compound->addChildShape(toObject * ToBullet(shape->getLocalPose()), shape->getBulletShape());
    // Without a simulation shape the object falls back to the empty shape, so it collides with
    // nothing but can still move.
    m_Object->setCollisionShape(m_Compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(m_Compound)
                                                                     : static_cast<btCollisionShape*>(m_EmptyShape));
    // The sweep radius comes from the compound's bounds, so each rebuild works it out again.
    if (isDynamic())
        static_cast<PxRigidDynamic*>(this)->ApplyContinuousCollision();
}

void PxRigidActor::syncTriggerObjects() const
{
    // Most actors have no trigger: their pose is worked out only for one that has.
    btTransform pose;
    bool posed = false;
    for (PxShape* shape : m_Shapes)
    {
        if (shape->m_TriggerObject == nullptr)
            continue;
        if (!posed)
        {
            pose = ToBullet(getGlobalPose());
            posed = true;
        }
        // Uses the actor's pose and not the Bullet object's, because trigger objects are placed
        // without the centre-of-mass offset.
        shape->m_TriggerObject->setWorldTransform(pose * ToBullet(shape->getLocalPose()));
    }
}

void PxRigidActor::syncTriggerObject(const PxShape& shape) const
{
    // The shape must have a trigger object; callers see to that.
    shape.m_TriggerObject->setWorldTransform(ToBullet(getGlobalPose()) * ToBullet(shape.getLocalPose()));
}

bool PxRigidActor::hasTriggerShapes() const
{
    return std::any_of(m_Shapes.begin(), m_Shapes.end(), [](const PxShape* shape) { return shape->isTrigger(); });
}

PxRigidStatic::PxRigidStatic(const PxTransform& pose) : PxRigidActor(PxNew<btCollisionObject>("btCollisionObject"))
{
    // Added to the existing flags so that the material callback flag set by the base constructor
    // survives.
    m_Object->setCollisionFlags(m_Object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    m_Object->setWorldTransform(ToBullet(pose));
}

namespace
{
btRigidBody* CreateActorRigidBody(const PxTransform& pose)
{
    // A positive mass makes Bullet build a dynamic body instead of a static one. There is no
    // motion state, so the start pose comes from the info, and the missing shape is filled in by
    // the base constructor.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(1.0f, 1.0f, 1.0f));
    info.m_startWorldTransform = ToBullet(pose);
    return PxNew<btRigidBody>("btRigidBody", info);
}
}

PxRigidDynamic::PxRigidDynamic(const PxTransform& pose) : PxRigidActor(CreateActorRigidBody(pose))
{
    // Bullet's own damping is kept at zero because BeforeStep applies the actor's; using both
    // would slow the body twice.
    Body().setDamping(0.0f, 0.0f);
    ApplySleepThreshold();
}

btRigidBody& PxRigidDynamic::Body() const
{
    // The cast holds because the constructor hands the base class a btRigidBody.
    return *static_cast<btRigidBody*>(m_Object);
}

// True means refused, so callers can chain it after refuseWhileSimulating and get at most one of
// the two reports.
bool PxRigidDynamic::RefuseNonFinite(const PxVec3& value, const char* operation) const
{
    if (value.isFinite())
        return false;
    PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "%s: the vector is not finite", operation);
    return true;
}

void PxRigidDynamic::ApplyMassToBullet()
{
    if (isKinematic())
    {
        // Zero mass keeps forces and contacts from moving a kinematic body. m_Mass and m_Inertia
        // keep their values, so they return when the body becomes dynamic again.
        Body().setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        Body().updateInertiaTensor();
        return;
    }
    Body().setMassProps(m_Mass, ToBullet(m_Inertia));
    // Bullet reads a zero inertia component as infinite inertia already; a zero mass would
    // make the body static, which a positive mass rules out.
    Body().updateInertiaTensor();
}

void PxRigidDynamic::setMass(float mass)
{
    if (refuseWhileSimulating("PxRigidDynamic::setMass"))
        return;
    if (!std::isfinite(mass) || mass <= 0.0f)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRigidDynamic::setMass: mass must be positive");
        return;
    }
    m_Mass = mass;
    ApplyMassToBullet();
}

void PxRigidDynamic::setMassSpaceInertiaTensor(const PxVec3& inertia)
{
    if (refuseWhileSimulating("PxRigidDynamic::setMassSpaceInertiaTensor"))
        return;
    // NaN would slip through the sign comparisons, hence the separate test. Zero is allowed here,
    // unlike for the mass, and stops the body turning about that axis.
    if (!inertia.isFinite() || inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxRigidDynamic::setMassSpaceInertiaTensor: inertia must be finite and not negative");
        return;
    }
    m_Inertia = inertia;
    ApplyMassToBullet();
}

void PxRigidDynamic::setCMassLocalPose(const PxTransform& pose)
{
    if (refuseWhileSimulating("PxRigidDynamic::setCMassLocalPose"))
        return;
    if (!pose.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRigidDynamic::setCMassLocalPose: pose is not valid");
        return;
    }
    // The same centre, bit for bit, changes nothing: the body's objects stay in the world as they
    // are (the engine sets the mass properties again after each change of a body's colliders,
    // mostly to the centre it had).
    if (std::memcmp(&pose, &m_ObjectOffset, sizeof(PxTransform)) == 0)
        return;
    // The actor keeps its pose and its velocities; the Bullet body moves to the new centre.
    const PxTransform actorPose = getGlobalPose();
    // Velocities and actor pose are read before m_ObjectOffset changes; getGlobalPose would give a
    // different pose from the old object transform with the new offset.
    const btVector3 linear = Body().getLinearVelocity();
    const btVector3 angular = Body().getAngularVelocity();
    const PxVec3 oldCentre = actorPose.transform(m_ObjectOffset.p);
    beginActorChange();
    m_ObjectOffset = pose;
    const btTransform transform = ObjectTransform(actorPose);
    Body().setCenterOfMassTransform(transform);
    // For a kinematic body, setCenterOfMassTransform leaves the old transform here, and Bullet
    // would take the shift of the centre for motion and derive a velocity from it.
    Body().setInterpolationWorldTransform(transform);
    endActorChange();
    // The new centre's velocity is that of the same rigid motion.
    const PxVec3 newCentre = actorPose.transform(pose.p);
    // A spin of 2 about z with the centre moved by 1 along x adds 2 along y.
    Body().setLinearVelocity(linear + angular.cross(ToBullet(newCentre - oldCentre)));
    Body().setAngularVelocity(angular);
    syncTriggerObjects();
    // Joint frames are held relative to the centre of mass.
    jointsFollow();
}

void PxRigidDynamic::setLinearVelocity(const PxVec3& velocity, bool autowake)
{
    if (refuseWhileSimulating("PxRigidDynamic::setLinearVelocity") || RefuseNonFinite(velocity, "PxRigidDynamic::setLinearVelocity"))
        return;
    // Bullet does not move sleeping bodies, so without autowake a velocity given to one does not
    // set it going.
    Body().setLinearVelocity(ToBullet(velocity));
    if (autowake)
        Body().activate(true);
}

PxVec3 PxRigidDynamic::getLinearVelocity() const
{
    return FromBullet(Body().getLinearVelocity());
}

void PxRigidDynamic::setAngularVelocity(const PxVec3& velocity, bool autowake)
{
    if (refuseWhileSimulating("PxRigidDynamic::setAngularVelocity") || RefuseNonFinite(velocity, "PxRigidDynamic::setAngularVelocity"))
        return;
    Body().setAngularVelocity(ToBullet(velocity));
    if (autowake)
        Body().activate(true);
}

PxVec3 PxRigidDynamic::getAngularVelocity() const
{
    return FromBullet(Body().getAngularVelocity());
}

namespace
{
// True means usable, the opposite sense to RefuseNonFinite.
bool RigidDynamicValueValid(float value, const char* operation)
{
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "%s: the value must be finite and not negative", operation);
    return false;
}
}

void PxRigidDynamic::setLinearDamping(float damping)
{
    // Stored here and read by BeforeStep, so a new value takes effect from the next step without
    // touching the Bullet body.
    if (RigidDynamicValueValid(damping, "PxRigidDynamic::setLinearDamping"))
        m_LinearDamping = damping;
}

void PxRigidDynamic::setAngularDamping(float damping)
{
    if (RigidDynamicValueValid(damping, "PxRigidDynamic::setAngularDamping"))
        m_AngularDamping = damping;
}

void PxRigidDynamic::setMaxAngularVelocity(float velocity)
{
    // Enforced by AfterStep. A maximum of 0 stops all spin at the end of a step.
    if (RigidDynamicValueValid(velocity, "PxRigidDynamic::setMaxAngularVelocity"))
        m_MaxAngularVelocity = velocity;
}

void PxRigidDynamic::setActorFlag(PxActorFlag flag, bool value)
{
    if (refuseWhileSimulating("PxRigidDynamic::setActorFlag"))
        return;
    m_ActorFlags = value ? (m_ActorFlags | flag) : (m_ActorFlags & ~flag);
    const bool noGravity = (m_ActorFlags & kPxActorDisableGravity) != 0;
    // The flag stops Bullet from giving the body the world's gravity when it is added to a world
    // again; setGravity below covers the time until then.
    Body().setFlags(noGravity ? (Body().getFlags() | BT_DISABLE_WORLD_GRAVITY) : (Body().getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    btVector3 gravity(0.0f, 0.0f, 0.0f);
    if (!noGravity && m_Scene != nullptr)
        gravity = ToBullet(m_Scene->getGravity());
    Body().setGravity(gravity);
}

void PxRigidDynamic::setRigidBodyFlag(PxRigidBodyFlag flag, bool value)
{
    if (refuseWhileSimulating("PxRigidDynamic::setRigidBodyFlag"))
        return;
    const PxU32 flags = value ? (m_BodyFlags | flag) : (m_BodyFlags & ~flag);
    // Setting a flag to the value it has would otherwise take the body out of the scene and back
    // for nothing.
    if (flags == m_BodyFlags)
        return;
    // The body leaves and re-enters the world so that its broadphase kind follows the flag.
    beginActorChange();
    // Set before endActorChange, whose rebuild reads the flags: that is how a change of the CCD
    // flag reaches Bullet.
    m_BodyFlags = flags;
    const int collisionFlags = Body().getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    Body().setCollisionFlags(isKinematic() ? (collisionFlags | btCollisionObject::CF_KINEMATIC_OBJECT) : collisionFlags);
    if (!isKinematic())
        m_HasKinematicTarget = false;
    // Switches Bullet between zero mass for a kinematic body and the stored mass for a dynamic
    // one.
    ApplyMassToBullet();
    endActorChange();
    Body().activate(true);
}

void PxRigidDynamic::ApplyContinuousCollision()
{
    // A radius of 0 turns Bullet's continuous collision off, which is also the result for a body
    // without simulation shapes.
    float radius = 0.0f;
    if ((m_BodyFlags & kPxRigidBodyEnableCCD) != 0 && m_Compound->getNumChildShapes() > 0)
    {
        btVector3 minimum, maximum;
        m_Compound->getAabb(btTransform::getIdentity(), minimum, maximum);
        const btVector3 size = maximum - minimum;
        // A quarter of the thinnest side: bounds of 2 by 1 by 0.4 give a radius of 0.1.
        radius = 0.25f * std::min(size.x(), std::min(size.y(), size.z()));
    }
    // Bullet sweeps a sphere of this radius once the body moves farther than it in a step.
    Body().setCcdMotionThreshold(radius);
    Body().setCcdSweptSphereRadius(radius);
}

void PxRigidDynamic::setKinematicTarget(const PxTransform& target)
{
    if (refuseWhileSimulating("PxRigidDynamic::setKinematicTarget"))
        return;
    if (!isKinematic() || m_Scene == nullptr || !target.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__,
                                "PxRigidDynamic::setKinematicTarget: needs a kinematic body in a scene and a valid pose");
        return;
    }
    // The target is an actor pose and is not applied yet: BeforeStep moves the body and AfterStep
    // drops the target. A second call before the step replaces the first.
    m_KinematicTarget = target;
    m_HasKinematicTarget = true;
    Body().activate(true);
}

bool PxRigidDynamic::getKinematicTarget(PxTransform& target) const
{
    // Leaves the caller's target as it was when there is none.
    if (!m_HasKinematicTarget)
        return false;
    target = m_KinematicTarget;
    return true;
}

void PxRigidDynamic::ApplySleepThreshold()
{
    // Energy per unit mass e is reached at speed sqrt(2 e), linear or angular.
    const float speed = std::sqrt(2.0f * m_SleepThreshold);
    // A threshold of 0.02 gives a speed of 0.2 for both.
    Body().setSleepingThresholds(speed, speed);
}

void PxRigidDynamic::setSleepThreshold(float threshold)
{
    if (!RigidDynamicValueValid(threshold, "PxRigidDynamic::setSleepThreshold"))
        return;
    m_SleepThreshold = threshold;
    ApplySleepThreshold();
}

bool PxRigidDynamic::isSleeping() const
{
    // A body that Bullet has marked as wanting to sleep, but not yet put to sleep, still counts as
    // awake.
    return !Body().isActive();
}

void PxRigidDynamic::wakeUp()
{
    if (refuseWhileSimulating("PxRigidDynamic::wakeUp"))
        return;
    Body().activate(true);
}

void PxRigidDynamic::putToSleep()
{
    if (refuseWhileSimulating("PxRigidDynamic::putToSleep"))
        return;
    // Motion, gathered forces and a pending target are cleared first, so that nothing left over
    // carries the body on when it wakes.
    Body().setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    Body().setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    Body().clearForces();
    m_HasKinematicTarget = false;
    Body().setActivationState(ISLAND_SLEEPING);
}

void PxRigidDynamic::setSolverIterationCounts(PxU32 positionIterations, PxU32 velocityIterations)
{
    // Both counts are checked before either is stored, so a bad one leaves the old pair in place.
    if (positionIterations < 1 || positionIterations > 255 || velocityIterations < 1 || velocityIterations > 255)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxRigidDynamic::setSolverIterationCounts: counts must be between 1 and 255");
        return;
    }
    m_PositionIterations = positionIterations;
    m_VelocityIterations = velocityIterations;
}

void PxRigidDynamic::getSolverIterationCounts(PxU32& positionIterations, PxU32& velocityIterations) const
{
    positionIterations = m_PositionIterations;
    velocityIterations = m_VelocityIterations;
}

void PxRigidDynamic::addForce(const PxVec3& force, PxForceMode mode, bool autowake)
{
    if (refuseWhileSimulating("PxRigidDynamic::addForce") || RefuseNonFinite(force, "PxRigidDynamic::addForce"))
        return;
    if (isKinematic() || m_Scene == nullptr)
    {
        PxGetFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__,
                                "PxRigidDynamic::addForce: needs a body in a scene that is not kinematic");
        return;
    }
    const btVector3 value = ToBullet(force);
    // For a mass of 2 and a value of 6, an impulse adds 3 to the velocity at once and a velocity
    // change adds 6. An acceleration becomes a force of 12, while a plain force stays 6; these two
    // gather until the step.
    switch (mode)
    {
    case PxForceMode::kImpulse:
        Body().applyCentralImpulse(value);
        break;
    case PxForceMode::kVelocityChange:
        Body().setLinearVelocity(Body().getLinearVelocity() + value);
        break;
    case PxForceMode::kAcceleration:
        Body().applyCentralForce(value * m_Mass);
        break;
    default:
        Body().applyCentralForce(value);
        break;
    }
    if (autowake)
        Body().activate(true);
}

void PxRigidDynamic::addTorque(const PxVec3& torque, PxForceMode mode, bool autowake)
{
    if (refuseWhileSimulating("PxRigidDynamic::addTorque") || RefuseNonFinite(torque, "PxRigidDynamic::addTorque"))
        return;
    if (isKinematic() || m_Scene == nullptr)
    {
        PxGetFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__,
                                "PxRigidDynamic::addTorque: needs a body in a scene that is not kinematic");
        return;
    }
    const btVector3 value = ToBullet(torque);
    switch (mode)
    {
    case PxForceMode::kImpulse:
        // Changes the angular velocity at once, through the body's inverse inertia in world space.
        Body().applyTorqueImpulse(value);
        break;
    case PxForceMode::kVelocityChange:
        Body().setAngularVelocity(Body().getAngularVelocity() + value);
        break;
    case PxForceMode::kAcceleration:
    {
        // The world inertia times the acceleration; a zero (infinite) component turns nothing.
        const btMatrix3x3 axes = Body().getWorldTransform().getBasis();
        // A vector times a rotation matrix applies its transpose, so this brings the acceleration
        // into the body's own axes, where the inertia is one number per axis. For an unrotated
        // body with inertia (1, 2, 4), an acceleration of (0, 3, 0) becomes a torque of (0, 6, 0).
        const btVector3 local = value * axes;
        Body().applyTorque(axes * (local * ToBullet(m_Inertia)));
        break;
    }
    default:
        Body().applyTorque(value);
        break;
    }
    if (autowake)
        Body().activate(true);
}

void PxRigidDynamic::BeforeStep(float dt)
{
    if (isKinematic())
    {
        // Bullet gives the body the velocity that carries it from its last pose to the target.
        if (m_HasKinematicTarget)
            Body().setWorldTransform(ObjectTransform(m_KinematicTarget));
        return;
    }
    // A sleeping body has no motion to damp.
    if (!Body().isActive())
        return;
    // Dividing by 1 + dt * damping slows the body without reversing it, however large the damping.
    // With a damping of 5 and a step of 0.02 the factor is 1 / 1.1, about 0.91.
    Body().setLinearVelocity(Body().getLinearVelocity() * (1.0f / (1.0f + dt * m_LinearDamping)));
    Body().setAngularVelocity(Body().getAngularVelocity() * (1.0f / (1.0f + dt * m_AngularDamping)));
}

void PxRigidDynamic::AfterStep(float)
{
    // A target serves a single step; a kinematic body that is to keep moving needs a new one
    // before the next.
    m_HasKinematicTarget = false;
    const btVector3 angular = Body().getAngularVelocity();
    const float speed = angular.length();
    // Scales the whole vector, so the axis of the spin is kept: a speed of 14 with a maximum of 7
    // is halved.
    if (speed > m_MaxAngularVelocity && speed > 0.0f)
        Body().setAngularVelocity(angular * (m_MaxAngularVelocity / speed));
}
}
