// Destruction after a delay on a clock the test sets: the object lives until the delay has
// passed on the delayed-call manager's clock, the rules' refusals apply when the call runs, and
// nothing is destroyed inside the call itself.
#include <gtest/gtest.h>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjectDelayed.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "UtilityTestSupport.h"

namespace
{
double s_DelayedDestroyClock = 0.0;

const DelayedCallTimeSource s_DelayedDestroyTime = {
    []() { return s_DelayedDestroyClock; },
    []() { return s_DelayedDestroyClock; },
    []() { return s_DelayedDestroyClock; },
    []() { return 0; },
};

class DestroyObjectDelayedTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_DelayedDestroyClock = 10.0;
        SetDelayedCallTimeSource(&s_DelayedDestroyTime);
        m_Calls = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().managers[kDelayedCallManagerSlot] = m_Calls;
    }
    void TearDown() override
    {
        m_Calls->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Calls);
        GetManagerContext().managers[kDelayedCallManagerSlot] = nullptr;
        SetDelayedCallTimeSource(nullptr);
    }
    static bool IsLoaded(int32_t instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

    DelayedCallManager* m_Calls = nullptr;
};
}

TEST_F(DestroyObjectDelayedTest, TheObjectLivesForTheDelayOnTheManagersClock)
{
    GameObject& gameObject = MakeGameObject("Later");
    const int32_t id = gameObject.GetInstanceID();
    DestroyObjectDelayed(gameObject, 2.0f);
    EXPECT_TRUE(IsLoaded(id));
    const struct
    {
        double time;
        uint32_t stage;
        bool alive;
    } steps[] = {
        {10.0, kRunDynamicFrameRate, true},
        {11.0, kRunFixedFrameRate, true},
        {11.999, kRunDynamicFrameRate, true},
        // A pass of a stage the call does not run at leaves it waiting.
        {12.5, kEndOfFrame, true},
        {12.5, kRunFixedFrameRate, false},
    };
    for (const auto& step : steps)
    {
        s_DelayedDestroyClock = step.time;
        m_Calls->Update(step.stage);
        EXPECT_EQ(step.alive, IsLoaded(id)) << step.time;
    }
    EXPECT_EQ(0u, m_Calls->GetQueueSize());
}

TEST_F(DestroyObjectDelayedTest, ARequiredComponentIsRefusedWhenTheCallRuns)
{
    LogRecorder log;
    GameObject& gameObject = MakeGameObject("Body");
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "HingeJoint"));
    Vorna::Component* rigidbody = gameObject.QueryComponentByClassID(Rigidbody::kClassID);
    const int32_t id = rigidbody->GetInstanceID();
    // Queued, not refused yet: the rules run when the call is due.
    DestroyObjectDelayed(*rigidbody, 0.0f);
    EXPECT_TRUE(log.Messages().empty());
    m_Calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Can't remove Rigidbody because HingeJoint depends on it"}));
    EXPECT_TRUE(IsLoaded(id));
    DestroyObjectHighLevel(&gameObject, false);
}

TEST_F(DestroyObjectDelayedTest, ClearingTheQueueRunsTheDestruction)
{
    GameObject& gameObject = MakeGameObject("Cleared");
    const int32_t id = gameObject.GetInstanceID();
    DestroyObjectDelayed(gameObject, 100.0f);
    EXPECT_EQ(1u, m_Calls->GetQueueSize());
    m_Calls->ClearAll();
    EXPECT_FALSE(IsLoaded(id));
}
