// The glue the physics kit calls: the error stream's mapping by code, the allocator, the job
// dispatcher with and without workers free, and the completion task.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include <atomic>
#include <cstdint>

#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysxJobDispatcher.h"

namespace
{
// What the log passes to the extractor for one entry, copied so that it can be checked after the
// call.
struct GlueLoggedLine
{
    uint32_t mode;
    std::string file;
    int32_t line;
};
// The extractor is a plain function without user data, so it finds its target through this
// pointer. It is null except while a case is reporting, because it points at a vector local to
// that case.
std::vector<GlueLoggedLine>* s_GlueLines = nullptr;

// Sees every entry's mode, file and line before delivery.
void GlueRecordLine(const char*, core::string&, core::string&, int32_t, core::string& file, int32_t* line, uint32_t mode, int32_t)
{
    if (s_GlueLines != nullptr)
        s_GlueLines->push_back({mode, file.c_str(), *line});
}

// Notes the thread that ran it. A task that never ran keeps the default id, which equals no
// running thread's id, so the comparison fails for it too.
struct GlueTask : physx::PxLightCpuTask
{
    void run() override { ranOn = std::this_thread::get_id(); }
    const char* getName() const override { return "glue"; }
    std::thread::id ranOn;
};
}

TEST(PhysicsGlueTest, TheErrorStreamLogsByCode)
{
    struct Case
    {
        physx::PxErrorCode code;
        std::vector<LogType> types;
    };
    // The two warning codes log nothing. Debug info logs twice, a plain entry followed by an
    // error, and each of the other codes logs one error.
    const Case cases[] = {
        {physx::kPxErrorDebugWarning, {}},
        {physx::kPxErrorPerformanceWarning, {}},
        {physx::kPxErrorDebugInfo, {kLogTypeLog, kLogTypeError}},
        {physx::kPxErrorInvalidParameter, {kLogTypeError}},
        {physx::kPxErrorInvalidOperation, {kLogTypeError}},
        {physx::kPxErrorOutOfMemory, {kLogTypeError}},
        {physx::kPxErrorInternal, {kLogTypeError}},
        {physx::kPxErrorAbort, {kLogTypeError}},
    };
    ErrorStream stream;
    for (const Case& c : cases)
    {
        PhysicsLogRecorder log;
        std::vector<GlueLoggedLine> lines;
        s_GlueLines = &lines;
        // Installed after the target is set and removed before the target is cleared, so the
        // extractor has somewhere to write for the whole report.
        SetLogStackTraceExtractor(&GlueRecordLine);
        stream.reportError(c.code, "kit says", "Kit/Source.cpp", 42);
        SetLogStackTraceExtractor(nullptr);
        s_GlueLines = nullptr;
        std::vector<LogType> types;
        for (const PhysicsLogEntry& entry : log.entries)
        {
            EXPECT_EQ("kit says", entry.message);
            types.push_back(entry.type);
        }
        EXPECT_EQ(c.types, types) << c.code;
        // Each error entry carries the kit's file and line.
        size_t errorLines = 0;
        for (const GlueLoggedLine& line : lines)
        {
            // The plain entry of debug info is passed over; the file and line are required of
            // errors alone.
            if ((line.mode & kLogModeError) == 0)
                continue;
            ++errorLines;
            EXPECT_EQ("Kit/Source.cpp", line.file) << c.code;
            EXPECT_EQ(42, line.line) << c.code;
        }
        // Debug info expects two types but still one error line, so this count depends on whether
        // anything is logged and not on the number of types.
        EXPECT_EQ(c.types.empty() ? 0u : 1u, errorLines) << c.code;
    }
}

TEST(PhysicsGlueTest, TheAllocatorGivesSixteenByteAlignedPhysicsMemory)
{
    NovodexAllocator allocator;
    // 1 and 24 are not multiples of 16, so the alignment has to come from the allocator and not
    // from the size.
    for (size_t size : {size_t(1), size_t(24), size_t(4096)})
    {
        void* block = allocator.allocate(size, "type", "file", 1);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
        allocator.deallocate(block);
    }
}

