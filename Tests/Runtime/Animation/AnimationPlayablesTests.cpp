// The animation playables evaluated by hand: clips sampled into their set's values with time,
// loops, speed and events, the mixer filling what its weights leave out, the layer mixer's
// override and additive layers with root motion from override layers only, and the pose
// playable replaying a captured layer output.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"

namespace
{
using namespace Kinetra;

// The playables' set over the clips, bound to a root with children A and B, and the
// evaluation constant of that layout.
class PlayablesTest : public AnimatorTest
{
protected:
    void TearDown() override
    {
        // The playables go first, then the data they were evaluated with, in the reverse of the
        // order Bind created it. A case that never calls Bind arrives here with null pointers, so
        // the free functions below have to accept null.
        for (AnimationPlayable* playable : m_Playables)
            playable->Delete();
        FreePlayableEvalOutput(m_Output, m_Allocator);
        DestroyGenericBindings(m_Bindings, m_Allocator);
        DestroyAnimationSetBindings(m_Set, m_Allocator);
        FreeAvatarConstant(m_Avatar, m_Allocator);
        AnimatorTest::TearDown();
    }

    // Call once per case, before anything is evaluated. The steps build on each other: the set
    // comes from the clips, the bindings from the set, the root and the avatar, and the constant
    // from all of these.
    void Bind(const std::vector<const AnimationClip*>& clips, bool rootMotion = false)
    {
        Transform& root = MakeRoot("Root");
        AddChild(root, "A");
        AddChild(root, "B");
        m_Set = CreateAnimationSetBindings(clips.data(), uint32_t(clips.size()), m_Allocator);
        m_Avatar = NewAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Allocator);
        m_Bindings = CreateGenericBindings(*m_Set, root, *m_Avatar, nullptr, false, m_Allocator);
        // The constant borrows these tables and owns none of them, so they must outlive every
        // evaluation.
        m_Constant.m_ValueConstant = m_Bindings->m_Values.m_ValueConstant;
        m_Constant.m_DefaultValues = m_Bindings->m_Values.m_DefaultValues;
        m_Constant.m_Avatar = m_Avatar;
        m_Constant.m_ClipCount = m_Set->m_AnimationSet->m_ClipCount;
        m_Constant.m_ClipEntries = m_Set->m_AnimationSet->m_ClipEntries;
        m_Constant.m_GravityWeightIndex = m_Set->m_AnimationSet->m_GravityWeightIndex;
        m_Constant.m_GenericRootMotion = rootMotion;
        // Has to come after the constant is filled in, because the output is laid out from it.
        m_Output = AnimationPlayable::NewOutput(m_Constant, m_Allocator);
        m_Frame.m_DeltaTime = 0.5f;
        m_Input.m_AvatarInput = &m_Frame;
    }
    // The fixture keeps every playable made here and deletes it in TearDown, so a case must not
    // delete one itself.
    template<class T>
    T* Make()
    {
        T* playable = NewAnimationPlayable<T>();
        m_Playables.push_back(playable);
        return playable;
    }
    AnimationClipPlayable* ClipPlayable(AnimationClip& clip, float time)
    {
        AnimationClipPlayable* playable = Make<AnimationClipPlayable>();
        playable->SetClip(&clip);
        // Written straight into the playable, so a case picks the sample time without running any
        // frames.
        playable->m_Time = time;
        return playable;
    }
    // Prepares the tree and evaluates it into the output.
    void Evaluate(AnimationPlayable& root)
    {
        AnimationPlayable::PrepareTree(root, m_Constant);
        AnimationPlayableOutput output{m_Output, false};
        root.Evaluate(m_Constant, m_Input, output);
    }
    // The position value of the key at the path (a transform key of the set).
    ValueArray& Defaults() { return *m_Bindings->m_Values.m_DefaultValues; }
    // Looks up the value in two steps: the path's CRC32 gives the entry in the value list, and
    // that entry's m_Index gives the slot in the position array. The path must belong to a
    // position curve of the bound clips, as the result of the search is used unchecked.
    float4 Position(const char* path) const
    {
        const int32_t entry = FindIndexInIDArray(m_Constant.m_ValueConstant, ComputeCRC32(path, std::strlen(path)));
        return m_Output->m_Values->m_PositionValues.Get()[m_Constant.m_ValueConstant->m_ValueArray.Get()[entry].m_Index];
    }
    // Tells whether the last evaluation wrote the value at all. The number Position returns means
    // little when this is false.
    bool PositionMasked(const char* path) const
    {
        const int32_t entry = FindIndexInIDArray(m_Constant.m_ValueConstant, ComputeCRC32(path, std::strlen(path)));
        return m_Output->m_ValueMask->m_PositionValues.Get()[m_Constant.m_ValueConstant->m_ValueArray.Get()[entry].m_Index];
    }

