// One simulated scene: a Bullet discrete dynamics world (dynamic AABB tree, sequential-impulse
// solver) stepped once per simulate and fetch pair. simulate hands one step of exactly the
// given time to the CPU dispatcher as one task and returns; fetchResults waits for it and then,
// on the calling thread, reports what changed since the last step.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxQueryFiltering.h"
#include "Platform/PhysX/PxSimulationEventCallback.h"
#include "Platform/PhysX/PxTask.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace physx
{
class PxActor;
class PxCloth;
class PxJoint;
class PxPhysics;
class PxProxyPairCache;
class PxRigidActor;
class PxScenePairs;
class PxShape;

struct PxSceneDesc
{
    explicit PxSceneDesc(const PxTolerancesScale& scale) : bounceThresholdVelocity(0.2f * scale.speed) {}
    // A scene needs a filter shader and a CPU dispatcher.
    bool isValid() const { return filterShader != nullptr && cpuDispatcher != nullptr && gravity.isFinite(); }

    PxVec3 gravity;
    PxSimulationFilterShader filterShader = nullptr;
    PxCpuDispatcher* cpuDispatcher = nullptr;
    PxSimulationEventCallback* simulationEventCallback = nullptr;
    // PxSceneFlag bits.
    PxU32 flags = 0;
    // Relative speed below which contacts do not bounce.
    float bounceThresholdVelocity;
};

// Counts of the scene's actors, as the fixed step reads them.
struct PxSimulationStatistics
{
    // Dynamic bodies, kinematic ones included.
    PxU32 nbDynamicBodies = 0;
    PxU32 nbKinematicBodies = 0;
    PxU32 nbStaticBodies = 0;
};

class PxScene
{
public:
    PxScene(PxPhysics& physics, const PxSceneDesc& desc);
    ~PxScene();
    PxScene(const PxScene&) = delete;
    PxScene& operator=(const PxScene&) = delete;

    // Waits for a running step, releases the actors still in the scene and frees the scene.
    void release();
    PxPhysics& getPhysics() const { return m_Physics; }
    PxU32 getFlags() const { return m_Flags; }

    // Both refused with a report while a step runs or when the actor is in another scene. Cloth
    // actors step after the rigid world, each on its own.
    void addActor(PxActor& actor);
    void removeActor(PxActor& actor);
    // By PxActorTypeSelection bits; rigid actors first, then cloth, each in the order added.
    PxU32 getNbActors(PxU32 types) const;
    PxU32 getActors(PxU32 types, PxActor** buffer, PxU32 size, PxU32 start = 0) const;

    void getSimulationStatistics(PxSimulationStatistics& statistics) const;

    // The shapes a ray from origin along the unit direction meets within distance (scene-query
    // shapes only; a pre-filter answering none skips a shape, touch keeps the hit as a touch and
    // block competes for the closest hit). Refused with a report while a step runs. True when
    // any hit was kept.
    bool raycast(const PxVec3& origin, const PxVec3& unitDirection, float distance, PxRaycastCallback& hits,
                 const PxQueryFilterData& filterData = PxQueryFilterData(), PxQueryFilterCallback* filter = nullptr) const;
    // The scene-query shapes whose world bounds the box at the pose overlaps and which the
    // pre-filter keeps (a pre-filter that collects and answers none sees every candidate).
    // Refused with a report while a step runs.
    void overlap(const PxBoxGeometry& box, const PxTransform& pose, PxOverlapCallback& hits,
                 const PxQueryFilterData& filterData = PxQueryFilterData(), PxQueryFilterCallback* filter = nullptr) const;

    void setGravity(const PxVec3& gravity);
    PxVec3 getGravity() const;
    void setBounceThresholdVelocity(float velocity);
    float getBounceThresholdVelocity() const { return m_BounceThreshold; }
    void setSimulationEventCallback(PxSimulationEventCallback* callback) { m_Callback = callback; }
    PxSimulationEventCallback* getSimulationEventCallback() const { return m_Callback; }

    // The actor's shape pairs ask the filter shader again before their next step.
    void resetFiltering(PxActor& actor);

    PxTaskManager* getTaskManager() { return &m_TaskManager; }
    // Starts one step of exactly elapsedTime seconds; completionTask (if any) runs after it.
    // Refused with a report for a non-positive or non-finite time or while a step runs.
    void simulate(float elapsedTime, PxBaseTask* completionTask = nullptr);
    // Whether the step has finished; false when none was started.
    bool checkResults(bool block = false);
    // Ends the step: false when none was started, or (not blocking) while it still runs.
    // Runs the report callbacks on the calling thread.
    bool fetchResults(bool block = false);

    // --- The layer's own use ---
    bool isSimulating() const { return m_Simulating; }
    // True, after a report naming the operation, while a step runs.
    bool IsSimulating(const char* operation) const;
    // The actor's compound object and every trigger object of its shapes.
    void attachActorObjects(PxRigidActor& actor);
    void detachActorObjects(PxRigidActor& actor);
    // The actor's compound object alone.
    void attachActorObject(PxRigidActor& actor);
    void detachActorObject(PxRigidActor& actor);
    // One trigger shape's own object, placed where its actor is; detaching one without it does nothing.
    void attachTriggerObject(PxRigidActor& actor, PxShape& shape);
    void detachTriggerObject(PxShape& shape);
    void actorMoved(PxRigidActor& actor);
    // Touching pairs of the shape are reported as lost at the next fetch (with the removed flags).
    void forgetShape(PxShape& shape, bool actorRemoved);
    PxSimulationFilterShader getFilterShader() const { return m_FilterShader; }
    btDiscreteDynamicsWorld& getWorld() const { return *m_World; }
    PxScenePairs& getPairs() const { return *m_Pairs; }
    // A joint's constraint enters and leaves the world; the two bodies' pairs are formed anew.
    void addJoint(PxJoint& joint);
    void removeJoint(PxJoint& joint);

private:
    class StepTask : public PxLightCpuTask
    {
    public:
        explicit StepTask(PxScene& scene) : m_Scene(scene) {}
        void run() override;
        const char* getName() const override { return "PxScene step"; }
        void release() override;

    private:
        PxScene& m_Scene;
    };

    PxPhysics& m_Physics;
    PxSimulationFilterShader m_FilterShader;
    PxSimulationEventCallback* m_Callback;
    PxU32 m_Flags;
    float m_BounceThreshold;
    PxTaskManager m_TaskManager;
    StepTask m_StepTask;
    float m_StepTime = 0.0f;
    bool m_Simulating = false;
    // Set by the step's task under the mutex, so that a waiter never returns (and perhaps
    // frees the scene) while the task still touches it.
    std::atomic<bool> m_StepDone{false};
    std::mutex m_StepMutex;
    std::condition_variable m_StepSignal;

    btCollisionConfiguration* m_Configuration;
    btCollisionDispatcher* m_Dispatcher;
    // The broadphase's pair cache, which it does not own.
    PxProxyPairCache* m_PairCache;
    btBroadphaseInterface* m_Broadphase;
    btSequentialImpulseConstraintSolver* m_Solver;
    btDiscreteDynamicsWorld* m_World;
    btOverlapFilterCallback* m_OverlapFilter;
    PxScenePairs* m_Pairs;
    std::vector<PxRigidActor*, PxAllocator<PxRigidActor*>> m_Actors;
    // The trigger objects of bodies, which follow their bodies at every step: without any, the
    // step walks no actor's shapes for them.
    PxU32 m_BodyTriggerCount = 0;
    std::vector<PxJoint*, PxAllocator<PxJoint*>> m_Joints;
    std::vector<PxCloth*, PxAllocator<PxCloth*>> m_Cloths;
    // While the scene is freed, joints of its actors are not taken in again.
    bool m_Releasing = false;

    void ReportBrokenJoints();
    void CleanPairsOfJoint(const PxJoint& joint);
};
}
