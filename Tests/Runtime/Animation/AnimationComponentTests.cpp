// The legacy Animation component: lazy states, playing, cross-fading, queueing and stopping
// by name, the errors it logs, culling without renderers and its stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

namespace
{
// The text logged for a name with no matching state. It holds the requested name in two places, so
// it fits only calls made with Missing, and it is compared as one string, line break included.
const char* kNotFoundError =
    "The animation state Missing could not be played because it couldn't be found!\nPlease attach an animation clip with the name "
    "'Missing' or call this function only for existing animations.";

// The fixture gives each test one component with two legacy clips: Loop lasts 1 s and wraps, Once
// lasts 0.5 s and ends. SetUp asks for no state, so the tests decide when the states are first
// built.
class AnimationComponentTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        m_Loop = &MakeLegacyClip("Loop", 0.0f, 1.0f, {}, AnimationState::kWrapLoop);
        m_Once = &MakeLegacyClip("Once", 0.0f, 0.5f);
        m_Animation = &MakeAnimation("Rider", {m_Loop, m_Once});
    }

    // Runs the clock to the time since the set-up (steps of at most 0.3 s) and ticks.
    void Tick(double seconds)
    {
        // The argument is a point in time, not a step: Tick(0.1) followed by Tick(0.4) moves the
        // clock by 0.3 s. However far the clock moves, the component gets a single UpdateAnimation
        // call here.
        AdvanceClockTo(100.0 + seconds);
        m_Animation->UpdateAnimation(m_Time->GetCurTime());
    }

    int32_t CountNamed(const char* name) const
    {
        int32_t count = 0;
        // GetStates shows the list as it stands and builds nothing, so this counts only states
        // that already exist. Queued clones may share a name, hence a count rather than a lookup.
        for (const AnimationState* state : m_Animation->GetStates())
            count += state->GetName() == name ? 1 : 0;
        return count;
    }

    AnimationClip* m_Loop = nullptr;
    AnimationClip* m_Once = nullptr;
    Animation* m_Animation = nullptr;
};

TEST_F(AnimationComponentTest, StatesAreBuiltOnFirstUseAndJoinTheFrameList)
{
    // These two checks must come before GetStateCount, since that call is what builds the states
    // and puts the component into the manager's list.
    EXPECT_TRUE(m_Animation->GetStates().empty());
    EXPECT_FALSE(m_Animation->GetManagerNode().IsInList());
    EXPECT_EQ(m_Animation->GetStateCount(), 2);
    EXPECT_EQ(m_Animation->GetStateAtIndex(1)->GetName(), "Once");
    // An index past either end answers null rather than clamping: with two states, 2 and -1 are
    // both outside.
    EXPECT_EQ(m_Animation->GetStateAtIndex(2), nullptr);
    EXPECT_EQ(m_Animation->GetStateAtIndex(-1), nullptr);
    EXPECT_EQ(m_Animation->GetState("Loop")->GetWrapMode(), AnimationState::kWrapLoop);
    // Newly built states leave the bindings flagged as out of date, even though nothing has been
    // played yet.
    EXPECT_NE(m_Animation->GetDirty() & AnimationState::kDirtyBindings, 0u);
    EXPECT_TRUE(m_Animation->GetManagerNode().IsInList());
}

TEST_F(AnimationComponentTest, AClipNotMarkedLegacyGetsNoStateAndAWarning)
{
    AnimationClip& modern = MakeLegacyClip("Modern", 0.0f, 1.0f);
    modern.m_Legacy = false;
    // Of the three entries only Loop gets a state; the modern clip and the empty slot are both
    // skipped, which gives the count of 1.
    Animation& animation = MakeAnimation("Bike", {m_Loop, &modern, nullptr});
    // The recorder has to exist before GetStateCount, because the warning is logged when the
    // states are built and not when the clips are assigned.
    LogRecorder log;
    EXPECT_EQ(animation.GetStateCount(), 1);
    EXPECT_EQ(log.Count("The AnimationClip 'Modern' used by the Animation component 'Bike' must be marked as Legacy."), 1);
}

