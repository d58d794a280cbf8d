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
class btTransform;

namespace physx
{
class PxJoint;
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
    // True, after a report, while the actor's scene runs a step: changes then wait.
    bool refuseWhileSimulating(const char* operation) const;
    // Around a change of one shape's geometry, pose or flags (or its addition): only the Bullet
    // objects the shape is part of leave the world and come back rebuilt, its own trigger object
    // and, unless it is a trigger before and after, the actor's compound. The actor's other
    // trigger objects stay, so a change costs the same however many shapes the actor has.
    void beginShapeChange(PxShape& shape);
    void endShapeChange(PxShape& shape);
    // Around a change of the actor itself (its centre of mass, its kind): all its objects.
    void beginActorChange();
    void endActorChange();
    // False when refused while simulating.
    bool detachShape(PxShape& shape);
    // The scene's pairs of the shape are reported as lost where they touched, then forgotten.
    void forgetShapePairs(PxShape& shape);
    const ShapeList& getShapeList() const { return m_Shapes; }
    btCollisionObject* getBulletObject() const { return m_Object; }
    bool isDynamic() const { return getConcreteType() == kPxConcreteRigidDynamic; }
    // Places each trigger shape's object at the actor's pose times the shape's local pose.
    void syncTriggerObjects() const;
    // The same for one trigger shape that has its object.
    void syncTriggerObject(const PxShape& shape) const;
    bool hasTriggerShapes() const;
    // The joints that tie this actor; they follow its pose, centre of mass and scene.
    void addJoint(PxJoint& joint);
    void removeJoint(PxJoint& joint);
    void jointsFollow();

protected:
    // Takes the Bullet object, whose shape this actor sets.
    explicit PxRigidActor(btCollisionObject* object);
    // The compound of the simulation shapes, and a body's continuous collision with it.
    void RebuildCompound();
    // The compound rebuilt and the actor's object put back in the world.
    void RebuildCompoundIntoWorld();
    // The Bullet object sits at the actor's pose times this offset (a body's centre of mass).
    btTransform ObjectTransform(const PxTransform& pose) const;

    PxTransform m_ObjectOffset;
    btCollisionObject* m_Object;
    btCompoundShape* m_Compound;
    btEmptyShape* m_EmptyShape;
    ShapeList m_Shapes;
    std::vector<PxJoint*, PxAllocator<PxJoint*>> m_Joints;
    // Whether the shape being changed was a trigger, so its change left the compound in the world.
    bool m_ShapeChangeKeepsCompound = false;
};

class PxRigidStatic : public PxRigidActor
{
public:
    explicit PxRigidStatic(const PxTransform& pose);
    PxConcreteType getConcreteType() const override { return kPxConcreteRigidStatic; }
};

// A dynamic body. Its Bullet rigid body sits at the centre of mass; while kinematic Bullet sees
// it with zero mass (the set mass and inertia are kept). Damping and the maximum angular
// velocity are applied by the scene around each step, the kinematic target at its start.
class PxRigidDynamic : public PxRigidActor
{
public:
    // Mass 1 and inertia (1, 1, 1) until set.
    explicit PxRigidDynamic(const PxTransform& pose);
    PxConcreteType getConcreteType() const override { return kPxConcreteRigidDynamic; }

    // Non-positive or non-finite values are refused with a report.
    void setMass(float mass);
    float getMass() const { return m_Mass; }
    // Zero components are infinite inertia about that axis; negative ones are refused.
    void setMassSpaceInertiaTensor(const PxVec3& inertia);
    PxVec3 getMassSpaceInertiaTensor() const { return m_Inertia; }
    // The centre of mass and the inertia's principal axes in the actor's frame; the actor stays put.
    void setCMassLocalPose(const PxTransform& pose);
    const PxTransform& getCMassLocalPose() const { return m_ObjectOffset; }

