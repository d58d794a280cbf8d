// The persistent music player at a fixed frame time of 1/128 s: the five fades step by step, the
// refresh's rules as a table, the audio modes, the single instance and the track choice by area.
#include <cstring>
#include <vector>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Audio/MusicRefreshButton.h"
#include "Game/Menus/AudioModeSetting.h"
#include "Game/World/Level/MusicRefresher.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/Audio/GameAudioTestEnvironment.h"
#include "Tools/ContentBuilder/Fixtures/AudioContent.h"
#include "UIToolkit/Internal/XeloTools.h"

using ManagedSource = VornaEngine::AudioSource;
namespace Music = GameNames::Music;

namespace
{
constexpr float kTolerance = 1e-6f;

// The menu track: 2 s of a 440 Hz tone, then 1 s at 660 Hz.
std::vector<uint8_t> TwoToneWav()
{
    // 88200 samples at 44100 Hz are the 2 s of the first tone; the 44100 of the tail are the last
    // second.
    std::vector<uint8_t> wav = MakeToneWav(44100, 440.0f, 0.5f, 88200);
    const std::vector<uint8_t> tail = MakeToneWav(44100, 660.0f, 0.5f, 44100);
    constexpr size_t kHeader = 44;
    wav.insert(wav.end(), tail.begin() + kHeader, tail.end());
    // The copied header still counts the first tone alone, so both sizes are written anew: the
    // data size at byte 40 and the RIFF size at byte 4. The latter leaves out the first 8 bytes of
    // the file, so it is the data plus the remaining 36 of the 44 header bytes.
    const uint32_t dataSize = uint32_t(wav.size() - kHeader);
    const uint32_t riffSize = dataSize + 36;
    std::memcpy(&wav[4], &riffSize, 4);
    std::memcpy(&wav[40], &dataSize, 4);
    return wav;
}

// Adds the menu clip and a lead and a delayed clip for every area to the resources, so a test can
// tell from a source's clip which track was chosen. Index i in m_Leads and m_Delayed belongs to
// area i + 1.
class MusicPlayerTest : public GameAudioTest
{
protected:
    void SetUp() override
    {
        GameAudioTest::SetUp();
        m_Menu = &AddResourceClip(Music::kMenuTrack, MakeClipFromWav(TwoToneWav()));
        for (const Music::AreaTracks& tracks : Music::kAreaTracks)
        {
            m_Leads.push_back(&AddClip(tracks.lead, 880.0f));
            m_Delayed.push_back(&AddClip(tracks.delayed));
        }
        // Outside the menus the area picks the tracks, so it needs a value from 1 to 6 before
        // SelectTrack or Refresh can find any.
        GameDataManager::GetInstance()->AreaIndex = 1;
    }
    // The player takes the single-instance place as soon as its component is added, before any
    // frame. While another holds that place the new one destroys itself, so tests that make
    // several players clear s_Instance first. The two sources must be assigned before the first
    // frame or Refresh.
    MusicPlayer& MakePlayer(const char* name = "Music")
    {
        VornaEngine::GameObject& object = MakeManaged(name);
        MusicPlayer& player = *object.AddComponentOfType<MusicPlayer>();
        player.delayedSource = object.AddComponentOfType<ManagedSource>();
        player.leadSource = object.AddComponentOfType<ManagedSource>();
        return player;
    }
    // Changes the saved value and nothing else; a running player takes no notice until it is asked
    // to refresh.
    void SetMode(int32_t mode) { m_Store.SetInt(GameNames::Audio::kSoundSettingKey, mode); }
    // Both sources playing their scene's clips at volume 0.5, so that every change shows.
    static void PlayBoth(MusicPlayer& player)
    {
        // The clips must be chosen before the sources play. The volume 0.5 lies well above what
        // the fade-ins reach (about 0.02 and 0.1), so the start of a fade shows as a sharp drop.
        player.SelectTrack();
        for (ManagedSource* source : {player.delayedSource.Get(), player.leadSource.Get()})
        {
            source->SetVolume(0.5f);
            source->PlayNoDelay();
        }
    }

