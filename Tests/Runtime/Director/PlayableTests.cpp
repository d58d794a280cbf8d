// Playables: ports and their growth, connection errors, input weights, handles and their
// checks, the topology hash of a walk, time and play state passed on, and the script side of a
// script-defined playable.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Director/PlayableHandleChecks.h"
#include "Runtime/Director/PlayablePools.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Director/DirectorTestSupport.h"

namespace
{
// Finds a class by its registered name in the test assembly, for tests that make a playable with a
// script behind it.
ScriptingClassPtr TestClass(const char* name)
{
    return ScriptingManager::FindClassInContext("DirectorTests.dll", "DirectorTests", name);
}

class PlayableTest : public DirectorTest
{
protected:
    // Null class and null instance give an engine playable, the counterpart to those made with
    // TestClass.
    Playable* MakeEngine() { return Make<Playable>(nullptr, nullptr, false); }
};

// Connecting touches two playables, the source's output and the target's input. Each failure below
// is followed by a look at the side that could have been left half changed.
TEST_F(PlayableTest, AConnectionThatFailsLeavesBothPlayablesAsTheyWere)
{
    Playable* source = MakeEngine();
    Playable* first = MakeEngine();
    Playable* second = MakeEngine();
    ASSERT_TRUE(Playable::Connect(source, first, 0, -1));
    EXPECT_EQ(first->GetInputSource(0), source);
    EXPECT_EQ(source->GetOutputTarget(0), first);

    LogRecorderForTests log;
    // The source's output 0 already feeds first, so it can't feed second too. The request asked to
    // append an input, and the count of 0 shows that none was left behind.
    EXPECT_FALSE(Playable::Connect(source, second, 0, -1));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it first");
    EXPECT_EQ(second->GetInputCount(), 0u);
    // Here the source's port is the bad one: a new playable has no output 3.
    EXPECT_FALSE(Playable::Connect(MakeEngine(), second, 3, -1));
    EXPECT_EQ(log.entries.back().message, "attempting to explicitely set an output connection to a non-existing port");
    // A target's port that does not exist undoes the source's half.
    Playable* free = MakeEngine();
    // The source's port is fine and the target's port 5 doesn't exist, so the source must not go
    // on pointing at second.
    EXPECT_FALSE(Playable::Connect(free, second, 0, 5));
    EXPECT_EQ(free->GetOutputTarget(0), nullptr);
    // A loop is refused.
    EXPECT_FALSE(Playable::Connect(first, source, 0, -1));
    // Source already feeds first, so first feeding source would close a circle. No input may
    // remain from the attempt.
    EXPECT_EQ(source->GetInputCount(), 0u);
    // The player marker as target: nothing changes, and that succeeds.
    EXPECT_TRUE(Playable::Connect(free, kPlayablePortMarker, 0, -1));
    EXPECT_EQ(free->GetOutputTarget(0), nullptr);

    // First has one input, so port 4 is reported in the log and nothing is disconnected.
    Playable::Disconnect(first, 4);
    EXPECT_EQ(log.entries.back().message, "Attempt to disconnect invalid input (4)");
    // A weight other than the starting 1, so that the check after the disconnect can tell a kept
    // weight from a reset one.
    Playable::SetInputWeight(*first, 0, 0.25f);
    Playable::Disconnect(first, 0);
    EXPECT_EQ(first->GetInputSource(0), nullptr);
    EXPECT_EQ(first->GetInputWeight(0u), 0.25f) << "the input keeps its weight";
    EXPECT_EQ(source->GetOutputTarget(0), nullptr);
}

// Ports live in a node of a given size class. Three inputs fit class 0, and the fourth forces a
// move to class 1, which must carry over sources and weights in their order.
TEST_F(PlayableTest, TheFourthInputMovesThePortsToALargerNodeKeepingTheWeights)
{
    Playable* mixer = MakeEngine();
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(Playable::Connect(MakeEngine(), mixer, 0, -1));
        // Different weights of 0.1, 0.2 and 0.3 show up a lost or swapped entry after the move.
        Playable::SetInputWeight(*mixer, i, 0.1f * float(i + 1));
    }
    EXPECT_EQ(mixer->GetNodeSizeClass(), 0u);
    Playable* fourth = MakeEngine();
    ASSERT_TRUE(Playable::Connect(fourth, mixer, 0, -1));
    EXPECT_EQ(mixer->GetNodeSizeClass(), 1u);
    ASSERT_EQ(mixer->GetInputCount(), 4u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(mixer->GetInputWeight(i), 0.1f * float(i + 1));
    EXPECT_EQ(mixer->GetInputSource(3), fourth);
    // A hundred inputs: past the largest class the arrays double.
    for (int i = 0; i < 100; ++i)
        Playable::Connect(nullptr, mixer, 0, -1);
    // The class stops at 4 while the inputs go on growing: the 4 from before plus 100 empty ones
    // make 104.
    EXPECT_EQ(mixer->GetNodeSizeClass(), 4u);
    EXPECT_EQ(mixer->GetInputCount(), 104u);
}

TEST_F(PlayableTest, WeightsAreKeptFromZeroUpAndMissingPortsAnswerMinusOne)
{
    Playable* mixer = MakeEngine();
    for (int i = 0; i < 3; ++i)
        Playable::Connect(MakeEngine(), mixer, 0, -1);
    struct Case
    {
        float set;
        float expected;
    };
    // The order matters, as the cases share port 1. -0.5 is ignored and leaves the starting 1,
    // then 2 is stored without an upper limit, and 0 is accepted as a real weight.
    for (const Case& c : {Case{-0.5f, 1.0f}, Case{2.0f, 2.0f}, Case{0.0f, 0.0f}})
    {
        Playable::SetInputWeight(*mixer, 1, c.set);
        EXPECT_EQ(Playable::GetInputWeight(*mixer, 1), c.expected) << c.set;
    }
    // Setting a port that doesn't exist does nothing: it neither adds the port nor changes the -1
    // answer.
    Playable::SetInputWeight(*mixer, 7, 0.5f);
    EXPECT_EQ(Playable::GetInputWeight(*mixer, 7), -1.0f);
    EXPECT_EQ(Playable::GetInputWeight(*mixer, -1), -1.0f);
}

TEST_F(PlayableTest, HandlesAreCheckedWithTheDirectorsExceptions)
{
    Playable* playable = MakeEngine();
    const PlayableHandle handle = playable->GetHandle();
    EXPECT_GE(handle.version, uint32_t(kPlayableHandleVersionOnDemand));
    EXPECT_EQ(&CheckValid(handle), playable);
    EXPECT_EQ(playable->GetHandle().record, handle.record) << "one record per playable";

    PlayableHandle none;
    // The null record decides the outcome here, whatever the version.
    PlayableHandle nullRecord{nullptr, 11};
    // The right record with a version one too high is what a handle from another life of that
    // record looks like.
    PlayableHandle stale{handle.record, handle.version + 1};
    EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([&] { CheckValid(none); }),
              "This playable is invalid. To create a valid playable, please use the Create method for your playable type");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { CheckValid(nullRecord); }),
              "This playable is null. Call IsValid() on playables to verify that they are valid before calling methods on them.");
    EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([&] { CheckValid(stale); }), "This playable is invalid. It may have been deleted.");
    // The flag says whether a null playable is allowed. Even when it is, a default handle is
    // refused: never created is not the same as null.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { CheckArgumentValid(none, true); }),
              "The playable passed as an argument is invalid. To create a valid playable, please use the appropriate Create method");
    // With null allowed, the null record is a valid way to say "no playable" and comes back as a
    // null pointer; with the flag false the same handle raises.
    EXPECT_EQ(CheckArgumentValid(nullRecord, true), nullptr);
    EXPECT_EQ(MessageRaisedBy<System::ArgumentNullException>([&] { CheckArgumentValid(nullRecord, false); }),
              "The playable passed as an argument is null. Call IsValid() on playables to verify that they are valid before you use them.");
    EXPECT_EQ(MessageRaisedBy<System::InvalidOperationException>([&] { CheckArgumentValid(stale, false); }),
              "The playable passed as an argument is invalid. It may have been deleted.");
    EXPECT_EQ(CheckArgumentValid(handle, false), playable);
}

