/*
 * Keeps one state for each pair of shapes the scene has asked its filter shader about, and turns
 * Bullet's contact manifolds into touch found, persists and lost events. Broadphase questions and
 * manifold points both end in the same lookup, which makes and filters a state on first need.
 * Collecting touches fills the list of pairs touching now; reporting compares it with the last
 * list, calls the callback and then makes it the last list, so one report belongs after each
 * collection. Raw state pointers sit in the per-shape lists and both touch lists, so a state must
 * keep its address and be unlinked before it is freed.
 */
#include "Platform/PhysX/PxScenePairs.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"

namespace physx
{
namespace
{
PxFilterObjectAttributes PairShapeAttributes(const PxShape& shape)
{
    return (shape.getActor()->isDynamic() ? kPxFilterObjectRigidDynamic : kPxFilterObjectRigidStatic) |
           (shape.isTrigger() ? kPxFilterObjectTrigger : 0u);
}

// The shape a manifold point belongs to on one of its objects (null for objects of other worlds).
PxShape* PairShapeAt(const btCollisionObject& object, int childIndex)
{
    // A trigger object carries its shape directly, so the child index plays no part here.
    if (object.getUserIndex() == kPxBulletTriggerObject)
        return static_cast<PxShape*>(object.getCollisionShape()->getUserPointer());
    if (object.getUserIndex() != kPxBulletActorObject || !object.getCollisionShape()->isCompound())
        return nullptr;
    const btCompoundShape& compound = *static_cast<const btCompoundShape*>(object.getCollisionShape());
    // An index outside the compound is settled only when there is no choice: with one child, -1
    // becomes 0; with three children it stays -1 and the point gets no shape.
    if (childIndex < 0 || childIndex >= compound.getNumChildShapes())
        childIndex = compound.getNumChildShapes() == 1 ? 0 : -1;
    return childIndex >= 0 ? static_cast<PxShape*>(compound.getChildShape(childIndex)->getUserPointer()) : nullptr;
}

// The shapes an object stands for in the broadphase: an actor's simulation shapes or one trigger.
template<class Visit>
bool PairAnyObjectShape(const btCollisionObject& object, Visit&& visit)
{
    // The visitor's true ends the walk and becomes the result. The object must be one of the
    // layer's own, because its user pointers are cast without a check.
    if (object.getUserIndex() == kPxBulletTriggerObject)
        return visit(*static_cast<PxShape*>(object.getCollisionShape()->getUserPointer()));
    const PxRigidActor& actor = *static_cast<const PxRigidActor*>(object.getUserPointer());
    for (PxShape* shape : actor.getShapeList())
        if (shape->isSimulation() && visit(*shape))
            return true;
    // An actor without simulation shapes ends here, so its compound object pairs with nothing of
    // the layer.
    return false;
}

bool PairIsLayerObject(const btCollisionObject& object)
{
    return object.getUserIndex() == kPxBulletActorObject || object.getUserIndex() == kPxBulletTriggerObject;
}
}

PxScenePairs::~PxScenePairs()
{
    // The point buffers are raw allocations that the states own, so they are freed by hand before
    // the map goes.
    for (auto& entry : m_States)
        PxDeallocate(entry.second.points);
}

bool PxScenePairs::objectsMayCollide(const btCollisionObject& object0, const btCollisionObject& object1)
{
    // This test must come first: the user pointers of other objects mean nothing here, and such
    // pairs are left to Bullet.
    if (!PairIsLayerObject(object0) || !PairIsLayerObject(object1))
        return true;
    if (object0.getUserPointer() == object1.getUserPointer())
        return false;
    // One shape pair that is let through is enough for the objects. With 2 and 3 shapes the shader
    // is asked at most 6 times, and pairs after the first success get their state when a contact
    // first needs it.
    return PairAnyObjectShape(object0, [&](PxShape& shape0) {
        return PairAnyObjectShape(object1, [&](PxShape& shape1) { return shapesMayCollide(shape0, shape1); });
    });
}

bool PxScenePairs::shapesMayCollide(PxShape& shape0, PxShape& shape1)
{
    return CollidingState(shape0, shape1) != nullptr;
}

PxScenePairs::PairState* PxScenePairs::CollidingState(PxShape& shape0, PxShape& shape1)
{
    // Pairs within one actor, of two triggers or of two actors that are not dynamic are refused
    // before the lookup, so they take no state and never reach the shader.
    if (shape0.getActor() == shape1.getActor() || (shape0.isTrigger() && shape1.isTrigger()) ||
        (!shape0.getActor()->isDynamic() && !shape1.getActor()->isDynamic()))
        return nullptr;
    PairState& state = FindOrFilter(shape0, shape1);
    return state.suppressed ? nullptr : &state;
}

PxScenePairs::PairState& PxScenePairs::FindOrFilter(PxShape& shape0, PxShape& shape1)
{
    // The earlier-made shape is the pair's first: the reports' sides, and so which side hears of a
    // contact first, follow the order the shapes were made in, not their addresses.
    const PairKey key = shape0.getSerial() < shape1.getSerial() ? PairKey{&shape0, &shape1} : PairKey{&shape1, &shape0};
    auto it = m_States.find(key);
    if (it == m_States.end())
    {
        it = m_States.emplace(key, PairState()).first;
        PairState& state = it->second;
        state.shapes[0] = key.first;
        state.shapes[1] = key.second;
        // The actors are stored with the pair, and reports read them from here instead of asking
        // the shape again.
        state.actors[0] = key.first->getActor();
        state.actors[1] = key.second->getActor();
        // 0 or 1 names the side that is the trigger and -1 means neither. Both cannot be triggers,
        // since CollidingState refuses such pairs first.
        state.triggerIndex = key.first->isTrigger() ? 0 : (key.second->isTrigger() ? 1 : -1);
        for (int side = 0; side < 2; ++side)
        {
            StateList& states = m_ShapeStates[state.shapes[side]];
            // The size before the push is the index the state is about to take; UnlistFromShape
            // needs it to remove the state without a search.
            state.shapeSlots[side] = PxU32(states.size());
            states.push_back(&state);
        }
    }
    // A state marked for filtering again is updated in place, so its touch history and list slots
    // survive.
    if (!it->second.filtered)
        Filter(it->second);
    return it->second;
}

void PxScenePairs::Filter(PairState& state)
{
    PxPairFlags flags = 0;
    const PxFilterFlags result =
        m_Scene.getFilterShader()(PairShapeAttributes(*state.shapes[0]), state.shapes[0]->getSimulationFilterData(),
                                  PairShapeAttributes(*state.shapes[1]), state.shapes[1]->getSimulationFilterData(), flags, nullptr, 0);
    state.filtered = true;
    // Kill and suppress are treated alike: the state stays as a remembered refusal, so the shader
    // is not asked again until filtering is reset. Zero flags also make ReportPair drop the pair's
    // events.
    state.suppressed = (result & (kPxFilterKill | kPxFilterSuppress)) != 0;
    state.flags = state.suppressed ? 0 : flags;
}

void PxScenePairs::resetFiltering(const PxRigidActor& actor)
{
    // A pair filtered anew may be suppressed or let through.
    objectsChanged();
    // The states are only marked here; the shader runs at the next lookup of each pair. Shapes
    // without states have no list and are passed over.
    for (const PxShape* shape : actor.getShapeList())
        if (const auto found = m_ShapeStates.find(shape); found != m_ShapeStates.end())
            for (PairState* state : found->second)
                state->filtered = false;
}

// Removes by moving the last entry into the gap. From A, B, C, removing A at slot 0 gives C, B,
// and C's slot for this shape becomes 0. The shape must still have its list.
void PxScenePairs::UnlistFromShape(PairState& state, int side)
{
    const auto found = m_ShapeStates.find(state.shapes[side]);
    StateList& states = found->second;
    PairState* moved = states.back();
    const PxU32 slot = state.shapeSlots[side];
    states[slot] = moved;
    // The moved state may hold this shape on either side, so the side is looked up before its slot
    // is rewritten.
    moved->shapeSlots[moved->shapes[0] == state.shapes[side] ? 0 : 1] = slot;
    states.pop_back();
    if (states.empty())
        m_ShapeStates.erase(found);
}

// skipShape is the shape whose list the caller has already taken out of the map; unlisting from it
// would look up a list that is gone.
void PxScenePairs::EraseState(PairState& state, const PxShape* skipShape)
{
    for (int side = 0; side < 2; ++side)
        if (state.shapes[side] != skipShape)
            UnlistFromShape(state, side);
    // The entry is blanked, not erased, because erasing would shift the slots that other states
    // remember. Report passes over the nulls.
    if (state.touchingNow)
        m_TouchedNow[state.touchedNowSlot] = nullptr;
    if (state.touchingLast)
        m_TouchedLast[state.touchedLastSlot] = nullptr;
    PxDeallocate(state.points);
    m_States.erase(PairKey{state.shapes[0], state.shapes[1]});
}

void PxScenePairs::forgetShape(PxShape& shape, bool actorRemoved)
{
    // Its states are freed.
    objectsChanged();
    const auto found = m_ShapeStates.find(&shape);
    if (found == m_ShapeStates.end())
        return;
    // The list is moved out before the loop, since erasing states changes the map and the lists of
    // the partner shapes.
    const StateList states = std::move(found->second);
    m_ShapeStates.erase(found);
    for (PairState* state : states)
    {
        // Only a pair that counted as touching at the last report can be lost. A touch collected
        // but not yet reported disappears without an event.
        if (state->touchingLast && !state->suppressed)
        {
            const PxU32 removed = state->shapes[0] == &shape ? kPxContactPairRemovedShape0 : kPxContactPairRemovedShape1;
            // The record copies what the report needs, as the state is freed just below.
            m_Removed.push_back({{state->shapes[0], state->shapes[1]},
                                 {state->actors[0], state->actors[1]},
                                 state->triggerIndex,
                                 state->flags,
                                 removed,
                                 actorRemoved});
        }
        EraseState(*state, &shape);
    }
}

void PxScenePairs::AddPoint(PairState& state, const PxContactPairPoint& point)
{
    // Points beyond the limit are dropped. The buffer is allocated at full size on the first point
    // and kept for later steps, where only the count starts again.
    if (state.pointCount >= PxContactPair::kMaxPoints)
        return;
    if (state.points == nullptr)
        state.points = static_cast<PxContactPairPoint*>(
            PxAllocate(sizeof(PxContactPairPoint) * PxContactPair::kMaxPoints, "PxContactPairPoint"));
    state.points[state.pointCount++] = point;
}

void PxScenePairs::collectTouches(btCollisionDispatcher& dispatcher)
{
    const int manifoldCount = dispatcher.getNumManifolds();
    // Entries from the previous call are kept, so a lasting contact skips the map lookup. They
    // hold raw state pointers and must not outlive those states or a change of filtering.
    m_ManifoldPairs.resize(size_t(manifoldCount));
    for (int i = 0; i < manifoldCount; ++i)
    {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& object0 = *manifold.getBody0();
        const btCollisionObject& object1 = *manifold.getBody1();
        ManifoldPair& remembered = m_ManifoldPairs[size_t(i)];
        // A manifold holds one shape pair; points of compound children say which.
        int index0 = -2;
        int index1 = -2;
        PairState* state = nullptr;
        bool sameOrder = true;
        for (int p = 0; p < manifold.getNumContacts(); ++p)
        {
            const btManifoldPoint& contact = manifold.getContactPoint(p);
            // The starting -2 is no child index, nor Bullet's -1 for none, so the first point
            // enters here; later points do so only when the children change.
            if (contact.m_index0 != index0 || contact.m_index1 != index1)
            {
                index0 = contact.m_index0;
                index1 = contact.m_index1;
                const bool first = p == 0;
                // The manifold's address alone proves nothing, because Bullet reuses manifolds for
                // other pairs; the objects and child indices must match too.
                if (first && remembered.manifold == &manifold && remembered.objects[0] == &object0 && remembered.objects[1] == &object1 &&
                    remembered.indices[0] == index0 && remembered.indices[1] == index1)
                {
                    state = remembered.state;
                    sameOrder = remembered.sameOrder;
                }
                else
                {
                    PxShape* shape0 = PairShapeAt(object0, index0);
                    PxShape* shape1 = PairShapeAt(object1, index1);
                    // A null for a refused pair is remembered as well, so its points are skipped
                    // cheaply next time.
                    state = shape0 != nullptr && shape1 != nullptr ? CollidingState(*shape0, *shape1) : nullptr;
                    sameOrder = state != nullptr && state->shapes[0] == shape0;
                    if (first)
                        remembered = ManifoldPair{&manifold, {&object0, &object1}, {index0, index1}, state, sameOrder};
                }
            }
            if (state == nullptr)
                continue;
            // Several manifolds or points may belong to one pair; the flag lists it once per step
            // and empties its points only at the first.
            if (!state->touchingNow)
            {
                state->touchingNow = true;
                state->pointCount = 0;
                state->touchedNowSlot = PxU32(m_TouchedNow.size());
                m_TouchedNow.push_back(state);
            }
            // The pair already counts as touching; only the gathering of points depends on this
            // flag.
            if ((state->flags & kPxPairNotifyContactPoints) == 0)
                continue;
            // Bullet's normal points from object 1 to object 0.
            const PxVec3 normal = FromBullet(contact.m_normalWorldOnB) * (sameOrder ? 1.0f : -1.0f);
            // After the sign change the normal points from the pair's second shape to its first.
            // With Bullet's normal (0, 1, 0), an impulse of 3 and swapped order, the normal is (0,
            // -1, 0) and the impulse (0, -3, 0).
            AddPoint(*state, {FromBullet(contact.getPositionWorldOnB()), contact.getDistance(), normal,
                              normal * contact.getAppliedImpulse()});
        }
    }
}

void PxScenePairs::ReportPair(PxSimulationEventCallback* callback, PxShape* const shapes[2], PxActor* const actors[2],
                              int triggerIndex, PxPairFlags flags, PxPairFlags events, const PairState* state, PxU32 removedShapes,
                              bool actorRemoved)
{
    // An event passes only if the shader asked for it: a pair flagged for found alone gives
    // nothing when it persists or is lost.
    events &= flags & kPxPairTouchEvents;
    if (events == 0 || callback == nullptr)
        return;
    if (triggerIndex >= 0)
    {
        // A trigger pair: found or lost only.
        if ((events & (kPxPairNotifyTouchFound | kPxPairNotifyTouchLost)) == 0)
            return;
        const PxU32 triggerRemoved = triggerIndex == 0 ? kPxContactPairRemovedShape0 : kPxContactPairRemovedShape1;
        PxTriggerPair pair;
        pair.triggerShape = shapes[triggerIndex];
        pair.otherShape = shapes[1 - triggerIndex];
        pair.triggerActor = actors[triggerIndex];
        pair.otherActor = actors[1 - triggerIndex];
        pair.status = (events & kPxPairNotifyTouchLost) != 0 ? kPxPairNotifyTouchLost : kPxPairNotifyTouchFound;
        if ((removedShapes & triggerRemoved) != 0)
            pair.flags |= kPxTriggerPairRemovedTriggerShape;
        // Any bit left after masking out the trigger's side belongs to the other shape.
        if ((removedShapes & ~triggerRemoved) != 0)
            pair.flags |= kPxTriggerPairRemovedOtherShape;
        // Trigger pairs are queued for one onTrigger call at the end of the report, while contacts
        // go out at once, one pair per call.
        m_TriggerReports.push_back(pair);
        return;
    }
    PxContactPairHeader header;
    header.actors[0] = actors[0];
    header.actors[1] = actors[1];
    if (actorRemoved)
        header.flags = (removedShapes & kPxContactPairRemovedShape0) != 0 ? kPxContactHeaderRemovedActor0 : kPxContactHeaderRemovedActor1;
    PxContactPair pair;
    pair.shapes[0] = shapes[0];
    pair.shapes[1] = shapes[1];
    pair.events = events;
    pair.flags = removedShapes;
    // Lost pairs carry no points. The pointer leads into the state's own buffer, which the next
    // collection overwrites, so a callback that keeps points must copy them.
    if (state != nullptr && state->touchingNow && (flags & kPxPairNotifyContactPoints) != 0)
    {
        pair.contactCount = state->pointCount;
        pair.points = state->points;
        pair.flags |= state->pointCount > 0 ? kPxContactPairHasImpulses : 0u;
    }
    callback->onContact(header, &pair, 1);
}

void PxScenePairs::report(PxSimulationEventCallback* callback)
{
    m_TriggerReports.clear();
    for (const RemovedPair& removed : m_Removed)
        ReportPair(callback, removed.shapes, removed.actors, removed.triggerIndex, removed.flags, kPxPairNotifyTouchLost, nullptr,
                   removed.removedShapes, removed.actorRemoved);
    m_Removed.clear();
    // Gaps are states forgotten since they were listed.
    for (PairState* state : m_TouchedNow)
        if (state != nullptr)
            ReportPair(callback, state->shapes, state->actors, state->triggerIndex, state->flags,
                       state->touchingLast ? kPxPairNotifyTouchPersists : kPxPairNotifyTouchFound, state, 0, false);
    // A pair in the last list without a touch now has been lost; one touching in both steps was
    // reported as persisting above.
    for (PairState* state : m_TouchedLast)
        if (state != nullptr && !state->touchingNow)
            ReportPair(callback, state->shapes, state->actors, state->triggerIndex, state->flags, kPxPairNotifyTouchLost, state, 0,
                       false);
    if (callback != nullptr && !m_TriggerReports.empty())
        callback->onTrigger(m_TriggerReports.data(), static_cast<PxU32>(m_TriggerReports.size()));

    // The old flags are cleared before the new ones are set. In the other order, a pair touching
    // in both steps would end up unmarked and be reported as found again. This runs without a
    // callback too, so the history stays current.
    for (PairState* state : m_TouchedLast)
        if (state != nullptr)
            state->touchingLast = false;
    m_TouchedLast.clear();
    for (PairState* state : m_TouchedNow)
        if (state != nullptr)
        {
            state->touchingLast = true;
            state->touchingNow = false;
            state->touchedLastSlot = PxU32(m_TouchedLast.size());
            m_TouchedLast.push_back(state);
        }
    m_TouchedNow.clear();
}

PxU32 PxContactPair::extractContacts(PxContactPairPoint* buffer, PxU32 bufferSize) const
{
    // With 6 contacts and room for 4, the first 4 are copied and 4 is returned. With no contacts
    // the points pointer, which may be null, is not read.
    const PxU32 count = std::min(contactCount, bufferSize);
    for (PxU32 i = 0; i < count; ++i)
        buffer[i] = points[i];
    return count;
}
}
