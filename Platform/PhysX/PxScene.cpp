/*
 * Runs a Bullet dynamics world behind a simulate and fetch interface. Actors and joints register
 * here, and their Bullet objects enter and leave the world with them; cloths have none and are
 * stepped separately. simulate prepares the step on the calling thread and hands it to a task,
 * which steps the world and then the cloths and signals that it is done. fetchResults waits for or
 * polls that signal, ends the simulating state and only then removes broken joints and reports
 * events. While a step is running, adding or removing actors is refused.
 */
#include "Platform/PhysX/PxScene.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxCloth.h"
#include "Platform/PhysX/PxJoint.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxProxyPairCache.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScenePairs.h"

namespace physx
{
namespace
{
// Bullet's broadphase asks this once per new pair of collision objects.
class SceneOverlapFilter : public btOverlapFilterCallback
{
public:
    explicit SceneOverlapFilter(PxScenePairs& pairs) : m_Pairs(pairs) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        // Both directions must agree. Two static objects fail here: their group is StaticFilter,
        // which their own masks leave out.
        if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
            (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
            return false;
        return m_Pairs.objectsMayCollide(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                         *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    PxScenePairs& m_Pairs;
};

// Bullet's pools start at 4096 manifolds and 4096 collision algorithms, several megabytes that
// its constructor writes through (every page touched) for each scene. A scene of ours holds a few
// dozen contact pairs; what outgrows the pools comes from the heap, as Bullet does for any pool,
// with the same results.
constexpr int kManifoldPoolSize = 256;
constexpr int kCollisionAlgorithmPoolSize = 256;

btDefaultCollisionConstructionInfo SceneCollisionConstructionInfo()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kCollisionAlgorithmPoolSize;
    return info;
}

bool SceneActorSelected(const PxRigidActor& actor, PxU32 types)
{
    return (types & (actor.isDynamic() ? kPxActorSelectDynamic : kPxActorSelectStatic)) != 0;
}

// An empty object gets mask 0, so the filter refuses each of its pairs while it still sits in the
// world. Trigger objects are not rigid bodies, so even a dynamic actor's trigger takes the
// addCollisionObject path.
void SceneAddObject(btDiscreteDynamicsWorld& world, btCollisionObject& object, bool dynamic, bool empty)
{
    const int group = dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    const int mask = empty ? 0 : (dynamic ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    if (btRigidBody* body = btRigidBody::upcast(&object))
        world.addRigidBody(body, group, mask);
    else
        world.addCollisionObject(&object, group, mask);
    // Static objects count as asleep, so that pairs with sleeping bodies skip the narrow phase.
    if (!dynamic)
        object.forceActivationState(ISLAND_SLEEPING);
}
}

// The world keeps plain pointers to the dispatcher, broadphase, solver and configuration and frees
// none of them, so they are made before it and the destructor deletes them after it.
PxScene::PxScene(PxPhysics& physics, const PxSceneDesc& desc)
    : m_Physics(physics), m_FilterShader(desc.filterShader), m_Callback(desc.simulationEventCallback), m_Flags(desc.flags),
      m_BounceThreshold(desc.bounceThresholdVelocity), m_TaskManager(desc.cpuDispatcher), m_StepTask(*this),
      m_Configuration(PxNew<btDefaultCollisionConfiguration>("btDefaultCollisionConfiguration", SceneCollisionConstructionInfo())),
      m_Dispatcher(PxNew<btCollisionDispatcher>("btCollisionDispatcher", m_Configuration)),
      m_PairCache(PxNew<PxProxyPairCache>("PxProxyPairCache")),
      m_Broadphase(PxNew<btDbvtBroadphase>("btDbvtBroadphase", m_PairCache)),
      m_Solver(PxNew<btSequentialImpulseConstraintSolver>("btSequentialImpulseConstraintSolver")),
      m_World(PxNew<btDiscreteDynamicsWorld>("btDiscreteDynamicsWorld", m_Dispatcher, m_Broadphase, m_Solver, m_Configuration)),
      m_Pairs(PxNew<PxScenePairs>("PxScenePairs", *this))
{
    // The filter keeps a reference to the pair store, so it is made once m_Pairs exists and must
    // be in place before the first object enters the world.
    m_OverlapFilter = PxNew<SceneOverlapFilter>("SceneOverlapFilter", *m_Pairs);
    m_World->getPairCache()->setOverlapFilterCallback(m_OverlapFilter);
    // Only moving objects need new bounds each step; moved static actors update theirs (actorMoved).
    m_World->setForceUpdateAllAabbs(false);
    m_World->setGravity(ToBullet(desc.gravity));
    // Contacts that close more slowly than this get no restitution, which lets resting bodies
    // settle.
    m_World->getSolverInfo().m_restitutionVelocityThreshold = m_BounceThreshold;
}

// No step may be running here: the loops below end only because each release takes its object off
// the list, and a refused release would leave it there.
PxScene::~PxScene()
{
    // Joints go first, while their constraints and the world both still exist.
    for (PxJoint* joint : m_Joints)
    {
        m_World->removeConstraint(joint->getBulletConstraint());
        joint->sceneReleased();
    }
    m_Joints.clear();
    // Leaving actors make their joints follow them; from here on addJoint ignores such calls, so
    // no joint gets back into the dying world.
    m_Releasing = true;
    while (!m_Cloths.empty())
        m_Cloths.back()->release();
    while (!m_Actors.empty())
        m_Actors.back()->release();
    // The world goes before the parts it points to. The pair store goes last, since removing the
    // actors above still used it.
    PxDelete(m_World);
    PxDelete(m_Solver);
    PxDelete(m_Broadphase);
    PxDelete(m_PairCache);
    PxDelete(m_Dispatcher);
    PxDelete(m_Configuration);
    PxDelete(static_cast<SceneOverlapFilter*>(m_OverlapFilter));
    PxDelete(m_Pairs);
}

void PxScene::release()
{
    // The step task works on this scene's members, so it has to finish before they are freed.
    // Fetching also delivers the last step's events to the callback.
    if (m_Simulating)
        fetchResults(true);
    m_Physics.forgetScene(*this);
    PxDelete(this);
}

bool PxScene::IsSimulating(const char* operation) const
{
    if (!m_Simulating)
        return false;
    PxGetFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__, "%s: not allowed while the scene is simulating", operation);
    return true;
}

void PxScene::addActor(PxActor& actor)
{
    if (IsSimulating("PxScene::addActor"))
        return;
    if (actor.m_Scene != nullptr)
    {
        PxGetFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__, "PxScene::addActor: the actor is already in a scene");
        return;
    }
    if (actor.getConcreteType() == kPxConcreteCloth)
    {
        actor.m_Scene = this;
        m_Cloths.push_back(static_cast<PxCloth*>(&actor));
        return;
    }
    // The scene pointer and the Bullet objects are in place before jointsFollow, so the joints
    // find the actor already in its scene.
    PxRigidActor& rigid = static_cast<PxRigidActor&>(actor);
    actor.m_Scene = this;
    m_Actors.push_back(&rigid);
    attachActorObjects(rigid);
    rigid.jointsFollow();
}

void PxScene::removeActor(PxActor& actor)
{
    if (IsSimulating("PxScene::removeActor"))
        return;
    if (actor.m_Scene != this)
    {
        PxGetFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__, "PxScene::removeActor: the actor is not in this scene");
        return;
    }
    if (actor.getConcreteType() == kPxConcreteCloth)
    {
        m_Cloths.erase(std::remove(m_Cloths.begin(), m_Cloths.end(), &actor), m_Cloths.end());
        actor.m_Scene = nullptr;
        return;
    }
    PxRigidActor& rigid = static_cast<PxRigidActor&>(actor);
    // The Bullet objects leave first, then the shapes' pairs are forgotten. The scene pointer is
    // cleared before jointsFollow, so the joints see an actor without a scene. The actor itself is
    // not freed.
    detachActorObjects(rigid);
    for (PxShape* shape : rigid.getShapeList())
        m_Pairs->forgetShape(*shape, true);
    m_Actors.erase(std::remove(m_Actors.begin(), m_Actors.end(), &rigid), m_Actors.end());
    actor.m_Scene = nullptr;
    rigid.jointsFollow();
}

