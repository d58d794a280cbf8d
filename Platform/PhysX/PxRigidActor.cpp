#include "Platform/PhysX/PxRigidActor.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxScene.h"

namespace physx
{
PxRigidActor::PxRigidActor(btCollisionObject* object)
    : m_Object(object), m_Compound(PxNew<btCompoundShape>("btCompoundShape", false, 0)),
      m_EmptyShape(PxNew<btEmptyShape>("btEmptyShape"))
{
    m_Object->setUserPointer(this);
    m_Object->setUserIndex(kPxBulletActorObject);
    m_Object->setCollisionFlags(m_Object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    m_Object->setCollisionShape(m_EmptyShape);
}

PxRigidActor::~PxRigidActor()
{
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
        m_Scene->removeActor(*this);
        if (m_Scene != nullptr)
            return;
    }
    PxDelete(this);
}

bool PxRigidActor::refuseWhileSimulating(const char* operation) const
{
    return m_Scene != nullptr && m_Scene->IsSimulating(operation);
}

PxShape* PxRigidActor::createShape(const PxGeometry& geometry, PxMaterial& material, const PxTransform& localPose, PxU32 flags)
{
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
    if ((flags & (kPxShapeSimulation | kPxShapeTrigger)) == (kPxShapeSimulation | kPxShapeTrigger))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxRigidActor::createShape: a shape cannot be a simulation shape and a trigger");
        return nullptr;
    }
    beginShapeChange();
    PxShape* shape = PxNew<PxShape>("PxShape", *this, geometry, material, localPose, flags);
    m_Shapes.push_back(shape);
    endShapeChange();
    return shape;
}

PxU32 PxRigidActor::getShapes(PxShape** buffer, PxU32 size, PxU32 start) const
{
    PxU32 written = 0;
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
    const btTransform transform = ToBullet(pose);
    if (btRigidBody* body = btRigidBody::upcast(m_Object))
    {
        body->setCenterOfMassTransform(transform);
        body->activate(true);
    }
    else
        m_Object->setWorldTransform(transform);
    syncTriggerObjects();
    if (m_Scene != nullptr)
        m_Scene->actorMoved(*this);
}

PxTransform PxRigidActor::getGlobalPose() const
{
    return FromBullet(m_Object->getWorldTransform());
}

void PxRigidActor::beginShapeChange()
{
    if (m_Scene != nullptr)
        m_Scene->detachActorObjects(*this);
}

void PxRigidActor::endShapeChange()
{
    RebuildCompound();
    if (m_Scene != nullptr)
        m_Scene->attachActorObjects(*this);
}

bool PxRigidActor::detachShape(PxShape& shape)
{
    if (refuseWhileSimulating("PxShape::release"))
        return false;
    beginShapeChange();
    forgetShapePairs(shape);
    m_Shapes.erase(std::remove(m_Shapes.begin(), m_Shapes.end(), &shape), m_Shapes.end());
    endShapeChange();
    return true;
}

void PxRigidActor::forgetShapePairs(PxShape& shape)
{
    if (m_Scene != nullptr)
        m_Scene->forgetShape(shape, false);
}

void PxRigidActor::RebuildCompound()
{
    while (m_Compound->getNumChildShapes() > 0)
        m_Compound->removeChildShapeByIndex(m_Compound->getNumChildShapes() - 1);
    for (PxShape* shape : m_Shapes)
        if (shape->isSimulation())
            m_Compound->addChildShape(ToBullet(shape->getLocalPose()), shape->getBulletShape());
    m_Object->setCollisionShape(m_Compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(m_Compound)
                                                                     : static_cast<btCollisionShape*>(m_EmptyShape));
}

void PxRigidActor::syncTriggerObjects() const
{
    for (PxShape* shape : m_Shapes)
        if (shape->m_TriggerObject != nullptr)
            shape->m_TriggerObject->setWorldTransform(m_Object->getWorldTransform() * ToBullet(shape->getLocalPose()));
}

bool PxRigidActor::hasTriggerShapes() const
{
    return std::any_of(m_Shapes.begin(), m_Shapes.end(), [](const PxShape* shape) { return shape->isTrigger(); });
}

PxRigidStatic::PxRigidStatic(const PxTransform& pose) : PxRigidActor(PxNew<btCollisionObject>("btCollisionObject"))
{
    m_Object->setCollisionFlags(m_Object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    m_Object->setWorldTransform(ToBullet(pose));
}

namespace
{
btRigidBody* CreateActorRigidBody(const PxTransform& pose)
{
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(1.0f, 1.0f, 1.0f));
    info.m_startWorldTransform = ToBullet(pose);
    return PxNew<btRigidBody>("btRigidBody", info);
}
}

PxRigidDynamic::PxRigidDynamic(const PxTransform& pose) : PxRigidActor(CreateActorRigidBody(pose)) {}

btRigidBody& PxRigidDynamic::Body() const
{
    return *static_cast<btRigidBody*>(m_Object);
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
    const btVector3 inverseInertia = Body().getInvInertiaDiagLocal();
    const btVector3 inertia(inverseInertia.x() != 0.0f ? 1.0f / inverseInertia.x() : 0.0f,
                            inverseInertia.y() != 0.0f ? 1.0f / inverseInertia.y() : 0.0f,
                            inverseInertia.z() != 0.0f ? 1.0f / inverseInertia.z() : 0.0f);
    Body().setMassProps(mass, inertia);
}

float PxRigidDynamic::getMass() const
{
    return Body().getInvMass() != 0.0f ? 1.0f / Body().getInvMass() : 0.0f;
}

void PxRigidDynamic::setMassSpaceInertiaTensor(const PxVec3& inertia)
{
    if (refuseWhileSimulating("PxRigidDynamic::setMassSpaceInertiaTensor"))
        return;
    if (!inertia.isFinite() || inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxRigidDynamic::setMassSpaceInertiaTensor: inertia must be finite and not negative");
        return;
    }
    Body().setMassProps(getMass(), ToBullet(inertia));
    Body().updateInertiaTensor();
}

void PxRigidDynamic::setLinearVelocity(const PxVec3& velocity)
{
    if (refuseWhileSimulating("PxRigidDynamic::setLinearVelocity"))
        return;
    if (!velocity.isFinite())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRigidDynamic::setLinearVelocity: velocity is not finite");
        return;
    }
    Body().setLinearVelocity(ToBullet(velocity));
    Body().activate(true);
}

PxVec3 PxRigidDynamic::getLinearVelocity() const
{
    return FromBullet(Body().getLinearVelocity());
}

void PxRigidDynamic::setAngularVelocity(const PxVec3& velocity)
{
    if (refuseWhileSimulating("PxRigidDynamic::setAngularVelocity"))
        return;
    if (!velocity.isFinite())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxRigidDynamic::setAngularVelocity: velocity is not finite");
        return;
    }
    Body().setAngularVelocity(ToBullet(velocity));
    Body().activate(true);
}

PxVec3 PxRigidDynamic::getAngularVelocity() const
{
    return FromBullet(Body().getAngularVelocity());
}

bool PxRigidDynamic::isSleeping() const
{
    return !Body().isActive();
}

void PxRigidDynamic::wakeUp()
{
    if (refuseWhileSimulating("PxRigidDynamic::wakeUp"))
        return;
    Body().activate(true);
}
}
