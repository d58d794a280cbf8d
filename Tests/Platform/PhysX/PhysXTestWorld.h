// A foundation, physics object and scene for the layer's tests, with a counting allocator, an
// error callback that records, dispatchers of three kinds and a callback that records reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"

namespace physx_test
{
using namespace physx;

// The count in live rises with each allocation and falls with each deallocation, so a balance of
// zero means as many blocks came back as went out. PhysXWorldTest::TearDown checks that balance
// last.
class CountingAllocator : public PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char*, const char*, int) override
    {
        ++live;
        // std::aligned_alloc wants a size that is a multiple of the alignment, so the size is
        // rounded up to the next 16: 20 becomes 35 & ~15 = 32, while 32 stays 32.
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void deallocate(void* ptr) override
    {
        --live;
        std::free(ptr);
    }
    int live = 0;
};

struct ReportedError
{
    // The text is copied into a string, so a test can read it after the callback's pointer is
    // gone.
    PxErrorCode code;
    std::string message;
};

// Reports pile up in arrival order and fail nothing by themselves; a test that expects or forbids
// an error has to look at the list.
class RecordingErrors : public PxErrorCallback
{
public:
    void reportError(PxErrorCode code, const char* message, const char*, int) override { errors.push_back({code, message}); }
    std::vector<ReportedError> errors;
};

// Runs each task at once on the submitting thread.
class InlineDispatcher : public PxCpuDispatcher
{
public:
    void submitTask(PxBaseTask& task) override
    {
        // The work comes first and release last, because release tells the task system that the
        // task is finished and may let a follow-up task start, here nested inside this call.
        task.run();
        task.release();
    }
    PxU32 getWorkerCount() const override { return 0; }
};

// Keeps tasks until the test runs them.
class DeferredDispatcher : public PxCpuDispatcher
{
public:
    void submitTask(PxBaseTask& task) override { pending.push_back(&task); }
    PxU32 getWorkerCount() const override { return 0; }
    // Tasks run in the order they were submitted, including ones submitted while the loop is
    // running: if A's release submits B, pending holds B at the next check and B runs too.
    void RunAll()
    {
        while (!pending.empty())
        {
            PxBaseTask* task = pending.front();
            // The entry leaves the list before the task runs, since run or release may call
            // submitTask and grow the vector.
            pending.erase(pending.begin());
            task->run();
            task->release();
        }
    }
    std::vector<PxBaseTask*> pending;
};

// Runs each task on a thread of its own.
class ThreadDispatcher : public PxCpuDispatcher
{
public:
    // Destroying a std::thread that is still joinable ends the process, so leftover threads are
    // joined first.
    ~ThreadDispatcher() override { Join(); }
    void submitTask(PxBaseTask& task) override
    {
        // The thread holds the task by reference, so the task object must live until its release
        // has been entered.
        threads.emplace_back([&task] {
            task.run();
            task.release();
        });
    }
    PxU32 getWorkerCount() const override { return 1; }
    void Join()
    {
        for (std::thread& thread : threads)
            thread.join();
        // Joined threads are dropped so that a later Join, such as the destructor's, does not join
        // them twice.
        threads.clear();
    }
    std::vector<std::thread> threads;
};

// An owned copy of one reported pair, which stays readable after the callback returns.
struct ContactEvent
{
    PxShape* shapes[2];
    PxPairFlags events;
    PxU32 flags;
    std::vector<PxContactPairPoint> points;
};

class RecordingReports : public PxSimulationEventCallback
{
public:
    void onContact(const PxContactPairHeader&, const PxContactPair* pairs, PxU32 count) override
    {
        for (PxU32 i = 0; i < count; ++i)
        {
            ContactEvent event{{pairs[i].shapes[0], pairs[i].shapes[1]}, pairs[i].events, pairs[i].flags, {}};
            event.points.resize(pairs[i].contactCount);
            // The buffer first gets room for contactCount points, then shrinks to the number that
            // extractContacts says it wrote. The argument is evaluated before the resize, so
            // data() still points at the full-sized buffer.
            event.points.resize(pairs[i].extractContacts(event.points.data(), pairs[i].contactCount));
            contacts.push_back(event);
        }
        // One id is added per callback, not per pair: a call with three pairs adds three contacts
        // and one thread id. onTrigger does the same, while onConstraintBreak adds none.
        threads.push_back(std::this_thread::get_id());
    }
    void onTrigger(PxTriggerPair* pairs, PxU32 count) override
    {
        triggers.insert(triggers.end(), pairs, pairs + count);
        threads.push_back(std::this_thread::get_id());
    }
    void onConstraintBreak(PxConstraintInfo* constraints, PxU32 count) override { breaks.insert(breaks.end(), constraints, constraints + count); }
    void Clear()
    {
        breaks.clear();
        contacts.clear();
        triggers.clear();
        threads.clear();
    }
    std::vector<ContactEvent> contacts;
    std::vector<PxTriggerPair> triggers;
    std::vector<PxConstraintInfo> breaks;
    std::vector<std::thread::id> threads;
};

