// The engine's clean-up with asynchronous loads still in the preload manager: the load already
// taken by the loading thread integrates while the engine's objects still live, the one still
// queued is cancelled unperformed, and neither is left for the next engine, whose identifier map
// hands the same instance IDs out again.
#include <gtest/gtest.h>

#include <atomic>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/PlayerEngineClassesForTests.h"

namespace
{
// A load that stands for a scene load: its activation is held, and one that must not be
// performed past makes the loading thread wait until it is integrated.
class CleanupTestLoad : public PreloadManagerOperation
{
public:
    explicit CleanupTestLoad(int32_t sceneObject) : m_SceneObject(sceneObject) {}

    void Perform() override { performed = true; }
    void IntegrateMainThread() override
    {
        integrated = true;
        sceneObjectAliveAtIntegration = Object::IDToPointer(m_SceneObject) != nullptr;
    }
    bool GetAllowSceneActivation() const override { return false; }
    bool CanPerformWhileIntegrating() const override { return false; }

    std::atomic<bool> performed {false};
    bool integrated = false;
    bool sceneObjectAliveAtIntegration = false;

private:
    int32_t m_SceneObject;
};

TEST(EngineCleanup, TheTakenLoadIntegratesIntoTheEngineAndTheQueuedOneIsCancelled)
{
    SetClassRegistrationList(&RegisterPlayerEngineClassesForTests);
    ASSERT_TRUE(InitializeEngine());
    const int32_t sceneObject = CreateGameObject("Scene object")->GetInstanceID();

    CleanupTestLoad taken(sceneObject);
    CleanupTestLoad queued(sceneObject);
    GetPreloadManager().QueueOperation(taken);
    GetPreloadManager().QueueOperation(queued);
    // One step starts the loading thread: it performs the first load and waits for it to be
    // integrated, which the held activation does not allow, so the second stays queued.
    GetPreloadManager().UpdatePreloadingSingleStep(0, 0);
    for (int i = 0; i < 5000 && taken.GetStatus() != PreloadManagerOperation::kPerformed; ++i)
        Thread::Sleep(0.001);
    ASSERT_EQ(PreloadManagerOperation::kPerformed, taken.GetStatus());

    CleanupEngine();

    EXPECT_TRUE(taken.integrated);
    EXPECT_TRUE(taken.sceneObjectAliveAtIntegration);
    EXPECT_FALSE(queued.performed);
    EXPECT_FALSE(queued.integrated);
    // Only the test's own references are left: the manager holds neither load any more.
    EXPECT_EQ(1, taken.GetRefCount());
    EXPECT_EQ(1, queued.GetRefCount());
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
    // The next engine starts with a preload manager of its own.
    DestroyPreloadManager();
}
}