TEST_F(AnimationComponentTest, UnknownNamesLogTheNotFoundErrorAndPlayAnswersFalse)
{
    LogRecorder log;
    EXPECT_FALSE(m_Animation->Play("Missing", 0));
    // Queued playing refuses an unknown name at the call, instead of queueing it and failing
    // later.
    EXPECT_FALSE(m_Animation->Play("Missing", Animation::kPlayQueued));
    m_Animation->CrossFade("Missing", 0.3f, 0);
    m_Animation->Blend("Missing", 1.0f, 0.3f);
    EXPECT_EQ(m_Animation->CrossFadeQueued("Missing", 0.3f, 0, 0), nullptr);
    // Two Play calls, CrossFade, Blend and CrossFadeQueued log the same text once each, hence 5.
    EXPECT_EQ(log.Count(kNotFoundError), 5);
    EXPECT_TRUE(m_Animation->Play("Loop", 0));
    EXPECT_TRUE(m_Animation->IsPlaying("Loop"));
    EXPECT_TRUE(m_Animation->IsPlaying());
}

TEST_F(AnimationComponentTest, PlayStopsTheOtherStatesOfItsLayerOnly)
{
    AnimationState& loop = *m_Animation->GetState("Loop");
    AnimationState& once = *m_Animation->GetState("Once");
    // Both states start on the same layer, so Once has to be moved before it plays; otherwise
    // playing Loop would stop it.
    once.SetLayer(1);
    m_Animation->Play("Once", 0);
    m_Animation->Play("Loop", 0);
    EXPECT_TRUE(once.IsEnabled());
    EXPECT_EQ(loop.GetWeight(), 1.0f);
    // With kStopAll the layer no longer protects Once: it is disabled and its weight drops to 0 as
    // well.
    m_Animation->Play("Loop", Animation::kStopAll);
    EXPECT_FALSE(once.IsEnabled());
    EXPECT_EQ(once.GetWeight(), 0.0f);
}

TEST_F(AnimationComponentTest, AQueuedCrossFadeWaitsBehindALoopUntilItStops)
{
    m_Animation->Play("Loop", 0);
    // The queue plays a clone, not the Once state itself. The caller gets the clone back while it
    // is still waiting, so it can be inspected before it starts.
    AnimationState* clone = m_Animation->CrossFadeQueued("Once", 0.3f, 0, 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "Once - Queued Clone");
    // The ticks run to 2.5 s, which is two and a half rounds of Loop. A looping state never
    // reaches an end, so the clone stays in the queue throughout.
    for (int frame = 1; frame <= 5; ++frame)
        Tick(frame * 0.5);
    EXPECT_FALSE(clone->IsEnabled());
    EXPECT_EQ(m_Animation->GetQueue().size(), 1u);
    // Stopping the state directly leaves the component's queue alone, so the next update finds the
    // layer idle and starts the clone.
    m_Animation->GetState("Loop")->Stop();
    Tick(3.0);
    EXPECT_TRUE(clone->IsEnabled());
    EXPECT_TRUE(m_Animation->GetQueue().empty());
    // The clone has a name of its own, yet it counts as playing under the name of the state it was
    // cloned from.
    EXPECT_TRUE(m_Animation->IsPlaying("Once"));
}

