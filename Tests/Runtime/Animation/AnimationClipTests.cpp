/*
 * Checks how an animation clip derives its time range, length and motion summaries from its
 * curves, events and muscle clip, and how it tells others about changes. The tests build clips
 * through the fixture, fill the public curve lists directly and then call AwakeFromLoad, because
 * the time range is worked out there and kept until the next load. Two notification routes are
 * covered: linked motion users, and a static hook that receives the list of legacy states. Further
 * tests pin down the block growth of the chained allocator behind the muscle clip and the
 * compressed form of rotation curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Serialize/FieldRenameTable.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
// Every call appends a separate curve instead of extending an earlier one, so two calls leave two
// curves that both count towards the clip's range. The key values are twice their times and play
// no part in the expected ranges.
void AddFloatKeys(AnimationClip& clip, std::initializer_list<float> times)
{
    FloatCurve& record = clip.m_FloatCurves.emplace_back();
    record.attribute = "m_Speed";
    for (float time : times)
        record.curve.AddKey(Keyframe(time, time * 2.0f));
}

void AddEventAt(AnimationClip& clip, float time, const char* name = "Land")
{
    AnimationEvent& event = clip.m_Events.emplace_back();
    event.time = time;
    event.functionName = name;
}

class AnimationClipTest : public AnimationTest
{
};

TEST_F(AnimationClipTest, RegistersAsAnAssetBelowTheAbstractMotion)
{
    const RuntimeTypeRecord* motion = FindTypeByClassID(Motion::kClassID);
    const RuntimeTypeRecord* clip = FindTypeByClassID(AnimationClip::kClassID);
    ASSERT_NE(motion, nullptr);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(IsDerivedFrom(AnimationClip::kClassID, Motion::kClassID));
    EXPECT_TRUE(IsDerivedFrom(Motion::kClassID, NamedObject::kClassID));
    EXPECT_EQ(Object::Produce(Motion::kClassID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_TRUE(IsRenamedField("AnimationClip", "m_Compressed", "m_UseCompression"));
    EXPECT_TRUE(IsRenamedField("AnimationClip", "m_AnimationClipSettings", "m_MuscleClipInfo"));

    AnimationClip& made = MakeClip();
    EXPECT_EQ(made.m_SampleRate, 60.0f);
    EXPECT_FALSE(made.m_Compressed);
    EXPECT_TRUE(made.m_UseHighQualityCurve);
    EXPECT_EQ(made.m_WrapMode, 0);
    EXPECT_FALSE(made.IsLegacy());
    EXPECT_EQ(made.GetMuscleClip(), nullptr);
    EXPECT_EQ(made.ListClipInstanceIDs().size(), 1u);
    EXPECT_EQ(made.ListClipInstanceIDs()[0], made.GetInstanceID());
    EXPECT_EQ(made.m_FloatCurves.get_memory_label(), kMemAnimation);
}

TEST_F(AnimationClipTest, TimeRangeAndLengthOverCurvesAndEvents)
{
    // The build step runs on a fresh clip before AwakeFromLoad. start and stop are compared with
    // GetTimeRange and length with GetLength; the two are kept apart because a muscle clip or a
    // late first key makes them differ.
    struct Case
    {
        const char* name;
        std::function<void(AnimationClip&)> build;
        float start;
        float stop;
        float length;
    };
    const Case cases[] = {
        {"an empty clip", [](AnimationClip&) {}, 0.0f, 1.0f, 1.0f},
        {"an object-reference curve keyed at 0 and 2 at 30 fps",
         [](AnimationClip& clip) {
             // An object-reference key holds its value for one more frame, so the last key at 2
             // ends the range at 2 + 1/30, about 2.033. The sample rate therefore has to be set
             // before the load.
             clip.m_SampleRate = 30.0f;
             PPtrCurve& record = clip.m_PPtrCurves.emplace_back();
             record.curve.push_back({0.0f, PPtr<Object>()});
             record.curve.push_back({2.0f, PPtr<Object>()});
         },
         0.0f, 2.0f + 1.0f / 30.0f, 2.0f + 1.0f / 30.0f},
        {"an event at 3 beyond the last key",
         [](AnimationClip& clip) {
             AddFloatKeys(clip, {0.0f, 2.0f});
             // The later of last key and last event decides the stop time: max(2, 3) = 3.
             AddEventAt(clip, 3.0f);
         },
         0.0f, 3.0f, 3.0f},
        {"an event at +infinity",
         [](AnimationClip& clip) {
             AddFloatKeys(clip, {0.0f, 2.0f});
             // An event that is not at a finite time must not stretch the range, or the length
             // would become infinite. The stop stays at the last key, 2.
             AddEventAt(clip, INFINITY);
         },
         0.0f, 2.0f, 2.0f},
        {"a legacy clip keyed 0.5 to 2",
         [](AnimationClip& clip) {
             // The length here is the stop time and not the span between the keys: keys at 0.5 and
             // 2 give 2.0, not 1.5, although the range itself starts at 0.5.
             clip.m_Legacy = true;
             Vector3Curve& record = clip.m_PositionCurves.emplace_back();
             record.curve.AddKey(KeyframeTpl<Vector3f>(0.5f, Vector3f(0, 0, 0)));
             record.curve.AddKey(KeyframeTpl<Vector3f>(2.0f, Vector3f(1, 0, 0)));
         },
         0.5f, 2.0f, 2.0f},
        {"a clip with a muscle clip",
         [](AnimationClip& clip) {
             AddFloatKeys(clip, {0.0f, 4.0f});
             // The muscle clip's own times take over the length, 1.75 - 0.5 = 1.25, while the time
             // range still comes from the curves and stays 0 to 4.
             Kinetra::ClipMuscleConstant& muscle = clip.CreateMuscleClip(256);
             muscle.m_StartTime = 0.5f;
             muscle.m_StopTime = 1.75f;
         },
         0.0f, 4.0f, 1.25f},
        {"a legacy clip with a muscle clip",
         [](AnimationClip& clip) {
             // The legacy flag makes GetLength pass over the muscle clip: the result is the
             // curves' 4.0 and not 1.75.
             clip.m_Legacy = true;
             AddFloatKeys(clip, {0.0f, 4.0f});
             clip.CreateMuscleClip(256).m_StopTime = 1.75f;
         },
         0.0f, 4.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip& clip = MakeClip();
        c.build(clip);
        clip.AwakeFromLoad(kAwakeFromLoadDefault);
        EXPECT_FLOAT_EQ(clip.GetTimeRange().first, c.start);
        EXPECT_FLOAT_EQ(clip.GetTimeRange().second, c.stop);
        EXPECT_FLOAT_EQ(clip.GetLength(), c.length);
    }
}

TEST_F(AnimationClipTest, TimeRangeIsKeptUntilTheNextLoad)
{
    AnimationClip& clip = MakeClip();
    AddFloatKeys(clip, {0.0f, 2.0f});
    clip.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(clip.GetTimeRange().second, 2.0f);
    // The new curve reaches 5, yet the getter must still answer 2 because changing the curve lists
    // does not refresh the kept range. Code that edits curves has to load the clip again before it
    // relies on the range.
    AddFloatKeys(clip, {0.0f, 5.0f});
    EXPECT_EQ(clip.GetTimeRange().second, 2.0f);
    clip.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(clip.GetTimeRange().second, 5.0f);
}

TEST_F(AnimationClipTest, MuscleClipSummariesAnswerWithoutOneUntilItHasASize)
{
    AnimationClip& clip = MakeClip();
    EXPECT_EQ(clip.GetDuration(), 0.0f);
    EXPECT_EQ(clip.GetAverageAngularSpeed(), 0.0f);
    EXPECT_EQ(clip.GetAverageSpeed(), Vector3f(0, 0, 0));
    EXPECT_EQ(clip.GetApparentSpeed(), 0.0f);
    EXPECT_FALSE(clip.IsLoopTime());

    // Size 0 reserves nothing: the muscle clip is there but does not count.
    Kinetra::ClipMuscleConstant& muscle = clip.CreateMuscleClip(0);
    EXPECT_EQ(clip.GetMuscleClip(), nullptr);
    // Creating the muscle clip with size 0 still leaves the allocator with one block of the
    // default size, so a block being present does not mean that the clip counts as having a muscle
    // clip.
    EXPECT_EQ(clip.GetAllocator().GetBlockCount(), 1u);
    EXPECT_EQ(clip.GetAllocator().GetLastBlockSize(), Kinetra::memory::ChainedAllocator::kDefaultBlockSize);
    muscle.m_LoopTime = true;
    // The vector (3, 0, 4) has length 5, and the angular speed of 2 set next doubles it: 5 · (1 +
    // 1) = 10, the apparent speed expected at the end.
    muscle.m_AverageSpeed = Kinetra::float3(3, 0, 4);
    muscle.m_AverageAngularSpeed = 2.0f;
    // A second call hands back the same object with its fields kept. The nonzero size is what
    // makes GetMuscleClip and the summaries start to answer from it.
    EXPECT_EQ(&clip.CreateMuscleClip(64), &muscle);
    EXPECT_EQ(clip.GetMuscleClip(), &muscle);
    EXPECT_TRUE(clip.IsLoopTime());
    // No times were set on the muscle clip, so this 1.0 comes from its default start and stop.
    EXPECT_EQ(clip.GetDuration(), 1.0f);
    EXPECT_EQ(clip.GetAverageSpeed(), Vector3f(3, 0, 4));
    // 5 · (1 + (0.5 · 2)²)
    EXPECT_FLOAT_EQ(clip.GetApparentSpeed(), 10.0f);
}

TEST_F(AnimationClipTest, UsersHearOfChangesRenamesAndDeletion)
{
    AnimationClip& clip = MakeClip("Ride");
    MotionUserProbe& first = MakeUser("first");
    MotionUserProbe& second = MakeUser("second");
    clip.LinkUser(first.m_Motions);
    clip.LinkUser(second.m_Motions);
    // The probes share one message list, which is what lets the test compare the order between
    // users. It has to be cleared after each step so that the next comparison sees new messages
    // alone.
    std::vector<std::string>& messages = MotionUserProbe::Messages();

    // Setting the name the clip already has is not a change and must stay silent.
    clip.SetName("Ride");
    EXPECT_TRUE(messages.empty());
    clip.SetName("Jump");
    // The user linked last hears first. The deletion messages below keep the same order.
    EXPECT_EQ(messages, (std::vector<std::string>{"second:OnDidModifyMotion", "first:OnDidModifyMotion"}));
    EXPECT_STREQ(clip.GetName(), "Jump");
    messages.clear();
    clip.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(messages.size(), 2u);
    messages.clear();
    DestroyObjectHighLevel(&clip);
    EXPECT_EQ(messages, (std::vector<std::string>{"second:OnDidDeleteMotion", "first:OnDidDeleteMotion"}));
    // Deletion also unlinks the clip from its users, so their motion lists hold no node of a
    // destroyed clip.
    EXPECT_TRUE(first.m_Motions.empty());
    EXPECT_TRUE(second.m_Motions.empty());
}

// The number of states is stored instead of the list, because the nodes are detached later and a
// kept reference could not show what the hook saw.
struct ClipHookCall
{
    AnimationClip* clip;
    size_t states;
};
// The hook is a plain function pointer without a context argument, so its calls are collected in a
// variable outside the test, which clears it before use.
std::vector<ClipHookCall> s_ClipHookCalls;

// The list is a ring closed by the head element: walking ends on returning to it, and an empty
// list, whose next is the head itself, gives 0.
size_t CountListed(ListElement& list)
{
    size_t count = 0;
    for (ListElement* e = list.next; e != &list; e = e->next)
        ++count;
    return count;
}

void RecordClipHook(AnimationClip* clip, ListElement& states)
{
    s_ClipHookCalls.push_back({clip, CountListed(states)});
}

TEST_F(AnimationClipTest, LegacyStatesFollowTheClipThroughTheHookAndAreDetachedWhenItGoes)
{
    // The legacy player's hook is installed by its class; this test swaps it out and back.
    const AnimationClip::ClipChangedHook legacyPlayerHook = AnimationClip::GetClipChangedHook();
    ASSERT_NE(legacyPlayerHook, nullptr);
    AnimationClip::SetClipChangedHook(&RecordClipHook);
    s_ClipHookCalls.clear();
    AnimationClip& clip = MakeClip();
    ListNode<AnimationState> a, b;
    a.InsertBefore(clip.GetLegacyStates());
    b.InsertBefore(clip.GetLegacyStates());
    clip.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_EQ(s_ClipHookCalls.size(), 2u);
    // The second call is the one examined, since it is expected to come after both nodes were
    // inserted and so to see two states.
    EXPECT_EQ(s_ClipHookCalls[1].clip, &clip);
    EXPECT_EQ(s_ClipHookCalls[1].states, 2u);
    DestroyObjectHighLevel(&clip);
    ASSERT_EQ(s_ClipHookCalls.size(), 3u);
    // On deletion the hook receives a null clip but a list that still has both states. Detaching
    // must come after the call, or the hook could not reach the states it has to update.
    EXPECT_EQ(s_ClipHookCalls[2].clip, nullptr);
    EXPECT_EQ(s_ClipHookCalls[2].states, 2u);
    EXPECT_FALSE(a.IsInList());
    EXPECT_FALSE(b.IsInList());
    AnimationClip::SetClipChangedHook(nullptr);

    // Without a hook the states are detached all the same.
    AnimationClip& other = MakeClip();
    ListNode<AnimationState> c;
    c.InsertBefore(other.GetLegacyStates());
    DestroyObjectHighLevel(&other);
    EXPECT_FALSE(c.IsInList());
    AnimationClip::SetClipChangedHook(legacyPlayerHook);
}

TEST(ChainedAllocator, AppendsBlocksForWhatDoesNotFitAndFreesThemAllAtOnce)
{
    Kinetra::memory::ChainedAllocator allocator(4096);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    uint8_t* big = static_cast<uint8_t*>(allocator.Allocate(5000, 16));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % 16, 0u);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    // 5000 bytes plus up to 15 bytes of padding for 16-byte alignment need at least 5015.
    EXPECT_GE(allocator.GetLastBlockSize(), 5015u);
    uint8_t* small = static_cast<uint8_t*>(allocator.Allocate(8, 4));
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    // The small allocation must come from the space left behind the big one, without overlapping
    // it and without a third block.
    EXPECT_GE(small, big + 5000);
    EXPECT_LE(small + 8, big + allocator.GetLastBlockSize());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 4, 0u);

    // A reservation appends a block the next allocations share.
    allocator.Reserve(10000);
    EXPECT_EQ(allocator.GetBlockCount(), 3u);
    EXPECT_EQ(allocator.GetLastBlockSize(), 10000u);
    // 9000 + 900 bytes leave 100 of the reserved 10000 for alignment padding, so both fit and the
    // count stays at 3.
    allocator.Allocate(9000, 16);
    allocator.Allocate(900, 8);
    EXPECT_EQ(allocator.GetBlockCount(), 3u);
    allocator.Reserve(0);
    EXPECT_EQ(allocator.GetBlockCount(), 3u);
    allocator.Release();
    EXPECT_EQ(allocator.GetBlockCount(), 0u);

    Kinetra::memory::ChainedAllocator reserved(4096);
    reserved.Reserve(100);
    // A reservation on an empty allocator makes a block of exactly the requested size. The second
    // request for 100 appends a block as well, but that one is raised to the default of 4096.
    EXPECT_EQ(reserved.GetLastBlockSize(), 100u);
    reserved.Reserve(100);
    EXPECT_EQ(reserved.GetLastBlockSize(), 4096u);
    // A request of 2^62 bytes cannot be met and must come back as null, so callers have to check
    // the result.
    EXPECT_EQ(reserved.Allocate(size_t(1) << 62, 16), nullptr);
}
}

namespace
{
TEST_F(AnimationClipTest, RotationCurvesRoundTripThroughTheirCompressedFormAndDamageIsReportedOnce)
{
    AnimationClip& clip = MakeClip("Wheelie");
    for (const char* path : {"frame", "frame/bars"})
    {
        QuaternionCurve& record = clip.m_RotationCurves.emplace_back();
        record.path = path;
        record.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
        record.curve.AddKey(KeyframeTpl<Quaternionf>(0.5f, Quaternionf(0, 1, 0, 0)));
    }
    clip.CompressRotationCurves();
    ASSERT_EQ(clip.m_CompressedRotationCurves.size(), 2u);
    // Emptying the list first proves that the curves compared below were rebuilt from the
    // compressed data.
    clip.m_RotationCurves.clear();
    clip.DecompressRotationCurves();
    ASSERT_EQ(clip.m_RotationCurves.size(), 2u);
    EXPECT_EQ(clip.m_RotationCurves[1].path, "frame/bars");
    EXPECT_EQ(clip.m_RotationCurves[1].curve.GetKey(1).time, 0.5f);
    EXPECT_NEAR(clip.m_RotationCurves[1].curve.GetKey(1).value.y, 1.0f, 1e-4);

    // Three bytes are too few for the packed values of two keys, so both curves count as damaged.
    // The result is one message carrying the number 2, not one message per curve.
    for (CompressedAnimationCurve& compressed : clip.m_CompressedRotationCurves)
        compressed.m_Values.m_Data.resize(3);
    LogRecorder log;
    clip.DecompressRotationCurves();
    EXPECT_EQ(log.Count("The animation clip 'Wheelie' holds 2 damaged compressed rotation curve(s)"), 1);
    EXPECT_EQ(log.Messages().size(), 1u);
    // The list was not cleared before this second call, so a size of 2 shows that decompressing
    // replaces the curves instead of appending to them. A damaged curve keeps its place and path
    // but has no keys.
    ASSERT_EQ(clip.m_RotationCurves.size(), 2u);
    EXPECT_EQ(clip.m_RotationCurves[0].curve.GetKeyCount(), 0);
    EXPECT_EQ(clip.m_RotationCurves[0].path, "frame");
}
}
