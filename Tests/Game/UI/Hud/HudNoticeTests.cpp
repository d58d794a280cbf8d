// The notice panel on a frozen clock: one notice in flight on real time, the queue drained first
// in, first out, suppression, the highlight tint and the routine's argument check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "Tests/Game/UI/Hud/HudTestScene.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/UITweenBase.h"

namespace
{
// Drives the HUD's notice slot frame by frame and checks its label, tween direction, busy flag and
// waiting queue. A notice asked for while the slot is free starts at once; later ones wait in the
// data object's list and are taken one by one in Update. The game clock is stopped, so whatever
// moves here moves on real time, 0.125 s a frame. The derived hint fixture adds a level, its flags
// and its texts on top of the same set-up.
class HudNoticeTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        GetTimeManager().SetTimeScale(0.0f);
    }
    // The label shows capitals, so "First" is expected as "FIRST"; the queue keeps the text as it
    // was given.
    std::string Notice() const { return LabelText(m_UI->noticeLabel.Get()); }
    static Managed::Ref<System::String> Str(const char* text) { return System::String::New(text); }
};

TEST_F(HudNoticeTest, OneNoticeAtATimeOnRealTimeAndTheQueueInOrder)
{
    m_UI->ShowNotice(Str("First").Get(), 0.0f);
    m_UI->ShowNotice(Str("Second").Get(), 0.0f);
    m_UI->ShowNotice(Str("Third").Get(), 0.3f);
    EXPECT_TRUE(m_UI->noticeShowing);
    // The first notice took the free slot without passing through the queue, so only the other two
    // wait.
    ASSERT_EQ(2u, m_Data->PendingNotices.size());
    EXPECT_EQ(0.3f, m_Data->PendingNotices[1].second);
    // Frames of 0.125 s on a frozen game clock. The first leaves on frame 8 (0 s + 1 s) and frees
    // the slot on frame 12 (0.5 s later); the next starts on frame 13 and shows on 14. Hidden at
    // once after frame 16, it frees the slot 0.2 s later (frame 18); the third starts on frame 19
    // and shows after its 0.3 s (frame 22), leaving 1.3 s after it started (frame 30).
    struct Step
    {
        int frame;
        const char* text;
        // The tween's direction after that frame: 1 sliding in, -1 sliding out. The label keeps
        // its old text while out, so at frame 13 the second notice holds the slot but "FIRST" is
        // still read.
        int32_t direction;
        bool showing;
        size_t queued;
    };
    // Waits end on the first frame at or past their time: 0.2 s takes two frames, 0.3 s three and
    // 1.3 s eleven (1.375 s), which puts the last exit at 19 + 11 = 30.
    const Step steps[] = {
        {1, "FIRST", 1, true, 2},   {7, "FIRST", 1, true, 2},   {8, "FIRST", -1, true, 2},   {11, "FIRST", -1, true, 2},
        {12, "FIRST", -1, false, 2}, {13, "FIRST", -1, true, 1}, {14, "SECOND", 1, true, 1}, {16, "SECOND", -1, true, 1},
        {17, "SECOND", -1, true, 1}, {18, "SECOND", -1, false, 1}, {19, "SECOND", -1, true, 0}, {21, "SECOND", -1, true, 0},
        {22, "THIRD", 1, true, 0},  {29, "THIRD", 1, true, 0},  {30, "THIRD", -1, true, 0},
    };
    int frame = 0;
    for (const Step& step : steps)
    {
        // The count carries over between steps, so going from the step at 1 to the one at 7 runs
        // six frames. Inside the body frame + 1 is the number of the frame just run.
        for (; frame < step.frame; ++frame)
        {
            RunFrames(1);
            if (frame + 1 == 16)
                m_UI->HideNoticeNow();
        }
        EXPECT_EQ(step.text, Notice()) << step.frame;
        EXPECT_EQ(step.direction, m_UI->noticeTween->GetDirection()) << step.frame;
        EXPECT_EQ(step.showing, m_UI->noticeShowing) << step.frame;
        EXPECT_EQ(step.queued, m_Data->PendingNotices.size()) << step.frame;
    }
}

