// A scene's own music sources at a fixed frame time of 1/128 s: the start by audio mode and
// scene, the lead and delayed fade-ins to the sources' own volumes, resuming and stopping the
// lead, the fade-out, the clips by area, and the two tones heard on the loopback output.
#include <vector>

#include "Game/Audio/VolumeManager.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/Audio/GameAudioTestEnvironment.h"

using ManagedSource = VornaEngine::AudioSource;
namespace Music = GameNames::Music;

namespace
{
// The two tones are an octave apart, one for each role, so ToneAmplitude can tell from the mixed
// output which of the two sources is heard.
constexpr float kLeadTone = 880.0f;
constexpr float kDelayedTone = 440.0f;

class VolumeManagerTest : public GameAudioTest
{
protected:
    void SetUp() override
    {
        GameAudioTest::SetUp();
        // Pushes in table order, so m_Leads[i] and m_Delayed[i] hold the clips of kAreaTracks[i].
        // The area test below compares clip pointers by this index.
        for (const Music::AreaTracks& tracks : Music::kAreaTracks)
        {
            m_Leads.push_back(&AddClip(tracks.lead, kLeadTone, 8.0f));
            m_Delayed.push_back(&AddClip(tracks.delayed, kDelayedTone, 8.0f));
        }
        GameDataManager::GetInstance()->AreaIndex = 1;
    }
    // The manager with its two sources at their scene volumes, started on the next frame.
    VolumeManager& MakeManager(int32_t mode, const char* scene, float leadVolume = 0.5f, float delayedVolume = 0.4f)
    {
        // The mode and the scene have to be in place before the component's first frame, because
        // the manager's start chooses by them which sources run.
        m_Store.SetInt(GameNames::Audio::kSoundSettingKey, mode);
        EnterScene(scene);
        VornaEngine::GameObject& object = MakeManaged("SceneMusic");
        VolumeManager& manager = *object.AddComponentOfType<VolumeManager>();
        manager.leadSource = object.AddComponentOfType<ManagedSource>();
        manager.delayedSource = object.AddComponentOfType<ManagedSource>();
        // These volumes are the targets of the fade-ins, so they are set before the frame below
        // starts the manager. From then on the fades write the source volumes, and the targets are
        // read from the manager's own leadVolume and delayedVolume.
        manager.leadSource->SetVolume(leadVolume);
        manager.delayedSource->SetVolume(delayedVolume);
        RunFrames(1);
        return manager;
    }

