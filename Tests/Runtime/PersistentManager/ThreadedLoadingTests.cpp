/*
 * Exercises loads that run on a separate thread and the hand-over of their results to the main
 * thread. A loader thread puts objects read from small test files into the manager's activation
 * queue, and the main thread then integrates them or extracts them into an AwakeFromLoadQueue that
 * registers and awakens them. Counters on the test asset and the shared awake journal show how
 * often and in what order objects were awakened. The last test starts no thread and checks only
 * the awakening order of scripts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/PersistentManager/PersistentManagerTestSupport.h"

namespace
{
using ThreadedLoading = PersistentManagerTest;

// Keyed by instance ID, and at file scope because the callback below is a plain function that
// can't capture a test's locals.
std::map<int32_t, int32_t> s_ExecutionOrders;

// A script with no entry gets 0, so a negative order puts a script ahead of the unlisted ones.
int32_t ExecutionOrderOf(Object& script)
{
    const auto found = s_ExecutionOrders.find(script.GetInstanceID());
    return found != s_ExecutionOrders.end() ? found->second : 0;
}

}


TEST_F(ThreadedLoading, LoadingThreadQueuesWhileTheMainThreadDereferences)
{
    constexpr int32_t kCount = 300;
    StoredFile file;
    for (int32_t i = 1; i <= kCount; ++i)
    {
        StoredObject object;
        object.pathID = i;
        object.value = i * 10;
        // The references form a ring: object 1 refers to 2, and object 300 to 300 % 300 + 1 = 1.
        object.referencePathID = i % kCount + 1;
        file.objects.push_back(object);
    }
    const std::string path = file.WriteAs(UniqueName("threaded"));
    PersistentManager& manager = GetPersistentManager();
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= kCount; ++i)
        ids.push_back(manager.GetInstanceIDForPath(path.c_str(), i));

    std::atomic<bool> started{false};
    // Starts non-empty so that the empty text expected after the join can only have come from the
    // loader's call.
    std::string errorText = "unset";
    std::thread loader([&] {
        started = true;
        errorText = manager.GetLoadErrorText(path.c_str()).c_str();
        LoadProgress progress;
        progress.total = float(kCount);
        manager.LoadObjectsThreaded(ids.data(), kCount, &progress);
    });
    while (!started)
        std::this_thread::yield();
    // The main thread loads some objects itself meanwhile; either side may get there first.
    for (int32_t i = 0; i < kCount; i += 37)
    {
        // Index i holds path ID i + 1, so i = 37 is object 38 with the value 380.
        TestAsset* asset = static_cast<TestAsset*>(PPtr<Object>(ids[size_t(i)]).Get());
        ASSERT_NE(nullptr, asset);
        EXPECT_EQ((i + 1) * 10, asset->m_Value);
    }
    loader.join();
    EXPECT_EQ("", errorText);
    manager.IntegrateAllThreadedObjects();
    EXPECT_EQ(0u, manager.GetActivationQueueSize());
    for (int32_t i = 0; i < kCount; ++i)
    {
        TestAsset* asset = static_cast<TestAsset*>(Object::IDToPointer(ids[size_t(i)]));
        ASSERT_NE(nullptr, asset) << i;
        // One awakening each, whichever thread got to the object first.
        EXPECT_EQ(1, asset->m_Awakes);
        EXPECT_EQ(1, asset->m_FinishedOnLoadingThread);
        // The ring seen through indices: index 299 is object 300, whose reference leads to ids[0].
        EXPECT_EQ(ids[size_t((i + 1) % kCount)], asset->m_Reference.GetInstanceID());
    }
}

TEST_F(ThreadedLoading, AnObjectCountsAsReadOnlyOnceItsLoadingThreadHasFinishedIt)
{
    const std::string path = StoredFile{17, {{1, TestAsset::kClassID, 7, 0, 0}}, {}}.WriteAs(UniqueName("finish"));
    PersistentManager& manager = GetPersistentManager();
    const int32_t id = manager.GetInstanceIDForPath(path.c_str(), 1);
    // Set before the thread starts, so that the loader is held inside its finishing step until the
    // flag is cleared below.
    g_HoldLoadingThreadFinish = true;
    std::thread loader([&] { manager.LoadObjectsThreaded(&id, 1, nullptr); });
    while (!g_InsideLoadingThreadFinish.load())
        std::this_thread::yield();
    // Read but not finished: the main thread's integration must leave it alone.
    EXPECT_EQ(nullptr, manager.FindCompletedInActivationQueue(id));
    EXPECT_EQ(PersistentManager::kTryIntegrateNothingToDo, manager.TryIntegrateFromActivationQueue(id));
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
    g_HoldLoadingThreadFinish = false;
    loader.join();
    // The same call that found nothing to do during the hold succeeds once the loader has finished
    // the object.
    ASSERT_EQ(PersistentManager::kTryIntegrateDone, manager.TryIntegrateFromActivationQueue(id));
    TestAsset* asset = static_cast<TestAsset*>(Object::IDToPointer(id));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(1, asset->m_FinishedOnLoadingThread);
    EXPECT_EQ(1, asset->m_Awakes);
    EXPECT_EQ(7, asset->m_Value);
}

TEST_F(ThreadedLoading, WholeFileOnALoadingThreadThenExtractedIntoAQueue)
{
    const std::string path = WriteEngineObjectsAs(
        UniqueName("extract"), {{1, TestAsset::kClassID}, {2, Transform::kClassID}, {3, JournalManager::kClassID}});
    PersistentManager& manager = GetPersistentManager();
    bool failed = true;
    // Null arrays with a count of -1 ask for the whole file; a true result means failure.
    std::thread loader([&] { failed = manager.LoadFileCompletelyThreaded(path.c_str(), nullptr, nullptr, -1, false, nullptr); });
    loader.join();
    ASSERT_FALSE(failed);
    std::vector<int32_t> queued;
    // The callback captures nothing, so the vector reaches it through the untyped pointer.
    manager.CollectActivationQueue([](void* out, int32_t id) { static_cast<std::vector<int32_t>*>(out)->push_back(id); }, &queued);
    EXPECT_EQ(3u, queued.size());
    AwakeFromLoadQueue queue(kMemTempAlloc);
    manager.ExtractFromActivationQueue(queued.data(), int32_t(queued.size()), queue);
    EXPECT_EQ(0u, manager.GetActivationQueueSize());
    queue.RegisterInIDMap();
    queue.AwakeInInstanceIDOrder(kAwakeFromLoadRecomputeActive);
    // The manager first; the real Transform is not journaled.
    auto id = [&](int64_t local) { return std::to_string(manager.GetInstanceIDForPath(path.c_str(), local)); };
    // The manager has the highest path ID, 3, so the order within the file would not put it first.
    EXPECT_EQ((std::vector<std::string>{"JournalManager " + id(3), "TestAsset " + id(1)}), AwakeJournal());
    EXPECT_NE(nullptr, dynamic_cast<Transform*>(Object::IDToPointer(manager.GetInstanceIDForPath(path.c_str(), 2))));
}

TEST_F(ThreadedLoading, ScriptComponentsWakeByExecutionOrderThenLargerIDFirst)
{
    Object* a = Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* b = Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* c = Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // Both expected orders below rest on a having the larger ID.
    ASSERT_GT(a->GetInstanceID(), b->GetInstanceID());
    s_ExecutionOrders = {{c->GetInstanceID(), -5}};
    SetScriptExecutionOrderCallback(&ExecutionOrderOf);
    auto name = [](Object* o) { return "GameBehaviour " + std::to_string(o->GetInstanceID()); };
    {
        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Add(*b);
        queue.Add(*a);
        queue.Add(*c);
        queue.Awake(kAwakeFromLoadCreatedByCode, false);
        // c leads with -5; a and b tie at 0, so the larger ID goes first. They were added as b, a,
        // c, so insertion order can't pass for the result.
        EXPECT_EQ((std::vector<std::string>{name(c), name(a), name(b)}), AwakeJournal());
    }
    AwakeJournal().clear();
    {
        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Add(*a);
        queue.Add(*b);
        queue.AwakeInInstanceIDOrder(kAwakeFromLoadRecomputeActive);
        // Here the smaller ID goes first, the reverse of both the tie-break above and the order of
        // adding.
        EXPECT_EQ((std::vector<std::string>{name(b), name(a)}), AwakeJournal());
    }
    // The callback is global state, so it is taken out before other tests run.
    SetScriptExecutionOrderCallback(nullptr);
    Object::DeleteLocked(a);
    Object::DeleteLocked(b);
    Object::DeleteLocked(c);
}