    AnimationSetBindings* m_Set = nullptr;
    AvatarConstant* m_Avatar = nullptr;
    AnimatorGenericBindings* m_Bindings = nullptr;
    AnimatorEvaluationConstant m_Constant;
    AvatarFrameInput m_Frame;
    AnimationPlayableInput m_Input;
    PlayableEvalOutput* m_Output = nullptr;
    std::vector<AnimationPlayable*> m_Playables;
};
}

class PlayablesClips : public PlayablesTest
{
protected:
    // A moves along x from 0 to the value over [0, 1]; the clip loops when asked.
    AnimationClip& Slide(const char* name, bool loop, float to = 2.0f)
    {
        return MakeGenericClip(name, [loop, to](AnimationClip& clip) {
            clip.m_WrapMode = loop ? 2 : 0;
            AddPosition(clip, "A", Vector3f(0, 0, 0), Vector3f(to, 0, 0));
        });
    }
};

TEST_F(PlayablesClips, ClipTimeWrapsOnALoopingClipClampsOtherwiseAndRunsBackwardsWithNegativeSpeed)
{
    AnimationClip& looping = Slide("Looping", true);
    AnimationClip& once = Slide("Once", false);
    Bind({&looping, &once});
    struct Case
    {
        AnimationClip* clip;
        float time;
        float speed;
        float expectedX;
    };
    // Taken from the curve itself, because the value halfway depends on the shape of the curve and
    // need not be half of 2.
    const float half = looping.m_PositionCurves[0].curve.EvaluateClamp(0.5f).x;
    // Time 1.5 wraps to 0.5 on the looping clip and is clamped to 1 on the other, giving the end
    // value 2. With speed -1, time 0.25 is read from the far end, at 1 - 0.25 = 0.75.
    const Case cases[] = {
        {&looping, 1.5f, 1.0f, half}, {&once, 1.5f, 1.0f, 2.0f}, {&once, 0.25f, -1.0f, once.m_PositionCurves[0].curve.EvaluateClamp(0.75f).x},
    };
    for (const Case& c : cases)
    {
        AnimationClipPlayable* playable = ClipPlayable(*c.clip, c.time);
        playable->m_SpeedFactor = c.speed;
        Evaluate(*playable);
        EXPECT_NEAR(Position("A").x, c.expectedX, 1e-4f) << c.clip->GetName() << " " << c.time << " " << c.speed;
        EXPECT_TRUE(PositionMasked("A"));
    }
}

TEST_F(PlayablesClips, AClipWithoutMuscleClipWritesNothingOrTheBaseValues)
{
    AnimationClip& slide = Slide("Slide", false);
    AnimationClip& empty = MakeClip("Empty");
    Bind({&slide, &empty});
    AnimationClipPlayable* playable = ClipPlayable(empty, 0.5f);
    Evaluate(*playable);
    EXPECT_FALSE(PositionMasked("A"));

    ValueArray* base = CreateValueArray(*m_Constant.m_ValueConstant, m_Allocator);
    // Slot 0 belongs to A, the only path with a position curve here.
    base->m_PositionValues.Get()[0] = float4(9, 9, 9, 0);
    m_Input.m_BaseValues = base;
    // With default writing off, a clip that has nothing to sample passes the base values on and
    // marks them as written. With it on, as above, the mask stays clear.
    playable->m_WriteDefaults = false;
    Evaluate(*playable);
    EXPECT_TRUE(PositionMasked("A"));
    EXPECT_EQ(Position("A"), float4(9, 9, 9, 0));
    DestroyValueArray(base, m_Allocator);
    // The input outlives the array, so the borrowed pointer is cleared along with it.
    m_Input.m_BaseValues = nullptr;
}

TEST_F(PlayablesClips, SettingTheDurationWarnsAndKeepsTheClipsLength)
{
    AnimationClip& slide = Slide("Slide", false);
    // No Bind is needed, since the duration comes from the clip alone and nothing is evaluated.
    AnimationClipPlayable* playable = Make<AnimationClipPlayable>();
    playable->SetClip(&slide);
    EXPECT_EQ(playable->GetDuration(), double(slide.GetLength()));
    LogRecorderForTests log;
    playable->SetDuration(7.0);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "Cannot set duration on AnimationClipPlayable, the duration is inherited from its AnimationClip");
    EXPECT_EQ(log.entries[0].type, kLogTypeWarning);
    EXPECT_EQ(playable->GetDuration(), double(slide.GetLength()));
}