// The chain is input to mixer to parent, and the middle one is destroyed. What feeds it goes too,
// while what it feeds stays and loses the connection.
TEST_F(PlayableTest, AScriptDestroyInvalidatesHandlesAtOnceAndDeletesAtTheNextStage)
{
    Playable* mixer = Make<Playable>(TestClass("NotingPlayable"), nullptr, false);
    Playable* input = MakeEngine();
    Playable* parent = MakeEngine();
    Playable::Connect(input, mixer, 0, -1);
    Playable::Connect(mixer, parent, 0, -1);
    const PlayableHandle handle = mixer->GetHandle();
    const PlayableHandle inputHandle = input->GetHandle();
    // Both playables the director will delete come off the list; parent stays on it for TearDown.
    m_Playables.erase(std::remove_if(m_Playables.begin(), m_Playables.end(), [&](Playable* p) { return p == mixer || p == input; }),
                      m_Playables.end());

    GetDirectorManager()->DestroyPlayable(mixer);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(inputHandle.IsValid()) << "its inputs go with it";
    EXPECT_EQ(parent->GetInputSource(0), nullptr) << "what it fed forgets it";
    // The script's OnDestroy note stands for the real delete, so an empty list shows that so far
    // only the handles have been cut off.
    EXPECT_TRUE(DirectorNotes().empty()) << "still alive until the next stage";
    GetDirectorManager()->ProcessStage(2);
    // Just one note, since input is an engine playable and has no script to call.
    EXPECT_EQ(DirectorNotes(), std::vector<std::string>{"OnDestroy"});
    // A record comes back for the next playable with its version moved on.
    Playable* next = MakeEngine();
    const PlayableHandle reused = next->GetHandle();
    // Must hold even if next was given the old record: the version tells the two handles apart.
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(reused.IsValid());
}

