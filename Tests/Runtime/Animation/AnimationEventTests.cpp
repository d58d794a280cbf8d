/*
 * Sends animation events to scripts on a test object and compares the notes those scripts write
 * with the expected ones. Most cases go through Fire, which passes a single record to
 * FireAnimationEvent, while the range cases hang events on a clip and let FireAnimationEvents pick
 * them by time. The notes sit in one shared list, so it has to be emptied before each new firing
 * that is compared. The last two cases leave delivery aside and check how a record is stored and
 * how the cache of script classes follows the scripting domain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
using Notes = std::vector<std::string>;

const char* kBadAnimationEventSignature =
    "The function must have either 0 or 1 parameters and the parameter can only be: string, float, int, enum, Object and "
    "AnimationEvent.";

class AnimationEventTest : public AnimationTest
{
protected:
    void SetUp() override
    {
        m_Rider = &MakeObject("Rider");
        // Order matters: the Pedal row expects the Rider note before the Follower note.
        AddScript(*m_Rider, "Rider");
        AddScript(*m_Rider, "Follower");
        m_Other = &MakeObject("Other");
    }

    // Component 0 is the transform, as the Grab row shows, and not a script. An event handed to it
    // must therefore reach the other components of the same object.
    Vorna::Component& Animated() const { return m_Rider->GetComponentAtIndex(0); }

    // Fires one event named name, set up by the case, on the rider.
    Notes Fire(const char* name, const std::function<void(AnimationEvent&)>& setUp)
    {
        AnimationScriptNotes().clear();
        AnimationEvent event;
        event.functionName = name;
        if (setUp)
            setUp(event);
        // True does not mean that a script ran: rows such as Missing and Twist pass here with no
        // notes. Only an inactive object gives false, which is why that case calls
        // FireAnimationEvent directly.
        EXPECT_TRUE(FireAnimationEvent(event, Animated(), nullptr, nullptr, nullptr));
        EXPECT_EQ(event.stateSender, nullptr);
        EXPECT_EQ(event.animatorClipInfo, nullptr);
        // Returned by value, so the next call can clear the shared list without changing this
        // result.
        return AnimationScriptNotes();
    }

    GameObject* m_Rider = nullptr;
    GameObject* m_Other = nullptr;
};

// A function that no script has is silent (Missing), while one whose parameter cannot take the
// event logs an error (Twist). Grab accepts its own kind of object or null but refuses a
// GameObject. Land shows that an argument the function does not take is dropped: 9.0 appears
// nowhere in its note.
TEST_F(AnimationEventTest, EveryScriptGetsTheArgumentItsParameterTakes)
{
    struct Case
    {
        const char* function;
        std::function<void(AnimationEvent&)> setUp;
        Notes expected;
        int errors;
    };
    // Lambdas cannot capture members by name, so the rows copy these local pointers.
    GameObject* rider = m_Rider;
    GameObject* other = m_Other;
    const Case cases[] = {
        {"Pedal", [](AnimationEvent& e) { e.floatParameter = 2.5f; }, {"Rider.Pedal 2.5", "Follower.Pedal 2.5"}, 0},
        {"Shout", [](AnimationEvent& e) { e.data = "hey"; }, {"Rider.Shout hey"}, 0},
        {"Count", [](AnimationEvent& e) { e.intParameter = 7; }, {"Rider.Count 7"}, 0},
        {"Perform", [](AnimationEvent& e) { e.intParameter = 2; }, {"Rider.Perform 2"}, 0},
        {"Grab", [rider](AnimationEvent& e) { e.objectReferenceParameter = PPtr<Object>(&rider->GetComponentAtIndex(0)); },
         {"Rider.Grab transform"}, 0},
        {"Grab", nullptr, {"Rider.Grab null"}, 0},
        {"Grab", [other](AnimationEvent& e) { e.objectReferenceParameter = PPtr<Object>(other); }, {}, 1},
        {"Twist", nullptr, {}, 1},
        {"Land", [](AnimationEvent& e) { e.floatParameter = 9.0f; }, {"Rider.Land"}, 0},
        {"Missing", nullptr, {}, 0},
        {"Spin", nullptr, {"Rider.Spin started"}, 0},
        {"Report",
         [](AnimationEvent& e) {
             // Every field gets a different value, so two fields passed in the wrong order would
             // show up in the note.
             e.time = 0.5f;
             e.data = "hey";
             e.floatParameter = 1.5f;
             e.intParameter = 3;
             e.messageOptions = 4;
         },
         {"Rider.Report 0.5 Report hey 1.5 3 4 source 0 clip 0 0 state 0 object null"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.function);
        // A new recorder for each row keeps the counts below to that row's messages.
        LogRecorder log;
        EXPECT_EQ(Fire(c.function, c.setUp), c.expected);
        EXPECT_EQ(log.Count(kBadAnimationEventSignature), c.errors);
        if (c.errors != 0)
        {
            EXPECT_EQ(log.Count(std::string("Failed to call AnimationEvent ") + c.function + " of class Rider.\n"), 1);
        }
    }
}

TEST_F(AnimationEventTest, CallsForbidImmediateDestructionAndSurviveExceptions)
{
    ASSERT_EQ(IsImmediateDestroyDisallowed(), 0);
    EXPECT_EQ(Fire("CheckDestroy", nullptr), Notes{"destroy disallowed"});
    EXPECT_EQ(IsImmediateDestroyDisallowed(), 0);
    // Starting from 1 tells restoring apart from resetting: a call that simply wrote 0 on its way
    // out would fail the check after it.
    SetImmediateDestroyDisallowed(1);
    Fire("CheckDestroy", nullptr);
    EXPECT_EQ(IsImmediateDestroyDisallowed(), 1);
    // Put back by hand, because the check after the failing script expects 0 again.
    SetImmediateDestroyDisallowed(0);

    LogRecorder log;
    // The script writes its note before it throws. Fire still expects true, so an exception is
    // logged once and does not count as a failed delivery.
    EXPECT_EQ(Fire("Fail", nullptr), Notes{"Rider.Fail"});
    EXPECT_EQ(log.Count("the rider fell"), 1);
    EXPECT_EQ(IsImmediateDestroyDisallowed(), 0);
    // The next call goes through as before.
    EXPECT_EQ(Fire("Pedal", nullptr), (Notes{"Rider.Pedal 0", "Follower.Pedal 0"}));
}

TEST_F(AnimationEventTest, InactiveGameObjectsGetNoCall)
{
    m_Rider->SetActive(false);
    AnimationEvent event;
    event.functionName = "Land";
    EXPECT_FALSE(FireAnimationEvent(event, Animated(), nullptr, nullptr, nullptr));
    EXPECT_TRUE(AnimationScriptNotes().empty());
}

TEST_F(AnimationEventTest, ClipRangesFireTheEventsTheyCover)
{
    struct Case
    {
        const char* name;
        std::vector<float> events;
        bool loops;
        bool backwardOnly;
        float from;
        float to;
        Notes expected;
    };
    const Case cases[] = {
        {"(0.9, 2.3] on a looping 1 s clip fires once", {0.5f}, true, false, 0.9f, 2.3f, {"Rider.Count 50"}},
        {"(0.9, 2.3] on a clip that does not loop", {0.5f}, false, false, 0.9f, 2.3f, {}},
        {"every cycle of a looping clip", {0.5f}, true, false, 0.0f, 2.5f, {"Rider.Count 50", "Rider.Count 50", "Rider.Count 50"}},
        {"a range starting on an event skips it", {0.5f}, false, false, 0.5f, 0.8f, {}},
        {"a range ending on an event fires it", {0.5f}, false, false, 0.2f, 0.5f, {"Rider.Count 50"}},
        {"backward from 0.6 down to 0.2", {0.2f, 0.5f, 0.6f}, false, false, 0.6f, 0.2f, {"Rider.Count 50", "Rider.Count 20"}},
        {"backward only with a backward range", {0.2f, 0.5f, 0.6f}, false, true, 0.6f, 0.2f, {"Rider.Count 50", "Rider.Count 20"}},
        {"backward only with a forward range", {0.5f}, false, true, 0.2f, 0.8f, {}},
        {"an empty range", {0.5f}, true, false, 0.5f, 0.5f, {}},
        {"backward over later cycles of a looping clip", {0.5f}, true, false, 2.3f, 0.9f, {"Rider.Count 50"}},
        {"backward over two cycles, latest first",
         {0.2f, 0.5f},
         true,
         false,
         1.6f,
         0.2f,
         {"Rider.Count 50", "Rider.Count 20", "Rider.Count 50", "Rider.Count 20"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip& clip = MakeClip();
        for (float time : c.events)
        {
            AnimationEvent& event = clip.m_Events.emplace_back();
            event.time = time;
            event.functionName = "Count";
            // The time doubles as the event's label in the notes: 0.5 becomes 50. Rounding is
            // needed because 0.2f * 100 may land just below 20 and would be cut to 19.
            event.intParameter = int32_t(std::lround(time * 100.0f));
        }
        clip.CreateMuscleClip(128).m_LoopTime = c.loops;
        AnimationScriptNotes().clear();
        clip.FireAnimationEvents(Animated(), nullptr, nullptr, c.backwardOnly, c.from, c.to);
        EXPECT_EQ(AnimationScriptNotes(), c.expected);
    }
}

TEST_F(AnimationEventTest, TheStateMachinePlayersInformationReachesTheEventRecord)
{
    AnimationClip& clip = MakeClip();
    AnimationEvent& event = clip.m_Events.emplace_back();
    event.time = 0.25f;
    event.functionName = "Report";
    event.data = "go";
    AnimatorStateInfo state;
    state.fullPathHash = 1234;
    AnimatorClipInfo info;
    info.clipInstanceID = clip.GetInstanceID();
    info.weight = 0.75f;
    // The range covers the event at 0.25. With both pointers given the note reads source 2, where
    // the Report row without them reads source 0.
    clip.FireAnimationEvents(Animated(), &state, &info, false, 0.0f, 0.5f);
    EXPECT_EQ(AnimationScriptNotes(), Notes{"Rider.Report 0.25 Report go 0 0 0 source 2 clip " + std::to_string(clip.GetInstanceID()) +
                                            " 0.75 state 1234 object null"});
    // state and info are locals here while the record stays in the clip, so the borrowed pointers
    // must be gone once the call returns.
    EXPECT_EQ(clip.m_Events[0].animatorStateInfo, nullptr);
    EXPECT_EQ(clip.m_Events[0].animatorClipInfo, nullptr);
}

TEST_F(AnimationEventTest, EventRecordsStoreTheirSevenFieldsInOrder)
{
    AnimationEvent event;
    EXPECT_EQ(TypeTreeOf(event),
              "time float\nfunctionName string 8000\n.Array Array 4001\n..size int 1\n..data char 1\n"
              "data string 8000\n.Array Array 4001\n..size int 1\n..data char 1\n"
              "objectReferenceParameter PPtr<Object>\n.m_FileID int 1\n.m_PathID SInt64 1\n"
              "floatParameter float\nintParameter int\nmessageOptions int\n");
    event.time = 1.5f;
    event.functionName = "Land";
    // Five characters, so that the string does not end on a four-byte boundary and padding is
    // exercised.
    event.data = "abcde";
    event.objectReferenceParameter = PPtr<Object>(31);
    event.floatParameter = 2.0f;
    event.intParameter = -3;
    event.messageOptions = 1;
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(event));
    // Time takes 4 bytes; "Land" takes 4 for its length and 4 characters; "abcde" takes 4 + 5,
    // padded to 12; the reference takes 4 + 8; the last three numbers take 4 each. That makes 48.
    EXPECT_EQ(bytes.size(), 4u + 8u + 12u + 12u + 12u);
    const std::vector<uint8_t> swapped = ReversingWriter::Write(event);
    AnimationEvent native, reversed;
    ReadFromBytes<BinaryReadTransfer>(native, bytes.data(), bytes.size());
    ReadFromBytes<SwappedBinaryReadTransfer>(reversed, swapped.data(), swapped.size());
    for (const AnimationEvent* back : {&native, &reversed})
    {
        EXPECT_EQ(back->time, 1.5f);
        EXPECT_EQ(back->functionName, "Land");
        EXPECT_EQ(back->data, "abcde");
        EXPECT_EQ(back->objectReferenceParameter.GetInstanceID(), 31);
        EXPECT_EQ(back->floatParameter, 2.0f);
        EXPECT_EQ(back->intParameter, -3);
        EXPECT_EQ(back->messageOptions, 1);
    }
}

TEST_F(AnimationEventTest, ClassCacheFindsTheDeclaredClassesAndIsRefilledWithEachDomain)
{
    LogRecorder log;
    const AnimationBindingsClassCache& cache = AnimationBindingsClassCache::Get();
    EXPECT_EQ(log.Count("Unable to find type"), 0);
    for (ScriptingClassPtr klass : {cache.animationEvent, cache.animationState, cache.animatorClipInfo, cache.animatorStateInfo,
                                    cache.animatorTransitionInfo, cache.customAnimationPlayable, cache.humanBone, cache.skeletonBone})
        EXPECT_NE(klass, nullptr);
    // This class may be absent without any message, unlike the ones in the loop above.
    EXPECT_EQ(cache.animationClipPlayable, nullptr);

    // Teardown drops the cache, so the reference taken above is not used after this point. Exists
    // is checked before the next Get, which shows that the created callbacks refill the cache on
    // their own.
    RunScriptingDomainTeardownCallbacks();
    EXPECT_FALSE(AnimationBindingsClassCache::Exists());
    RunScriptingDomainCreatedCallbacks();
    EXPECT_TRUE(AnimationBindingsClassCache::Exists());
    EXPECT_NE(AnimationBindingsClassCache::Get().animationEvent, nullptr);
}
}
