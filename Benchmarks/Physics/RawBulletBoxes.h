// Boxes resting on a ground in a plain Bullet world, the baseline of the physics benchmarks.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysX/PxBase.h"

constexpr float kBenchStep = 1.0f / 60.0f;
constexpr int kBenchSettleSteps = 240;

// Boxes in a square grid, a box's width apart, resting on the ground.
inline physx::PxVec3 BenchBoxPosition(int index, int count)
{
    int side = 1;
    while (side * side < count)
        ++side;
    return physx::PxVec3(float(index % side) * 2.0f, 0.5f, float(index / side) * 2.0f);
}

// A plain form of contact reports over a Bullet world: after each step the touching body
// pairs, sorted, are merged with the last step's to count pairs found, persisting and lost,
// and each touching pair's points are copied out with their normals and impulses.
class RawContactReports
{
public:
    void Collect(btCollisionDispatcher& dispatcher)
    {
        m_TouchingNow.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i)
        {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            const int count = manifold.getNumContacts();
            if (count == 0)
                continue;
            m_TouchingNow.push_back(manifold.getBody0() < manifold.getBody1() ? Pair(manifold.getBody0(), manifold.getBody1())
                                                                              : Pair(manifold.getBody1(), manifold.getBody0()));
            for (int p = 0; p < count && p < kMaxPoints; ++p)
            {
                const btManifoldPoint& contact = manifold.getContactPoint(p);
                m_Points[p] = Point{ contact.getPositionWorldOnB(), contact.m_normalWorldOnB, contact.getDistance(),
                                     contact.m_normalWorldOnB * contact.getAppliedImpulse() };
                ++points;
            }
        }
        std::sort(m_TouchingNow.begin(), m_TouchingNow.end());
        size_t last = 0;
        for (const Pair& pair : m_TouchingNow)
        {
            while (last < m_TouchingLast.size() && m_TouchingLast[last] < pair)
            {
                ++lost;
                ++last;
            }
            if (last < m_TouchingLast.size() && m_TouchingLast[last] == pair)
            {
                ++persisted;
                ++last;
            }
            else
                ++found;
        }
        lost += m_TouchingLast.size() - last;
        m_TouchingLast.swap(m_TouchingNow);
    }

    uint64_t points = 0;
    uint64_t found = 0;
    uint64_t persisted = 0;
    uint64_t lost = 0;

private:
    static constexpr int kMaxPoints = 16;
    using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
    struct Point
    {
        btVector3 position;
        btVector3 normal;
        btScalar separation;
        btVector3 impulse;
    };
    std::vector<Pair> m_TouchingLast;
    std::vector<Pair> m_TouchingNow;
    Point m_Points[kMaxPoints];
};

// The same boxes in a plain Bullet world.
class RawBoxes
{
public:
    explicit RawBoxes(int count)
        : m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration), m_Ground(btVector3(500.0f, 0.5f, 500.0f)),
          m_Box(btVector3(0.5f, 0.5f, 0.5f))
    {
        m_World.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        m_Bodies.reserve(size_t(count) + 1);
        Add(m_Ground, 0.0f, btVector3(0.0f, -0.5f, 0.0f));
        for (int i = 0; i < count; ++i)
        {
            const physx::PxVec3 p = BenchBoxPosition(i, count);
            Add(m_Box, 1.0f, btVector3(p.x, p.y, p.z));
        }
    }
    ~RawBoxes()
    {
        for (btRigidBody* body : m_Bodies)
        {
            m_World.removeRigidBody(body);
            delete body;
        }
    }
    void Step() { m_World.stepSimulation(kBenchStep, 0, kBenchStep); }
    // A step followed by the plain contact reports.
    void StepAndReport()
    {
        Step();
        m_Reports.Collect(m_Dispatcher);
    }
    const RawContactReports& Reports() const { return m_Reports; }
    // Each moving body's position and rotation after the step, as a write-back to transforms
    // takes them.
    struct Pose
    {
        btVector3 position;
        btQuaternion rotation;
    };
    void ReadPoses(std::vector<Pose>& poses) const
    {
        poses.resize(m_Bodies.size() - 1);
        for (size_t i = 1; i < m_Bodies.size(); ++i)
        {
            const btTransform& pose = m_Bodies[i]->getWorldTransform();
            poses[i - 1] = {pose.getOrigin(), pose.getRotation()};
        }
    }

private:
    void Add(btCollisionShape& shape, float mass, const btVector3& position)
    {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, btVector3(1.0f, 1.0f, 1.0f));
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), position);
        info.m_friction = 0.6f;
        m_Bodies.push_back(new btRigidBody(info));
        m_World.addRigidBody(m_Bodies.back());
    }

    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World;
    btBoxShape m_Ground;
    btBoxShape m_Box;
    std::vector<btRigidBody*> m_Bodies;
    RawContactReports m_Reports;
};