TEST_F(PlayableTest, TheTopologyHashFollowsEverySourceOfTheReachableGraph)
{
    Playable* root = MakeEngine();
    Playable* a = MakeEngine();
    Playable* b = MakeEngine();
    Playable::Connect(a, root, 0, -1);
    Playable::Connect(nullptr, root, 0, -1);
    // Starts a new traversal for each hash, so no walk sees anything left from the one before. The
    // descend flag keeps its default.
    auto hash = [&] {
        PlayableTraversal traversal;
        TraversePlayables(traversal, *root);
        return traversal.hash;
    };
    const uint64_t first = hash();
    Playable::Disconnect(root, 0);
    // Puts b into the emptied port 0, so the shape stays the same and the source alone differs.
    Playable::Connect(b, root, 0, 0);
    EXPECT_NE(hash(), first) << "replacing an input";
    Playable::Disconnect(root, 0);
    Playable::Connect(a, root, 0, 0);
    // The same graph gives the same hash again, so it depends on what is connected now and not on
    // the changes made on the way.
    EXPECT_EQ(hash(), first);
    // A weight of 0 hides a paused source's subtree, not a playing one's (with the descend flag).
    Playable* deep = MakeEngine();
    Playable::Connect(deep, a, 0, -1);
    // Weight 0 together with the pause keeps the walk out of a's inputs, so the newly added deep
    // leaves the hash as it was.
    Playable::SetInputWeight(*root, 0, 0.0f);
    a->SetPlayState(kPlayStatePaused);
    EXPECT_EQ(hash(), first);
    PlayableTraversal descending;
    // Set before the walk, which reads it. With a playing again, its weight of 0 no longer hides
    // deep, and the hash changes.
    descending.descendIntoPlaying = true;
    a->SetPlayState(kPlayStatePlaying);
    TraversePlayables(descending, *root);
    EXPECT_NE(descending.hash, first);
    EXPECT_TRUE(descending.allThreadSafe);
}

TEST_F(PlayableTest, ScriptPlayablesGetTheirCallbacksAndAreNeverThreadSafe)
{
    Playable* noting = Make<Playable>(TestClass("NotingPlayable"), nullptr, false);
    Playable* quiet = Make<Playable>(TestClass("QuietPlayable"), nullptr, false);
    Playable* engine = MakeEngine();
    // The index has three cases: above 0 for a script class with callbacks, -1 for one with none,
    // and 0 for an engine playable. Having a script at all is what rules out thread safety, so the
    // quiet one is refused as well.
    EXPECT_GT(noting->GetCallbacksIndex(), 0);
    EXPECT_EQ(quiet->GetCallbacksIndex(), -1);
    EXPECT_EQ(engine->GetCallbacksIndex(), 0);
    EXPECT_FALSE(noting->IsThreadSafe());
    EXPECT_FALSE(quiet->IsThreadSafe());
    EXPECT_TRUE(engine->IsThreadSafe());
    // The class's entry is looked up once.
    EXPECT_EQ(GetDirectorManager()->GetScriptCallbacks(TestClass("NotingPlayable")), noting->GetCallbacksIndex());

    // The engine made the instance and gave it its handle.
    auto* instance = static_cast<DirectorTests::NotingPlayable*>(noting->GetManagedObject());
    const PlayableHandle handle = noting->GetHandle();
    // The handle reaches the script as plain integers: the record's address and the version as a
    // signed number.
    EXPECT_EQ(instance->m_Node, reinterpret_cast<intptr_t>(handle.record));
    EXPECT_EQ(instance->m_Version, int32_t(handle.version));

    // Time goes to the script and on to the inputs.
    Playable::Connect(quiet, noting, 0, -1);
    Playable* inner = Make<Playable>(TestClass("NotingPlayable"), nullptr, false);
    Playable::Connect(inner, quiet, 0, -1);
    noting->SetTime(3.0);
    // Inner feeds quiet, which feeds noting. The notes come from noting and inner; quiet has no
    // callback but still passes the time on.
    EXPECT_EQ(DirectorNotes(), (std::vector<std::string>{"OnSetTime 3", "OnSetTime 3"}));
    DirectorNotes().clear();
    DirectorFrameData frame;
    frame.frameID = 7;
    noting->PrepareFrame(frame);
    // Unlike the time, these two calls go no further than noting: one note each, with none from
    // inner. The null player data leaves out the " with data" ending.
    noting->ProcessFrame(frame, nullptr);
    EXPECT_EQ(DirectorNotes(), (std::vector<std::string>{"PrepareFrame 7", "ProcessFrame 7"}));
    noting->SetPlayState(kPlayStatePaused);
    // The pause passes through quiet to reach inner, two steps away.
    EXPECT_EQ(inner->GetPlayState(), uint32_t(kPlayStatePaused));
}