    VornaEngine::AudioClip* m_Menu = nullptr;
    std::vector<VornaEngine::AudioClip*> m_Leads;
    std::vector<VornaEngine::AudioClip*> m_Delayed;
};

TEST_F(MusicPlayerTest, ASecondPlayerDestroysItselfAndTheFirstKeepsPlaying)
{
    EnterScene(kLevelScene);
    SetMode(2);
    MusicPlayer& first = MakePlayer();
    EXPECT_EQ(MusicPlayer::GetInstance(), &first);
    first.Refresh();
    RunFrames(2);
    ASSERT_TRUE(first.leadSource->GetIsPlaying());
    VornaEngine::GameObject& second = MakeManaged("Music");
    second.AddComponentOfType<MusicPlayer>();
    // No frame has run since the component was added, so the second object is destroyed at once.
    // Its managed half is still held by the fixture, which is why it can be asked whether it is
    // alive.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&second));
    EXPECT_EQ(MusicPlayer::GetInstance(), &first);
    // Ten frames in all since the refresh, more than the six steps the lead's fade takes to pass
    // 0.02.
    RunFrames(8);
    EXPECT_TRUE(first.leadSource->GetIsPlaying());
    EXPECT_GE(first.leadSource->GetVolume(), 0.02f);
}

TEST_F(MusicPlayerTest, TheLeadFadeInAddsHalfTheFrameTimeEachFrameUpToItsNominalVolume)
{
    EnterScene(kLevelScene);
    SetMode(2);
    MusicPlayer& player = MakePlayer();
    player.Refresh();
    EXPECT_TRUE(player.get_LevelMusicPlaying());
    // Steps of 1/256 until the volume is no longer below 0.02: the sixth step, 0.0234375.
    for (const int step : {1, 2, 3, 4, 5, 6, 6, 6})
    {
        // The first step is taken inside Refresh, so the volume is read before a frame runs. Five
        // steps give 5/256 = 0.0195, still below 0.02, so a sixth follows and its overshoot stays.
        // Multiples of 1/256 are exact in a float, which allows the comparison without a
        // tolerance.
        EXPECT_EQ(player.leadSource->GetVolume(), float(step) * 0.5f * kFrame);
        RunFrames(1);
    }
    EXPECT_TRUE(player.leadSource->GetIsPlaying());
    EXPECT_FALSE(player.delayedSource->GetIsPlaying()) << "mode 2 stops the main track";
}

TEST_F(MusicPlayerTest, TheMenuFadeInStartsTwoSecondsIntoTheClipAndRisesOverSeventyFiveFrames)
{
    EnterScene(GameNames::Scenes::kTitle);
    SetMode(1);
    MusicPlayer& player = MakePlayer();
    player.SelectTrack();
    EXPECT_EQ(player.delayedSource->GetClip().Get(), m_Menu);
    player.StartFade();
    EXPECT_TRUE(player.get_MenuFading());
    // StartFade takes the first step itself, so step 1 is visible before any frame. Each step adds
    // 0.1/75, and the 75th reaches 0.1, about 0.59 s later.
    for (int frame = 1; frame <= 75; ++frame)
    {
        ASSERT_NEAR(player.delayedSource->GetVolume(), 0.1f * float(frame) / 75.0f, kTolerance) << frame;
        RunFrames(1);
    }
    RunFrames(5);
    EXPECT_NEAR(player.delayedSource->GetVolume(), 0.1f, kTolerance);
    // Heard: the part after the first 2 s.
    player.delayedSource->SetVolume(1.0f);
    // The clip has 440 Hz in its first 2 s and 660 Hz after them. Hearing the second tone and
    // almost nothing of the first proves where playback began; the volume is raised so that the
    // tone is well above the limit.
    const std::vector<float> heard = RenderOutput(8);
    EXPECT_GT(ToneAmplitude(heard, 660.0f), 0.2f);
    EXPECT_LT(ToneAmplitude(heard, 440.0f), 0.002f);
}

TEST_F(MusicPlayerTest, TheLevelFadeInWaitsFiveSecondsPausedThenRisesByASeventiethOfTheFrameTime)
{
    EnterScene(kLevelScene);
    SetMode(1);
    MusicPlayer& player = MakePlayer();
    player.Refresh();
    EXPECT_TRUE(player.get_LevelMusicPlaying());
    EXPECT_FALSE(player.get_MenuFading());
    // 5 s are 640 frames.
    RunFrames(639);
    EXPECT_EQ(player.delayedSource->GetVolume(), 0.0f);
    EXPECT_FALSE(player.delayedSource->GetIsPlaying()) << "started and paused while it waits";
    // Frame 640 ends the wait: the source plays and the first rising step is taken in that same
    // frame.
    RunFrames(1);
    ASSERT_TRUE(player.delayedSource->GetIsPlaying());
    const float first = player.delayedSource->GetVolume();
    // A step is 1/128/70, about 0.00011, so its tolerance is tighter than kTolerance.
    EXPECT_NEAR(first, kFrame / 70.0f, 1e-7f);
    RunFrames(1);
    EXPECT_NEAR(player.delayedSource->GetVolume() - first, kFrame / 70.0f, 1e-7f);
    // 0.1 is reached after 7 s (896 frames) of rising and kept.
    RunFrames(890);
    EXPECT_LT(player.delayedSource->GetVolume(), 0.1f);
    RunFrames(20);
    EXPECT_NEAR(player.delayedSource->GetVolume(), 0.1f, 0.0002f);
    const float reached = player.delayedSource->GetVolume();
    RunFrames(10);
    EXPECT_EQ(player.delayedSource->GetVolume(), reached);
}

TEST_F(MusicPlayerTest, TheQuickFadeOutStopsTheLevelFadeInWhetherItWaitsOrRises)
{
    EnterScene(kLevelScene);
    SetMode(1);
    // The level fade-in waits 640 frames. After 100 it is still waiting with the delayed source at
    // 0; after 1000 it has been rising for about 360 frames and stands near 0.04.
    for (const int framesBefore : {100, 1000})
    {
        SCOPED_TRACE(framesBefore);
        // Without this the player of the second pass would find the first one in place and destroy
        // itself.
        MusicPlayer::s_Instance = nullptr;
        MusicPlayer& player = MakePlayer();
        player.Refresh();
        RunFrames(framesBefore);
        const float leadBefore = player.leadSource->GetVolume();
        const float delayedBefore = player.delayedSource->GetVolume();
        player.FadeOutQuick();
        EXPECT_FALSE(player.get_LevelMusicPlaying());
        // The factor falls by 1/64 a frame: at once, to 0.5 after 31 more frames, to 0 after 63.
        EXPECT_NEAR(player.leadSource->GetVolume(), (1.0f - 2.0f * kFrame) * leadBefore, kTolerance);
        RunFrames(31);
        EXPECT_NEAR(player.leadSource->GetVolume(), 0.5f * leadBefore, 1e-5f);
        EXPECT_NEAR(player.delayedSource->GetVolume(), 0.5f * delayedBefore, 1e-5f);
        float last = player.delayedSource->GetVolume();
        // The loop must run past the moment a waiting fade-in would have begun. In the first pass
        // that is 540 frames after the fade-out, and 31 + 600 frames cover it, so a fade that was
        // not cancelled would show as a rising volume.
        for (int frame = 0; frame < 600; ++frame)
        {
            RunFrames(1);
            ASSERT_LE(player.delayedSource->GetVolume(), last) << frame;
            last = player.delayedSource->GetVolume();
        }
        EXPECT_EQ(player.leadSource->GetVolume(), 0.0f);
        EXPECT_EQ(player.delayedSource->GetVolume(), 0.0f);
    }
}

TEST_F(MusicPlayerTest, TheSlowFadeOutHoldsTheMusicFadeFlagForSeventyFiveFrames)
{
    EnterScene(kLevelScene);
    SetMode(1);
    MusicPlayer& player = MakePlayer();
    PlayBoth(player);
    // Both flags are set by hand to show which the fade-out clears: the menu flag at once, the
    // level flag when the fade ends.
    player.set_LevelMusicPlaying(true);
    player.set_MenuFading(true);
    GameDataManager& data = *GameDataManager::GetInstance();
    player.FadeOutForSceneChange();
    EXPECT_FALSE(player.get_MenuFading());
    // The fade subtracts a fixed amount and does not aim for silence: 0.1 from the delayed source
    // and 0.02 from the lead over 75 steps, the first of them in the call. From 0.5 they end at
    // 0.4 and 0.48.
    for (int frame = 1; frame <= 74; ++frame)
    {
        ASSERT_TRUE(data.IsMusicFadingOut) << frame;
        EXPECT_NEAR(player.delayedSource->GetVolume(), 0.5f - 0.1f * float(frame) / 75.0f, 1e-5f);
        EXPECT_NEAR(player.leadSource->GetVolume(), 0.5f - 0.02f * float(frame) / 75.0f, 1e-5f);
        RunFrames(1);
    }
    // All 75 steps are taken by now, yet the flags hold for one more frame. That frame clears both
    // and stops the delayed source, while the lead plays on.
    EXPECT_TRUE(data.IsMusicFadingOut);
    EXPECT_TRUE(player.get_LevelMusicPlaying());
    RunFrames(1);
    EXPECT_FALSE(data.IsMusicFadingOut);
    EXPECT_FALSE(player.get_LevelMusicPlaying());
    EXPECT_FALSE(player.delayedSource->GetIsPlaying());
    EXPECT_TRUE(player.leadSource->GetIsPlaying());
    EXPECT_NEAR(player.delayedSource->GetVolume(), 0.4f, 1e-5f);
}

// Both sources play at 0.5 before the refresh: a fade-in that starts shows as its first step, a
// stop as a source no longer playing, and a rule that does not apply as nothing changed.
TEST_F(MusicPlayerTest, RefreshRunsTheFirstRuleThatAppliesToModeSceneAndFlags)
{
    // The first four fields are the state before the refresh, the rest what is expected right
    // after it. lead and delayed are volumes.
    struct Row
    {
        int32_t mode;
        bool menu;
        bool menuFading;
        bool levelMusic;
        float lead;
        float delayed;
        bool leadPlaying;
        bool delayedPlaying;
        bool menuFadingAfter;
    };
    // The first step of each fade-in, as set by the refresh itself: about 0.0013 for the menu
    // track and 0.0039 for the lead.
    constexpr float kMenuStep = 0.1f / 75.0f;
    constexpr float kLeadStep = 0.5f * kFrame;
    // In a menu, mode 1 starts both fades, mode 2 the lead's alone, and a fade already flagged
    // blocks either. In a level, mode 1 starts the lead and leaves the delayed source paused at 0
    // for its wait. Mode 2 there stops the delayed source but leaves its volume at 0.5, unless
    // level music is already flagged. Mode 3 stops both sources in a level and changes nothing in
    // a menu, and mode 4 matches no rule.
    const Row rows[] = {
        {1, true, false, false, kLeadStep, kMenuStep, true, true, true},
        {1, true, true, false, 0.5f, 0.5f, true, true, true},
        {2, true, false, false, kLeadStep, 0.5f, true, true, false},
        {2, true, true, true, 0.5f, 0.5f, true, true, true},
        {3, true, false, false, 0.5f, 0.5f, true, true, false},
        {1, false, false, false, kLeadStep, 0.0f, true, false, false},
        {1, false, true, true, 0.5f, 0.5f, true, true, true},
        {2, false, false, false, kLeadStep, 0.5f, true, false, false},
        {2, false, false, true, 0.5f, 0.5f, true, true, false},
        {3, false, false, true, 0.5f, 0.5f, false, false, false},
        {4, false, false, false, 0.5f, 0.5f, true, true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << (row.menu ? " menu" : " level") << " fading " << row.menuFading
                                        << " level music " << row.levelMusic);
        // The scene comes before PlayBoth because the choice of clips depends on it.
        EnterScene(row.menu ? GameNames::Scenes::kLevelList : kLevelScene);
        SetMode(row.mode);
        MusicPlayer::s_Instance = nullptr;
        MusicPlayer& player = MakePlayer();
        PlayBoth(player);
        // The flags are set last, right before the refresh. No frame runs after it, so the checks
        // see its immediate effect and no later fade step.
        player.set_MenuFading(row.menuFading);
        player.set_LevelMusicPlaying(row.levelMusic);
        player.Refresh();
        EXPECT_NEAR(player.leadSource->GetVolume(), row.lead, kTolerance);
        EXPECT_NEAR(player.delayedSource->GetVolume(), row.delayed, kTolerance);
        EXPECT_EQ(player.leadSource->GetIsPlaying(), row.leadPlaying);
        EXPECT_EQ(player.delayedSource->GetIsPlaying(), row.delayedPlaying);
        EXPECT_EQ(player.get_MenuFading(), row.menuFadingAfter);
    }
}

TEST_F(MusicPlayerTest, TheMenuScenesPickTheAreaTrackByTheFirstMatchingUnlockFlag)
{
    EnterScene(GameNames::Scenes::kAreaMenu);
    MusicPlayer& player = MakePlayer();
    using namespace GameNames::Progress;
    // track counts from 1, like the areas, so m_Leads is read at track - 1.
    struct Row
    {
        std::vector<std::pair<const char*, int32_t>> flags;
        int track;
    };
    // The order of the rows matters, since one player goes through them all. With the area 2 flag
    // at 0 track 1 is chosen, and at 1 track 2, even if area 3 is flagged as well. The value 5 is
    // neither, so the choice moves on to the later areas. In the last row nothing matches and the
    // 6 is the clip left by the row before.
    const Row rows[] = {
        {{}, 1},
        {{{kUnlockArea2, 1}, {kUnlockArea3, 1}}, 2},
        {{{kUnlockArea2, 5}, {kUnlockArea3, 1}, {kUnlockArea6, 1}}, 3},
        {{{kUnlockArea2, 5}, {kUnlockArea5, 1}}, 5},
        {{{kUnlockArea2, 5}, {kUnlockArea6, 1}}, 6},
        {{{kUnlockArea2, 5}}, 6},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.track);
        // The store lives through the whole test, so flags from the previous row are set back to 0
        // first.
        for (const char* key : {kUnlockArea2, kUnlockArea3, kUnlockArea4, kUnlockArea5, kUnlockArea6})
            m_Store.SetInt(key, 0);
        for (const auto& [key, value] : row.flags)
            m_Store.SetInt(key, value);
        player.SelectTrack();
        EXPECT_EQ(player.delayedSource->GetClip().Get(), m_Menu);
        EXPECT_EQ(player.leadSource->GetClip().Get(), m_Leads[size_t(row.track - 1)]) << "no match keeps the clip";
    }
}