// Bullet checks whether jointed bodies may collide when it dispatches a pair, but contacts cached
// earlier would stay. Cleaning the pair drops its algorithm and manifold, so the next step starts
// from the joint's present state.
void PxScene::CleanPairsOfJoint(const PxJoint& joint)
{
    if ((joint.getConstraintFlags() & kPxConstraintCollisionEnabled) != 0)
        return;
    // Only the pair of the two bodies: their contacts with others stay as they are.
    btTypedConstraint& constraint = *joint.getBulletConstraint();
    btBroadphaseProxy* proxyA = constraint.getRigidBodyA().getBroadphaseHandle();
    btBroadphaseProxy* proxyB = constraint.getRigidBodyB().getBroadphaseHandle();
    // A body without a broadphase proxy is not in the world and so has no pair to clean.
    if (proxyA == nullptr || proxyB == nullptr)
        return;
    btOverlappingPairCache& cache = *m_World->getBroadphase()->getOverlappingPairCache();
    if (btBroadphasePair* pair = cache.findPair(proxyA, proxyB))
        cache.cleanOverlappingPair(*pair, m_Dispatcher);
}

void PxScene::addJoint(PxJoint& joint)
{
    if (m_Releasing)
        return;
    // Only real bodies keep the constraint as a reason not to collide: Bullet's shared fixed body
    // (the world side) must not grow a list through the foundation's allocator.
    btTypedConstraint& constraint = *joint.getBulletConstraint();
    const bool world = &constraint.getRigidBodyA() == &btTypedConstraint::getFixedBody() ||
                       &constraint.getRigidBodyB() == &btTypedConstraint::getFixedBody();
    // The second argument tells Bullet to disable collision between the two linked bodies.
    m_World->addConstraint(&constraint, !world && (joint.getConstraintFlags() & kPxConstraintCollisionEnabled) == 0);
    m_Joints.push_back(&joint);
    joint.setScene(this);
    CleanPairsOfJoint(joint);
}