// Layers from word0's low byte; pairs ask for found, persists, lost and points through word0's
// bits 8..23; trigger pairs get found and lost.
inline PxFilterFlags TestFilterShader(PxFilterObjectAttributes attributes0, PxFilterData data0, PxFilterObjectAttributes attributes1,
                                      PxFilterData data1, PxPairFlags& pairFlags, const void*, PxU32)
{
    // Joining the attributes with OR catches a trigger on either side, and the early return keeps
    // such pairs from asking for contact solving.
    if (((attributes0 | attributes1) & kPxFilterObjectTrigger) != 0)
    {
        pairFlags = kPxPairNotifyTouchFound | kPxPairNotifyTouchLost;
        return kPxFilterDefault;
    }
    // One side's request is enough, because the words are joined before the shift. With word0
    // values 0x0501 and 0, the shift drops the low byte and adds the flags 0x5.
    pairFlags = kPxPairSolveContact | kPxPairDetectDiscreteContact | (((data0.word0 | data1.word0) >> 8) & 0xFFFF);
    return kPxFilterDefault;
}

// The shift by 8 mirrors the one in TestFilterShader, so both must change together.
inline constexpr PxU32 kTestReportAll = (kPxPairTouchEvents | kPxPairNotifyContactPoints) << 8;

class PhysXWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        foundation = PxCreateFoundation(kPxPhysicsVersion, allocator, errors);
        ASSERT_NE(nullptr, foundation);
        physics = PxCreateBasePhysics(kPxPhysicsVersion, *foundation, PxTolerancesScale());
        ASSERT_NE(nullptr, physics);
        material = physics->createMaterial(0.5f, 0.5f, 0.0f);
        scene = CreateScene(&TestFilterShader, dispatcher);
    }

    void TearDown() override
    {
        // Physics was created on the foundation and therefore goes first. The scene and material
        // get no release of their own here, so the zero check below also relies on this call to
        // give back their memory.
        physics->release();
        foundation->release();
        EXPECT_EQ(0, allocator.live);
    }

    // Scenes made here share the one reports member, so events from two scenes land in the same
    // lists. The dispatcher is passed on by address and must stay alive while the scene steps.
    PxScene* CreateScene(PxSimulationFilterShader shader, PxCpuDispatcher& sceneDispatcher, PxVec3 gravity = PxVec3())
    {
        PxSceneDesc desc(physics->getTolerancesScale());
        desc.gravity = gravity;
        desc.filterShader = shader;
        desc.cpuDispatcher = &sceneDispatcher;
        desc.simulationEventCallback = &reports;
        return physics->createScene(desc);
    }

    // The extents are half sizes, so the default box measures 1 x 1 x 1. The filter word is set
    // before the actor joins the scene, so its first pairs are already filtered with it.
    PxRigidDynamic* AddBox(PxScene& target, PxVec3 position, PxU32 word0 = kTestReportAll, PxVec3 half = PxVec3(0.5f, 0.5f, 0.5f))
    {
        PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(position));
        PxShape* shape = body->createShape(PxBoxGeometry(half), *material);
        shape->setSimulationFilterData(PxFilterData(word0, 0, 0, 0));
        target.addActor(*body);
        return body;
    }

    PxRigidStatic* AddGround(PxScene& target, PxU32 word0 = kTestReportAll)
    {
        // A centre at -0.5 with a half height of 0.5 puts the top face at y = 0, so a default box
        // centred at y = 0.5 just touches it.
        PxRigidStatic* ground = physics->createRigidStatic(PxTransform(PxVec3(0.0f, -0.5f, 0.0f)));
        ground->createShape(PxBoxGeometry(PxVec3(50.0f, 0.5f, 50.0f)), *material)->setSimulationFilterData(PxFilterData(word0, 0, 0, 0));
        target.addActor(*ground);
        return ground;
    }

    // Simulates and waits in one go, which leaves no moment to call DeferredDispatcher::RunAll;
    // tests with that dispatcher have to make the two calls themselves.
    void Step(PxScene& target, float dt = 1.0f / 60.0f)
    {
        target.simulate(dt);
        ASSERT_TRUE(target.fetchResults(true));
    }

    // The foundation and scenes are handed these objects by reference or address. As members they
    // outlive TearDown, where the last callbacks into them can still come.
    CountingAllocator allocator;
    RecordingErrors errors;
    InlineDispatcher dispatcher;
    RecordingReports reports;
    PxFoundation* foundation = nullptr;
    PxPhysics* physics = nullptr;
    PxMaterial* material = nullptr;
    PxScene* scene = nullptr;
};
}