TEST(PhysicsGlueTest, WithoutAJobSystemTheDispatcherRunsTheTaskAtOnce)
{
    // The inline path is taken only while no job system exists, so one left over from another test
    // would make this test meaningless.
    ASSERT_FALSE(IsMainJobSystemCreated());
    PhysxJobDispatcher dispatcher;
    EXPECT_EQ(0u, dispatcher.getWorkerCount());
    physx::PxTaskManager manager(&dispatcher);
    GlueTask continuation;
    continuation.setContinuation(manager, nullptr);
    GlueTask task;
    task.setContinuation(manager, &continuation);
    // The task still holds a reference on its continuation, so dropping this one does not start
    // it. Dropping the task's own reference next runs the task, and its end gives up the last
    // reference and runs the continuation.
    continuation.removeReference();
    task.removeReference();
    EXPECT_TRUE(std::this_thread::get_id() == task.ranOn);
    EXPECT_TRUE(std::this_thread::get_id() == continuation.ranOn);
}

TEST_F(PhysicsManagerTest, WithItsWorkerBusyTheWaitingMainThreadRunsTheStep)
{
    // A single worker is enough to block: once it is held, no other worker can take the step.
    ASSERT_NE(nullptr, CreateJobQueue("Physics test jobs", "Physics test worker", 1));
    PhysxJobDispatcher dispatcher;
    EXPECT_EQ(GetJobWorkerCount(), dispatcher.getWorkerCount());
    std::atomic<bool> blocking{false};
    std::atomic<bool> release{false};
    // A job receives one pointer, so both flags travel in this struct. It lives on the stack and
    // must outlast the job.
    struct Blocker
    {
        std::atomic<bool>* blocking;
        std::atomic<bool>* release;
    } blocker{&blocking, &release};
    JobFence fence;
    ScheduleJob(
        fence,
        [](void* data) {
            Blocker& b = *static_cast<Blocker*>(data);
            b.blocking->store(true);
            while (!b.release->load())
                std::this_thread::yield();
        },
        &blocker, kJobScheduleImmediate);
    // Waits until the job is really running. Otherwise the worker could still be free when the
    // step starts and take its tasks.
    while (!blocking.load())
        std::this_thread::yield();

    physx::PxScene& scene = *GetPhysicsScene();
    CompletionTask& task = GetSceneCompletionTask();
    // Binds the completion task to the scene and marks it not done; this comes before simulate,
    // which takes the task as its continuation.
    task.Prepare(scene);
    EXPECT_FALSE(task.IsDone());
    EXPECT_EQ(&scene, task.GetScene());
    EXPECT_STREQ("Completion Task", task.getName());
    scene.simulate(1.0f / 60.0f, &task);
    // Gives up the reference held since Prepare. The task can then run as soon as the step's own
    // tasks have let go of it.
    task.removeReference();
    // The wait has to run queued work itself, because with the worker held a plain wait would
    // never end.
    task.WaitUntilDone();
    // The worker is still held: the main thread ran the step and the completion task.
    EXPECT_FALSE(release.load());
    // Passing false means no blocking, so true shows that the step had already finished.
    EXPECT_TRUE(scene.fetchResults(false));

    // The flag must be set before the sync, or the sync would wait on a job that never ends. The
    // sync in turn keeps the locals alive until the job is through with them.
    release.store(true);
    JobFence::Sync(fence);
    DestroyMainJobSystem();
}

TEST_F(PhysicsManagerTest, StepsOnTheJobSystemCompleteAndReport)
{
    CreateMainJobSystem();
    // Centred at -0.5 with a half height of 0.5, the ground has its top at y = 0. The box below
    // has a half height of 0.5 and so comes to rest with its centre at 0.5.
    physx::PxRigidStatic* ground = GetPxPhysics()->createRigidStatic(physx::PxTransform(physx::PxVec3(0.0f, -0.5f, 0.0f)));
    ground->createShape(physx::PxBoxGeometry(physx::PxVec3(10.0f, 0.5f, 10.0f)), *GetDefaultPhysicsMaterial());
    GetPhysicsScene()->addActor(*ground);
    physx::PxRigidDynamic* box = GetPxPhysics()->createRigidDynamic(physx::PxTransform(physx::PxVec3(0.0f, 2.0f, 0.0f)));
    box->createShape(physx::PxBoxGeometry(physx::PxVec3(0.5f, 0.5f, 0.5f)), *GetDefaultPhysicsMaterial());
    GetPhysicsScene()->addActor(*box);
    for (int step = 0; step < 90; ++step)
        StepScene();
    EXPECT_NEAR(0.5f, box->getGlobalPose().p.y, 0.05f);
    // The actors leave the scene while the job system still exists, and it is destroyed last.
    box->release();
    ground->release();
    DestroyMainJobSystem();
}
