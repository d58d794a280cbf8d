// Taking objects and shapes out of a scene: the layer's pair cache (which removes an object's pairs
// without scanning the world's) must leave Bullet's pairs, manifolds and simulation exactly as
// Bullet's own cache does, and the scene's shape pairs must report each touching pair of a
// removed shape as lost once, while the other pairs go on persisting.
#include "Tests/Platform/PhysX/PhysXTestWorld.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysX/PxProxyPairCache.h"

namespace physx_test
{
namespace
{
// A Bullet world of a ground and a heap of touching boxes falling onto it, over a given pair cache.
struct BoxHeapWorld
{
    explicit BoxHeapWorld(btOverlappingPairCache* pairCache) : cache(pairCache), broadphase(pairCache)
    {
        world.setGravity(btVector3(0.0f, -10.0f, 0.0f));
        world.addRigidBody(&ground);
        for (int i = 0; i < 12; ++i)
        {
            // Three layers of two by two, overlapping a little so that each touches its neighbours.
            const btVector3 position(0.95f * float(i % 2), 0.5f + 0.95f * float(i / 4), 0.95f * float((i / 2) % 2));
            motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), position)));
            btVector3 inertia;
            box.calculateLocalInertia(1.0f, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(1.0f, motions.back().get(), &box, inertia));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BoxHeapWorld()
    {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    btRigidBody& Body(int index) { return index < 0 ? ground : *bodies[size_t(index)]; }
    int IndexOf(const btCollisionObject* object) const
    {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].get() == object)
                return int(i);
        return -1;
    }
    // The pair array by proxy id, then the manifolds by body, in the world's order.
    std::vector<std::pair<int, int>> Pairs() const
    {
        std::vector<std::pair<int, int>> pairs;
        const btBroadphasePairArray& array = cache->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i)
            pairs.emplace_back(array[i].m_pProxy0->m_uniqueId, array[i].m_pProxy1->m_uniqueId);
        pairs.emplace_back(-100, -100);
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            pairs.emplace_back(IndexOf(manifold.getBody0()), IndexOf(manifold.getBody1()));
        }
        return pairs;
    }

    std::unique_ptr<btOverlappingPairCache> cache;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(20.0f, 0.5f, 20.0f)};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btDefaultMotionState groundMotion{btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f))};
    btRigidBody ground{0.0f, &groundMotion, &groundShape};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// In a removal script: a step of both worlds, and the ground.
constexpr int kStep = 1000;
constexpr int kGround = -1;
}

TEST_F(PhysXWorldTest, ThePairCacheRemovesObjectsExactlyAsBulletsOwnCacheDoes)
{
    struct Case
    {
        const char* what;
        // Body indices to remove (kGround for the ground), kStep for a step; a body removed twice
        // comes back the second time.
        std::vector<int> script;
    };
    const Case cases[] = {
        {"one at a time from the bottom", {0, kStep, 1, kStep, 2, kStep, 3, kStep, 4, 5, 6, 7, kStep, 8, 9, 10, 11}},
        {"from the top, several between steps", {11, 10, 9, kStep, 8, 7, kStep, 6, 5, 4, 3, kStep, 2, 1, 0}},
        {"the ground under the heap first", {kGround, kStep, 5, 2, kStep, 9}},
        {"taken out and put back", {3, kStep, 3, kStep, 6, 3, kStep, 6, 0, kStep, 0}},
    };
    for (const Case& test : cases)
    {
        BoxHeapWorld bullet(new btHashedOverlappingPairCache());
        BoxHeapWorld layer(new PxProxyPairCache());
        for (int step = 0; step < 30; ++step)
        {
            bullet.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
            layer.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        }
        ASSERT_GT(bullet.dispatcher.getNumManifolds(), 12) << test.what;
        ASSERT_EQ(bullet.Pairs(), layer.Pairs()) << test.what;
        std::set<int> out;
        for (const int action : test.script)
        {
            if (action == kStep)
            {
                bullet.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
                layer.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
            }
            else if (out.insert(action).second)
            {
                bullet.world.removeRigidBody(&bullet.Body(action));
                layer.world.removeRigidBody(&layer.Body(action));
            }
            else
            {
                out.erase(action);
                bullet.world.addRigidBody(&bullet.Body(action));
                layer.world.addRigidBody(&layer.Body(action));
            }
            EXPECT_EQ(bullet.Pairs(), layer.Pairs()) << test.what << ", after " << action;
        }
        for (int step = 0; step < 30; ++step)
        {
            bullet.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
            layer.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        }
        EXPECT_EQ(bullet.Pairs(), layer.Pairs()) << test.what;
        for (int i = 0; i < 12; ++i)
        {
            const btTransform& expected = bullet.Body(i).getWorldTransform();
            const btTransform& actual = layer.Body(i).getWorldTransform();
            EXPECT_EQ(0, std::memcmp(&expected, &actual, sizeof(btTransform))) << test.what << ", body " << i;
        }
    }
}