TEST_F(MusicPlayerTest, OutsideTheMenusTheAreaPicksBothTracksAndAnAreaOutsideOneToSixKeepsThem)
{
    EnterScene(kLevelScene);
    MusicPlayer& player = MakePlayer();
    GameDataManager& data = *GameDataManager::GetInstance();
    // Area 6 has to come last: the next loop expects its clips to be still in place.
    for (const int32_t area : {1, 4, 6})
    {
        data.AreaIndex = area;
        player.SelectTrack();
        EXPECT_EQ(player.leadSource->GetClip().Get(), m_Leads[size_t(area - 1)]);
        EXPECT_EQ(player.delayedSource->GetClip().Get(), m_Delayed[size_t(area - 1)]);
    }
    // One value just below and one just above the range; both leave index 5, the tracks of area 6.
    for (const int32_t area : {0, 7})
    {
        data.AreaIndex = area;
        player.SelectTrack();
        EXPECT_EQ(player.leadSource->GetClip().Get(), m_Leads[5]);
        EXPECT_EQ(player.delayedSource->GetClip().Get(), m_Delayed[5]);
    }
}

TEST_F(MusicPlayerTest, AMissingOrWrongTypeTrackLeavesTheSourceWithoutAClip)
{
    EnterScene(kLevelScene);
    MusicPlayer& player = MakePlayer();
    GameDataManager::GetInstance()->AreaIndex = 1;
    // With a clip in place first, the nulls at the end show that a failed lookup removes the old
    // clip.
    player.SelectTrack();
    ASSERT_NE(player.leadSource->GetClip().Get(), nullptr);
    // The container is looked up by lower-case path; area 1's tracks give way to others.
    ClearResources();
    // Covers two failures at once: the lead's path now leads to an object of another type, and the
    // delayed track's path leads to nothing.
    AddNonClip(Music::kAreaTracks[0].lead);
    player.SelectTrack();
    EXPECT_EQ(player.leadSource->GetClip().Get(), nullptr);
    EXPECT_EQ(player.delayedSource->GetClip().Get(), nullptr);
}