TEST_F(AnimationComponentTest, ANonZeroQueueModeStartsAtOnceAndClearsTheLayersQueue)
{
    m_Animation->Play("Loop", 0);
    AnimationState* waiting = m_Animation->CrossFadeQueued("Once", 0.0f, 0, 0);
    // With a fade length of 0 the new clone replaces Loop within the call itself, so the checks
    // below need no tick.
    AnimationState* now = m_Animation->CrossFadeQueued("Once", 0.0f, 2, 0);
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->IsEnabled());
    EXPECT_FALSE(m_Animation->GetState("Loop")->IsEnabled());
    EXPECT_TRUE(m_Animation->GetQueue().empty());
    // The dropped clone is only marked here and still exists, so its pointer may be read. The next
    // update deletes it, and after the tick only the count by name can be used.
    EXPECT_TRUE(waiting->IsMarkedForDeletion());
    Tick(0.1);
    EXPECT_EQ(CountNamed("Once - Queued Clone"), 1);
}

TEST_F(AnimationComponentTest, QueuedClonesShareANameAndDeleteThemselvesAfterPlaying)
{
    // Both clones are made from the same state, so they get the same name; GetParentName leads
    // back to the source.
    AnimationState* first = m_Animation->CrossFadeQueued("Once", 0.0f, 0, 0);
    AnimationState* second = m_Animation->CrossFadeQueued("Once", 0.0f, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CountNamed("Once - Queued Clone"), 2);
    EXPECT_EQ(first->GetParentName(), "Once");
    Tick(0.1);
    // An idle layer starts the first at once; the second waits for it to finish.
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_TRUE(m_Animation->IsPlaying("Once"));
    // The source state stays disabled while its clone plays, so IsPlaying above can only be
    // answering for the clone.
    EXPECT_FALSE(m_Animation->GetState("Once")->IsEnabled());
    Tick(0.4);
    EXPECT_TRUE(first->IsEnabled());
    // The first passes its end: it is deleted in the same update in which the second starts.
    Tick(0.65);
    // From here on the pointer to the first clone is dangling, so the test counts by name and
    // reads only the second.
    EXPECT_EQ(CountNamed("Once - Queued Clone"), 1);
    EXPECT_TRUE(second->IsEnabled());
    EXPECT_TRUE(m_Animation->IsPlaying("Once"));
    Tick(0.9);
    // The second clone started at 0.65 s at the latest and lasts 0.5 s, so it is over by 1.15 s.
    // The update at 1.2 s then removes it too.
    Tick(1.2);
    EXPECT_FALSE(m_Animation->IsPlaying("Once"));
    EXPECT_EQ(CountNamed("Once - Queued Clone"), 0);
}

TEST_F(AnimationComponentTest, StopKeepsTheWaitingClones)
{
    m_Animation->Play("Loop", 0);
    m_Animation->CrossFadeQueued("Once", 0.3f, 0, 0);
    // Two clips and one waiting clone make three states.
    EXPECT_EQ(m_Animation->GetStateCount(), 3);
    m_Animation->Stop();
    EXPECT_TRUE(m_Animation->GetQueue().empty());
    EXPECT_FALSE(m_Animation->IsPlaying());
    // An update deletes clones that are marked, so the unchanged count after it shows that Stop
    // emptied the queue without marking the clone. A non-zero queue mode, by contrast, does mark
    // the clones it drops.
    Tick(0.5);
    EXPECT_EQ(m_Animation->GetStateCount(), 3);
}

