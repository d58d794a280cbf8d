// Stages, due times, frame gate, repeats, clean-ups, cancellation and the flush of the
// delayed-call queue, on a clock the tests set.
#include <functional>
#include <limits>
#include <memory>

#include "Runtime/Core/DelayedCallManager.h"
#include "Tests/DelayedCallClockForTests.h"
#include "Tests/Runtime/Core/CoreTestSupport.h"

namespace
{
// A reference to the shared clock, so assigning to it in SetUp resets the clock the manager reads
// and does not rebind anything.
DelayedCallClockForTests& s_Clock = DelayedCallClock();

using Log = std::vector<std::string>;

// One request's user data: what it logs, answers and does when called.
struct Request
{
    Log* log;
    std::string name;
    int32_t result = 0;
    std::function<void()> action;
};

// Logs before running the action, so whatever the action causes, such as clean-ups from a
// cancellation, appears after the call's own entry. For an entry that does not repeat, the answer
// decides whether its clean-up follows: 1 releases the user data, 0 leaves it alone.
int32_t RecordCall(Object*, void* userData)
{
    Request& request = *static_cast<Request*>(userData);
    request.log->push_back("call " + request.name);
    if (request.action)
        request.action();
    return request.result;
}

// A second callback, for the cancellations that tell callbacks apart.
int32_t RecordOtherCall(Object* object, void* userData)
{
    // Logs exactly like RecordCall; only the function's address differs, and that is what a
    // cancellation compares.
    return RecordCall(object, userData);
}

void RecordCleanup(void* userData)
{
    Request& request = *static_cast<Request*>(userData);
    request.log->push_back("cleanup " + request.name);
}

bool NameIs(void* userData, void* argument)
{
    // Compares the text, not the pointers, because the left side is a std::string.
    return static_cast<Request*>(userData)->name == static_cast<const char*>(argument);
}

// Each test gets a fresh clock, its own manager and two game objects to queue calls for. Requests
// belong to the fixture, while the manager holds plain pointers to them.
class DelayedCallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Clock = DelayedCallClockForTests();
        SetDelayedCallTimeSource(&DelayedCallClockSource());
        m_Manager = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Target = &MakeGameObject("target");
        m_Other = &MakeGameObject("other");
    }

    void TearDown() override
    {
        // Done while the requests and the log still exist, since entries left in the queue refer
        // to them.
        m_Manager->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Manager);
        // A test that destroys one of the objects itself sets the pointer to null, which keeps it
        // from being destroyed twice.
        if (m_Target != nullptr)
            DestroyGameObject(*m_Target);
        if (m_Other != nullptr)
            DestroyGameObject(*m_Other);
        SetDelayedCallTimeSource(nullptr);
    }

    Request& NewRequest(const std::string& name, int32_t result = 0)
    {
        // Held through unique_ptr so that a request keeps its address when the vector grows; the
        // queue stores that address as user data, and tests keep references to it.
        m_Requests.push_back(std::make_unique<Request>(Request{&m_Log, name, result, nullptr}));
        return *m_Requests.back();
    }

    Request& Queue(const std::string& name, uint32_t mask, float delay = 0.0f, float rate = 0.0f, GameObject* object = nullptr,
                   DelayedCallback callback = &RecordCall)
    {
        Request& request = NewRequest(name);
        // The entry names its object by instance ID, not by pointer, so it can outlive the object.
        // The request is read when the callback runs, which is why tests may set its result and
        // action after queueing.
        m_Manager->CallDelayed(callback, (object != nullptr ? object : m_Target)->GetInstanceID(), &request, &RecordCleanup, mask, delay, rate);
        return request;
    }

    // The stage may combine several bits. The log is emptied first and returned as a copy, so it
    // holds what this pass did and nothing from earlier cancellations.
    Log Pass(uint32_t stage)
    {
        m_Log.clear();
        m_Manager->Update(stage);
        return m_Log;
    }

    DelayedCallManager* m_Manager = nullptr;
    GameObject* m_Target = nullptr;
    GameObject* m_Other = nullptr;
    Log m_Log;
    std::vector<std::unique_ptr<Request>> m_Requests;
};