TEST_F(HudNoticeTest, SuppressedNoticesAreDroppedAndAMenuPanelHoldsTheQueue)
{
    m_UI->suppressNotices = true;
    m_UI->ShowNotice(Str("Dropped").Get(), 0.0f);
    EXPECT_FALSE(m_UI->noticeShowing);
    m_UI->suppressNotices = false;
    // Put straight into the list, so that only Update can start it.
    m_Data->PendingNotices.emplace_back(Str("Queued"), 0.0f);
    m_UI->panelBusy = true;
    RunFrames(3);
    EXPECT_FALSE(m_UI->noticeShowing);
    m_UI->panelBusy = false;
    // One frame takes the entry from the queue, the next writes its text.
    RunFrames(2);
    EXPECT_EQ("QUEUED", Notice());
    // Emptied by the data list request.
    m_Data->PendingNotices.emplace_back(Str("Later"), 0.0f);
    m_UI->GetDataList();
    EXPECT_TRUE(m_Data->PendingNotices.empty());
}

TEST_F(HudNoticeTest, AHighlightedNoticeTakesTheTintOnceAndLeavesWhite)
{
    m_Data->PendingHighlight = true;
    // With no wait the label is tinted within the call itself, so the colour is read before a
    // frame has run. The pending highlight is used up by this one notice.
    m_UI->ShowNotice(Str("Best").Get(), 0.0f);
    const VornaEngine::Color tint = m_UI->noticeLabel->GetColor();
    EXPECT_FLOAT_EQ(221.0f / 255.0f, tint.r);
    EXPECT_FLOAT_EQ(91.0f / 255.0f, tint.g);
    EXPECT_FLOAT_EQ(77.0f / 255.0f, tint.b);
    EXPECT_EQ(1.0f, tint.a);
    EXPECT_FALSE(m_Data->PendingHighlight);
    // An undelayed notice frees the slot on frame 12, so 17 frames are well past its end. Green
    // tells the tint (91/255, about 0.36) from white (1).
    RunFrames(17);
    EXPECT_FALSE(m_UI->noticeShowing);
    EXPECT_EQ(1.0f, m_UI->noticeLabel->GetColor().g);
}

TEST_F(HudNoticeTest, ANoticeTextThatIsNotTextRaisesInvalidCast)
{
    Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(2);
    args->SetRef(0, Managed::Box<int32_t>(5).Get());
    args->SetRef(1, Managed::Box(0.0f).Get());
    // Arguments are text, then delay. Making the routine checks nothing; the cast fails on its
    // first step, which is why only MoveNext stands inside the expectation.
    Managed::Enumerator routine = m_UI->ShowNoticeRoutine(args.Get());
    EXPECT_THROW(routine.Get()->MoveNext(), Managed::Thrown<System::InvalidCastException>);
}
}

namespace
{
TEST_F(HudNoticeTest, ARiderNoticeEndsTheShowingOneAndFollowsItOnceItIsGone)
{
    m_UI->ShowNotice(Str("Old").Get(), 0.0f);
    RunFrames(1);
    m_UI->ShowRiderNotice(Str("Bail").Get());
    EXPECT_EQ(int32_t(PlayDirection::Reverse), m_UI->noticeTween->GetDirection());
    ASSERT_EQ(1u, m_Data->PendingNotices.size());
    // 0.2 s to leave (two frames), the next Update takes it, the frame after shows it.
    RunFrames(3);
    EXPECT_EQ("OLD", Notice());
    RunFrames(1);
    EXPECT_EQ("BAIL", Notice());
    m_UI->suppressNotices = true;
    m_UI->ShowRiderNotice(Str("Dropped").Get());
    EXPECT_TRUE(m_Data->PendingNotices.empty());
    // Suppression is tested before the showing notice is sent away: "BAIL" stays up, still sliding
    // forward.
    EXPECT_EQ(int32_t(PlayDirection::Forward), m_UI->noticeTween->GetDirection());
}

TEST_F(HudNoticeTest, ANoticeShownOnceEmptiesTheQueueAndCannotRepeatWhileUp)
{
    m_UI->ShowNotice(Str("Old").Get(), 0.0f);
    m_UI->ShowNotice(Str("Queued").Get(), 0.0f);
    m_UI->ShowNoticeOnce(Str("Once").Get());
    // The flag is set as soon as the notice is queued, before it has been shown, so the second
    // call below adds nothing.
    EXPECT_TRUE(m_UI->onceNoticeShown);
    ASSERT_EQ(1u, m_Data->PendingNotices.size());
    EXPECT_EQ("Once", System::String::ToUTF8(m_Data->PendingNotices[0].first.Get()));
    m_UI->ShowNoticeOnce(Str("Again").Get());
    EXPECT_EQ(1u, m_Data->PendingNotices.size());
}
}

