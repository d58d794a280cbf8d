// Actors: static ones and dynamic bodies, each with its shapes. A dynamic actor is a Bullet
// rigid body and a static actor a static collision object; either carries its simulation
// shapes as the children of one compound (an empty shape while it has none).
#pragma once

#include <vector>

#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxShape.h"

class btCollisionObject;
class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace physx
{
class PxScene;

class PxActor
{
public:
    virtual ~PxActor() = default;
    virtual PxConcreteType getConcreteType() const = 0;
    // Leaves its scene (touching pairs are reported as lost there) and frees itself and its shapes.
    virtual void release() = 0;
    PxScene* getScene() const { return m_Scene; }

    void* userData = nullptr;

    // --- The layer's own use: set by PxScene::addActor and removeActor ---
    PxScene* m_Scene = nullptr;
};

class PxRigidActor : public PxActor
{
public:
    using ShapeList = std::vector<PxShape*, PxAllocator<PxShape*>>;

    ~PxRigidActor() override;
    // Refused, like removing it, while its scene runs a step.
    void release() override;

    // Null, after a report, for invalid geometry or a non-finite local pose.
    PxShape* createShape(const PxGeometry& geometry, PxMaterial& material, const PxTransform& localPose = PxTransform(),
                         PxU32 flags = kPxShapeSimulation | kPxShapeSceneQuery);
    PxU32 getNbShapes() const { return static_cast<PxU32>(m_Shapes.size()); }
    PxU32 getShapes(PxShape** buffer, PxU32 size, PxU32 start = 0) const;

    // A non-finite pose is refused with a report.
    void setGlobalPose(const PxTransform& pose);
    PxTransform getGlobalPose() const;

    // --- The layer's own use ---
    // Around a change of a shape's geometry, pose or flags: the actor leaves the world and
    // comes back rebuilt.
    // True, after a report, while the actor's scene runs a step: changes then wait.
    bool refuseWhileSimulating(const char* operation) const;
    void beginShapeChange();
    void endShapeChange();
    // False when refused while simulating.
    bool detachShape(PxShape& shape);
    // The scene's pairs of the shape are reported as lost where they touched, then forgotten.
    void forgetShapePairs(PxShape& shape);
    const ShapeList& getShapeList() const { return m_Shapes; }
    btCollisionObject* getBulletObject() const { return m_Object; }
    bool isDynamic() const { return getConcreteType() == kPxConcreteRigidDynamic; }
    // Places each trigger shape's object at the actor's pose times the shape's local pose.
    void syncTriggerObjects() const;
    bool hasTriggerShapes() const;

protected:
    // Takes the Bullet object, whose shape this actor sets.
    explicit PxRigidActor(btCollisionObject* object);
    void RebuildCompound();

    btCollisionObject* m_Object;
    btCompoundShape* m_Compound;
    btEmptyShape* m_EmptyShape;
    ShapeList m_Shapes;
};

class PxRigidStatic : public PxRigidActor
{
public:
    explicit PxRigidStatic(const PxTransform& pose);
    PxConcreteType getConcreteType() const override { return kPxConcreteRigidStatic; }
};

class PxRigidDynamic : public PxRigidActor
{
public:
    // Mass 1 and inertia (1, 1, 1) until set.
    explicit PxRigidDynamic(const PxTransform& pose);
    PxConcreteType getConcreteType() const override { return kPxConcreteRigidDynamic; }

    // Non-positive or non-finite values are refused with a report.
    void setMass(float mass);
    float getMass() const;
    void setMassSpaceInertiaTensor(const PxVec3& inertia);
    void setLinearVelocity(const PxVec3& velocity);
    PxVec3 getLinearVelocity() const;
    void setAngularVelocity(const PxVec3& velocity);
    PxVec3 getAngularVelocity() const;
    bool isSleeping() const;
    void wakeUp();

private:
    btRigidBody& Body() const;
};
}