TEST_F(MusicPlayerTest, AudioModesStopSourcesAndSetTheToolkitSoundVolume)
{
    EnterScene(kLevelScene);
    MusicPlayer& player = MakePlayer();
    PlayBoth(player);
    // Mode 2 silences the delayed source alone and keeps the toolkit's sounds; mode 3 then stops
    // the lead and mutes the toolkit too.
    player.ApplyAudioMode(2);
    EXPECT_FALSE(player.delayedSource->GetIsPlaying());
    EXPECT_TRUE(player.leadSource->GetIsPlaying());
    EXPECT_EQ(XeloTools::GetSoundVolume(), 1.0f);
    player.ApplyAudioMode(3);
    EXPECT_FALSE(player.leadSource->GetIsPlaying());
    EXPECT_EQ(XeloTools::GetSoundVolume(), 0.0f);
    // An unknown mode leaves the volume at the 0 that mode 3 set.
    player.ApplyAudioMode(7);
    EXPECT_EQ(XeloTools::GetSoundVolume(), 0.0f);
    // The saved mode, which Refresh goes by, is made to agree with the mode passed below. The
    // stale menu flag must be cleared on the way to the lead playing again.
    SetMode(1);
    player.set_MenuFading(true);
    player.ApplyAudioMode(1);
    EXPECT_FALSE(player.get_MenuFading());
    EXPECT_TRUE(player.get_LevelMusicPlaying());
    EXPECT_TRUE(player.leadSource->GetIsPlaying());
    EXPECT_EQ(XeloTools::GetSoundVolume(), 1.0f);
}