TEST_F(DelayedCallTest, EachStageRunsTheEntriesThatShareItsBit)
{
    struct Case
    {
        uint32_t stage;
        Log expected;
    };
    const Case cases[] = {
        {kRunStartupFrame, {"call startup", "call start", "cleanup start"}},
        {kRunFixedFrameRate, {"call fixed", "call start", "cleanup start", "call invoke", "cleanup invoke"}},
        {kRunDynamicFrameRate, {"call dynamic", "call start", "cleanup start", "call invoke", "cleanup invoke"}},
        {kEndOfFrame, {"call end"}},
        {kAfterLoadingCompleted, {"call loaded"}},
    };
    for (const Case& c : cases)
    {
        // A stage leaves the entries of other stages waiting; without this they would run in the
        // next case.
        m_Manager->ClearAll();
        Queue("fixed", kRunFixedFrameRate);
        Queue("dynamic", kRunDynamicFrameRate);
        Queue("startup", kRunStartupFrame);
        Queue("end", kEndOfFrame);
        Queue("loaded", kAfterLoadingCompleted);
        Request& start = Queue("start", kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame, -10.0f);
        start.result = 1;
        Queue("invoke", kRunFixedFrameRate | kRunDynamicFrameRate).result = 1;
        // The start entry is due first (negative delay); the others keep queue order.
        Log expected = c.expected;
        if (c.stage != kEndOfFrame && c.stage != kAfterLoadingCompleted)
        {
            // The table lists the start entry in queue order, but it is due 10 seconds earlier and
            // runs first. Its call and clean-up, two lines, move to the front: the startup case
            // becomes call start, cleanup start, call startup. The last two stages have no such
            // lines to find, hence the condition.
            expected.erase(std::find(expected.begin(), expected.end(), "call start"), std::find(expected.begin(), expected.end(), "call start") + 2);
            expected.insert(expected.begin(), {"call start", "cleanup start"});
        }
        EXPECT_EQ(expected, Pass(c.stage)) << "stage " << c.stage;
    }
}

TEST_F(DelayedCallTest, DueTimeIsMeasuredOnTheClockTheMaskChooses)
{
    s_Clock.fixed = 5.0;
    s_Clock.frame = 10.0;
    s_Clock.current = 10.0;
    Queue("fixed", kRunFixedFrameRate);                          // due at 5
    Queue("dynamic", kRunDynamicFrameRate);                      // due at 10
    Queue("both", kRunFixedFrameRate | kRunDynamicFrameRate);    // the smaller: 5
    Queue("neither", kEndOfFrame);                               // current time: 10
    Queue("later", kRunFixedFrameRate, 3.0f);                    // 8
    // Only the current time moves from here on. The fixed and frame clocks stay at 5 and 10, so
    // the pass must be comparing the stored due times with the current time.
    s_Clock.current = 7.0;
    // All the stages used are passed together, leaving the due time as the only thing that holds
    // an entry back.
    EXPECT_EQ((Log{"call fixed", "call both"}), Pass(kRunFixedFrameRate | kRunDynamicFrameRate | kEndOfFrame));
    s_Clock.current = 9.5;
    EXPECT_EQ((Log{"call later"}), Pass(kRunFixedFrameRate | kRunDynamicFrameRate | kEndOfFrame));
    s_Clock.current = 10.0;
    EXPECT_EQ((Log{"call dynamic", "call neither"}), Pass(kRunFixedFrameRate | kRunDynamicFrameRate | kEndOfFrame));
    EXPECT_EQ(0u, m_Manager->GetQueueSize());
}

TEST_F(DelayedCallTest, EqualTimesRunInQueueOrderAndNegativeDelaysAreDueAtOnce)
{
    s_Clock.SetAll(1.0);
    Queue("a", kRunDynamicFrameRate);
    Queue("b", kRunDynamicFrameRate);
    Queue("early", kRunDynamicFrameRate, -0.5f);
    Queue("c", kRunDynamicFrameRate);
    // The early entry is due at 0.5 and the others at 1.0, so it overtakes two queued before it
    // while a, b and c keep their order.
    EXPECT_EQ((Log{"call early", "call a", "call b", "call c"}), Pass(kRunDynamicFrameRate));
}