    // Velocities are those of the centre of mass, in world space.
    void setLinearVelocity(const PxVec3& velocity, bool autowake = true);
    PxVec3 getLinearVelocity() const;
    void setAngularVelocity(const PxVec3& velocity, bool autowake = true);
    PxVec3 getAngularVelocity() const;
    // Each step scales the velocities by 1 / (1 + dt * damping); negative values are refused.
    void setLinearDamping(float damping);
    float getLinearDamping() const { return m_LinearDamping; }
    void setAngularDamping(float damping);
    float getAngularDamping() const { return m_AngularDamping; }
    void setMaxAngularVelocity(float velocity);
    float getMaxAngularVelocity() const { return m_MaxAngularVelocity; }

    // kPxActorDisableGravity.
    void setActorFlag(PxActorFlag flag, bool value);
    PxU32 getActorFlags() const { return m_ActorFlags; }
    // kPxRigidBodyKinematic, kPxRigidBodyEnableCCD.
    void setRigidBodyFlag(PxRigidBodyFlag flag, bool value);
    PxU32 getRigidBodyFlags() const { return m_BodyFlags; }
    bool isKinematic() const { return (m_BodyFlags & kPxRigidBodyKinematic) != 0; }
    // A kinematic body in a scene reaches the target over the next step, moving bodies it meets.
    void setKinematicTarget(const PxTransform& target);
    bool getKinematicTarget(PxTransform& target) const;

    // Kinetic energy per unit mass below which the body falls asleep after 0.4 s.
    void setSleepThreshold(float threshold);
    float getSleepThreshold() const { return m_SleepThreshold; }
    bool isSleeping() const;
    void wakeUp();
    // Stops the body and puts it to sleep.
    void putToSleep();
    // Counts below 1 or above 255 are refused; the scene solves with its largest position count.
    void setSolverIterationCounts(PxU32 positionIterations, PxU32 velocityIterations = 1);
    void getSolverIterationCounts(PxU32& positionIterations, PxU32& velocityIterations) const;

    // Refused for a kinematic body or outside a scene; non-finite vectors are refused with a report.
    void addForce(const PxVec3& force, PxForceMode mode = PxForceMode::kForce, bool autowake = true);
    void addTorque(const PxVec3& torque, PxForceMode mode = PxForceMode::kForce, bool autowake = true);

    // --- The layer's own use: the scene's step ---
    void BeforeStep(float dt);
    void AfterStep(float dt);

private:
    btRigidBody& Body() const;
    // Gives Bullet the mass and inertia, or none while kinematic.
    void ApplyMassToBullet();
    void ApplyContinuousCollision();
    void ApplySleepThreshold();
    bool RefuseNonFinite(const PxVec3& value, const char* operation) const;

    float m_Mass = 1.0f;
    PxVec3 m_Inertia = PxVec3(1.0f, 1.0f, 1.0f);
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.05f;
    float m_MaxAngularVelocity = 7.0f;
    float m_SleepThreshold = 0.005f;
    PxU32 m_ActorFlags = 0;
    PxU32 m_BodyFlags = 0;
    PxU32 m_PositionIterations = 4;
    PxU32 m_VelocityIterations = 1;
    PxTransform m_KinematicTarget;
    bool m_HasKinematicTarget = false;

    friend class PxRigidActor;
};

// Helpers over a body's shapes.
namespace PxRigidBodyExt
{
// Mass spread over the simulation shapes by volume: sets the mass, the centre of mass (at
// massLocalPose when given) and the principal inertia. False, with mass 1 and inertia
// (1, 1, 1), when the body has no simulation shape or the mass is not positive.
bool setMassAndUpdateInertia(PxRigidDynamic& body, float mass, const PxVec3* massLocalPose = nullptr);
// A force or impulse at a world point: the force on the centre of mass and its torque.
void addForceAtPos(PxRigidDynamic& body, const PxVec3& force, const PxVec3& position, PxForceMode mode = PxForceMode::kForce,
                   bool autowake = true);
}
}