TEST_F(MusicPlayerTest, TheAudioModeButtonCyclesTheSavedModeThroughThePlayerAndNamesIt)
{
    EnterScene(kLevelScene);
    MusicPlayer& player = MakePlayer();
    PlayBoth(player);
    AudioModeSetting& setting = *MakeManaged("AudioModeButton").AddComponentOfType<AudioModeSetting>();
    setting.label = MakeManaged("AudioModeLabel").AddComponentOfType<LocalizedTerm>();
    // Reads the label's term anew at each call, so it can be used after every press.
    const auto term = [&] { return std::string(System::String::ToUTF8(setting.label->term.Get()).c_str()); };
    // Nothing saved reads as 0, the first mode.
    setting.Cycle();
    // Counting from the first mode, one press saves mode 2. The default of -1 would show if
    // nothing had been written. Terms are indexed by mode - 1, so mode 2 reads entry 1.
    EXPECT_EQ(m_Store.GetInt(GameNames::Audio::kSoundSettingKey, -1), 2);
    EXPECT_EQ(term(), GameNames::Settings::kAudioModeTerms[1]);
    EXPECT_FALSE(player.delayedSource->GetIsPlaying());
    // Three more presses go once round, with 3 wrapping to 1. Mode 3 alone mutes the toolkit.
    for (const int32_t expected : {3, 1, 2})
    {
        setting.Cycle();
        EXPECT_EQ(m_Store.GetInt(GameNames::Audio::kSoundSettingKey, -1), expected);
        EXPECT_EQ(term(), GameNames::Settings::kAudioModeTerms[expected - 1]);
        EXPECT_EQ(XeloTools::GetSoundVolume(), expected == 3 ? 0.0f : 1.0f) << expected;
    }
    // A value outside the modes changes nothing, in the cycle or the label.
    SetMode(7);
    // The label still shows the term of mode 2 from the last press, which is why entry 1 is
    // expected again.
    setting.Cycle();
    setting.RefreshLabel();
    EXPECT_EQ(m_Store.GetInt(GameNames::Audio::kSoundSettingKey, -1), 7);
    EXPECT_EQ(term(), GameNames::Settings::kAudioModeTerms[1]);
    // An unsaved 0 and mode 1 share the first term.
    for (const int32_t stored : {0, 1, 2, 3})
    {
        SetMode(stored);
        setting.RefreshLabel();
        EXPECT_EQ(term(), GameNames::Settings::kAudioModeTerms[stored == 0 ? 0 : stored - 1]) << stored;
    }
}