// A pass sorts its new entries by due time, equal times in queue order, however they arrive;
// a time that is no number still runs once (it is never later than now).
TEST_F(DelayedCallTest, ABatchOfManyTimesRunsInTimeThenQueueOrder)
{
    s_Clock.SetAll(1.0);
    Log expected;
    for (int32_t delay = -4; delay <= 0; ++delay)
        for (int32_t i = 0; i < 6; ++i)
            expected.push_back("call " + std::to_string(delay) + "/" + std::to_string(i));
    // Queued with the latest times first and the times interleaved, the reverse of what the pass
    // must produce. The label -4 means a delay of -1.0 and a due time of 0. Quarters are exact in
    // binary, so equal labels give truly equal times.
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t delay = 0; delay >= -4; --delay)
            Queue(std::to_string(delay) + "/" + std::to_string(i), kRunDynamicFrameRate, static_cast<float>(delay) * 0.25f);
    EXPECT_EQ(expected, Pass(kRunDynamicFrameRate));

    Queue("b", kRunDynamicFrameRate);
    Queue("a", kRunDynamicFrameRate, -0.5f);
    Queue("nan", kRunDynamicFrameRate, std::numeric_limits<float>::quiet_NaN());
    const Log ran = Pass(kRunDynamicFrameRate);
    // Only the number of calls and the presence of this one are checked: a NaN compares false with
    // everything, so it has no defined place among the other times.
    EXPECT_EQ(3u, ran.size());
    EXPECT_NE(ran.end(), std::find(ran.begin(), ran.end(), "call nan"));
    EXPECT_EQ(0u, m_Manager->GetQueueSize());
}

// Entries queued since the last pass sort in among those already waiting, after the waiting
// ones of equal time, also when a callback's cancellation reshapes the queue mid-pass.
TEST_F(DelayedCallTest, NewEntriesJoinWaitingOnesInTimeThenQueueOrder)
{
    for (const bool cancelMidPass : { false, true })
    {
        // Set back for the second round, as the first leaves the clock at 1.
        s_Clock.SetAll(0.0);
        Request& oldA = Queue("old-a", kRunDynamicFrameRate);
        Queue("old-b", kRunDynamicFrameRate, 1.0f);
        Queue("gone", kRunDynamicFrameRate, 0.5f, 0.0f, m_Other);
        // A pass of another stage leaves them all waiting.
        EXPECT_EQ(Log{}, Pass(kEndOfFrame));
        s_Clock.SetAll(1.0);
        Queue("new-a", kRunDynamicFrameRate);
        Queue("new-early", kRunDynamicFrameRate, -1.0f);
        EXPECT_EQ(5u, m_Manager->GetQueueSize());
        EXPECT_TRUE(m_Manager->HasDelayedCall(m_Target->GetInstanceID(), &RecordCall, &NameIs, const_cast<char*>("new-a")));
        // The due times are old-a 0, new-early 0, gone 0.5, old-b 1 and new-a 1. At both ties the
        // waiting entry goes before the new one. In the cancelling round, the first callback
        // removes gone while it is still ahead in the pass, and its clean-up runs at that moment.
        if (cancelMidPass)
        {
            oldA.action = [&] { m_Manager->CancelCallDelayed(m_Other->GetInstanceID(), &RecordCall); };
            EXPECT_EQ((Log{"call old-a", "cleanup gone", "call new-early", "call old-b", "call new-a"}), Pass(kRunDynamicFrameRate));
        }
        else
            EXPECT_EQ((Log{"call old-a", "call new-early", "call gone", "call old-b", "call new-a"}), Pass(kRunDynamicFrameRate));
        EXPECT_EQ(0u, m_Manager->GetQueueSize());
    }
}

TEST_F(DelayedCallTest, CallQueuedDuringAPassWaitsForTheNextPass)
{
    Request& first = Queue("first", kRunDynamicFrameRate);
    // The new entry is due a second earlier than the one running, so its time alone would let it
    // run at once; it waits because it was queued during the pass.
    first.action = [&] { Queue("queued", kRunDynamicFrameRate, -1.0f); };
    EXPECT_EQ((Log{"call first"}), Pass(kRunDynamicFrameRate));
    first.action = nullptr;
    EXPECT_EQ((Log{"call queued"}), Pass(kRunDynamicFrameRate));
}