namespace
{
class HudObjectiveHintTest : public HudNoticeTest
{
protected:
    void SetUp() override
    {
        HudNoticeTest::SetUp();
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        // Kept in memory: never synced, so no file is written.
        GetCloudMirrorFileStore().SetFilePath("/nonexistent/vorna-hud-mirror");
        SetPlayerPreferenceStore(&m_Preferences);
        m_Data->ActiveLevelKey = Str("lvl_3_7");
        m_Data->CurrentLevelData = Managed::New<LevelRecord>();
        m_Data->CurrentLevelData->areaNumber = 3;
        m_Data->CurrentLevelData->levelNumber = 7;
        for (int32_t step = 0; step < 4; ++step)
        {
            // The 3 and 7 in the term match the area and level numbers set above, and the flags'
            // prefix matches the active level key; change them together.
            const std::string term = std::string("hint_3_7") + GameNames::Hud::kHintStepSuffixes[step];
            Localization::Set(Str("English").Get(), Str(term.c_str()).Get(), Str(("Step " + std::to_string(step + 1)).c_str()).Get());
        }
    }
    void TearDown() override
    {
        // Runs while the test's own stores are still installed, so that only their values are
        // deleted. The store pointer must then be cleared before m_Preferences is destroyed with
        // the fixture.
        CloudPrefs::DeleteAll();
        Localization::Clear();
        SetPlayerPreferenceStore(nullptr);
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        HudNoticeTest::TearDown();
    }
    // Marks an objective as met, with step from 0 to 3.
    void SetFlag(int32_t step)
    {
        CloudPrefs::SetInt(Str((std::string("lvl_3_7") + GameNames::Hud::kObjectiveFlagSuffixes[step]).c_str()).Get(), 1);
    }

    std::string m_PreviousMirror;
    InMemoryPlayerPreferenceStore m_Preferences;
};

TEST_F(HudObjectiveHintTest, TheHintOfTheFirstUnmetObjectiveStaysUntilHidden)
{
    // Step 0 is met, so the first unmet one is index 1, whose text is "Step 2".
    SetFlag(0);
    m_UI->ShowObjectiveHint();
    EXPECT_TRUE(m_UI->noticeShowing);
    // The slot is taken at once, but the text comes only on the third frame (0.375 s), after the
    // hint's own delay.
    RunFrames(2);
    EXPECT_EQ("", Notice());
    RunFrames(1);
    EXPECT_EQ("STEP 2", Notice());
    // No hide routine: it stays, and queued notices wait behind it.
    m_UI->ShowNotice(Str("Later").Get(), 0.0f);
    // Five seconds, far beyond the one second after which an ordinary notice leaves.
    RunFrames(40);
    EXPECT_EQ("STEP 2", Notice());
    EXPECT_EQ(1u, m_Data->PendingNotices.size());
}

TEST_F(HudObjectiveHintTest, AllObjectivesMetShowNoHint)
{
    for (int32_t step = 0; step < 4; ++step)
        SetFlag(step);
    m_UI->ShowObjectiveHint();
    EXPECT_FALSE(m_UI->noticeShowing);
    // Longer than the hint's delay, so a hint that was merely late would show up here.
    RunFrames(5);
    EXPECT_EQ("", Notice());
}
}

namespace
{
TEST_F(HudNoticeTest, TheHintSlidesInAgainOnlyOnAnObjectiveLevelWithNoticesOff)
{
    struct Case
    {
        bool suppressed;
        int32_t objective;
        bool shows;
    };
    // Each of the last two cases breaks one condition: notices not suppressed, then objective 0.
    for (const Case& c : {Case {true, 2, true}, Case {false, 2, false}, Case {true, 0, false}})
    {
        // The cases share one panel, and the first leaves the slot taken and the delay set;
        // without this reset the later ones would read its results.
        m_UI->noticeShowing = false;
        m_UI->noticeTween->delay = 0.0f;
        m_UI->suppressNotices = c.suppressed;
        m_UI->currentObjective = c.objective;
        m_UI->ReshowObjectiveHint();
        EXPECT_EQ(c.shows, m_UI->noticeShowing) << c.suppressed << c.objective;
        EXPECT_EQ(c.shows ? GameNames::Hud::kHintDelay : 0.0f, m_UI->noticeTween->delay) << c.suppressed << c.objective;
    }
}
}