    std::vector<VornaEngine::AudioClip*> m_Leads;
    std::vector<VornaEngine::AudioClip*> m_Delayed;
};

TEST_F(VolumeManagerTest, ModeOneFadesTheLeadInAtOnceAndTheDelayedSourceFiveSecondsLater)
{
    VolumeManager& manager = MakeManager(1, kLevelScene);
    EXPECT_EQ(manager.leadVolume, 0.5f);
    EXPECT_EQ(manager.delayedVolume, 0.4f);
    EXPECT_TRUE(manager.leadSource->GetEnabled());
    EXPECT_TRUE(manager.delayedSource->GetEnabled());
    // The frame in MakeManager already made the first step: 0.5 / 128 = 0.00390625. Since 1/128 is
    // a power of two, the steps are exact in float and can be compared with EXPECT_EQ.
    EXPECT_EQ(manager.leadSource->GetVolume(), 0.5f * kFrame);
    RunFrames(1);
    EXPECT_EQ(manager.leadSource->GetVolume(), 2.0f * 0.5f * kFrame);
    // 0.5 after 1 s: 128 steps.
    RunFrames(126);
    EXPECT_EQ(manager.leadSource->GetVolume(), 0.5f);
    // A few frames beyond the end of the fade show that the volume stops at its target and does
    // not rise past it.
    RunFrames(4);
    EXPECT_EQ(manager.leadSource->GetVolume(), 0.5f);
    // The delayed source waits 640 frames, then rises by a seventieth of the frame time.
    RunFrames(640 - 132);
    EXPECT_FALSE(manager.delayedSource->GetIsPlaying());
    RunFrames(1);
    EXPECT_TRUE(manager.delayedSource->GetIsPlaying());
    // One step is 1 / 128 / 70, about 0.00011, and ten steps come to about 0.0011. That is far
    // slower than the lead's fade.
    EXPECT_NEAR(manager.delayedSource->GetVolume(), kFrame / 70.0f, 1e-7f);
    RunFrames(9);
    EXPECT_NEAR(manager.delayedSource->GetVolume(), 10.0f * kFrame / 70.0f, 1e-6f);
}

TEST_F(VolumeManagerTest, ModeTwoAndTheTitleOutsideModeOnePlayOnlyTheLead)
{
    struct Row
    {
        int32_t mode;
        const char* scene;
    };
    for (const Row row : {Row{2, kLevelScene}, Row{2, GameNames::Scenes::kTitle}, Row{3, GameNames::Scenes::kTitle}})
    {
        SCOPED_TRACE(testing::Message() << row.mode << " " << row.scene);
        VolumeManager& manager = MakeManager(row.mode, row.scene);
        EXPECT_TRUE(manager.leadSource->GetEnabled());
        EXPECT_FALSE(manager.delayedSource->GetEnabled());
        // 900 frames are about 7 s, beyond both the lead's fade of 1 s and the delay of 640
        // frames, so a delayed source that was going to start would be playing by now.
        RunFrames(900);
        EXPECT_TRUE(manager.leadSource->GetIsPlaying());
        EXPECT_EQ(manager.leadSource->GetVolume(), 0.5f);
        EXPECT_FALSE(manager.delayedSource->GetIsPlaying());
        EXPECT_EQ(m_Manager.GetListenerVolume(), 1.0f);
    }
}

TEST_F(VolumeManagerTest, ModeThreeOutsideTheTitleSilencesTheListenerAndDisablesBothSources)
{
    VolumeManager& manager = MakeManager(3, kLevelScene);
    EXPECT_EQ(m_Manager.GetListenerVolume(), 0.0f);
    EXPECT_FALSE(manager.leadSource->GetEnabled());
    EXPECT_FALSE(manager.delayedSource->GetEnabled());
    // 700 frames outlast the 640-frame delay, so this also shows that no delayed start is left
    // waiting.
    RunFrames(700);
    EXPECT_FALSE(manager.leadSource->GetIsPlaying());
    EXPECT_FALSE(manager.delayedSource->GetIsPlaying());
}

TEST_F(VolumeManagerTest, ResumeLeadStartsOnlyADisabledLeadAndStopLeadDisablesIt)
{
    VolumeManager& manager = MakeManager(1, kLevelScene);
    // Long enough for the lead to end its 1 s fade at 0.5. A fade restarted by mistake would then
    // show as a drop to 0.5 / 128.
    RunFrames(200);
    manager.ResumeLead();
    EXPECT_EQ(manager.leadSource->GetVolume(), 0.5f) << "an enabled lead is left as it is";
    manager.StopLead();
    EXPECT_FALSE(manager.leadSource->GetIsPlaying());
    EXPECT_FALSE(manager.leadSource->GetEnabled());
    // The lead is disabled now, so it fades in from the start again. The first step is made inside
    // the call: the volume is 0.5 / 128 with no frame run in between.
    manager.ResumeLead();
    EXPECT_TRUE(manager.leadSource->GetEnabled());
    EXPECT_TRUE(manager.leadSource->GetIsPlaying());
    EXPECT_EQ(manager.leadSource->GetVolume(), 0.5f * kFrame);
}

TEST_F(VolumeManagerTest, FadeOutAllSilencesBothInHalfASecondAndStopsTheWaitingDelayedFadeIn)
{
    VolumeManager& manager = MakeManager(1, kLevelScene);
    RunFrames(200);
    // As with the fade-in, the first step happens inside the call. Each step takes 2/128 of the
    // starting volume, so the lead goes from 0.5 to 0.4921875 at once.
    manager.FadeOutAll();
    EXPECT_NEAR(manager.leadSource->GetVolume(), (1.0f - 2.0f * kFrame) * 0.5f, 1e-6f);
    // With the step made in the call this is step 32 of 64, hence half the volume. The 32 frames
    // that follow complete the half second.
    RunFrames(31);
    EXPECT_NEAR(manager.leadSource->GetVolume(), 0.25f, 1e-6f);
    RunFrames(32);
    EXPECT_EQ(manager.leadSource->GetVolume(), 0.0f);
    // 264 frames have run so far, so these go well past frame 640, where the delayed fade-in would
    // have begun.
    RunFrames(700);
    EXPECT_FALSE(manager.delayedSource->GetIsPlaying()) << "the delayed fade-in never began";
    EXPECT_EQ(manager.delayedSource->GetVolume(), 0.0f);
    EXPECT_TRUE(manager.leadSource->GetIsPlaying()) << "silent, still playing";
}

TEST_F(VolumeManagerTest, TheAreaChoosesTheClipPairAndAMissingOrWrongTypeClipLeavesNone)
{
    VolumeManager& manager = MakeManager(1, kLevelScene);
    GameDataManager& data = *GameDataManager::GetInstance();
    struct Row
    {
        int32_t area;
        size_t pair;
    };
    // Areas 1, 2 and 6 take the pair at area - 1. Areas 0 and 7 lie outside the table and fall
    // back to the first pair.
    for (const Row row : {Row{1, 0}, Row{2, 1}, Row{6, 5}, Row{0, 0}, Row{7, 0}})
    {
        SCOPED_TRACE(row.area);
        data.AreaIndex = row.area;
        manager.LoadClips();
        EXPECT_EQ(manager.leadSource->GetClip().Get(), m_Leads[row.pair]);
        EXPECT_EQ(manager.delayedSource->GetClip().Get(), m_Delayed[row.pair]);
    }
    // Now the lead's name finds nothing and the delayed name finds an object that is not a clip.
    // The sources still hold the first pair from the last row, so the null checks show that a
    // failed load replaces the old clips.
    ClearResources();
    AddNonClip(Music::kAreaTracks[0].delayed);
    data.AreaIndex = 1;
    manager.LoadClips();
    EXPECT_EQ(manager.leadSource->GetClip().Get(), nullptr);
    EXPECT_EQ(manager.delayedSource->GetClip().Get(), nullptr);
}

// Heard through the loopback output, about as much sound as the frames' time: the lead's tone
// within the first second, the delayed tone not before 5 s.
TEST_F(VolumeManagerTest, InModeOneTheLeadIsHeardAtOnceAndTheDelayedToneNotForFiveSeconds)
{
    VolumeManager& manager = MakeManager(1, kLevelScene);
    bool leadHeard = false;
    // 60 slices of 10 frames and the starting frame make 601 frames, so every slice lies before
    // frame 640 and must be free of the delayed tone.
    for (int slice = 0; slice < 60; ++slice)
    {
        RunFrames(10);
        const std::vector<float> heard = RenderOutput(4);
        const float lead = ToneAmplitude(heard, kLeadTone);
        const float delayed = ToneAmplitude(heard, kDelayedTone);
        // Slices 0 to 11 end at frame 121, within the lead's first second.
        if (slice < 12)
            leadHeard = leadHeard || lead > 0.05f;
        ASSERT_LT(delayed, 0.002f) << "slice " << slice;
    }
    EXPECT_TRUE(leadHeard);
    // After 5 s and another 2 s of rising (256 frames), the delayed tone is there.
    RunFrames(300);
    EXPECT_GT(ToneAmplitude(RenderOutput(4), kDelayedTone), 0.005f);
    EXPECT_TRUE(manager.delayedSource->GetIsPlaying());
}
}
