// The shape pairs of a scene: the filter shader's answer for each pair (asked once per new pair,
// again after resetFiltering), whether it touched in the last and in this step, and the reports
// that follow from comparing the two.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxSimulationEventCallback.h"

class btCollisionDispatcher;
class btCollisionObject;
class btPersistentManifold;

namespace physx
{
class PxRigidActor;
class PxScene;
class PxShape;

class PxScenePairs
{
public:
    explicit PxScenePairs(PxScene& scene) : m_Scene(scene) {}
    ~PxScenePairs();
    PxScenePairs(const PxScenePairs&) = delete;
    PxScenePairs& operator=(const PxScenePairs&) = delete;

    // The actor-level test for Bullet's broadphase: whether any shape pair of the two objects
    // may collide. Called inside the step.
    bool objectsMayCollide(const btCollisionObject& object0, const btCollisionObject& object1);
    // The shape-level test, for compound children. Called inside the step.
    bool shapesMayCollide(PxShape& shape0, PxShape& shape1);

    void resetFiltering(const PxRigidActor& actor);
    void forgetShape(PxShape& shape, bool actorRemoved);
    // An object left the world: the manifolds' remembered pairs may no longer hold.
    void objectsChanged() { m_ManifoldPairs.clear(); }

    // After a step: which pairs touch now, with at most 16 points for pairs that ask for them.
    void collectTouches(btCollisionDispatcher& dispatcher);
    // Found, persists and lost against the last step, through the callback (which may be null).
    void report(PxSimulationEventCallback* callback);

private:
    struct PairKey
    {
        PxShape* first;
        PxShape* second;
        bool operator==(const PairKey& other) const { return first == other.first && second == other.second; }
    };
    struct PairKeyHash
    {
        size_t operator()(const PairKey& key) const
        {
            return std::hash<const void*>()(key.first) * 31u ^ std::hash<const void*>()(key.second);
        }
    };

    struct PairState
    {
        PxShape* shapes[2] = {nullptr, nullptr};
        PxActor* actors[2] = {nullptr, nullptr};
        // Which shape is the trigger, -1 for a contact pair.
        int triggerIndex = -1;
        PxPairFlags flags = 0;
        bool filtered = false;
        bool suppressed = false;
        bool touchingNow = false;
        bool touchingLast = false;
        PxU32 pointCount = 0;
        // Allocated for pairs that ask for contact points.
        PxContactPairPoint* points = nullptr;
        // Where the state lies in each shape's list, and in the touch lists while it touches.
        PxU32 shapeSlots[2] = {0, 0};
        PxU32 touchedNowSlot = 0;
        PxU32 touchedLastSlot = 0;
    };

    // What a manifold's first points stood for at the last collection, by the manifold's place in
    // the dispatcher's list (which keeps its order while pairs persist): a persisting manifold
    // skips the walk from its objects to their shapes and the pair lookup.
    struct ManifoldPair
    {
        const btPersistentManifold* manifold = nullptr;
        const btCollisionObject* objects[2] = {nullptr, nullptr};
        int indices[2] = {0, 0};
        PairState* state = nullptr;
        bool sameOrder = false;
    };

    // A touching pair whose shape left: reported as lost once, then gone.
    struct RemovedPair
    {
        PxShape* shapes[2];
        PxActor* actors[2];
        int triggerIndex;
        PxPairFlags flags;
        PxU32 removedShapes;
        bool actorRemoved;
    };

    // Node-based: states keep their addresses while the map grows.
    using StateMap = std::unordered_map<PairKey, PairState, PairKeyHash, std::equal_to<PairKey>,
                                        PxAllocator<std::pair<const PairKey, PairState>>>;
    using StateList = std::vector<PairState*, PxAllocator<PairState*>>;
    // Each shape's states, so that forgetting a shape visits only its own pairs.
    using ShapeStateMap = std::unordered_map<const PxShape*, StateList, std::hash<const PxShape*>, std::equal_to<const PxShape*>,
                                             PxAllocator<std::pair<const PxShape* const, StateList>>>;

    PairState& FindOrFilter(PxShape& shape0, PxShape& shape1);
    // The pair's state, or null for shapes that never pair or a suppressed pair.
    PairState* CollidingState(PxShape& shape0, PxShape& shape1);
    void Filter(PairState& state);
    void AddPoint(PairState& state, const PxContactPairPoint& point);
    // Frees the state; it leaves the touch lists as a gap (their order is the reports' order)
    // and the list of each shape but the one skipped (which its caller drops whole).
    void EraseState(PairState& state, const PxShape* skipShape);
    void UnlistFromShape(PairState& state, int side);
    void ReportPair(PxSimulationEventCallback* callback, PxShape* const shapes[2], PxActor* const actors[2], int triggerIndex,
                    PxPairFlags flags, PxPairFlags events, const PairState* state, PxU32 removedShapes, bool actorRemoved);

    PxScene& m_Scene;
    StateMap m_States;
    ShapeStateMap m_ShapeStates;
    StateList m_TouchedNow;
    StateList m_TouchedLast;
    std::vector<RemovedPair, PxAllocator<RemovedPair>> m_Removed;
    std::vector<PxTriggerPair, PxAllocator<PxTriggerPair>> m_TriggerReports;
    std::vector<ManifoldPair, PxAllocator<ManifoldPair>> m_ManifoldPairs;
};
}