// A ground, four boxes in a row on it (each touching its neighbours) and a trigger over them all:
// the shapes share pairs. Shapes and actors are removed in groups between steps; each step must
// report the lost pairs of the group's shapes, each once with its removed flags, and every other
// touching pair as persisting (trigger pairs say nothing while they stay).
TEST_F(PhysXWorldTest, RemovingShapesMidContactReportsEachOfTheirPairsAsLostOnce)
{
    enum Item
    {
        kFloor,
        kBox0,
        kBox1,
        kBox2,
        kBox3,
        kZone,
        kItemCount
    };
    struct Removal
    {
        Item item;
        // The shape alone, or its actor with it.
        bool actor;
    };
    struct Case
    {
        const char* what;
        std::vector<std::vector<Removal>> groups;
    };
    const Case cases[] = {
        {"a middle box's shape, then its neighbour's actor", {{{kBox1, false}}, {{kBox2, true}}}},
        {"two neighbours together", {{{kBox1, true}, {kBox2, false}}, {{kBox0, true}}}},
        {"the floor and the zone under touching boxes", {{{kFloor, true}}, {{kZone, false}}, {{kBox3, true}}}},
        {"one shape at a time, the floor and the zone last",
         {{{kBox2, false}}, {{kBox0, false}}, {{kBox3, true}}, {{kFloor, false}}, {{kBox1, false}}, {{kZone, true}}}},
        {"the zone's shape first, then the boxes from either end", {{{kZone, false}}, {{kBox0, true}}, {{kBox3, true}}, {{kBox1, true}}, {{kBox2, true}}}},
        {"everything in one go", {{{kBox3, true}, {kZone, true}, {kBox0, false}, {kFloor, true}, {kBox2, true}, {kBox1, true}}}},
    };
    for (const Case& test : cases)
    {
        PxScene* world = CreateScene(&TestFilterShader, dispatcher);
        PxRigidActor* actors[kItemCount];
        actors[kFloor] = AddGround(*world);
        for (int i = 0; i < 4; ++i)
            actors[kBox0 + i] = AddBox(*world, PxVec3(float(i), 0.5f, 0.0f));
        actors[kZone] = physics->createRigidStatic(PxTransform(PxVec3(1.5f, 0.5f, 0.0f)));
        actors[kZone]->createShape(PxBoxGeometry(PxVec3(3.0f, 1.0f, 1.0f)), *material, PxTransform(), kPxShapeTrigger);
        world->addActor(*actors[kZone]);
        PxShape* shapes[kItemCount];
        std::map<PxShape*, int> items;
        for (int i = 0; i < kItemCount; ++i)
        {
            actors[i]->getShapes(&shapes[i], 1);
            items[shapes[i]] = i;
        }
        // Contact pairs by their items (first < second), trigger pairs as (zone, other).
        using PairSet = std::set<std::pair<int, int>>;
        const auto contactPair = [&](const ContactEvent& event) {
            return std::minmax(items.at(event.shapes[0]), items.at(event.shapes[1]));
        };
        const auto triggerPair = [&](const PxTriggerPair& pair) {
            return std::make_pair(items.at(pair.triggerShape), items.at(pair.otherShape));
        };
        reports.Clear();
        Step(*world);
        PairSet contacts;
        PairSet triggers;
        for (const ContactEvent& event : reports.contacts)
            contacts.insert(contactPair(event));
        for (const PxTriggerPair& pair : reports.triggers)
            triggers.insert(triggerPair(pair));
        ASSERT_EQ((PairSet{{kFloor, kBox0}, {kFloor, kBox1}, {kFloor, kBox2}, {kFloor, kBox3}, {kBox0, kBox1}, {kBox1, kBox2}, {kBox2, kBox3}}),
                  contacts)
            << test.what;
        ASSERT_EQ((PairSet{{kZone, kBox0}, {kZone, kBox1}, {kZone, kBox2}, {kZone, kBox3}}), triggers) << test.what;

        for (size_t group = 0; group < test.groups.size(); ++group)
        {
            std::set<int> removed;
            for (const Removal& removal : test.groups[group])
            {
                removed.insert(removal.item);
                if (removal.actor)
                    actors[removal.item]->release();
                else
                    shapes[removal.item]->release();
            }
            reports.Clear();
            Step(*world);
            const auto touchesRemoved = [&](const std::pair<int, int>& pair) { return removed.count(pair.first) + removed.count(pair.second) > 0; };
            PairSet lost;
            PairSet persisting;
            for (const ContactEvent& event : reports.contacts)
            {
                const std::pair<int, int> pair = contactPair(event);
                if (event.events == kPxPairNotifyTouchLost)
                {
                    EXPECT_TRUE(lost.insert(pair).second) << test.what << ": lost twice";
                    // A removed side's flag, never a kept side's (of a pair losing both shapes,
                    // the one removed first is named).
                    const bool removed0 = removed.count(items.at(event.shapes[0])) > 0;
                    const bool removed1 = removed.count(items.at(event.shapes[1])) > 0;
                    const PxU32 flags = event.flags & (kPxContactPairRemovedShape0 | kPxContactPairRemovedShape1);
                    if (removed0 != removed1)
                        EXPECT_EQ(removed0 ? kPxContactPairRemovedShape0 : kPxContactPairRemovedShape1, flags) << test.what;
                    else
                        EXPECT_TRUE(flags == kPxContactPairRemovedShape0 || flags == kPxContactPairRemovedShape1) << test.what;
                }
                else
                {
                    EXPECT_EQ(kPxPairNotifyTouchPersists, event.events) << test.what;
                    persisting.insert(pair);
                }
            }
            PairSet expectedLost;
            PairSet expectedPersisting;
            for (const std::pair<int, int>& pair : contacts)
                (touchesRemoved(pair) ? expectedLost : expectedPersisting).insert(pair);
            EXPECT_EQ(expectedLost, lost) << test.what << ", group " << group;
            EXPECT_EQ(expectedPersisting, persisting) << test.what << ", group " << group;

            PairSet triggerLost;
            for (const PxTriggerPair& pair : reports.triggers)
            {
                EXPECT_EQ(kPxPairNotifyTouchLost, pair.status) << test.what;
                EXPECT_TRUE(triggerLost.insert(triggerPair(pair)).second) << test.what << ": lost twice";
                const bool zoneRemoved = removed.count(kZone) > 0;
                const bool otherRemoved = removed.count(items.at(pair.otherShape)) > 0;
                const PxU32 flags = pair.flags & (kPxTriggerPairRemovedTriggerShape | kPxTriggerPairRemovedOtherShape);
                if (zoneRemoved != otherRemoved)
                    EXPECT_EQ(zoneRemoved ? kPxTriggerPairRemovedTriggerShape : kPxTriggerPairRemovedOtherShape, flags) << test.what;
                else
                    EXPECT_TRUE(flags == kPxTriggerPairRemovedTriggerShape || flags == kPxTriggerPairRemovedOtherShape) << test.what;
            }
            PairSet expectedTriggerLost;
            for (const std::pair<int, int>& pair : triggers)
                if (touchesRemoved(pair))
                    expectedTriggerLost.insert(pair);
            EXPECT_EQ(expectedTriggerLost, triggerLost) << test.what << ", group " << group;

            for (PairSet* pairs : {&contacts, &triggers})
                for (auto it = pairs->begin(); it != pairs->end();)
                    it = touchesRemoved(*it) ? pairs->erase(it) : std::next(it);
        }
        world->release();
        EXPECT_TRUE(errors.errors.empty()) << test.what;
    }
}
}