TEST_F(DelayedCallTest, FrameGateSkipsTheFrameOfQueueingAndOfTheLastRun)
{
    s_Clock.frameCount = 3;
    // The rate keeps the entry queued after a run although its callback answers 0.
    Queue("yield", kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, 0.25f);
    // The second pass of the frame (after the late update) does not run it either.
    EXPECT_EQ(Log{}, Pass(kRunDynamicFrameRate));
    EXPECT_EQ(Log{}, Pass(kRunDynamicFrameRate));
    // The first frame after the one it was queued in, so the gate opens for a single run.
    s_Clock.frameCount = 4;
    s_Clock.SetAll(1.0);
    // Repeating and due again within the pass, but gated to frame 5.
    EXPECT_EQ(Log{"call yield"}, Pass(kRunDynamicFrameRate));
    EXPECT_EQ(Log{}, Pass(kRunDynamicFrameRate));
    s_Clock.frameCount = 5;
    EXPECT_EQ(Log{"call yield"}, Pass(kRunDynamicFrameRate));
}

TEST_F(DelayedCallTest, RepeatingEntryAdvancesByItsRateAndKeepsItsUserData)
{
    Request& repeating = Queue("repeat", kRunDynamicFrameRate, 0.0f, 1.0f);
    // Answers 1, which would release a one-shot's user data, yet no clean-up is logged below: a
    // repeating entry still needs it.
    repeating.result = 1;
    EXPECT_EQ(Log{"call repeat"}, Pass(kRunDynamicFrameRate));
    s_Clock.SetAll(0.5);
    EXPECT_EQ(Log{}, Pass(kRunDynamicFrameRate));
    s_Clock.SetAll(1.0);
    EXPECT_EQ(Log{"call repeat"}, Pass(kRunDynamicFrameRate));
    EXPECT_EQ(1u, m_Manager->GetQueueSize());

    // Without the gate, a copy that lands after the remembered successor and is still due is
    // reached again by the same pass; one that lands at the end of the walk waits.
    Queue("marker", kRunDynamicFrameRate, 1.5f);
    s_Clock.SetAll(4.0);
    // The repeat is due at 2 and the marker at 2.5. After its first call the repeat moves to 3,
    // behind the marker and still due by 4, so it runs again; it then moves to 4 at the end of the
    // walk and is left for the next pass. Each step counts from the previous due time, not from
    // the current one.
    EXPECT_EQ((Log{"call repeat", "call marker", "call repeat"}), Pass(kRunDynamicFrameRate));
    EXPECT_EQ(Log{"call repeat"}, Pass(kRunDynamicFrameRate));
}

TEST_F(DelayedCallTest, OneShotAnswerDecidesWhetherUserDataIsReleased)
{
    Queue("keep", kRunDynamicFrameRate).result = 0;
    Queue("release", kRunDynamicFrameRate).result = 1;
    EXPECT_EQ((Log{"call keep", "call release", "cleanup release"}), Pass(kRunDynamicFrameRate));
}

TEST_F(DelayedCallTest, EntryOfADeadObjectOnlyHasItsCleanupRunWhenItComesDue)
{
    Queue("now", kRunDynamicFrameRate, 0.0f, 0.0f, m_Other);
    Queue("later", kRunDynamicFrameRate, 2.0f, 1.0f, m_Other);
    // Destroying the object leaves the queue as it is: both entries wait for their due times, and
    // the callback is not called for either.
    DestroyGameObject(*m_Other);
    m_Other = nullptr;
    EXPECT_EQ(Log{"cleanup now"}, Pass(kRunDynamicFrameRate));
    s_Clock.SetAll(2.0);
    EXPECT_EQ(Log{"cleanup later"}, Pass(kRunDynamicFrameRate));
    // The second entry had a rate, but without its object it is dropped instead of being queued
    // again.
    EXPECT_EQ(0u, m_Manager->GetQueueSize());
}

TEST_F(DelayedCallTest, CancellingTheNextEntryFromACallbackKeepsThePassGoing)
{
    Request& a = Queue("a", kRunDynamicFrameRate);
    Queue("b", kRunDynamicFrameRate, 0.0f, 0.0f, m_Other);
    Queue("c", kRunDynamicFrameRate);
    // b is the very entry the pass would go to next, so the pass must not hold on to it across the
    // callback.
    a.action = [&] { m_Manager->CancelCallDelayed(m_Other->GetInstanceID(), &RecordCall); };
    EXPECT_EQ((Log{"call a", "cleanup b", "call c"}), Pass(kRunDynamicFrameRate));
    EXPECT_EQ(0u, m_Manager->GetQueueSize());
}

