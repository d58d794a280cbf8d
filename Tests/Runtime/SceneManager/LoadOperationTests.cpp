#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/SceneManager/InstanceIDQueue.h"
#include "Runtime/SceneManager/LoadOperation.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/PersistentStorageForTests.h"
#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"
#include "Tests/Runtime/SceneManager/SceneManagerTestSupport.h"

namespace
{
// Reads the objects of one file on the loading thread and hands every read object to the
// main thread's time-sliced integration.
class ObjectListLoad : public LoadOperation
{
public:
    explicit ObjectListLoad(std::vector<int32_t> ids) : m_IDs(std::move(ids)) {}

    void Perform() override
    {
        LoadProgress progress;
        progress.total = static_cast<float>(m_IDs.size());
        progress.callbacks.push_back({ [](void* self, Object& object) {
                                          static_cast<ObjectListLoad*>(self)->QueueForIntegration(object.GetInstanceID());
                                      },
                                       this });
        GetPersistentManager().LoadObjectsThreaded(m_IDs.data(), static_cast<int32_t>(m_IDs.size()), &progress);
    }

private:
    std::vector<int32_t> m_IDs;
};

// A thread that holds the persistent manager's locks until told to let them go. Each hold ends
// by itself after a long bound, so a step that wrongly waits shows as a failure, not a hang.
class LockHolder
{
public:
    LockHolder()
    {
        m_Thread = std::thread([this] {
            GetPersistentManager().Lock();
            // The integration lock is held for as long as the queue walk's callback runs.
            GetPersistentManager().CollectActivationQueue(
                [](void* self, int32_t) { static_cast<LockHolder*>(self)->HoldIntegrationLockOnce(); }, this);
            m_IntegrationReleased = true;
            if (!m_IntegrationHeldOnce)
                HoldIntegrationLockOnce(); // empty queue: no callback ran; still wait for the test
            WaitFor(m_ReleaseLoadingLock);
            GetPersistentManager().Unlock();
        });
        while (!m_Holding.load())
            std::this_thread::yield();
    }
    ~LockHolder()
    {
        m_ReleaseIntegrationLock = true;
        m_ReleaseLoadingLock = true;
        m_Thread.join();
    }

    void ReleaseIntegrationLock()
    {
        m_ReleaseIntegrationLock = true;
        while (!m_IntegrationReleased.load())
            std::this_thread::yield();
    }
    void ReleaseLoadingLock() { m_ReleaseLoadingLock = true; }
    bool TimedOut() const { return m_TimedOut.load(); }

private:
    void HoldIntegrationLockOnce()
    {
        if (m_IntegrationHeldOnce)
            return;
        m_IntegrationHeldOnce = true;
        m_Holding = true;
        WaitFor(m_ReleaseIntegrationLock);
    }
    void WaitFor(const std::atomic<bool>& flag)
    {
        for (int i = 0; i < 10000 && !flag.load(); ++i)
            Thread::Sleep(0.001);
        if (!flag.load())
            m_TimedOut = true;
    }

    std::thread m_Thread;
    bool m_IntegrationHeldOnce = false;
    std::atomic<bool> m_Holding { false };
    std::atomic<bool> m_IntegrationReleased { false };
    std::atomic<bool> m_ReleaseIntegrationLock { false };
    std::atomic<bool> m_ReleaseLoadingLock { false };
    std::atomic<bool> m_TimedOut { false };
};

bool WaitForPerformed(PreloadManagerOperation& operation)
{
    for (int i = 0; i < 5000 && operation.GetStatus() != PreloadManagerOperation::kPerformed; ++i)
        Thread::Sleep(0.001);
    return operation.GetStatus() == PreloadManagerOperation::kPerformed;
}

class LoadOperationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsurePersistentStorageForTests();
        m_Folder = testing::TempDir() + "/load-operation";
        CreateDirectoryAtPath(m_Folder.c_str());
        GetFileSystem().SetCurrentDirectory(m_Folder.c_str());
    }
    void TearDown() override
    {
        for (int32_t id : m_IDs)
            if (Object* object = Object::IDToPointer(id))
                Object::DeleteLocked(object);
    }

    // A file of probes, not yet read.
    std::vector<int32_t> WriteProbes(const char* name, int32_t count)
    {
        StoredFile file;
        for (int64_t i = 1; i <= count; ++i)
            file.objects.push_back({ i, SceneProbe::kClassID });
        EXPECT_TRUE(file.WriteTo(m_Folder + "/" + name));
        for (int64_t i = 1; i <= count; ++i)
            m_IDs.push_back(GetPersistentManager().GetInstanceIDForPath(name, i));
        return m_IDs;
    }
    // Queues the load and starts the loading thread with the first step, then waits until the
    // thread has read everything. The loading lock holds the read back until that first step is
    // over: a thread quick enough to finish the read inside the step would let the step
    // integrate the whole operation, and the test would wait for a read that is long done.
    ::testing::AssertionResult StartAndPerform(PreloadManager& manager, ObjectListLoad& operation)
    {
        GetPersistentManager().Lock();
        manager.QueueOperation(operation);
        const bool integrated = manager.UpdatePreloadingSingleStep(0, 1000);
        GetPersistentManager().Unlock();
        if (integrated)
            return ::testing::AssertionFailure() << "the first step integrated the operation";
        if (!WaitForPerformed(operation))
            return ::testing::AssertionFailure() << "the loading thread did not perform the operation";
        return ::testing::AssertionSuccess();
    }
    int32_t IntegratedCount() const
    {
        int32_t count = 0;
        for (int32_t id : m_IDs)
            count += Object::IDToPointer(id) != nullptr ? 1 : 0;
        return count;
    }

    std::string m_Folder;
    std::vector<int32_t> m_IDs;
};

}