TEST_F(MusicPlayerTest, TheSavedSilentModeMutesTheToolkitFromThePlayersFirstFrame)
{
    for (const int32_t mode : {1, 3})
    {
        SCOPED_TRACE(mode);
        // Full volume is restored before each pass, so a 0 afterwards can come from the new player
        // alone.
        XeloTools::SetSoundVolume(1.0f);
        SetMode(mode);
        MusicPlayer::s_Instance = nullptr;
        MakePlayer();
        // No refresh or mode call is made here: the player applies the saved mode by itself during
        // this frame.
        RunFrames(1);
        EXPECT_EQ(XeloTools::GetSoundVolume(), mode == 3 ? 0.0f : 1.0f);
    }
}

TEST_F(MusicPlayerTest, TheSecondSourcePlaysOnlyFromDisabledAndStopsDisabled)
{
    EnterScene(kLevelScene);
    MusicPlayer& player = MakePlayer();
    PlayBoth(player);
    // The source is enabled, so the call must not restart the fade; that would drop the volume
    // from 0.5 to 1/256.
    player.PlaySecond();
    EXPECT_NEAR(player.leadSource->GetVolume(), 0.5f, kTolerance) << "enabled: nothing";
    player.set_LevelMusicPlaying(true);
    // Stopping the second source also disables it, which is the state PlaySecond needs in order to
    // act.
    player.StopSecond();
    EXPECT_FALSE(player.leadSource->GetEnabled());
    EXPECT_FALSE(player.get_LevelMusicPlaying());
    player.PlaySecond();
    EXPECT_TRUE(player.leadSource->GetEnabled());
    // The volume is the first step of the lead's fade-in, so playing again starts the fade from
    // the bottom.
    EXPECT_EQ(player.leadSource->GetVolume(), 0.5f * kFrame);
    player.set_MenuFading(true);
    // Each stop clears the flag that goes with its source: the menu flag here, the level flag in
    // StopSecond. StopAll clears the level flag as well.
    player.StopFirst();
    EXPECT_FALSE(player.get_MenuFading());
    EXPECT_FALSE(player.delayedSource->GetIsPlaying());
    player.StopAll();
    EXPECT_FALSE(player.leadSource->GetIsPlaying());
    EXPECT_FALSE(player.get_LevelMusicPlaying());
}

// The refresh's two callers: the button after a mode change and a level's start.
TEST_F(MusicPlayerTest, TheRefreshButtonAndTheLevelsRefresherRefreshTheOnePlayer)
{
    EnterScene(kLevelScene);
    SetMode(2);
    MusicRefreshButton& button = *MakeManaged("Button").AddComponentOfType<MusicRefreshButton>();
    // This relies on no player being left from an earlier test; the fixture's TearDown clears the
    // instance.
    EXPECT_THROW(button.OnClick(), Managed::Thrown<System::NullReferenceException>) << "no player yet";
    MusicPlayer& player = MakePlayer();
    button.OnClick();
    EXPECT_TRUE(player.get_LevelMusicPlaying());
    EXPECT_EQ(player.leadSource->GetVolume(), 0.5f * kFrame);
    // Clears the level flag and stops the lead, so that the checks below can be met only by a new
    // refresh.
    player.StopAll();
    MakeManaged("Refresher").AddComponentOfType<MusicRefresher>();
    // The refresher acts when its component starts, which takes one frame; the button acts within
    // the click.
    RunFrames(1);
    EXPECT_TRUE(player.get_LevelMusicPlaying());
    EXPECT_TRUE(player.leadSource->GetIsPlaying());
}
}
