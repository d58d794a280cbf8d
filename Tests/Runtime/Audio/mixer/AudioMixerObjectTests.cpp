/*
 * Tests mixer objects by what is heard and by how their channel groups are connected. Each test
 * describes a mixer with the builder, hands the block to a mixer object and routes looping tones
 * into its groups. Levels are checked as ratios between two RMS measurements, so the tone's own
 * loudness cancels out. A mixer's graph is made on demand, so tests that look at it first play a
 * source or call EnsureRuntime. Many tests also read the log, either for an expected message or to
 * show that nothing was reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Audio/mixer/AudioMixerConstantBuilder.h"

namespace
{
// Owns the mixers, groups and snapshots a test makes through Make, and destroys them before the
// base fixture is torn down.
class AudioMixerObjectTest : public AudioSceneTest
{
protected:
    void SetUp() override
    {
        AudioSceneTest::SetUp();
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        for (Object* object : m_MixerObjects)
            DestroySingleObject(object);
        AudioSceneTest::TearDown();
    }
    // Gives a loaded mixer without a graph. Build has to run before BuiltSize, which reports the
    // size of the last build. Suspending is off unless asked for.
    AudioMixer& MakeMixer(const char* name, AudioMixerConstantBuilder& builder, bool suspend = false)
    {
        const AudioMixerConstant& constant = builder.Build();
        AudioMixer& mixer = Make<AudioMixer>();
        mixer.SetName(name);
        mixer.m_EnableSuspend = suspend;
        mixer.SetMixerConstantBlock(&constant, builder.BuiltSize());
        mixer.AwakeFromLoad(kAwakeFromLoadDefault);
        return mixer;
    }
    // Makes a new group object that refers to the mixer's group by ID. It reads the ID from the
    // constant, so no graph is needed, and `index` must be below the mixer's group count.
    AudioMixerGroup& MakeGroup(AudioMixer& mixer, uint32_t index)
    {
        AudioMixerGroup& group = Make<AudioMixerGroup>();
        group.m_AudioMixer = &mixer;
        group.m_GroupID = mixer.BuildMixerConstant()->groupGUIDs.Get()[index];
        return group;
    }
    // Registers the object for TearDown but does not load it; MakeMixer calls AwakeFromLoad
    // itself. A test that destroys such an object early must first take it out of m_MixerObjects.
    template<class T>
    T& Make()
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_MixerObjects.push_back(object);
        return *object;
    }
    // The object becomes active last, when clip and output group are already set. Nothing sounds
    // until the test calls Play, and looping keeps the tone going through several measurements.
    AudioSource& MakeSource(AudioMixerGroup* group)
    {
        GameObject& gameObject = MakeObject("source");
        AudioSource& source = static_cast<AudioSource&>(AddDormant(gameObject, AudioSource::kClassID));
        source.SetPlayOnAwake(false);
        source.SetLoop(true);
        source.SetAudioClip(&MakeToneClip());
        source.SetOutputAudioMixerGroup(group);
        gameObject.SetActive(true);
        return source;
    }
    // The RMS of the output once the fader ramps have settled; the manager runs a frame first.
    float SteadyRMS()
    {
        m_Manager.Update();
        std::vector<float> samples;
        Render(4);
        Render(8, &samples);
        double sum = 0.0;
        for (float s : samples)
            sum += double(s) * s;
        // An empty capture counts as silence instead of dividing by zero.
        return samples.empty() ? 0.0f : float(std::sqrt(sum / samples.size()));
    }
    // Index 0 is the master because the builder's first group has to be it. The mixer must already
    // have its graph, here and in HeadActive.
    static FMOD::ChannelGroup* Master(const AudioMixer& mixer) { return mixer.GetRuntime()->groupChannelGroups[0]; }
    static FMOD::ChannelGroup* Parent(FMOD::ChannelGroup* group)
    {
        FMOD::ChannelGroup* parent = nullptr;
        group->getParentGroup(&parent);
        return parent;
    }
    // Shows whether the mixer is awake: a suspended one has its master's head DSP inactive.
    static bool HeadActive(const AudioMixer& mixer)
    {
        FMOD::DSP* head = nullptr;
        bool active = false;
        Master(mixer)->getDSPHead(&head);
        head->getActive(&active);
        return active;
    }

    std::vector<Object*> m_MixerObjects;
};

// Moves one playing source through four groups and compares each level with the unrouted one.
// -6.0206 dB is a factor of 10^(-6.0206/20) = 0.5. The last group is not muted itself but is
// silent through its muted parent.
TEST_F(AudioMixerObjectTest, ASourceRoutedIntoAGroupIsHeardAtThatGroupsLevel)
{
    AudioMixerConstantBuilder builder;
    builder.AddGroup("Master", -1);
    const uint32_t full = builder.AddGroup("Full", 0, 0.0f);
    const uint32_t half = builder.AddGroup("Half", 0, -6.0206f);
    const uint32_t muted = builder.AddGroup("Muted", 0);
    const uint32_t underMuted = builder.AddGroup("UnderMuted", muted);
    builder.SetGroupFlags(muted, true, false);
    AudioMixer& mixer = MakeMixer("Music", builder);

    AudioSource& source = MakeSource(nullptr);
    source.Play(0.0);
    const float plain = SteadyRMS();
    // Guards the divisions below: a silent source would make the ratios meaningless.
    ASSERT_GT(plain, 0.2f);

    struct
    {
        uint32_t group;
        float ratio;
    } cases[] = {{full, 1.0f}, {half, 0.5f}, {muted, 0.0f}, {underMuted, 0.0f}};
    for (const auto& c : cases)
    {
        // The source keeps playing; ApplyOutputRouting moves it to the newly set group.
        source.SetOutputAudioMixerGroup(&MakeGroup(mixer, c.group));
        source.ApplyOutputRouting();
        EXPECT_NEAR(SteadyRMS() / plain, c.ratio, 0.01f) << "group " << c.group;
    }
    EXPECT_EQ(Parent(Master(mixer)), m_Manager.GetChannelGroup_FX_UseVolume()) << "a mixer without output feeds FX_UseVol";
    EXPECT_TRUE(GetAudioTestLog().empty());
}

// The chain is source, A's master, B's bus, then the manager's FX_UseVolume group. One Play on the
// source has to create A's graph and wake both mixers, although only A is named by the source's
// group.
TEST_F(AudioMixerObjectTest, PlayingIntoAMixerThatFeedsAnotherCreatesAndWakesBoth)
{
    AudioMixerConstantBuilder outer;
    outer.AddGroup("Master", -1);
    outer.AddGroup("Bus", 0, -6.0206f);
    AudioMixer& b = MakeMixer("B", outer, true);
    AudioMixerConstantBuilder inner;
    inner.AddGroup("Master", -1);
    AudioMixer& a = MakeMixer("A", inner, true);
    a.m_OutputGroup = &MakeGroup(b, 1);

    AudioSource& source = MakeSource(&MakeGroup(a, 0));
    EXPECT_EQ(a.GetRuntime(), nullptr);
    EXPECT_EQ(b.GetRuntime(), nullptr) << "no graph before a request needs one";
    // B's graph is made ahead of the play, so its sleeping state can be seen before the play wakes
    // it.
    ASSERT_TRUE(b.EnsureRuntime());
    EXPECT_FALSE(HeadActive(b)) << "a silent mixer starts suspended";

    source.Play(0.0);
    ASSERT_NE(a.GetRuntime(), nullptr);
    EXPECT_TRUE(HeadActive(a));
    EXPECT_TRUE(HeadActive(b));
    EXPECT_EQ(Parent(Master(a)), b.GetRuntime()->groupChannelGroups[1]);
    EXPECT_EQ(Parent(Master(b)), m_Manager.GetChannelGroup_FX_UseVolume());
    const float routed = SteadyRMS();
    // Takes the same source out of the mixers for the reference level; only B's bus lowers the
    // routed sound, so the ratio is 0.5.
    source.SetOutputAudioMixerGroup(nullptr);
    source.ApplyOutputRouting();
    EXPECT_NEAR(routed / SteadyRMS(), 0.5f, 0.01f) << "heard through B's bus";

    AudioMixerConstantBuilder third;
    third.AddGroup("Master", -1);
    AudioMixer& c = MakeMixer("C", third, true);
    ASSERT_TRUE(c.EnsureRuntime());
    EXPECT_FALSE(HeadActive(c));
    AudioSource& shots = MakeSource(&MakeGroup(c, 0));
    shots.PlayOneShot(MakeToneClip(), 1.0f);
    EXPECT_TRUE(HeadActive(c)) << "a one-shot wakes its mixer as a play does";
    EXPECT_TRUE(GetAudioTestLog().empty());
}

// Runs 120 frames of plays, stops, one-shots, rerouting and snapshot changes on this thread while
// another one renders without pause. Afterwards the level must be right and the log empty.
TEST_F(AudioMixerObjectTest, TheManagersFramesDriveTheMixersWhileTheOutputRendersOnItsOwnThread)
{
    AudioMixerConstantBuilder outer;
    outer.AddGroup("Master", -1);
    const uint32_t bus = outer.AddGroup("Bus", 0, -6.0206f);
    outer.AddSnapshot(0, {{outer.GroupVolumeValue(bus), -20.0f}});
    AudioMixer& b = MakeMixer("B", outer, true);
    AudioMixerConstantBuilder inner;
    inner.AddGroup("Master", -1);
    AudioMixer& a = MakeMixer("A", inner, true);
    a.m_OutputGroup = &MakeGroup(b, bus);
    AudioMixerGroup& intoA = MakeGroup(a, 0);
    AudioSource& source = MakeSource(&intoA);
    AudioSource& shots = MakeSource(&MakeGroup(b, 0));

    std::atomic<bool> stop{false};
    // No ASSERT may stand between here and the join: it would return from the test and destroy a
    // thread that is still joinable, which ends the process.
    std::thread output([&] {
        while (!stop.load())
            m_Manager.GetFMODSystem()->renderBlocks(1, nullptr);
    });
    for (int frame = 0; frame < 120; ++frame)
    {
        // Frames 0, 30, 60 and 90 ask for snapshots 0, 1, 0 and 1, so the loop ends with B heading
        // for snapshot 1.
        if (frame % 30 == 0)
            b.TransitionToSnapshot((frame / 30) % 2, 0.1f);
        if (frame % 10 == 0)
            source.Play(0.0);
        if (frame % 10 == 5)
            source.Stop(true);
        if (frame % 25 == 0)
            shots.PlayOneShot(MakeToneClip(4410), 1.0f);
        // Frames 0 to 9 go into A, 10 to 19 past it, and so on. As Play comes earlier in the
        // frame, the play of frame 10 starts into A and is moved out at once, and that of frame 20
        // the other way round.
        source.SetOutputAudioMixerGroup(frame % 20 < 10 ? &intoA : nullptr);
        source.ApplyOutputRouting();
        m_Manager.Update();
    }
    // The render thread has to end before SteadyRMS, which renders by itself and would otherwise
    // share the blocks with it.
    stop.store(true);
    output.join();

    // The one-shots also play into B and would add to the measured level.
    shots.Stop(true);
    source.SetOutputAudioMixerGroup(nullptr);
    source.ApplyOutputRouting();
    source.Play(0.0);
    const float plain = SteadyRMS();
    ASSERT_GT(plain, 0.2f);
    // A duration of zero jumps straight to the target. Left at snapshot 1, the bus would be at -20
    // dB and the ratio 0.1 instead of 0.5.
    ASSERT_TRUE(b.TransitionToSnapshot(0, 0.0f));
    source.SetOutputAudioMixerGroup(&intoA);
    source.ApplyOutputRouting();
    EXPECT_NEAR(SteadyRMS() / plain, 0.5f, 0.01f) << "back at B's start snapshot, heard through its bus";
    for (const std::string& line : GetAudioTestLog())
        ADD_FAILURE() << line;
}

// Destroys a mixer under a playing source. The source was heard at half level through the group,
// so losing that group doubles its level.
TEST_F(AudioMixerObjectTest, ASourceOutlivesTheMixerItPlaysInto)
{
    AudioMixerConstantBuilder builder;
    builder.AddGroup("Master", -1);
    builder.AddGroup("Half", 0, -6.0206f);
    AudioMixer& mixer = MakeMixer("Gone", builder);
    AudioSource& source = MakeSource(&MakeGroup(mixer, 1));
    source.Play(0.0);
    const float routed = SteadyRMS();
    ASSERT_GT(routed, 0.1f);
    // Off the list first, or TearDown would destroy the mixer a second time.
    m_MixerObjects.erase(std::find(m_MixerObjects.begin(), m_MixerObjects.end(), &mixer));
    DestroySingleObject(&mixer);
    EXPECT_NEAR(SteadyRMS() / routed, 2.0f, 0.02f) << "its groups gone, the source plays on at full level";
    source.ApplyOutputRouting();
    EXPECT_NEAR(SteadyRMS() / routed, 2.0f, 0.02f) << "routed again, into the manager's groups";
    for (const std::string& line : GetAudioTestLog())
        ADD_FAILURE() << line;
}

// Closes a loop between two mixers after the first link is in place. The second link must be
// refused, the walk along the outputs must come to an end, and the sound must still reach the
// output.
TEST_F(AudioMixerObjectTest, MixersRoutedInACircleStopTheWalkAndStayWhereTheyWere)
{
    AudioMixerConstantBuilder builder;
    builder.AddGroup("Master", -1);
    builder.AddGroup("Bus", 0);
    // Both mixers come from the same builder, so their groups have equal IDs and differ only by
    // the mixer they belong to.
    AudioMixer& a = MakeMixer("A", builder, true);
    AudioMixer& b = MakeMixer("B", builder, true);
    a.m_OutputGroup = &MakeGroup(b, 1);
    AudioSource& source = MakeSource(&MakeGroup(a, 0));
    source.Play(0.0);
    EXPECT_TRUE(HeadActive(b));

    b.m_OutputGroup = &MakeGroup(a, 1);
    b.ApplyOutputRouting(); // the layer refuses to make A's master its own ancestor
    // From A the outputs lead to B and back to A, so returning from this call is already part of
    // the test.
    a.EnsureRuntimeChain();
    EXPECT_EQ(Parent(Master(a)), b.GetRuntime()->groupChannelGroups[1]);
    EXPECT_EQ(Parent(Master(b)), m_Manager.GetChannelGroup_FX_UseVolume());
    EXPECT_GT(SteadyRMS(), 0.2f);
}

TEST_F(AudioMixerObjectTest, AnOutputGroupWithoutAChannelGroupFeedsFXUseVolWithItsMessage)
{
    AudioMixerConstantBuilder builder;
    builder.AddGroup("Master", -1);
    AudioMixer& b = MakeMixer("B", builder);
    AudioMixer& a = MakeMixer("A", builder);
    AudioMixerGroup& gone = MakeGroup(b, 0);
    // One flipped bit makes the ID match no group of B. A still gets its graph and falls back to
    // the manager's group with a logged message.
    gone.m_GroupID.words[0] ^= 1u;
    a.m_OutputGroup = &gone;
    ASSERT_TRUE(a.EnsureRuntime());
    EXPECT_EQ(Parent(Master(a)), m_Manager.GetChannelGroup_FX_UseVolume());
    EXPECT_TRUE(LogContains("Invalid AudioMixerGroup output for mixer: A, routing directly to device output."));
}

// Goes through three states: disabled with a graph present, enabled again, and closed. Disabled
// calls must refuse quietly, as the log is expected to be empty at the end.
TEST_F(AudioMixerObjectTest, NothingHappensWhileAudioIsDisabledButTheReleaseAndClosingReleaseTheGraph)
{
    AudioMixerConstantBuilder builder;
    builder.AddGroup("Master", -1);
    builder.AddSnapshot(0, {{builder.GroupVolumeValue(0), -20.0f}});
    AudioMixer& mixer = MakeMixer("M", builder);
    const AudioMixerGUID master = mixer.BuildMixerConstant()->groupGUIDs.Get()[0];
    ASSERT_TRUE(mixer.EnsureRuntime());

    m_Manager.m_DisableAudio = true;
    // Refused even though the graph from the call above still exists.
    EXPECT_FALSE(mixer.EnsureRuntime());
    EXPECT_EQ(mixer.GetGroupChannelGroup(master), nullptr);
    EXPECT_FALSE(mixer.TransitionToSnapshot(1, 1.0f));
    mixer.Update(0.1f);
    mixer.EnsureRuntimeChain();
    mixer.ReleaseRuntime();
    EXPECT_EQ(mixer.GetRuntime(), nullptr) << "the release works while audio is disabled";
    EXPECT_FALSE(mixer.EnsureRuntime());
    m_Manager.m_DisableAudio = false;

    // The graph was released above, so a channel group here shows that asking for one builds the
    // graph again.
    ASSERT_NE(mixer.GetGroupChannelGroup(master), nullptr);
    // Never gets AwakeFromLoad, to show that closing also reaches mixers that have a graph but
    // were not loaded.
    AudioMixer& unloaded = Make<AudioMixer>();
    unloaded.SetMixerConstantBlock(mixer.BuildMixerConstant(), builder.BuiltSize());
    ASSERT_TRUE(unloaded.EnsureRuntime());
    m_Manager.CloseFMOD();
    EXPECT_EQ(mixer.GetRuntime(), nullptr) << "closing the sound layer releases every graph";
    EXPECT_EQ(unloaded.GetRuntime(), nullptr) << "a mixer that was never loaded too";
    m_Manager.Update();
    EXPECT_FALSE(mixer.EnsureRuntime()) << "no graph on a closed sound layer";
    EXPECT_TRUE(GetAudioTestLog().empty()) << "a stopped manager updates no mixer";
}

// With one group, slot 0 is the volume and slot 1 the pitch. Snapshot 0 has the volume at 0 dB,
// snapshot 1 at -20 dB.
TEST_F(AudioMixerObjectTest, SnapshotsStartFromTheStoredIndexAndMoveByTheUpdateModesDelta)
{
    AudioMixerConstantBuilder builder;
    builder.AddGroup("Master", -1);
    const uint32_t volume = builder.GroupVolumeValue(0);
    builder.AddSnapshot(0, {{volume, -20.0f}});
    AudioMixer& scaled = MakeMixer("Scaled", builder);
    AudioMixer& unscaled = MakeMixer("Unscaled", builder);
    unscaled.m_UpdateMode = 1;
    // Set before the graph exists, because the graph takes its first values from this snapshot.
    scaled.m_StartSnapshot = 1;
    ASSERT_TRUE(scaled.EnsureRuntime());
    EXPECT_EQ(scaled.GetRuntime()->snapshotIndex, 1);
    EXPECT_FLOAT_EQ(scaled.GetRuntime()->currentValues[volume], -20.0f);

    AudioMixerSnapshot& first = Make<AudioMixerSnapshot>();
    first.m_AudioMixer = &scaled;
    ASSERT_TRUE(first.TransitionTo(0.001f));
    ASSERT_TRUE(unscaled.TransitionToSnapshot(1, 0.001f));
    // With time stopped only the mixer that runs on unscaled time moves.
    m_Time->SetTimeScale(0.0f);
    // Each sleep is longer than the 0.001 s transitions, so a single mixer update on unscaled time
    // completes them.
    for (int frame = 0; frame < 3; ++frame)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_Time->Update();
    }
    ASSERT_GT(m_Time->GetUnscaledDeltaTime(), 0.0);
    m_Manager.Update();
    // Its delta is zero, so it is still at the start snapshot's value despite the transition asked
    // for above.
    EXPECT_FLOAT_EQ(scaled.GetRuntime()->currentValues[volume], -20.0f);
    EXPECT_FLOAT_EQ(unscaled.GetRuntime()->currentValues[volume], -20.0f);

    // Volume and pitch, in slot order. The count must equal the two slots, so 1 is refused.
    const float targets[] = {-3.0f, 1.0f};
    EXPECT_FALSE(unscaled.BlendTo(targets, 1, 0.001f)) << "one target per value slot";
    ASSERT_TRUE(unscaled.BlendTo(targets, 2, 0.001f));
    m_Manager.Update();
    EXPECT_FLOAT_EQ(unscaled.GetRuntime()->currentValues[volume], -3.0f);
}

// Each case breaks one rule of the block in its own copy: counts and indices must stay inside the
// block, a parent must come before its child, and the name buffer must end with a zero byte. A
// broken block makes no graph.
TEST_F(AudioMixerObjectTest, ADamagedConstantIsRefusedWithItsMessage)
{
    AudioMixerConstantBuilder builder;
    builder.AddGroup("Master", -1);
    builder.AddGroup("Child", 0);
    builder.AddEffect(kAudioMixerEffectSend, 1);
    const AudioMixerConstant& built = builder.Build();
    const size_t size = builder.BuiltSize();
    // Copies into 64-bit words to keep the block's alignment. The copy can be read at its new
    // address because the block is relocatable, and the built original stays intact for the last
    // check.
    const auto damage = [&](auto change) {
        std::vector<uint64_t> copy(size / 8 + 1);
        std::memcpy(copy.data(), &built, size);
        change(*reinterpret_cast<AudioMixerConstant*>(copy.data()));
        return copy;
    };
    struct
    {
        const char* what;
        std::vector<uint64_t> block;
        size_t size;
    } cases[] = {
        {"cut short", damage([](AudioMixerConstant&) {}), size / 2},
        {"groups past the end", damage([](AudioMixerConstant& c) { c.groupCount = 100000; }), size},
        {"a parent after its child",
            damage([](AudioMixerConstant& c) { c.groups.Get()[1].parentIndex = 1; }), size},
        {"an effect on no group", damage([](AudioMixerConstant& c) { c.effects.Get()[0].groupIndex = 9; }), size},
        {"an effect's wet level past the values",
            damage([](AudioMixerConstant& c) { c.effects.Get()[0].wetLevelIndex = 500; }), size},
        {"a value slot past the values",
            damage([](AudioMixerConstant& c) { c.groups.Get()[0].pitchIndex = 1000; }), size},
        {"names without an end", damage([](AudioMixerConstant& c) {
             // Overwrites the zero byte that closes "Child", the last name.
             c.groupNameBuffer.Get()[c.groupNameBufferSize - 1] = 'x';
         }),
            size},
    };
    for (const auto& c : cases)
    {
        AudioMixer& mixer = Make<AudioMixer>();
        mixer.SetName("Broken");
        mixer.SetMixerConstantBlock(c.block.data(), c.size);
        // Needs the graph, so the refusal shows here; the counts below expect each message once
        // per mixer, seven in all.
        mixer.Update(0.1f);
        EXPECT_EQ(mixer.GetRuntime(), nullptr) << c.what;
    }
    EXPECT_EQ(LogCount("The mixer constant of Broken is damaged and cannot be used."), int(std::size(cases)));
    EXPECT_EQ(LogCount("Mixer is not initialized"), int(std::size(cases)));

    // The control case: without it, a check that refused every block would pass too.
    AudioMixer& intact = Make<AudioMixer>();
    intact.SetMixerConstantBlock(&built, size);
    EXPECT_TRUE(intact.EnsureRuntime()) << "the undamaged block makes its graph";
}

// Writes a mixer to memory and reads it into a fresh one, then swaps blocks under a playing
// source, and last does the round trip for a group.
TEST_F(AudioMixerObjectTest, TheStoredFormKeepsTheConstantBlockAndSettings)
{
    AudioMixerConstantBuilder builder;
    builder.AddGroup("Master", -1);
    builder.AddGroup("Drums", 0, -6.0206f);
    builder.AddSnapshot(0, {{builder.GroupVolumeValue(1), -12.0f}});
    AudioMixer& stored = MakeMixer("Stored", builder);
    AudioMixerGroup& drums = MakeGroup(stored, 1);
    stored.m_OutputGroup = &drums;
    stored.m_StartSnapshot = 1;
    stored.m_SuspendThreshold = -60.0f;
    stored.m_EnableSuspend = false;
    stored.m_UpdateMode = 1;

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(stored, bytes, 0);
    AudioMixer& read = Make<AudioMixer>();
    ReadObjectFromMemory(read, bytes, 0);
    EXPECT_STREQ(read.GetName(), "Stored");
    EXPECT_EQ(read.m_OutputGroup, stored.m_OutputGroup);
    EXPECT_EQ(read.m_StartSnapshot, 1);
    EXPECT_EQ(read.m_SuspendThreshold, -60.0f);
    EXPECT_FALSE(read.m_EnableSuspend);
    EXPECT_EQ(read.m_UpdateMode, 1);
    // The output read back is a group of `stored`. Clearing it lets this mixer feed the manager's
    // group directly.
    read.m_OutputGroup = PPtr<AudioMixerGroup>();
    ASSERT_TRUE(read.EnsureRuntime()) << "the block read back makes a graph";
    // -12 dB rather than the group's -6.0206 dB: both the start index and snapshot 1 came through.
    EXPECT_FLOAT_EQ(read.GetRuntime()->currentValues[builder.GroupVolumeValue(1)], -12.0f);

    // A new block, set or read while sources play through the mixer, rebuilds its graph.
    AudioSource& source = MakeSource(&MakeGroup(read, 1));
    source.Play(0.0);
    const float before = SteadyRMS();
    // -12 dB is a factor of about 0.25, and the unrouted tone is above 0.2 in the other tests,
    // which gives 0.05.
    EXPECT_GT(before, 0.05f) << "heard at the start snapshot's -12 dB";
    // Keeps the unmuted block in `bytes` before the next call replaces it.
    WriteObjectToMemory(read, bytes, 0);
    builder.SetGroupFlags(1, true, false);
    // The two arguments may be evaluated in either order. That is fine here because a changed flag
    // leaves the block's size as it was.
    read.SetMixerConstantBlock(&builder.Build(), builder.BuiltSize());
    EXPECT_LT(SteadyRMS(), 1e-6f) << "the muted group of the new block";
    ReadObjectFromMemory(read, bytes, 0);
    // Reading alone is followed by AwakeFromLoad, as for any loaded mixer, before the level is
    // measured again.
    read.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_NEAR(SteadyRMS(), before, 0.01f) << "the unmuted block read back";

    // A group's stored form is its link to the mixer and its ID; both must come back equal.
    WriteObjectToMemory(drums, bytes, 0);
    AudioMixerGroup& group = Make<AudioMixerGroup>();
    ReadObjectFromMemory(group, bytes, 0);
    EXPECT_EQ(group.GetAudioMixer(), &stored);
    EXPECT_EQ(std::memcmp(&group.GetGroupID(), &drums.GetGroupID(), sizeof(AudioMixerGUID)), 0);
}
} // namespace