void PxScene::removeJoint(PxJoint& joint)
{
    m_World->removeConstraint(joint.getBulletConstraint());
    m_Joints.erase(std::remove(m_Joints.begin(), m_Joints.end(), &joint), m_Joints.end());
    joint.setScene(nullptr);
    CleanPairsOfJoint(joint);
}

// Collects first and removes afterwards, because removeJoint erases from the list being walked.
// The callback gets all broken joints in one call, when they have already left the scene; they are
// not freed here.
void PxScene::ReportBrokenJoints()
{
    std::vector<PxConstraintInfo, PxAllocator<PxConstraintInfo>> broken;
    for (PxJoint* joint : m_Joints)
        if (joint->afterStep())
            broken.push_back(PxConstraintInfo{joint->getBulletConstraint(), joint, PxU32(joint->getType())});
    for (const PxConstraintInfo& info : broken)
        removeJoint(*static_cast<PxJoint*>(info.externalReference));
    if (!broken.empty() && m_Callback != nullptr)
        m_Callback->onConstraintBreak(broken.data(), PxU32(broken.size()));
}

PxU32 PxScene::getNbActors(PxU32 types) const
{
    const PxU32 cloths = (types & kPxActorSelectCloth) != 0 ? PxU32(m_Cloths.size()) : 0u;
    return cloths + static_cast<PxU32>(std::count_if(m_Actors.begin(), m_Actors.end(),
                                                     [types](const PxRigidActor* actor) { return SceneActorSelected(*actor, types); }));
}

// Kinematic bodies count twice, as dynamic and as kinematic: two static actors and three dynamic
// ones, one of them kinematic, give 2, 3 and 1. Cloths are not counted.
void PxScene::getSimulationStatistics(PxSimulationStatistics& statistics) const
{
    statistics = PxSimulationStatistics();
    for (const PxRigidActor* actor : m_Actors)
    {
        if (!actor->isDynamic())
        {
            ++statistics.nbStaticBodies;
            continue;
        }
        ++statistics.nbDynamicBodies;
        if (static_cast<const PxRigidDynamic*>(actor)->isKinematic())
            ++statistics.nbKinematicBodies;
    }
}

// Pages through the selected actors, rigid ones first and cloths after them under the same running
// index. With five selected, start 2 and size 2, the third and fourth are written and 2 is
// returned.
PxU32 PxScene::getActors(PxU32 types, PxActor** buffer, PxU32 size, PxU32 start) const
{
    PxU32 index = 0;
    PxU32 written = 0;
    for (PxRigidActor* actor : m_Actors)
    {
        if (!SceneActorSelected(*actor, types))
            continue;
        // The index advances for each selected actor, even when the buffer is full or the actor
        // lies before start.
        if (index++ >= start && written < size)
            buffer[written++] = actor;
    }
    if ((types & kPxActorSelectCloth) != 0)
        for (PxCloth* cloth : m_Cloths)
            if (index++ >= start && written < size)
                buffer[written++] = cloth;
    return written;
}

void PxScene::setGravity(const PxVec3& gravity)
{
    if (!gravity.isFinite())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxScene::setGravity: gravity is not finite");
        return;
    }
    m_World->setGravity(ToBullet(gravity));
}

PxVec3 PxScene::getGravity() const
{
    return FromBullet(m_World->getGravity());
}

