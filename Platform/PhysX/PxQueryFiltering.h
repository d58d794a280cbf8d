// Scene queries: which shapes a query looks at (the pre-filter, before the exact test), which
// hits it keeps (the post-filter) and how hits come back (one blocking hit, or touches handed
// over in batches).
#pragma once

#include "Platform/PhysX/PxGeometryQuery.h"

namespace physx
{
class PxRigidActor;
class PxShape;

enum PxQueryFlag : PxU32
{
    kPxQueryStatic = 0x1,
    kPxQueryDynamic = 0x2,
    kPxQueryPrefilter = 0x4,
    kPxQueryPostfilter = 0x8,
    // Any blocking hit ends the query.
    kPxQueryAnyHit = 0x10,
};

enum class PxQueryHitType : PxU32
{
    kNone = 0,
    kTouch = 1,
    kBlock = 2,
};

struct PxQueryFilterData
{
    PxFilterData data;
    PxU32 flags = kPxQueryStatic | kPxQueryDynamic;
};

// A ray's hit on a shape of the scene.
struct PxQueryRaycastHit : PxRaycastHit
{
    PxShape* shape = nullptr;
    PxRigidActor* actor = nullptr;
};

class PxQueryFilterCallback
{
public:
    virtual ~PxQueryFilterCallback() = default;
    virtual PxQueryHitType preFilter(const PxFilterData& filterData, const PxShape* shape, const PxRigidActor* actor) = 0;
    virtual PxQueryHitType postFilter(const PxFilterData& filterData, const PxQueryRaycastHit& hit) = 0;
};

// Where a ray cast leaves its hits: the closest blocking one, and touches in the buffer, handed
// to processTouches whenever it fills (and once at the end); processTouches answers whether to go on.
class PxRaycastCallback
{
public:
    PxRaycastCallback(PxQueryRaycastHit* touchBuffer, PxU32 touchCapacity) : touches(touchBuffer), maxNbTouches(touchCapacity) {}
    virtual ~PxRaycastCallback() = default;
    virtual bool processTouches(const PxQueryRaycastHit* buffer, PxU32 count)
    {
        (void)buffer, (void)count;
        return true;
    }
    bool hasAnyHits() const { return hasBlock || nbTouches != 0; }

    bool hasBlock = false;
    PxQueryRaycastHit block;
    PxQueryRaycastHit* touches;
    PxU32 maxNbTouches;
    PxU32 nbTouches = 0;
};

// A callback with room for the blocking hit only.
class PxRaycastBuffer : public PxRaycastCallback
{
public:
    PxRaycastBuffer() : PxRaycastCallback(nullptr, 0) {}
};

// A shape a box overlaps.
struct PxOverlapHit
{
    PxShape* shape = nullptr;
    PxRigidActor* actor = nullptr;
};

// Where an overlap query leaves its touches, handed over batch by batch as with ray casts.
class PxOverlapCallback
{
public:
    PxOverlapCallback(PxOverlapHit* touchBuffer, PxU32 touchCapacity) : touches(touchBuffer), maxNbTouches(touchCapacity) {}
    virtual ~PxOverlapCallback() = default;
    virtual bool processTouches(const PxOverlapHit* buffer, PxU32 count)
    {
        (void)buffer, (void)count;
        return true;
    }

    PxOverlapHit* touches;
    PxU32 maxNbTouches;
    PxU32 nbTouches = 0;
};
}
