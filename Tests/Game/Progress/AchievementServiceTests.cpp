/*
 * Checks how finished combos, counters and loaded achievements turn into reports to the game
 * service. AchievementService collects earned ids and counters, SyncAchievements sends them
 * through GameCenterBinding, and the session's record is then read back as text. Answers travel
 * the other way as events that become available at a frame boundary and are then dispatched to the
 * binding's static delegates. Those delegates, the platform override and the session outlive a
 * test case, so the fixture resets them after each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Scoring/ComboRecord.h"
#include "Game/Services/GameCenterBinding.h"
#include "Game/Services/GameCenterLogin.h"
#include "Platform/GameServices/GameCenterService.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/TestPreferences.h"

using Managed::Ref;

namespace
{
// Sets flipsB and the trick types in order; the remaining counters keep their defaults, and a test
// that needs them sets them afterwards.
Ref<ComboRecord> Combo(int32_t flipsB, std::initializer_list<int32_t> tricks)
{
    Ref<ComboRecord> combo = Managed::New<ComboRecord>();
    combo->flipsB = flipsB;
    for (int32_t type : tricks)
    {
        Ref<TrickInfo> trick = Managed::New<TrickInfo>();
        trick->Type = type;
        combo->tricks->Add(trick);
    }
    return combo;
}

// Takes raw pointers but stores references. A call such as Combos({Combo(1, {10}).Get()}) works
// because the temporary combo lives until the end of the full expression, by which time the list
// holds it.
Ref<ComboRecord::List> Combos(std::initializer_list<ComboRecord*> combos)
{
    Ref<ComboRecord::List> list = Managed::New<ComboRecord::List>();
    for (ComboRecord* combo : combos)
        list->Add(Ref<ComboRecord>(combo));
    return list;
}

// Installed as the console hook while the damaged achievements file is read; it prints nothing
// itself and returns false for every message.
bool QuietAchievementConsole(int, const char*, va_list)
{
    return false;
}

// A service with one goal (sequences A, B, C of one combo each), over a mirror, an
// achievements file and a game-services session of the case's own.
class AchievementServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Preferences.Open("vorna-achievements"));
        // The path lies in the folder that Open has just made, so this has to follow it. The
        // session is reset after that, so that no report of an earlier case is counted.
        SetGameCenterAchievementsFile(m_Preferences.Folder() + "/achievements");
        ResetGameCenterSession();
        m_Service = Managed::New<AchievementService>();
        Ref<AchievementGoal> goal = Managed::New<AchievementGoal>();
        goal->achievementId = System::String::New("bmx.goal.triple");
        m_A = Combo(1, {10});
        m_B = Combo(2, {11, 12});
        m_C = Combo(3, {});
        goal->comboA = Combos({m_A.Get()});
        goal->comboB = Combos({m_B.Get()});
        goal->comboC = Combos({m_C.Get()});
        // The service gets a single goal, so one earned id is the most that the sequences can
        // produce.
        m_Service->goals = System::Array::NewOf<Ref<AchievementGoal>>(1);
        m_Service->goals->SetRef(0, goal.Get());
    }
    // The delegates are static and would otherwise call into a service of a finished case. The
    // platform override goes back to -1, and the achievements file is detached before the
    // preferences are closed.
    void TearDown() override
    {
        AchievementService::s_LoadedAchievements = nullptr;
        GameCenterBinding::SetPlatformForTests(-1);
        GameCenterBinding::s_PlayerAuthenticated = nullptr;
        GameCenterBinding::s_AchievementsLoaded = nullptr;
        ResetGameCenterSession();
        SetGameCenterAuthenticationFails(false);
        SetGameCenterAchievementsFile("");
        m_Preferences.Close();
    }

    // Lists the reports since the last session reset in the order they were sent, with the
    // percentage cut to a whole number, so 25.0 reads as "25".
    static std::vector<std::string> Reported()
    {
        std::vector<std::string> reports;
        for (const GameCenterAchievementRecord& report : GetGameCenterRecord().reports)
            reports.push_back(report.identifier + " " + std::to_string(int(report.percentComplete)));
        return reports;
    }

    // The frame boundary, then the binding's event manager.
    static void NextFrame()
    {
        // The frame step has to come first: it makes the queued answers available, and the
        // dispatch then hands them to the delegates. A dispatch without the step delivers nothing,
        // as the loading test shows.
        GameCenterNextFrame();
        GameCenterBinding::DispatchEvents();
    }

    TestPreferences m_Preferences;
    Ref<AchievementService> m_Service;
    Ref<ComboRecord> m_A, m_B, m_C;
};

TEST_F(AchievementServiceTest, ThreeSequencesInOneAttemptEarnTheGoalOnce)
{
    // A restart between the sequences starts them over.
    m_Service->CheckAchievement(Combos({Combo(1, {10}).Get()}).Get());
    // A and B have matched by now, and clearing the flags forgets both, so C alone in the next
    // check earns nothing. The combos are built afresh each time, which shows that matching goes
    // by content and not by identity.
    m_Service->CheckAchievement(Combos({Combo(2, {11, 12}).Get()}).Get());
    m_Service->ClearPendingFlags();
    m_Service->CheckAchievement(Combos({Combo(3, {}).Get()}).Get());
    EXPECT_TRUE(m_Service->earnedIds.empty());
    // Three separate checks of the next attempt, the last one twice.
    m_Service->ClearPendingFlags();
    m_Service->CheckAchievement(Combos({Combo(1, {10}).Get()}).Get());
    m_Service->CheckAchievement(Combos({Combo(2, {11, 12}).Get()}).Get());
    EXPECT_TRUE(m_Service->earnedIds.empty());
    m_Service->CheckAchievement(Combos({Combo(3, {}).Get()}).Get());
    // C matches again after the goal is complete, yet its id must appear once.
    m_Service->CheckAchievement(Combos({Combo(3, {}).Get()}).Get());
    ASSERT_EQ(1u, m_Service->earnedIds.size());
    m_Service->SyncAchievements();
    EXPECT_EQ(std::vector<std::string> {"bmx.goal.triple 100"}, Reported());
}

TEST_F(AchievementServiceTest, CombosMatchByTheirCountersAndTricks)
{
    struct Case
    {
        Ref<ComboRecord> other;
        bool matches;
    };
    // Whole and half turns are compared as one sum: 4 turns and 3 halves make 11 halves, and so do
    // 5 turns and 1 half. That is why the record named halves matches although both of its fields
    // differ.
    Ref<ComboRecord> base = Combo(5, {1, 2});
    base->turnsPlus = 4;
    base->halfTurnsPlus = 3;
    Ref<ComboRecord> halves = Combo(5, {1, 2});
    halves->turnsPlus = 5;
    halves->halfTurnsPlus = 1;
    // The first row has the same flips and tricks as the base but no turns, 0 halves against 11,
    // and so does not match.
    const Case cases[] = {
        {Combo(5, {1, 2}), false}, {halves, true}, {Combo(5, {2, 1}), false}, {Combo(5, {1}), false}, {Combo(6, {1, 2}), false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.matches, ComboRecord::Matches(base.Get(), test.other.Get()));
    // A goal sequence left null asks for nothing and matches an empty attempt, while a sequence
    // with one combo is not met by an attempt with none.
    EXPECT_TRUE(AchievementService::ComboMatches(nullptr, Combos({}).Get()));
    EXPECT_FALSE(AchievementService::ComboMatches(Combos({base.Get()}).Get(), Combos({}).Get()));
    EXPECT_FALSE(ComboRecord::Matches(base.Get(), nullptr));
}

TEST_F(AchievementServiceTest, CountersAddToTheirTotalsAndReportTheirPercent)
{
    using GameNames::Achievements::kCumulative;
    // The percentage is the running total against the achievement's target, 250 giving 25, while a
    // total of 1 stays below one percent and is still reported, as 0. The third counter is left at
    // zero and must produce no report.
    m_Service->counterA = 1;
    m_Service->counterB = 250;
    m_Service->SyncAchievements();
    EXPECT_EQ((std::vector<std::string> {std::string(kCumulative[0].identifier) + " 0", std::string(kCumulative[1].identifier) + " 25"}),
              Reported());
    EXPECT_EQ(250, CloudPrefs::GetInt(System::String::New(kCumulative[1].totalKey).Get()));
    // Without a clear, a second sync adds the same counters again.
    m_Service->SyncAchievements();
    EXPECT_EQ(500, CloudPrefs::GetInt(System::String::New(kCumulative[1].totalKey).Get()));
    EXPECT_EQ(2, CloudPrefs::GetInt(System::String::New(kCumulative[0].totalKey).Get()));
    EXPECT_EQ(0, CloudPrefs::GetInt(System::String::New(kCumulative[2].totalKey).Get()));
    // Two syncs have asked for two loads of the achievement list.
    EXPECT_EQ(2, GetGameCenterRecord().loads);
}

TEST_F(AchievementServiceTest, AnAchievementLoadedAtAHundredIsNotSentAgain)
{
    GameCenterReportAchievement("bmx.goal.triple", 100.0f);
    GameCenterReportAchievement("bmx.other", 40.0f);
    // Forgets the reports made so far, while the achievements file keeps both lines. The later
    // load reads them from there, and Reported() starts out empty.
    ResetGameCenterSession();
    Ref<VornaEngine::GameObject> holder = Managed::New<VornaEngine::GameObject>();
    Ref<AchievementService> service = holder->AddComponentOfType<AchievementService>();
    service->Start();
    // The load is answered a frame later, not within the call.
    GameCenterBinding::DispatchEvents();
    EXPECT_FALSE(AchievementService::s_LoadedAchievements);
    NextFrame();
    ASSERT_TRUE(AchievementService::s_LoadedAchievements);
    EXPECT_EQ(2, AchievementService::s_LoadedAchievements->GetLength());
    // The loaded list has this one at 100, so the call sends nothing. The next is known at 40 and
    // goes out at 50, and the last is not in the list and goes out as new.
    AchievementService::ReportAchievement(System::String::New("bmx.goal.triple").Get(), 100);
    AchievementService::ReportAchievement(System::String::New("bmx.other").Get(), 50);
    AchievementService::ReportAchievement(System::String::New("bmx.new").Get(), 10);
    EXPECT_EQ((std::vector<std::string> {"bmx.other 50", "bmx.new 10"}), Reported());
    service->OnDisable();
    EXPECT_FALSE(GameCenterBinding::s_AchievementsLoaded);
    // TearDown does not clear this pointer, so it is dropped here before the component it refers
    // to is destroyed.
    AchievementService::s_Instance = nullptr;
    VornaEngine::Object::DestroyImmediateDefault(holder.Get());
}

TEST_F(AchievementServiceTest, TheAchievementsFileKeepsTheHighestPercentAndSkipsDamagedLines)
{
    GameCenterReportAchievement("bmx.a", 30.0f);
    // The lower value comes second, so keeping the last line instead of the highest would give 20.
    GameCenterReportAchievement("bmx.a", 20.0f);
    GameCenterReportAchievement("bmx.b", 100.0f);
    // An identifier with a space would break a line split at blanks, and it must not turn up among
    // the loaded achievements.
    GameCenterReportAchievement("two words", 5.0f);
    {
        // Appends behind the good lines: a single word, a percentage that is not a number, and a
        // line with a third field. The inner scope closes the stream, and so flushes it, before
        // the file is read again.
        std::ofstream file(m_Preferences.Folder() + "/achievements", std::ios::app);
        file << "garbage\nnan bmx.c\n12.5 bmx.d extra\n";
    }
    SetPrintConsoleHook(&QuietAchievementConsole);
    SetGameCenterAchievementsFile(m_Preferences.Folder() + "/achievements");
    GameCenterLoadAchievements();
    SetPrintConsoleHook(nullptr);
    GameCenterNextFrame();
    GameCenterEvent event;
    ASSERT_TRUE(TakeGameCenterEvent(event));
    ASSERT_EQ(kGameCenterAchievementsLoaded, event.kind);
    // Of everything reported and appended, bmx.a and bmx.b remain.
    ASSERT_EQ(2u, event.achievements.size());
    EXPECT_EQ("bmx.a", event.achievements[0].identifier);
    EXPECT_EQ(30.0f, event.achievements[0].percentComplete);
    EXPECT_EQ(100.0f, event.achievements[1].percentComplete);
    EXPECT_FALSE(TakeGameCenterEvent(event));
}

TEST_F(AchievementServiceTest, TheLoginSignsInOnEveryEnableAndOnlyOnTheServicesPlatforms)
{
    Ref<VornaEngine::GameObject> holder = Managed::New<VornaEngine::GameObject>();
    Ref<GameCenterLogin> login = holder->AddComponentOfType<GameCenterLogin>();
    login->OnEnable();
    EXPECT_TRUE(GameCenterIsPlayerAuthenticated());
    EXPECT_TRUE(GameCenterCompletionBannersShown());
    // Adding the component has already enabled it once, so the explicit OnEnable makes a second
    // subscription. Each OnDisable removes one, and after the last the delegate itself is null.
    EXPECT_EQ(2, GameCenterBinding::s_PlayerAuthenticated->GetInvocationCount());
    login->OnDisable();
    EXPECT_EQ(1, GameCenterBinding::s_PlayerAuthenticated->GetInvocationCount());
    login->OnDisable();
    VornaEngine::Object::DestroyImmediateDefault(holder.Get());
    EXPECT_FALSE(GameCenterBinding::s_PlayerAuthenticated);

    // A failing sign-in is the service's concern; elsewhere than 8 and 31 nothing is asked.
    ResetGameCenterSession();
    SetGameCenterAuthenticationFails(true);
    GameCenterBinding::AuthenticateLocalPlayer(true);
    EXPECT_FALSE(GameCenterIsPlayerAuthenticated());
    SetGameCenterAuthenticationFails(false);
    // On another platform the binding must return before it reaches the service: no sign-in, no
    // report and no load is recorded.
    GameCenterBinding::SetPlatformForTests(9);
    GameCenterBinding::AuthenticateLocalPlayer(true);
    GameCenterBinding::ReportAchievement(System::String::New("bmx.a").Get(), 10.0f);
    GameCenterBinding::GetAchievements();
    EXPECT_FALSE(GameCenterIsPlayerAuthenticated());
    EXPECT_TRUE(GetGameCenterRecord().reports.empty());
    EXPECT_EQ(0, GetGameCenterRecord().loads);
    GameCenterBinding::SetPlatformForTests(31);
    // The score is recorded on platform 31 although nobody has signed in since the reset.
    GameCenterBinding::ReportScore(1200, System::String::New("lvl_1_2").Get());
    EXPECT_EQ(1u, GetGameCenterRecord().scores.size());
}
}