TEST_F(LoadOperationTest, MainThreadStepNeverWaitsForTheLoadingLocks)
{
    std::vector<int32_t> ids = WriteProbes("trylock.assets", 3);
    SceneProbe::s_Awakes = 0;
    PreloadManager manager;
    ObjectListLoad* operation = new ObjectListLoad(ids);
    ASSERT_TRUE(StartAndPerform(manager, *operation));
    ASSERT_EQ(GetPersistentManager().GetActivationQueueSize(), 3u);

    {
        LockHolder holder; // both locks held by another thread
        // A busy integration lock ends the step at once; nothing is integrated.
        EXPECT_FALSE(manager.UpdatePreloadingSingleStep(0, 1000));
        EXPECT_FALSE(operation->IsDone());
        EXPECT_EQ(IntegratedCount(), 0);
        EXPECT_EQ(SceneProbe::s_Awakes.load(), 0);

        // With only the loading lock still held, the step integrates everything.
        holder.ReleaseIntegrationLock();
        EXPECT_TRUE(manager.UpdatePreloadingSingleStep(0, 1000));
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(IntegratedCount(), 3);
        EXPECT_EQ(SceneProbe::s_Awakes.load(), 3);
        holder.ReleaseLoadingLock();
        EXPECT_FALSE(holder.TimedOut());
    }
    EXPECT_EQ(GetPersistentManager().GetActivationQueueSize(), 0u);
    operation->Release();
    manager.StopThread();
}

TEST_F(LoadOperationTest, AnEmptyTimeSliceLeavesTheQueueForTheNextStep)
{
    std::vector<int32_t> ids = WriteProbes("slices.assets", 4);
    PreloadManager manager;
    ObjectListLoad* operation = new ObjectListLoad(ids);
    ASSERT_TRUE(StartAndPerform(manager, *operation));
    // No time left: the step integrates nothing and reports the operation not ready.
    EXPECT_FALSE(manager.UpdatePreloadingSingleStep(0, 0));
    EXPECT_EQ(IntegratedCount(), 0);
    EXPECT_TRUE(manager.UpdatePreloadingSingleStep(0, 1000));
    EXPECT_EQ(IntegratedCount(), 4);
    operation->Release();
    manager.StopThread();
}

TEST_F(LoadOperationTest, AnObjectIntegratedElsewhereIsSkipped)
{
    std::vector<int32_t> ids = WriteProbes("elsewhere.assets", 2);
    PreloadManager manager;
    ObjectListLoad* operation = new ObjectListLoad(ids);
    ASSERT_TRUE(StartAndPerform(manager, *operation));
    // A dereference on the main thread integrates the first object before the step does.
    ASSERT_NE(static_cast<Object*>(PPtr<Object>(ids[0])), nullptr);
    SceneProbe::s_Awakes = 0;
    EXPECT_TRUE(manager.UpdatePreloadingSingleStep(0, 1000));
    EXPECT_EQ(IntegratedCount(), 2);
    EXPECT_EQ(SceneProbe::s_Awakes.load(), 1);
    operation->Release();
    manager.StopThread();
}

TEST(InstanceIDQueue, BlocksGrowByDoublingAndKeepOrderAcrossThreads)
{
    InstanceIDQueue queue(16); // four records in the first block
    constexpr int32_t kCount = 5000;
    std::thread producer([&] {
        for (int32_t i = 1; i <= kCount; ++i)
            queue.Push(i);
    });
    int32_t expected = 1;
    for (int spins = 0; expected <= kCount && spins < 50000000; ++spins)
    {
        int32_t value = 0;
        if (!queue.Peek(value))
        {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(value, expected);
        queue.Pop();
        ++expected;
    }
    producer.join();
    EXPECT_EQ(expected, kCount + 1);
    EXPECT_TRUE(queue.IsEmpty());
    queue.Clear();
    queue.Push(7); // refilled after a clear
    int32_t value = 0;
    ASSERT_TRUE(queue.Peek(value));
    EXPECT_EQ(value, 7);
}