TEST_F(AnimationComponentTest, CrossFadeFadesTheOthersOutAndEndsBeforeTheClipsEnd)
{
    m_Animation->Play("Loop", 0);
    Tick(0.1);
    // The fade begins at 0.1 s and lasts 0.2 s. At 0.2 s it is half done, so both weights are 0.5;
    // by 0.35 s it is complete and Loop has been disabled.
    m_Animation->CrossFade("Once", 0.2f, 0);
    AnimationState& loop = *m_Animation->GetState("Loop");
    AnimationState& once = *m_Animation->GetState("Once");
    Tick(0.2);
    EXPECT_NEAR(once.GetWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(loop.GetWeight(), 0.5f, 1e-4f);
    Tick(0.35);
    EXPECT_FALSE(loop.IsEnabled());
    EXPECT_EQ(once.GetWeight(), 1.0f);
    // Played for 0.35 of its 0.5: its fade-out of 0.2 has begun.
    Tick(0.45);
    EXPECT_LT(once.GetWeight(), 1.0f);
    EXPECT_TRUE(once.IsEnabled());
    // Once started at 0.1 s and lasts 0.5 s, so it has ended by 0.6 s and is disabled at this
    // tick.
    Tick(0.7);
    EXPECT_FALSE(once.IsEnabled());
}

TEST_F(AnimationComponentTest, PlayDefaultAnimation)
{
    EXPECT_TRUE(m_Animation->PlayDefaultAnimation(0));
    EXPECT_TRUE(m_Animation->IsPlaying("Loop"));
    AnimationClip& other = MakeLegacyClip("Other", 0.0f, 1.0f);
    Animation& animation = MakeAnimation("Bike", {m_Once});
    // The default clip is set but is not in the component's clip list, which holds only Once.
    // Playing it fails with a log entry instead of adding the clip.
    animation.SetClip(&other);
    LogRecorder log;
    EXPECT_FALSE(animation.PlayDefaultAnimation(0));
    EXPECT_EQ(log.Count("Default clip could not be found in attached animations list."), 1);
    animation.SetClip(nullptr);
    EXPECT_FALSE(animation.PlayDefaultAnimation(0));
}

TEST_F(AnimationComponentTest, AutoplayOnAwakeAndDeactivationStops)
{
    // The last argument turns on automatic playing; Loop is already playing when the call returns,
    // without any tick.
    Animation& animation = MakeAnimation("Bike", {m_Loop}, true);
    EXPECT_TRUE(animation.IsPlaying("Loop"));
    animation.GetGameObject().SetActive(false);
    EXPECT_FALSE(animation.IsPlaying());
    // Leaving the manager's list goes with deactivation. Activating the object again restores the
    // membership, which is all that is checked afterwards.
    EXPECT_FALSE(animation.GetManagerNode().IsInList());
    animation.GetGameObject().SetActive(true);
    EXPECT_TRUE(animation.GetManagerNode().IsInList());
}

TEST_F(AnimationComponentTest, SampleNeverBuildsStates)
{
    // This is the first call on the component, so its states do not exist yet. Sampling then has
    // nothing to apply and must not trigger the lazy build.
    m_Animation->Sample();
    EXPECT_TRUE(m_Animation->GetStates().empty());
}

TEST_F(AnimationComponentTest, CullingByRenderersWithoutRenderersNeverAnimates)
{
    Animation& animation = MakeAnimation("Bike", {m_Loop});
    // Visibility comes from the renderers in this mode, and with none the component counts as
    // invisible. Play still succeeds and enables the state, but the component stays out of the
    // manager's list, so the manager's update leaves the time at 0.
    animation.SetCullingType(Animation::kCullBasedOnRenderers);
    EXPECT_TRUE(animation.Play("Loop", 0));
    EXPECT_FALSE(animation.IsVisible());
    EXPECT_FALSE(animation.GetManagerNode().IsInList());
    AnimationManager::Update();
    EXPECT_EQ(animation.GetState("Loop")->GetTime(), 0.0);
}

// The stored form of version 2 (a visibility toggle) and of version 3.
struct StoredAnimation
{
    // Selects which of the two layouts Transfer produces: 2 stores onlyIfVisible, 3 stores
    // cullingType. The field that is not stored is ignored.
    int32_t version = 3;
    PPtr<GameObject> gameObject;
    uint8_t enabled = 1;
    PPtr<AnimationClip> clip;
    dynamic_array<PPtr<AnimationClip>> clips{kMemTempAlloc};
    int32_t wrapMode = 2;
    bool onlyIfVisible = false;
    bool playAutomatically = false;
    bool animatePhysics = true;
    int32_t cullingType = 0;

    static const char* GetTypeString() { return "Animation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version goes into the type tree, where the converting read finds it and can tell the
        // old toggle from the culling type.
        transfer.SetVersion(version);
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        // Pads the single byte of m_Enabled so that the reference after it starts on a four-byte
        // boundary.
        transfer.Align();
        transfer.Transfer(clip, "m_Animation");
        transfer.Transfer(clips, "m_Animations");
        transfer.Transfer(wrapMode, "m_WrapMode");
        if (version == 2)
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
        transfer.Transfer(playAutomatically, "m_PlayAutomatically");
        transfer.Transfer(animatePhysics, "m_AnimatePhysics");
        // Version 2 has three one-byte flags in a row and version 3 has two; this pads either run
        // to four bytes.
        transfer.Align();
        if (version == 3)
            transfer.Transfer(cullingType, "m_CullingType");
    }
};

// Writes the record and reads it into a new component through a type tree built from the same
// record, so fields are matched by name and version. The caller owns the returned component and
// has to destroy it.
Animation& ReadStoredAnimation(StoredAnimation& stored)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(stored, "Animation");
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(stored));
    auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader source(bytes.data(), bytes.size());
    ConvertingReadTransfer transfer;
    transfer.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    animation->TransferSafeRead(transfer);
    return *animation;
}

