// What a scene reports from inside PxScene::fetchResults, on the fetching thread: trigger
// pairs, contact pairs with their points, and broken constraints. Pointers of removed shapes
// and actors (see the flags) are only for comparison.
#pragma once

#include "Platform/PhysX/PxBase.h"

namespace physx
{
class PxActor;
class PxShape;

struct PxTriggerPair
{
    PxShape* triggerShape = nullptr;
    PxActor* triggerActor = nullptr;
    PxShape* otherShape = nullptr;
    PxActor* otherActor = nullptr;
    // kPxPairNotifyTouchFound or kPxPairNotifyTouchLost.
    PxPairFlags status = 0;
    // PxTriggerPairFlag bits.
    PxU32 flags = 0;
};

struct PxContactPairPoint
{
    PxVec3 position;
    // Negative while the shapes overlap.
    float separation = 0.0f;
    // Points from shape 1 towards shape 0.
    PxVec3 normal;
    PxVec3 impulse;
};

struct PxContactPairHeader
{
    PxActor* actors[2] = {nullptr, nullptr};
    // PxContactPairHeaderFlag bits.
    PxU32 flags = 0;
};

struct PxContactPair
{
    static constexpr PxU32 kMaxPoints = 16;

    PxShape* shapes[2] = {nullptr, nullptr};
    PxU32 contactCount = 0;
    // PxContactPairFlag bits.
    PxU32 flags = 0;
    // The touch events of this step: found, persists or lost.
    PxPairFlags events = 0;
    // Copies at most bufferSize of the pair's points; answers how many.
    PxU32 extractContacts(PxContactPairPoint* buffer, PxU32 bufferSize) const;

    // --- The layer's own use ---
    const PxContactPairPoint* points = nullptr;
};

struct PxConstraintInfo
{
    void* constraint = nullptr;
    void* externalReference = nullptr;
    PxU32 type = 0;
};

// Each report does nothing unless overridden.
class PxSimulationEventCallback
{
public:
    virtual void onConstraintBreak(PxConstraintInfo* constraints, PxU32 count) { (void)constraints, (void)count; }
    virtual void onWake(PxActor** actors, PxU32 count) { (void)actors, (void)count; }
    virtual void onSleep(PxActor** actors, PxU32 count) { (void)actors, (void)count; }
    virtual void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, PxU32 count)
    {
        (void)header, (void)pairs, (void)count;
    }
    virtual void onTrigger(PxTriggerPair* pairs, PxU32 count) { (void)pairs, (void)count; }
    virtual ~PxSimulationEventCallback() = default;
};
}