TEST_F(PlayableTest, ManagedObjectsCarryTheHandleAsValuesOrThroughSetHandle)
{
    Playable* noting = Make<Playable>(TestClass("NotingPlayable"), nullptr, false);
    const PlayableHandle handle = noting->GetHandle();
    EXPECT_EQ(Playable::CreateManagedObject(*noting, TestClass("QuietPlayable")), nullptr) << "not of that class";
    ScriptingObjectPtr another = Playable::CreateManagedObject(*noting, TestClass("NotingPlayable"));
    ASSERT_NE(another, nullptr);
    // Each call makes a new object; it doesn't hand back the playable's own instance. The new one
    // is given the same handle.
    EXPECT_NE(another, noting->GetManagedObject());
    EXPECT_EQ(static_cast<DirectorTests::NotingPlayable*>(another)->m_Version, int32_t(handle.version));

    // A value wrapper: an engine playable answering the wrapper's class.
    class WrappedPlayable : public Playable
    {
    public:
        WrappedPlayable() : Playable(nullptr, nullptr, false) {}
        // The class asked for must fit the playable's own managed class, as the null answer for
        // QuietPlayable shows, so this override is what lets HandleValue through.
        ScriptingClassPtr GetManagedClass() const override { return TestClass("HandleValue"); }
    };
    Playable* wrapped = Make<WrappedPlayable>();
    ScriptingObjectPtr boxed = Playable::CreateManagedObject(*wrapped, TestClass("HandleValue"));
    ASSERT_NE(boxed, nullptr);
    // The value type comes back boxed, so it has to be unboxed before its fields can be read. It
    // has no SetHandle; the handle is written straight into the fields.
    const auto* value = static_cast<const DirectorTests::HandleValue*>(ScriptingUnbox(boxed));
    EXPECT_EQ(value->m_Node, reinterpret_cast<intptr_t>(wrapped->GetHandle().record));
    EXPECT_EQ(value->m_Version, int32_t(wrapped->GetHandle().version));
}

// Needs no fixture, as the pools are local. The numbers follow size class 2 through running dry,
// refilling and giving everything back.
TEST(PlayablePools, ADryClassIsRefilledToDoubleItsSize)
{
    PlayablePools pools;
    PlayableNode* taken[3];
    for (PlayableNode*& node : taken)
        node = pools.TakeNode(2);
    // With nothing in stock, each of the three takes made a node: 3 made, 3 in use, and a refill
    // is now wanted.
    EXPECT_EQ(pools.GetMadeCount(2), 3);
    EXPECT_EQ(pools.GetInUseCount(2), 3);
    EXPECT_TRUE(pools.IsRefillNeeded());
    pools.RefillIfNeeded();
    EXPECT_FALSE(pools.IsRefillNeeded());
    // The refill adds as many as had been made, 3 more for 6 in all, of which 3 are free.
    EXPECT_EQ(pools.GetMadeCount(2), 6);
    PlayableNode* pooled = pools.TakeNode(2);
    EXPECT_EQ(pools.GetMadeCount(2), 6) << "taken from the refill";
    // The fourth take leaves 2 free nodes, so the class isn't dry and wants no refill.
    EXPECT_FALSE(pools.IsRefillNeeded());
    EXPECT_EQ(pooled->inputs.capacity(), 16u);
    // Returned apart from the others because it isn't in taken; together the four returns bring
    // the in-use count to 0.
    pools.ReturnNode(pooled);
    for (PlayableNode* node : taken)
        pools.ReturnNode(node);
    EXPECT_EQ(pools.GetInUseCount(2), 0);
    PlayableHandleRecord* record = pools.TakeHandleRecord();
    EXPECT_EQ(record->version.load(), uint32_t(kPlayableHandleVersionAtStart));
    pools.ReturnHandleRecord(record);
}
}