TEST_F(AnimationComponentTest, StoredFormAndItsOlderVersions)
{
    Animation& current = *m_Animation;
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    current.TransferGenerateTypeTree(build);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 3);
    // Leading dots give the nesting depth. The whole tree is compared as one string, so a renamed,
    // moved or retyped field fails the test.
    EXPECT_EQ(DescribeTypeTree(tree),
              "m_GameObject PPtr<GameObject> 10041\n.m_FileID int 10041\n.m_PathID SInt64 10041\nm_Enabled UInt8 4101\n"
              "m_Animation PPtr<AnimationClip> 800\n.m_FileID int 801\n.m_PathID SInt64 801\n"
              "m_Animations vector 800\n.Array Array 800\n..size int 800\n..data PPtr<AnimationClip> 800\n"
              "...m_FileID int 801\n...m_PathID SInt64 801\n"
              "m_WrapMode int\nm_PlayAutomatically bool 800\nm_AnimatePhysics bool 4000\nm_CullingType int\n");

    struct Case
    {
        int32_t version;
        bool onlyIfVisible;
        int32_t cullingType;
        int32_t expected;
    };
    // The old toggle becomes 1 when set and 0 when clear. In version 3 the stored kinds 2 and 3
    // both become 1, while 0 stays 0.
    const Case cases[] = {{2, true, 0, 1}, {2, false, 0, 0}, {3, false, 3, 1}, {3, false, 2, 1}, {3, false, 0, 0}};
    for (const Case& c : cases)
    {
        StoredAnimation stored;
        stored.version = c.version;
        stored.onlyIfVisible = c.onlyIfVisible;
        stored.cullingType = c.cullingType;
        Animation& read = ReadStoredAnimation(stored);
        EXPECT_EQ(read.GetCullingType(), c.expected) << "version " << c.version << " culling " << c.cullingType;
        EXPECT_EQ(read.GetWrapMode(), 2);
        EXPECT_TRUE(read.GetAnimatePhysics());
        EXPECT_FALSE(read.GetPlayAutomatically());
        DestroySingleObject(&read);
    }

    // The binary read folds the old renderer kinds too.
    StoredAnimation stored;
    // The version stays at 3 because a plain binary read has no type tree to consult: the bytes
    // must already have the component's current layout.
    stored.cullingType = 3;
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(stored));
    MemoryCacheReader source(bytes.data(), bytes.size());
    BinaryReadTransfer transfer(0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    Animation& read = *static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    read.TransferRead(transfer);
    EXPECT_EQ(read.GetCullingType(), 1);
    DestroySingleObject(&read);
}
}