// A range normally leaves out its start, so an event at time 0 would never fire on a clip that
// begins there. The entering frame makes up for this by starting its range below 0.
TEST_F(PlayablesClips, AnEventAtTimeZeroFiresOnTheFrameTheStateIsEntered)
{
    AnimationClip& slide = Slide("Slide", false);
    AnimationEvent start;
    start.time = 0.0f;
    start.functionName = "Go";
    slide.m_Events.push_back(start);
    Bind({&slide});
    AnimationClipPlayable* playable = ClipPlayable(slide, 0.0f);
    AnimationPlayable::PrepareTree(*playable, m_Constant);
    dynamic_array<AnimationPlayableEvent> events(kMemTempAlloc);
    // Even weight 1 collects nothing before PrepareFrame has put the playable into a state.
    playable->CollectEvents(events, 1.0f);
    EXPECT_TRUE(events.empty()) << "not started";

    // The first frame of its own time advance enters it.
    DirectorFrameData frame;
    frame.frameID = 1;
    frame.time = 0.0;
    frame.previousTime = -0.1;
    playable->PrepareFrame(frame);
    EXPECT_EQ(playable->m_StateMessages, uint32_t(Kinetra::kStateMessageOnEnter));
    // Set again after PrepareFrame so that the range has no length, whatever the frame did to the
    // times. The event can then only be found through the lowered start.
    playable->m_Time = 0.0f;
    playable->m_PreviousTime = 0.0f;
    // Weight 0 is enough on the entering frame, and the event carries that weight along.
    playable->CollectEvents(events, 0.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_LT(events[0].m_PreviousTime, 0.0f) << "the range reaches below the event";
    EXPECT_EQ(events[0].m_Time, 0.0f);
    EXPECT_EQ(events[0].m_ClipInstanceID, slide.GetInstanceID());
    EXPECT_EQ(events[0].m_Weight, 0.0f);

    // A running state with weight 0 collects nothing.
    frame.frameID = 2;
    // Only the frame id has changed, yet the playable no longer counts as entering, so the same
    // call with weight 0 now finds nothing.
    playable->PrepareFrame(frame);
    events.clear();
    playable->CollectEvents(events, 0.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(PlayablesClips, AMixerFillsWhatItsWeightsLeaveWithTheDefaultsUnlessAdditive)
{
    AnimationClip& slide = Slide("Slide", false, 10.0f);
    AnimationClip& other = Slide("Other", false, 4.0f);
    Bind({&slide, &other});
    // A default other than 0 makes the filled-in share visible in the result.
    Defaults().m_PositionValues.Get()[0] = float4(1, 0, 0, 0);
    AnimationMixerPlayable* mixer = Make<AnimationMixerPlayable>();
    // Inputs are numbered in the order they are connected, and the weights below rely on that:
    // slide is 0 and other is 1.
    AnimationPlayable::ConnectInternal(ClipPlayable(slide, 1.0f), mixer, 0, -1);
    AnimationPlayable::ConnectInternal(ClipPlayable(other, 1.0f), mixer, 0, -1);
    EXPECT_FALSE(mixer->HasGraphChanged()) << "the engine's own edits";
    Playable::SetInputWeight(*mixer, 0, 0.3f);
    // An input of weight 0 adds nothing. Slide gives 0.3 * 10, and the missing 0.7 is filled with
    // the default 1, so x is 3.7.
    Playable::SetInputWeight(*mixer, 1, 0.0f);
    Evaluate(*mixer);
    EXPECT_NEAR(Position("A").x, 0.3f * 10.0f + 0.7f * 1.0f, 1e-4f);
    // An additive result is a change on top of something else, so the missing weight is not filled
    // and x stays 3.0.
    m_Input.m_Additive = true;
    Evaluate(*mixer);
    EXPECT_NEAR(Position("A").x, 0.3f * 10.0f, 1e-4f);
    m_Input.m_Additive = false;
    // One input of weight 1 passes through.
    Playable::SetInputWeight(*mixer, 0, 1.0f);
    Evaluate(*mixer);
    EXPECT_NEAR(Position("A").x, 10.0f, 1e-4f);
    // None: every value at its default.
    Playable::SetInputWeight(*mixer, 0, 0.0f);
    Evaluate(*mixer);
    // With no weight at all, the mixer leaves the mask clear instead of writing the defaults.
    EXPECT_FALSE(PositionMasked("A"));
}

TEST_F(PlayablesClips, AnAdditiveLayerAddsByItsWeightAndRootMotionComesFromTheOverrideLayer)
{
    AnimationClip& base = MakeGenericClip("Base", [](AnimationClip& clip) {
        AddPosition(clip, "A", Vector3f(0, 0, 0), Vector3f(4, 0, 0));
        AddFloat(clip, "", 95, "MotionT.z", 0.0f, 2.0f);
        // Held at 1 so that the root does not turn and its motion is a plain shift.
        AddFloat(clip, "", 95, "MotionQ.w", 1.0f, 1.0f);
    });
    AnimationClip& extra = MakeGenericClip("Extra", [](AnimationClip& clip) {
        AddPosition(clip, "A", Vector3f(0, 0, 0), Vector3f(0, 2, 0));
        AddFloat(clip, "", 95, "MotionT.x", 0.0f, 6.0f);
        AddFloat(clip, "", 95, "MotionQ.w", 1.0f, 1.0f);
    });
    // Root motion is switched on in the constant here, in addition to the flag of each layer
    // below.
    Bind({&base, &extra}, true);
    AnimationLayerMixerPlayable* layers = Make<AnimationLayerMixerPlayable>();
    AnimationClipPlayable* bottom = ClipPlayable(base, 1.0f);
    // Root motion is the change between the previous time and the current one, so going from 0 to
    // 1 gives the whole shift of 2 along z.
    bottom->m_PreviousTime = 0.0f;
    AnimationClipPlayable* top = ClipPlayable(extra, 1.0f);
    top->m_PreviousTime = 0.0f;
    AnimationPlayable::ConnectInternal(bottom, layers, 0, -1);
    AnimationPlayable::ConnectInternal(top, layers, 0, -1);
    Playable::SetInputWeight(*layers, 1, 0.5f);
    layers->GetLayerInfo(1).m_Additive = true;
    layers->GetLayerInfo(0).m_RootMotionEnabled = true;
    // Enabled on the additive layer as well, so only its being additive can keep its shift of 6
    // along x out of the result.
    layers->GetLayerInfo(1).m_RootMotionEnabled = true;
    Evaluate(*layers);
    // The additive layer adds half its change from its reference (the start, 0) to layer 0.
    EXPECT_NEAR(Position("A").x, 4.0f, 1e-3f);
    // Half of the 2 that the additive clip adds along y.
    EXPECT_NEAR(Position("A").y, 1.0f, 1e-3f);
    const MotionOutput& motion = *m_Output->m_MotionOutput;
    EXPECT_NEAR(motion.motionX.t.z, 2.0f, 1e-3f);
    EXPECT_NEAR(motion.motionX.t.x, 0.0f, 1e-3f) << "no root motion from the additive layer";
    // The kept layer outputs: layer 1's own values.
    EXPECT_NEAR(layers->GetLayerOutput(1)->m_Values->m_PositionValues.Get()[0].y, 2.0f, 1e-3f);
}

TEST_F(PlayablesClips, ASingleLayerOfWeightZeroIsStillEvaluated)
{
    AnimationClip& slide = Slide("Slide", false);
    Bind({&slide});
    AnimationLayerMixerPlayable* layers = Make<AnimationLayerMixerPlayable>();
    AnimationPlayable::ConnectInternal(ClipPlayable(slide, 1.0f), layers, 0, -1);
    // A mixer with this weight would leave the mask clear. The only layer of a layer mixer is
    // written regardless, and at full strength: x is 2 and not 0.
    Playable::SetInputWeight(*layers, 0, 0.0f);
    Evaluate(*layers);
    EXPECT_TRUE(PositionMasked("A"));
    EXPECT_NEAR(Position("A").x, 2.0f, 1e-4f);
}

TEST_F(PlayablesClips, APoseCapturePlaysThePreviousLayerOutputFromTheNextUpdate)
{
    AnimationClip& slide = Slide("Slide", false);
    Bind({&slide});
    AnimationLayerMixerPlayable* layers = Make<AnimationLayerMixerPlayable>();
    AnimationClipPlayable* clip = ClipPlayable(slide, 1.0f);
    AnimationPlayable::ConnectInternal(clip, layers, 0, -1);
    // Fills the layer output that the capture reads below, so it has to come first.
    Evaluate(*layers);
    AnimationPosePlayable* pose = Make<AnimationPosePlayable>();
    AnimationPlayable::PrepareTree(*pose, m_Constant);
    pose->RequestCapture();
    // This takes the capture and ends the request. The pose needs its own copy, since the next
    // evaluation of the layers writes new values into their output.
    pose->PrepareBindings(m_Constant, layers->GetLayerOutput(0));
    EXPECT_FALSE(pose->IsCaptureRequested());
    // The clip moves on; the pose keeps the frame it captured.
    clip->m_Time = 0.0f;
    Evaluate(*layers);
    EXPECT_NEAR(Position("A").x, 0.0f, 1e-4f);
    AnimationPlayableOutput output{m_Output, false};
    // Evaluated directly instead of through the helper, which would prepare the tree again. The
    // shared output held 0 just before, so the 2 can only come from the captured pose.
    pose->Evaluate(m_Constant, m_Input, output);
    EXPECT_NEAR(Position("A").x, 2.0f, 1e-4f);
}