void PxScene::setBounceThresholdVelocity(float velocity)
{
    if (!std::isfinite(velocity) || velocity <= 0.0f)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxScene::setBounceThresholdVelocity: the velocity must be positive");
        return;
    }
    // The scene's copy and the solver's setting change together; a refused value leaves both as
    // they were.
    m_BounceThreshold = velocity;
    m_World->getSolverInfo().m_restitutionVelocityThreshold = velocity;
}

void PxScene::resetFiltering(PxActor& actor)
{
    if (IsSimulating("PxScene::resetFiltering") || actor.m_Scene != this)
        return;
    PxRigidActor& rigid = static_cast<PxRigidActor&>(actor);
    // Stored filter results go before the objects come back, because the new broadphase pairs ask
    // the pair store again.
    m_Pairs->resetFiltering(rigid);
    // Bullet keeps the pairs it accepted or refused; new objects make it ask again.
    detachActorObjects(rigid);
    attachActorObjects(rigid);
}

void PxScene::attachActorObjects(PxRigidActor& actor)
{
    attachActorObject(actor);
    for (PxShape* shape : actor.getShapeList())
        if (shape->isTrigger())
            attachTriggerObject(actor, *shape);
}

void PxScene::detachActorObjects(PxRigidActor& actor)
{
    detachActorObject(actor);
    for (PxShape* shape : actor.getShapeList())
        detachTriggerObject(*shape);
}

void PxScene::attachActorObject(PxRigidActor& actor)
{
    btCollisionObject& object = *actor.getBulletObject();
    // An actor without simulation shapes carries the empty shape instead of its compound, which is
    // how emptiness is recognised here.
    SceneAddObject(*m_World, object, actor.isDynamic(), !object.getCollisionShape()->isCompound());
}

void PxScene::detachActorObject(PxRigidActor& actor)
{
    // The pair store is told while the object is still in the world, before Bullet drops its
    // pairs.
    m_Pairs->objectsChanged();
    btCollisionObject* object = actor.getBulletObject();
    if (btRigidBody* body = btRigidBody::upcast(object))
        m_World->removeRigidBody(body);
    else
        m_World->removeCollisionObject(object);
}

// Makes the separate collision object through which one trigger shape is seen. The shape must not
// have one already, since its pointer is overwritten; detachTriggerObject frees it.
void PxScene::attachTriggerObject(PxRigidActor& actor, PxShape& shape)
{
    btCollisionObject* trigger = PxNew<btCollisionObject>("btCollisionObject");
    trigger->setCollisionShape(shape.getBulletShape());
    trigger->setUserPointer(&actor);
    trigger->setUserIndex(kPxBulletTriggerObject);
    // Without contact response overlaps are still found but push nothing. The static flag also
    // tells detachTriggerObject whether the object was counted in m_BodyTriggerCount.
    trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | (actor.isDynamic() ? 0 : btCollisionObject::CF_STATIC_OBJECT));
    // A body's trigger watches sleeping bodies too.
    if (actor.isDynamic())
        trigger->setActivationState(DISABLE_DEACTIVATION);
    // Set before syncTriggerObject, which needs the shape's object, and that call comes before the
    // object is added, so that its first broadphase bounds are at the right place.
    shape.m_TriggerObject = trigger;
    if (actor.isDynamic())
        ++m_BodyTriggerCount;
    actor.syncTriggerObject(shape);
    SceneAddObject(*m_World, *trigger, actor.isDynamic(), false);
}

void PxScene::detachTriggerObject(PxShape& shape)
{
    if (shape.m_TriggerObject == nullptr)
        return;
    m_Pairs->objectsChanged();
    // A body's trigger object is the one made without the static flag.
    if ((shape.m_TriggerObject->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) == 0)
        --m_BodyTriggerCount;
    m_World->removeCollisionObject(shape.m_TriggerObject);
    PxDelete(shape.m_TriggerObject);
    shape.m_TriggerObject = nullptr;
}

// Static objects do not get new bounds during a step, so without this call a moved one would still
// be found at its old place. The actor's objects must be in the world.
void PxScene::actorMoved(PxRigidActor& actor)
{
    m_World->updateSingleAabb(actor.getBulletObject());
    for (PxShape* shape : actor.getShapeList())
        if (shape->m_TriggerObject != nullptr)
            m_World->updateSingleAabb(shape->m_TriggerObject);
}

void PxScene::forgetShape(PxShape& shape, bool actorRemoved)
{
    m_Pairs->forgetShape(shape, actorRemoved);
}