TEST_F(DelayedCallTest, CancellationMatchesObjectCallbackAndFilter)
{
    const int32_t target = m_Target->GetInstanceID();
    // Due in five seconds, and no pass is made here, so whatever the log shows comes from the
    // cancellations alone.
    Queue("one", kRunDynamicFrameRate, 5.0f);
    Queue("two", kRunDynamicFrameRate, 5.0f);
    Queue("other callback", kRunDynamicFrameRate, 5.0f, 0.0f, nullptr, &RecordOtherCall);
    Queue("other object", kRunDynamicFrameRate, 5.0f, 0.0f, m_Other);

    EXPECT_TRUE(m_Manager->HasDelayedCall(target, &RecordCall, &NameIs, const_cast<char*>("two")));
    EXPECT_FALSE(m_Manager->HasDelayedCall(target, &RecordCall, &NameIs, const_cast<char*>("three")));
    // The first entry has the same object and callback, so only the filter spares it. The clean-up
    // runs inside the cancelling call.
    m_Manager->CancelCallDelayed(target, &RecordCall, &NameIs, const_cast<char*>("two"));
    EXPECT_EQ(Log{"cleanup two"}, m_Log);
    EXPECT_FALSE(m_Manager->HasDelayedCall(target, &RecordCall, &NameIs, const_cast<char*>("two")));

    m_Log.clear();
    // Covers two callbacks in one call but still a single object, so the entry of the other object
    // remains.
    m_Manager->CancelCallDelayedEither(target, &RecordCall, &RecordOtherCall);
    EXPECT_EQ((Log{"cleanup one", "cleanup other callback"}), m_Log);
    EXPECT_FALSE(m_Manager->HasDelayedCall(target, &RecordCall));
    EXPECT_TRUE(m_Manager->HasDelayedCall(m_Other->GetInstanceID(), &RecordCall));
}

TEST_F(DelayedCallTest, ClearAllRunsFlaggedCallsOfLiveObjectsAndEveryCleanup)
{
    Request& destroy = Queue("destroy", kRunDynamicFrameRate | kCallOnClearAll, 3.0f);
    Queue("invoke", kRunDynamicFrameRate, 4.0f, 0.0f, m_Other);
    Queue("dead destroy", kRunDynamicFrameRate | kCallOnClearAll, 5.0f, 0.0f, m_Other);
    Queue("plain", kRunDynamicFrameRate, 6.0f);
    // Carrying out the destruction cancels the other object's calls.
    destroy.action = [&] { m_Manager->CancelCallDelayed(m_Other->GetInstanceID(), &RecordCall); };
    m_Manager->ClearAll();
    // The clock has not moved, so ClearAll does not wait for due times. The first call cancels
    // both entries of the other object, so the flagged one among them is cleaned up without being
    // called. The caller's own clean-up comes after its callback, although it answered 0, and the
    // unflagged entry gets its clean-up only.
    EXPECT_EQ((Log{"call destroy", "cleanup invoke", "cleanup dead destroy", "cleanup destroy", "cleanup plain"}), m_Log);
    EXPECT_EQ(0u, m_Manager->GetQueueSize());

    // A flagged entry whose object is gone only has its clean-up run.
    m_Log.clear();
    Queue("gone", kRunDynamicFrameRate | kCallOnClearAll, 1.0f, 0.0f, m_Other);
    DestroyGameObject(*m_Other);
    m_Other = nullptr;
    m_Manager->ClearAll();
    EXPECT_EQ(Log{"cleanup gone"}, m_Log);
}

TEST_F(DelayedCallTest, EveryPassCountsEvenWithNothingToRun)
{
    // Compared with the value before, so the test does not depend on where the counter starts.
    const int32_t before = m_Manager->GetPassCounter();
    Pass(kAfterLoadingCompleted);
    Pass(kRunStartupFrame);
    EXPECT_EQ(before + 2, m_Manager->GetPassCounter());
}
}