void PxScene::simulate(float elapsedTime, PxBaseTask* completionTask)
{
    if (IsSimulating("PxScene::simulate"))
        return;
    if (!std::isfinite(elapsedTime) || elapsedTime <= 0.0f)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxScene::simulate: the elapsed time must be positive");
        return;
    }
    // Triggers of bodies start the step where their bodies are.
    if (m_BodyTriggerCount > 0)
        for (PxRigidActor* actor : m_Actors)
            if (actor->isDynamic())
                actor->syncTriggerObjects();
    for (PxJoint* joint : m_Joints)
        joint->beforeStep(elapsedTime);
    // Everything the task reads is written before it is submitted, as it may start on another
    // thread at once. Clearing m_StepDone later could wipe out the signal of a step that has
    // already finished.
    m_StepTime = elapsedTime;
    m_Simulating = true;
    m_StepDone.store(false, std::memory_order_release);
    m_StepTask.setContinuation(m_TaskManager, completionTask);
    // Drops the reference set up by setContinuation; with none left, the task goes to the
    // dispatcher.
    m_StepTask.removeReference();
}

void PxScene::StepTask::run()
{
    // The world solves with its bodies' largest position-iteration count.
    const float dt = m_Scene.m_StepTime;
    PxU32 iterations = 1;
    for (PxRigidActor* actor : m_Scene.m_Actors)
    {
        if (!actor->isDynamic())
            continue;
        PxRigidDynamic& body = static_cast<PxRigidDynamic&>(*actor);
        PxU32 positionIterations = 0, velocityIterations = 0;
        body.getSolverIterationCounts(positionIterations, velocityIterations);
        // Bodies asking for 4 and 8 iterations make the whole world solve with 8; the count is
        // never below 1.
        iterations = std::max(iterations, positionIterations);
        body.BeforeStep(dt);
    }
    m_Scene.m_World->getSolverInfo().m_numIterations = int(iterations);
    // No sub-steps: one Bullet step of exactly the given time (a scene of cloth alone has none).
    if (!m_Scene.m_Actors.empty() || !m_Scene.m_Joints.empty())
        m_Scene.m_World->stepSimulation(dt, 0, dt);
    for (PxRigidActor* actor : m_Scene.m_Actors)
        if (actor->isDynamic())
            static_cast<PxRigidDynamic*>(actor)->AfterStep(dt);
    // Cloths step after the rigid bodies, so they meet the bodies' new poses.
    const PxVec3 gravity = FromBullet(m_Scene.m_World->getGravity());
    for (PxCloth* cloth : m_Scene.m_Cloths)
        cloth->step(dt, gravity);
}

void PxScene::StepTask::release()
{
    // The step is done before its completion task can run; after the notification only the
    // continuation is touched, so a fetching thread may free the scene at once.
    PxBaseTask* continuation = m_Continuation;
    m_Continuation = nullptr;
    {
        // The flag changes under the mutex, so a waiter cannot miss the signal between testing the
        // flag and going to sleep. Notifying inside the lock also keeps it from returning before
        // the notification is over.
        std::lock_guard<std::mutex> lock(m_Scene.m_StepMutex);
        m_Scene.m_StepDone.store(true, std::memory_order_release);
        m_Scene.m_StepSignal.notify_all();
    }
    if (continuation != nullptr)
        continuation->removeReference();
}

// Leaves the simulating state alone, so it can be called repeatedly before fetchResults. Without a
// step in progress it returns false at once, even when asked to block.
bool PxScene::checkResults(bool block)
{
    if (!m_Simulating)
        return false;
    if (block)
    {
        std::unique_lock<std::mutex> lock(m_StepMutex);
        // The predicate covers a step that finished before the wait began as well as spurious
        // wake-ups.
        m_StepSignal.wait(lock, [this] { return m_StepDone.load(std::memory_order_acquire); });
        return true;
    }
    if (!m_StepDone.load(std::memory_order_acquire))
        return false;
    // The task may still be inside its notification.
    std::lock_guard<std::mutex> sync(m_StepMutex);
    return true;
}

bool PxScene::fetchResults(bool block)
{
    if (!checkResults(block))
        return false;
    // Cleared first, so that the callbacks below may already add or remove actors.
    m_Simulating = false;
    // The bodies moved during the step, and their trigger objects are brought along to the new
    // poses.
    if (m_BodyTriggerCount > 0)
        for (PxRigidActor* actor : m_Actors)
            if (actor->isDynamic())
                actor->syncTriggerObjects();
    ReportBrokenJoints();
    // Touches are gathered from the dispatcher after broken joints are gone, and reported last.
    m_Pairs->collectTouches(*m_Dispatcher);
    m_Pairs->report(m_Callback);
    return true;
}
}
