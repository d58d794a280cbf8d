// Game Center over the local service: the ranking rules of a board, answers without the
// service, progress reports against the cache, end signals one per frame, completions from the
// service's thread, and a leaderboard disposed while it loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "Platform/GameServices/GameCenterKit.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/GameCenter/GameCenterRequests.h"
#include "Runtime/GameCenter/GameCenterSupport.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/SocialObjects.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/ScriptHostEnvironmentForTests.h"
#include "Tests/ScriptedGraphicsClassesForTests.h"

namespace GameCenterFlow
{
// The listener class belongs to a small assembly of its own, and the same name,
// "GameCenterTests.dll", is handed to the script host environment further down. Change the two
// together.
VORNA_DECLARE_ASSEMBLY(GameCenterFlowAssembly)
VORNA_ASSEMBLY(GameCenterFlowAssembly, "GameCenterTests.dll")

// The scripts' callbacks: what each heard, in order, and the last array.
std::vector<std::string> s_Heard;

// Stands in for a script. Its methods are bound to delegates by Heard, and each call adds one
// string to s_Heard, so a test checks what was called, with what and in which order by comparing
// one vector.
class Listener : public System::Object
{
    VORNA_CLASS(Listener, System::Object)
public:
    void Bool(bool value) { s_Heard.push_back(value ? "true" : "false"); }
    // A null array is written down as "array -1", which keeps it apart from an empty one, "array
    // 0". The array itself goes into Last so a test can read its elements after the callback has
    // returned.
    void Array(System::Array* array)
    {
        s_Heard.push_back("array " + std::to_string(array != nullptr ? array->GetLength() : -1));
        Last = array;
    }
    // Shared by all listeners and replaced by each array callback, so it shows only the latest
    // answer. SetUp and TearDown both set it to null, which keeps one test's array out of the
    // next.
    static inline Managed::Ref<System::Array> Last;
};

// Heard looks methods up by these names at run time. A new kind of callback therefore needs a line
// here as well as a method in the class.
VORNA_CLASS_BEGIN(Listener, "GameCenterTests", "Listener", GameCenterFlowAssembly, Managed::kClassPublic)
    VORNA_METHOD(Bool);
    VORNA_METHOD(Array);
VORNA_CLASS_END
}

namespace
{
using namespace GameCenterRequests;
using namespace VornaEngine::SocialPlatforms;
using namespace VornaEngine::SocialPlatforms::GameCenter;

// Runs during static initialisation, before the tests start. The test framework takes ownership of
// the environment, so the pointer is never deleted here; the variable exists only to make the
// registration happen.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "GameCenterTests",
    &RegisterScriptedGraphicsClassesForTests,
    "GameCenterTests.dll"));

// Makes a delegate of the wanted callback type over a listener's method, "Bool" or "Array". The
// method has to fit the callback's signature, and the name has to be registered, because the
// result of the lookup is dereferenced unchecked.
template<class Callback>
Managed::Ref<Callback> Heard(const char* method)
{
    // A static in a template exists once for each Callback type, so the bool and the array
    // callbacks have different targets. That makes no difference to the tests, since s_Heard and
    // Last are shared by all listeners.
    static Managed::Ref<GameCenterFlow::Listener> s_Target = Managed::New<GameCenterFlow::Listener>();
    return Managed::Cast<Callback>(
        System::MulticastDelegate::Create(Callback::StaticClass(), s_Target.Get(), *s_Target->GetClass().FindMethod(method)).Get());
}

// In seconds: 10 * 86400 + 3600 = 867600, one hour into a day. A fixed time lets tests compare
// stored dates exactly and place scores in the day and week scopes without depending on when they
// run.
int64_t s_Now = 10 * 86400 + 3600;
int64_t TestClock()
{
    return s_Now;
}

// Works on a store of its own, without the fixture or the running service, and passes the time to
// each ranking by hand, so neither the service's clock nor its thread plays a part.
TEST(GameCenterRankingTest, BoardsRankByValueThenDateWithinTheirScopes)
{
    GameCenterStore store;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorna-gc-rank-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    store.SetFolders(folder.string(), folder.string());
    ASSERT_TRUE(store.Open());
    const std::string me = store.LocalPlayer().playerID;
    // The folder is needed only up to here. The player's id has been copied out, and the scores
    // below are added and ranked with the folder gone.
    std::filesystem::remove_all(folder);
    const int64_t now = 10 * 86400 + 3600;
    // The rows are chosen to collide. The local player has two scores, 50 today and 70 nine days
    // ago; f1 ties the 50 but 100 seconds earlier; p3's 5000000000 does not fit in 32 bits; and
    // p2's 999 on "street" would show up in the wrong place if boards were mixed.
    store.AddScore({"park", me, 50, now - 100});
    store.AddScore({"park", me, 70, now - 9 * 86400});
    store.AddScore({"park", "f1", 50, now - 200});
    store.AddScore({"park", "p2", 90, now - 2 * 86400});
    store.AddScore({"park", "p3", 5000000000LL, now - 30});
    store.AddScore({"street", "p2", 999, now});

    // maxRange counts all the players ranked in the scope, not the entries on the page, and
    // localRank is the local player's place even when the page leaves that player out. The second
    // case shows both: its page holds only p3, yet it expects 4 and 3.
    struct Case
    {
        const char* name;
        int32_t timeScope, playerScope, from, count;
        std::vector<std::string> order;
        uint32_t maxRange;
        int32_t localRank;
    };
    // For all time the bests are p3 5000000000, p2 90, the local player 70 and f1 50, so the local
    // player is third. Today drops p2's 90 and the old 70, leaving f1 and the local player tied at
    // 50 with f1 earlier. The week brings p2 back but not the 70, which puts the local player
    // fourth.
    const Case cases[] = {
        {"all time: each player's best, highest first", kGameCenterAllTime, kGameCenterAllPlayers, 1, 10, {"p3", "p2", me, "f1"}, 4, 3},
        {"the top-score range (1, 1) in scope 2", kGameCenterAllTime, kGameCenterAllPlayers, 1, 1, {"p3"}, 4, 3},
        {"today: a tie goes to the earlier date", kGameCenterToday, kGameCenterAllPlayers, 1, 10, {"p3", "f1", me}, 3, 3},
        {"this week leaves out the old 70", kGameCenterWeek, kGameCenterAllPlayers, 1, 10, {"p3", "p2", "f1", me}, 4, 4},
        {"a range past the first ranks", kGameCenterAllTime, kGameCenterAllPlayers, 3, 5, {me, "f1"}, 4, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameCenterScoreQuery query;
        query.board = "park";
        query.timeScope = c.timeScope;
        query.playerScope = c.playerScope;
        query.from = c.from;
        query.count = c.count;
        const GameCenterScorePage page = store.RankScores(query, now);
        std::vector<std::string> order;
        for (const GameCenterRankedScore& s : page.scores)
            order.push_back(s.score.playerID);
        EXPECT_EQ(c.order, order);
        EXPECT_EQ(c.maxRange, page.maxRange);
        ASSERT_TRUE(page.hasLocalPlayerScore);
        EXPECT_EQ(c.localRank, page.localPlayerScore.rank);
        // Ranks are places on the whole board and start at 1; they do not restart on each page. A
        // page asked for from 3 has to begin with rank 3.
        if (!page.scores.empty())
        {
            EXPECT_EQ(c.from, page.scores[0].rank);
        }
    }
    // Only the named players rank when ids are given.
    GameCenterScoreQuery named;
    // The scopes and the range keep their defaults. The answer is ordered by score, p2 with 90
    // before f1 with 50, although the ids are given the other way round, and the local player gets
    // no score because it is not among them.
    named.board = "park";
    named.hasPlayerIDs = true;
    named.playerIDs = {"f1", "p2"};
    const GameCenterScorePage page = store.RankScores(named, now);
    ASSERT_EQ(2u, page.scores.size());
    EXPECT_EQ("p2", page.scores[0].score.playerID);
    EXPECT_FALSE(page.hasLocalPlayerScore);
}

// The service, its store, the signal queue and the platform's statics are global to the process,
// so each test starts and ends by resetting them. A request passes through three stages that the
// helpers drive: the service completes it on its own thread, RunGameCenterCompletions does the
// main thread's part, and PopGameCenterCallback delivers one queued signal.
class GameCenterTest : public testing::Test
{
protected:
    // A platform with the local user asked for, as the cases that load through the service start.
    static Managed::Ref<GameCenterPlatform> PlatformWithLocalUser()
    {
        Managed::Ref<GameCenterPlatform> platform = Managed::New<GameCenterPlatform>();
        GameCenterPlatform::GetLocalUser();
        return platform;
    }
    void SetUp() override
    {
        // The process id in the name keeps test processes that run side by side from sharing a
        // folder.
        m_Folder = std::filesystem::temp_directory_path() / ("vorna-gc-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        // The service goes down before its folders, clock and switches change under it. The
        // support flags are refreshed only after the absent switch is cleared, since they are
        // worked out from it, and the queues and statics are emptied last, which drops whatever an
        // earlier test left behind.
        ShutdownGameCenterKit();
        GetGameCenterStore().SetFolders(m_Folder.string(), m_Folder.string());
        GetGameCenterStore().SetAchievementsPath("");
        SetGameCenterKitClock(&TestClock);
        SetGameCenterKitRequestsFail(false);
        SetGameCenterKitOlderForms(0);
        SetGameCenterKitAbsent(false);
        RefreshGameCenterSupport();
        ResetGameCenterRequestState();
        ClearGameCenterQueues();
        GameCenterPlatform::ResetStaticState();
        GameCenterFlow::s_Heard.clear();
        GameCenterFlow::Listener::Last = nullptr;
    }
    // Every completion and every queued signal, one a frame; the frames it took.
    static int32_t RunFrames()
    {
        // Counts only the frames that had a signal to deliver, so the result is the number of
        // signals delivered: two score reports give 2. The loop always runs 16 rounds, which is
        // also the most signals one call can deliver.
        int32_t frames = 0;
        for (int i = 0; i < 16; ++i)
        {
            // Completions that ask the service again (a photo after the sign-in) settle first,
            // so the signal they queue is counted on this frame, not popped unseen.
            Settle();
            const size_t queued = GetGameCenterQueuedCount();
            PopGameCenterCallback();
            if (queued > 0)
                ++frames;
        }
        return frames;
    }
    // The service stops first, so nothing is queued after the queues are cleared. The folder is
    // deleted last, once the store no longer points at it.
    void TearDown() override
    {
        ShutdownGameCenterKit();
        ClearGameCenterQueues();
        GameCenterPlatform::ResetStaticState();
        GameCenterFlow::Listener::Last = nullptr;
        SetGameCenterKitClock(nullptr);
        SetGameCenterKitOlderForms(0);
        SetGameCenterKitAbsent(false);
        GetGameCenterStore().SetFolders("", "");
        std::filesystem::remove_all(m_Folder);
    }
    // The service's completions and the main thread's parts of them, until every chain of
    // requests has run out.
    static void Settle()
    {
        // Running a completion may send a new request, so one wait is not enough. The loop ends on
        // the first pass that finds no completion to run. A wait that times out is a fatal
        // failure, but it returns only from this helper; the calling test goes on unless it
        // checks.
        do
        {
            ASSERT_TRUE(GameCenterKitWaitUntilIdle(10.0));
        } while (RunGameCenterCompletions() > 0);
    }
    // Looks at the next signal without taking it off the queue. An empty queue gives {"", 0}, so a
    // comparison with an expected signal fails instead of reading a null name. The name is copied
    // into a string and stays valid after the signal is popped.
    static std::pair<std::string, int32_t> Front()
    {
        const char* method = nullptr;
        int32_t code = 0;
        if (!PeekGameCenterCallback(method, code))
            return {"", 0};
        return {method, code};
    }

    // The service's players file (one player a line), read when the service restarts.
    void WritePlayers(const char* lines) const { std::ofstream(m_Folder / "GameCenterPlayers.txt") << lines; }
    // The service started again on the test's folder.
    void RestartService() const
    {
        // Files written by a test count only after this. Unlike SetUp it leaves the queues, the
        // platform's statics and the older-form switches as they are.
        ShutdownGameCenterKit();
        GetGameCenterStore().SetFolders(m_Folder.string(), m_Folder.string());
        RefreshGameCenterSupport();
    }
    static Managed::Ref<System::Array> Ids(std::initializer_list<const char*> ids)
    {
        // Callers pass Ids(...).Get() straight into a call. The temporary reference lives to the
        // end of that full expression, so the array is held for the length of the call.
        Managed::Ref<System::Array> array = System::Array::NewOf<Managed::Ref<System::String>>(int32_t(ids.size()));
        int32_t index = 0;
        for (const char* id : ids)
            array->SetRef(index++, System::String::New(id).Get());
        return array;
    }
    // The profiles a users request for the ids answers with, a frame later; empty, with a failure,
    // when anything else is heard.
    static std::vector<SocialUserProfile*> RequestUsers(GameCenterPlatform& platform, std::initializer_list<const char*> ids)
    {
        // Cleared so that the check for exactly one callback below is about this request alone.
        GameCenterFlow::s_Heard.clear();
        platform.RequestUsers(Ids(ids).Get(), Heard<GameCenterArrayCallback>("Array").Get());
        EXPECT_EQ(1, RunFrames());
        System::Array* answer = GameCenterFlow::Listener::Last.Get();
        // The length that was heard must match the array in Last, which ties the string and the
        // array to the same callback before the elements are read.
        if (GameCenterFlow::s_Heard.size() != 1 || answer == nullptr ||
            GameCenterFlow::s_Heard[0] != "array " + std::to_string(answer->GetLength()))
        {
            // A function that returns a value cannot use the ASSERT macros, so the failure is
            // recorded by hand and an empty vector is returned. Callers that expect users assert
            // on the size before they index.
            ADD_FAILURE() << "no users answer";
            return {};
        }
        // These are raw pointers into the array that Listener::Last holds. Use them before the
        // next array callback, which replaces Last.
        std::vector<SocialUserProfile*> profiles;
        for (int32_t i = 0; i < answer->GetLength(); ++i)
        {
            profiles.push_back(Managed::Cast<SocialUserProfile>(answer->GetRef(i)));
            EXPECT_NE(nullptr, profiles.back()) << "user " << i;
            if (profiles.back() == nullptr)
                return {};
        }
        return profiles;
    }
    // The board's top score, the range (1, 1) of all time, which goes straight to the scores
    // callback without a frame; null, with a failure, when anything else is heard.
    static SocialScore* RequestTopScore(GameCenterPlatform& platform, const char* board)
    {
        GameCenterFlow::s_Heard.clear();
        platform.RequestScores(System::String::New(board).Get(), Heard<GameCenterArrayCallback>("Array").Get());
        // RunFrames is needed although no frame is expected: it waits for the service and runs the
        // completion that calls the listener. The 0 shows that the answer came from that
        // completion and not from a queued signal.
        EXPECT_EQ(0, RunFrames());
        if (GameCenterFlow::s_Heard != std::vector<std::string>{"array 1"})
        {
            ADD_FAILURE() << "no top score answer";
            return nullptr;
        }
        // Like the users above, the score is reached through Listener::Last, so it should be read
        // before another array callback arrives.
        return Managed::Cast<SocialScore>(GameCenterFlow::Listener::Last->GetRef(0));
    }
    // A sign-in request waits on the sign-in screen, nothing queued, and the user cancels there.
    static void CancelOnTheSignInScreen()
    {
        // Settling first lets the request get as far as the screen. The ASSERTs return only from
        // this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE. After the cancel
        // the answer is still on its way, so the caller has to settle or run frames to see it.
        Settle();
        GameCenterKitScreen screen;
        ASSERT_TRUE(GameCenterKitScreenShown(screen));
        EXPECT_EQ(kGameCenterSignInScreen, screen);
        EXPECT_EQ(0u, GetGameCenterQueuedCount());
        ASSERT_TRUE(GameCenterKitHandleEvent({"cancel"}));
    }

    // As a member it is built before SetUp and destroyed after TearDown, so a device exists for
    // the whole of each test, including the textures made for photos and placeholders.
    ScopedShaderTestDevice m_Device;
    std::filesystem::path m_Folder;
};

TEST_F(GameCenterTest, WithoutTheServiceQueriesAnswerNeutralValuesAndRequestsAnswerAtOnce)
{
    // Asked while the service is present, to show that the lookup tells known classes from unknown
    // ones. The same kind of question after the switch then gets a no because of the missing
    // service.
    EXPECT_TRUE(GameCenterKitHasClass("GKLeaderboard"));
    EXPECT_FALSE(GameCenterKitHasClass("GKUnknown"));
    SetGameCenterKitAbsent(true);
    RefreshGameCenterSupport();
    EXPECT_FALSE(GameCenterKitHasClass("GKLocalPlayer"));
    EXPECT_FALSE(GameCenterAuthenticated());
    EXPECT_EQ("", GameCenterUserName());
    EXPECT_EQ("", GameCenterUserID());
    EXPECT_FALSE(GameCenterUnderage());
    ::Texture2D* image = static_cast<Texture2D*>(GetCachedPtrFromScriptingObject(GameCenterUserImage()));
    // Even without a service or a user the image is a real 76 x 76 texture and not null, so
    // scripts can use it unchecked.
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(76, image->GetDataWidth());
    EXPECT_EQ(76, image->GetDataHeight());
    // Data requests and reports answer at once: nothing waits on a queue that never fills.
    GameCenterReportProgress("jump", 50.0);
    GameCenterReportScore(5, "park");
    GameCenterResetAllAchievements();
    EXPECT_EQ(0u, GetGameCenterQueuedCount());
    // Unlike the reports, a leaderboard load does queue its end signal, with code 0, and it still
    // returns a handle that has to be disposed.
    NativeLeaderboardHandle* handle = GameCenterLoadLeaderboard(nullptr, "park", 1, 10, false, {}, 0, 2);
    EXPECT_EQ(std::make_pair(std::string("LeaderboardCallbackWrapper"), 0), Front());
    GameCenterDisposeLeaderboard(handle);
}

TEST_F(GameCenterTest, ProgressReportedTwiceIsSentOnceAndAFullAchievementNeverAgain)
{
    ASSERT_TRUE(GetGameCenterSupport().supported);
    GameCenterReportProgress("jump", 50.0);
    Settle();
    EXPECT_EQ(std::make_pair(std::string("ProgressCallbackWrapper"), 1), Front());
    PopGameCenterCallback();
    // The cache answers the second report without the service.
    GameCenterReportProgress("jump", 50.0);
    // There is no Settle before this check, which shows that the signal was queued inside the
    // call. Code 0 says the report was not sent; a failed request, at the end of this test, gives
    // the same code.
    EXPECT_EQ(std::make_pair(std::string("ProgressCallbackWrapper"), 0), Front());
    PopGameCenterCallback();
    GameCenterReportProgress("full", 100.0);
    Settle();
    PopGameCenterCallback();
    GameCenterReportProgress("full", 100.0);
    EXPECT_EQ(std::make_pair(std::string("ProgressCallbackWrapper"), 0), Front());
    PopGameCenterCallback();
    // The store kept both, dated by the service's clock.
    LockGameCenterStore();
    // The service's thread uses the store too, so the list is copied under the lock and checked
    // after it is released. An ASSERT that failed while the lock was held would leave the test
    // without unlocking.
    const std::vector<GameCenterStoredAchievement> stored = GetGameCenterStore().Achievements();
    UnlockGameCenterStore();
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ(50.0, stored[0].percentComplete);
    EXPECT_EQ(s_Now, stored[0].lastReportedDate);
    // A failing service answers 0.
    SetGameCenterKitRequestsFail(true);
    GameCenterReportScore(7, "park");
    Settle();
    EXPECT_EQ(std::make_pair(std::string("ScoreCallbackWrapper"), 0), Front());
}

TEST_F(GameCenterTest, ThreeQueuedResultsAreDeliveredOnThreeFramesInOrder)
{
    QueueGameCenterCallback("ScoreCallbackWrapper", 1);
    QueueGameCenterCallback("ProgressCallbackWrapper", 0);
    QueueGameCenterCallback("TriggerUsersCallbackWrapper");
    const char* expected[] = {"ScoreCallbackWrapper", "ProgressCallbackWrapper", "TriggerUsersCallbackWrapper"};
    // Peeking must not use a signal up: the count is still 3 after the first look and drops by one
    // with each pop, 3, 2, 1.
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(expected[frame], Front().first);
        EXPECT_EQ(static_cast<size_t>(3 - frame), GetGameCenterQueuedCount());
        PopGameCenterCallback();
    }
    EXPECT_EQ(0u, GetGameCenterQueuedCount());
}

TEST_F(GameCenterTest, CompletionsOnTheServiceThreadReachManagedCodeAttached)
{
    // Reports complete on the service's thread, which queues their signals there.
    for (int i = 0; i < 8; ++i)
        GameCenterReportScore(100 + i, "park");
    // Only the service is waited for; RunGameCenterCompletions is not called. The eight signals
    // can therefore only have been queued without the main thread's part.
    ASSERT_TRUE(GameCenterKitWaitUntilIdle(10.0));
    EXPECT_EQ(8u, GetGameCenterQueuedCount());
    // A direct call from another thread attaches it for the call.
    std::thread other([] { InvokeGameCenterCallback("ScoreCallbackWrapper", 1); });
    other.join();
    while (GetGameCenterQueuedCount() > 0)
        PopGameCenterCallback();
    GameCenterScoreQuery query;
    query.board = "park";
    LockGameCenterStore();
    const GameCenterScorePage page = GetGameCenterStore().RankScores(query, s_Now);
    UnlockGameCenterStore();
    // The eight reports, 100 to 107, come from one player, and a player is ranked once with the
    // best score, so the page has a single entry of 107.
    ASSERT_EQ(1u, page.scores.size());
    EXPECT_EQ(107, page.scores[0].score.value);
}

TEST_F(GameCenterTest, ALeaderboardDisposedDuringItsLoadReceivesNothing)
{
    GameCenterReportScore(42, "park");
    Settle();
    // Drops the signal of the score report, so that the count of 0 further down speaks only of the
    // two disposed loads.
    ClearGameCenterQueues();
    // One load disposed at once, one while its players are looked up.
    NativeLeaderboardHandle* direct = GameCenterLoadLeaderboard(nullptr, "park", 1, 10, false, {}, 0, 2);
    NativeLeaderboardHandle* withPlayers = GameCenterLoadLeaderboard(nullptr, "park", 1, 10, true, {GameCenterKitLocalPlayerID()}, 0, 2);
    // With player ids the players are looked up first and the board does not exist yet, so nothing
    // counts as loading. The dispose below thus hits this load in its earlier stage, before there
    // is a board to stop.
    EXPECT_FALSE(GameCenterLeaderboardLoading(withPlayers));
    GameCenterDisposeLeaderboard(direct);
    GameCenterDisposeLeaderboard(withPlayers);
    Settle();
    EXPECT_EQ(0u, GetGameCenterQueuedCount());
    // A load left alone ends with its signal.
    NativeLeaderboardHandle* kept = GameCenterLoadLeaderboard(nullptr, "park", 1, 10, false, {}, 0, 2);
    Settle();
    EXPECT_EQ(std::make_pair(std::string("LeaderboardCallbackWrapper"), 1), Front());
    GameCenterDisposeLeaderboard(kept);
}

TEST_F(GameCenterTest, ScriptsReportAndLoadScoresThroughThePlatformWithTheirWideValues)
{
    Managed::Ref<GameCenterPlatform> platform = PlatformWithLocalUser();
    // This is 4294967296 + 5 = 4294967301. Cut to 32 bits it would become 5 and lose to the 12
    // reported next, so a value narrowed anywhere on the way changes which score tops the board.
    const int64_t wide = (int64_t(1) << 32) + 5;
    platform->RequestReportScore(wide, System::String::New("park").Get(), Heard<GameCenterBoolCallback>("Bool").Get());
    platform->RequestReportScore(12, System::String::New("park").Get(), Heard<GameCenterBoolCallback>("Bool").Get());
    EXPECT_EQ(2, RunFrames());
    EXPECT_EQ((std::vector<std::string>{"true", "true"}), GameCenterFlow::s_Heard);

    SocialScore* top = RequestTopScore(*platform, "park");
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(wide, top->GetValue());
    EXPECT_EQ(1, top->GetRank());
    EXPECT_EQ("4294967301", top->GetFormattedValue()->ToUTF8());
    EXPECT_EQ(GameCenterKitLocalPlayerID(), top->GetUserID()->ToUTF8());

    // A board load fills the social leaderboard before its end signal.
    GameCenterFlow::s_Heard.clear();
    Managed::Ref<SocialLeaderboard> board = platform->CreateLeaderboard();
    board->SetId(System::String::New("park").Get());
    platform->RequestLeaderboardScores(board.Get(), Heard<GameCenterBoolCallback>("Bool").Get());
    EXPECT_EQ(1, RunFrames());
    EXPECT_EQ((std::vector<std::string>{"true"}), GameCenterFlow::s_Heard);
    ASSERT_TRUE(board->GetScores());
    EXPECT_EQ(1, board->GetScores()->GetLength());
    // Two scores were reported, but the range counts ranked players, and there is only one.
    EXPECT_EQ(1u, board->GetMaxRange());
    ASSERT_TRUE(board->GetLocalUserScore());
    EXPECT_EQ(wide, board->GetLocalUserScore()->GetValue());
}

TEST_F(GameCenterTest, AUsersLoadDeliversItsRecordsThenItsPhotosThenItsEnd)
{
    // Two known players, one a friend, and an unknown id.
    WritePlayers("local G:me 1 0 Rider One\nfriend G:f1 Best Friend\nplayer G:p2 Someone Else\n");
    RestartService();
    ASSERT_TRUE(GameCenterAuthenticated());
    EXPECT_EQ("Rider One", GameCenterUserName());
    Managed::Ref<GameCenterPlatform> platform = Managed::New<GameCenterPlatform>();
    // The answer keeps the order of the request and leaves out ids the service does not know, so
    // p2 comes first, f1 second, and G:nobody has no entry.
    const std::vector<SocialUserProfile*> users = RequestUsers(*platform, {"G:p2", "G:nobody", "G:f1"});
    ASSERT_EQ(2u, users.size());
    SocialUserProfile* first = users[0];
    SocialUserProfile* second = users[1];
    EXPECT_EQ("Someone Else", first->GetUserName()->ToUTF8());
    EXPECT_FALSE(first->GetIsFriend());
    EXPECT_EQ("G:f1", second->GetId()->ToUTF8());
    EXPECT_TRUE(second->GetIsFriend());
    // Without photos each keeps a 76 x 76 placeholder.
    ASSERT_TRUE(first->GetImage());
    ::Texture2D* image = static_cast<Texture2D*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(first->GetImage().Get())));
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(76, image->GetDataWidth());

    // An empty id list ends at once with only the end signal (the users of the last load stay).
    GameCenterPlatform::ResetStaticState();
    // Without the reset above, the two users of the earlier load would be answered again. The
    // helper's check for one frame still applies: the end signal is queued even when there is
    // nothing to load.
    EXPECT_TRUE(RequestUsers(*platform, {}).empty());
    EXPECT_EQ((std::vector<std::string>{"array 0"}), GameCenterFlow::s_Heard);
}

// A PNG of the size, one colour.
void WritePNG(const std::filesystem::path& path, int32_t width, int32_t height)
{
    // Four bytes a pixel, all of them 200. Widening the width first makes the whole product a
    // size_t. The target folder must exist already, because opening the file does not create it;
    // the tests make theirs before calling.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 200);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(ImageView(width, height, width * 4, kTexFormatRGBA32, pixels.data()), png));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST_F(GameCenterTest, SignInFollowsTheUserOnTheSignInScreenAndTheStoreKeepsIt)
{
    // The answers fill the managed local user.
    GameCenterPlatform::GetLocalUser();
    // A fresh folder starts with a local player who is already signed in, which is why the test
    // has to sign out before it can reach the screen.
    ASSERT_TRUE(GameCenterAuthenticated());
    // Signed in already: answered at once, not queued.
    GameCenterAuthenticate();
    EXPECT_EQ(0u, GetGameCenterQueuedCount());
    ASSERT_TRUE(GameCenterKitHandleEvent({"signout"}));
    EXPECT_FALSE(GameCenterAuthenticated());
    EXPECT_EQ("", GameCenterUserName());

    // The sign-in screen is shown; the user cancels.
    GameCenterAuthenticate();
    ASSERT_NO_FATAL_FAILURE(CancelOnTheSignInScreen());
    Settle();
    EXPECT_EQ(std::make_pair(std::string("AuthenticateCallbackWrapper"), 0), Front());
    PopGameCenterCallback();
    GameCenterKitScreen screen;
    EXPECT_FALSE(GameCenterKitScreenShown(screen));

    // Again, and the user signs in: the photo (none: a placeholder) comes before the answer.
    GameCenterAuthenticate();
    // The request has to reach the screen before the sign-in event is sent, so it is settled
    // first. The words after "signin" are joined by a space to make the name, here "Rider Two".
    Settle();
    ASSERT_TRUE(GameCenterKitHandleEvent({"signin", "Rider", "Two"}));
    Settle();
    EXPECT_EQ(std::make_pair(std::string("AuthenticateCallbackWrapper"), 1), Front());
    EXPECT_EQ("Rider Two", GameCenterUserName());
    ::Texture2D* image = static_cast<::Texture2D*>(GetCachedPtrFromScriptingObject(GameCenterUserImage()));
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(76, image->GetDataWidth());
    // Bad words are refused; the next run reads the signed-in player back.
    EXPECT_FALSE(GameCenterKitHandleEvent({"fly"}));
    // The restart uses the same folder, so the name can only come from what the sign-in stored
    // there.
    RestartService();
    EXPECT_EQ("Rider Two", GameCenterUserName());
}

TEST_F(GameCenterTest, DescriptionsArriveWithTheirImagesBeforeTheirEnd)
{
    std::filesystem::create_directories(m_Folder / "Images");
    // The width and height differ so that swapping them would be noticed.
    WritePNG(m_Folder / "Images" / "jump.png", 8, 4);
    {
        std::ofstream descriptions(m_Folder / "GameCenterDescriptions.txt");
        // Tab-separated fields: kind, id, title, the text once achieved, the text before that,
        // hidden, points and image. The row "bad" names an image outside the folder and is dropped
        // whole, so three achievement rows give two descriptions. An empty image field, as in
        // "secret", keeps its row.
        descriptions << "achievement\tjump\tJump\tJumped\tJump once\t0\t10\tImages/jump.png\n"
                        "achievement\tsecret\tSecret\tFound\tFind it\t1\t5\t\n"
                        "achievement\tbad\tBad\tx\ty\t0\t5\t../outside.png\n"
                        "board\tpark\tPark Best Runs\n";
    }
    RestartService();
    Managed::Ref<GameCenterPlatform> platform = PlatformWithLocalUser();
    platform->RequestAchievementDescriptions(Heard<GameCenterArrayCallback>("Array").Get());
    EXPECT_EQ(1, RunFrames());
    ASSERT_EQ((std::vector<std::string>{"array 2"}), GameCenterFlow::s_Heard);
    SocialAchievementDescription* jump = Managed::Cast<SocialAchievementDescription>(GameCenterFlow::Listener::Last->GetRef(0));
    SocialAchievementDescription* secret = Managed::Cast<SocialAchievementDescription>(GameCenterFlow::Listener::Last->GetRef(1));
    ASSERT_NE(nullptr, jump);
    ASSERT_NE(nullptr, secret);
    EXPECT_EQ("Jump", jump->GetTitle()->ToUTF8());
    EXPECT_EQ("Jump once", jump->GetUnachievedDescription()->ToUTF8());
    EXPECT_EQ(10, jump->GetPoints());
    EXPECT_TRUE(secret->GetHidden());
    ASSERT_TRUE(jump->GetImage());
    ::Texture2D* image = static_cast<::Texture2D*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(jump->GetImage().Get())));
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(8, image->GetDataWidth());
    EXPECT_EQ(4, image->GetDataHeight());

    // A failing service: an empty list, and its end.
    GameCenterFlow::s_Heard.clear();
    SetGameCenterKitRequestsFail(true);
    platform->RequestAchievementDescriptions(Heard<GameCenterArrayCallback>("Array").Get());
    // The empty list and the end are separate signals and take a frame each, yet the script hears
    // a single callback, "array 0".
    EXPECT_EQ(2, RunFrames());
    EXPECT_EQ((std::vector<std::string>{"array 0"}), GameCenterFlow::s_Heard);
}

TEST_F(GameCenterTest, OverlappingLoadsEachEndAfterTheirOwnPhotos)
{
    WritePlayers("local G:me 1 0 Rider One\nfriend G:f1 Best Friend\nfriend G:f2 Other Friend\nplayer G:p3 Someone\n");
    std::filesystem::create_directories(m_Folder / "GameCenterPhotos");
    // Photos are found by player id. Only f1 gets one, and its 16 x 16 cannot be mistaken for the
    // 76 x 76 placeholder.
    WritePNG(m_Folder / "GameCenterPhotos" / "G:f1.png", 16, 16);
    RestartService();
    // Two friends loads and a users load at once: each ends once, after its own batch.
    Managed::Ref<SocialLocalUser> local = GameCenterPlatform::GetLocalUser();
    // All three loads are sent before anything is settled, so their completions and photo batches
    // can interleave.
    GameCenterLoadFriends();
    GameCenterLoadUsers(true, {"G:p3"});
    GameCenterLoadFriends();
    Settle();
    // The queue is drained by hand and not with RunFrames, because the test needs the name and
    // code of each signal. Only the counts are checked, so the order in which the loads finish is
    // left open.
    std::vector<std::pair<std::string, int32_t>> ends;
    while (GetGameCenterQueuedCount() > 0)
    {
        ends.push_back(Front());
        PopGameCenterCallback();
    }
    ASSERT_EQ(3u, ends.size());
    EXPECT_EQ(2, std::count(ends.begin(), ends.end(), std::make_pair(std::string("TriggerFriendsCallbackWrapper"), 1)));
    EXPECT_EQ(1, std::count_if(ends.begin(), ends.end(), [](const auto& end) { return end.first == "TriggerUsersCallbackWrapper"; }));
    // The friends reached the local user, the first with its photo.
    ASSERT_TRUE(local->GetFriends());
    // Two loads of the same two friends must leave 2 entries, not 4: a load replaces the list and
    // does not add to it.
    ASSERT_EQ(2, local->GetFriends()->GetLength());
    SocialUserProfile* first = Managed::Cast<SocialUserProfile>(local->GetFriends()->GetRef(0));
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->GetIsFriend());
    ::Texture2D* photo = static_cast<::Texture2D*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(first->GetImage().Get())));
    ASSERT_NE(nullptr, photo);
    EXPECT_EQ(16, photo->GetDataWidth());
}

TEST_F(GameCenterTest, AResetEndsWithItsSignalAndLeavesTheCache)
{
    GameCenterReportProgress("jump", 40.0);
    Settle();
    PopGameCenterCallback();
    GameCenterResetAllAchievements();
    Settle();
    EXPECT_EQ(std::make_pair(std::string("TriggerResetAchievementCallback"), 1), Front());
    PopGameCenterCallback();
    LockGameCenterStore();
    // An EXPECT does not return on failure, so unlike an ASSERT it can stand between the lock and
    // the unlock.
    EXPECT_TRUE(GetGameCenterStore().Achievements().empty());
    UnlockGameCenterStore();
    // The cache still holds 40: a report of 30 is not sent.
    GameCenterReportProgress("jump", 30.0);
    EXPECT_EQ(std::make_pair(std::string("ProgressCallbackWrapper"), 0), Front());
}

TEST_F(GameCenterTest, AFriendlessLoadAnswersByTheFormTheServiceOffers)
{
    Managed::Ref<GameCenterPlatform> platform = PlatformWithLocalUser();
    // No players file is written here, so the service has no friends to give. What differs between
    // the forms is whether the list of an earlier load is cleared or left alone.
    struct Case
    {
        const char* name;
        bool older;
        // The friends the local user has after the load: a clear empties the list of the last load.
        int32_t friends;
    };
    const Case cases[] = {
        {"friends as players: a clear of 0, then the end", false, 0},
        {"friends as ids: only the end", true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetGameCenterKitOlderForms(c.older ? uint32_t(kGameCenterFriendIDs) : 0u);
        GameCenterFlow::s_Heard.clear();
        // The list of an earlier load of two friends.
        GameCenterPlatform::ClearFriends(2);
        platform->LoadFriends(Heard<GameCenterBoolCallback>("Bool").Get());
        // Two rounds by hand cover a load whose first completion asks the service again. Nothing
        // is popped yet, so the end signal can be inspected before RunFrames delivers it.
        ASSERT_TRUE(GameCenterKitWaitUntilIdle(10.0));
        RunGameCenterCompletions();
        ASSERT_TRUE(GameCenterKitWaitUntilIdle(10.0));
        RunGameCenterCompletions();
        // One end signal, the friends load's own.
        EXPECT_EQ(std::make_pair(std::string("TriggerFriendsCallbackWrapper"), 1), Front());
        EXPECT_EQ(1u, GetGameCenterQueuedCount());
        EXPECT_EQ(1, RunFrames());
        EXPECT_EQ((std::vector<std::string>{"true"}), GameCenterFlow::s_Heard);
        ASSERT_TRUE(GameCenterPlatform::GetLocalUser()->GetFriends());
        // With players the load clears the list planted above to 0. With ids nothing touches it,
        // so its 2 entries remain.
        EXPECT_EQ(c.friends, GameCenterPlatform::GetLocalUser()->GetFriends()->GetLength());
    }
}

// Each pair of service forms the engine chooses between: the same requests through either form
// give the same managed answers. A service answers only the sign-in and score-list forms it
// offers, so a wrong choice goes unanswered or fails.
TEST_F(GameCenterTest, SignInAnswersTheSameThroughTheHandlerOrTheCompletion)
{
    Managed::Ref<GameCenterPlatform> platform = PlatformWithLocalUser();
    const std::pair<const char*, uint32_t> forms[] = {
        {"a handler that may ask for the screen", 0},
        {"one completion after the service's own screen", kGameCenterSignInCompletion},
    };
    for (const auto& [name, form] : forms)
    {
        SCOPED_TRACE(name);
        SetGameCenterKitOlderForms(form);
        // Each round ends signed in, and the platform and the service carry over to the next one,
        // so a round has to begin by signing out or the request would be answered without a
        // screen.
        ASSERT_TRUE(GameCenterKitHandleEvent({"signout"}));
        GameCenterFlow::s_Heard.clear();
        // The user cancels, then signs in on the next try.
        platform->AuthenticateLocalUser(Heard<GameCenterBoolCallback>("Bool").Get());
        ASSERT_NO_FATAL_FAILURE(CancelOnTheSignInScreen());
        EXPECT_EQ(1, RunFrames());
        EXPECT_FALSE(GameCenterPlatform::GetLocalUser()->GetAuthenticated());
        platform->AuthenticateLocalUser(Heard<GameCenterBoolCallback>("Bool").Get());
        // Brings the second request up to the screen; only then is there something for the sign-in
        // event to answer.
        Settle();
        ASSERT_TRUE(GameCenterKitHandleEvent({"signin", "Rider", "Two"}));
        EXPECT_EQ(1, RunFrames());
        GameCenterKitScreen screen;
        EXPECT_FALSE(GameCenterKitScreenShown(screen));
        EXPECT_EQ((std::vector<std::string>{"false", "true"}), GameCenterFlow::s_Heard);
        EXPECT_TRUE(GameCenterPlatform::GetLocalUser()->GetAuthenticated());
        EXPECT_EQ("Rider Two", GameCenterPlatform::GetLocalUser()->GetUserName()->ToUTF8());
        ::Texture2D* image = static_cast<::Texture2D*>(GetCachedPtrFromScriptingObject(GameCenterUserImage()));
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(76, image->GetDataWidth());
    }
}

TEST_F(GameCenterTest, AScoreIsReportedTheSameAsAListOfOneOrOnItsOwn)
{
    Managed::Ref<GameCenterPlatform> platform = PlatformWithLocalUser();
    struct Case
    {
        const char* name;
        uint32_t form;
        const char* board;
    };
    // Each form reports to its own board. On a shared one the second case could pass on the score
    // the first had stored.
    const Case cases[] = {
        {"a list of one", 0, "park"},
        {"one at a time", kGameCenterSingleScoreReports, "ramp"},
    };
    const int64_t wide = (int64_t(1) << 32) + 5;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetGameCenterKitOlderForms(c.form);
        GameCenterFlow::s_Heard.clear();
        platform->RequestReportScore(wide, System::String::New(c.board).Get(), Heard<GameCenterBoolCallback>("Bool").Get());
        EXPECT_EQ(1, RunFrames());
        EXPECT_EQ((std::vector<std::string>{"true"}), GameCenterFlow::s_Heard);
        GameCenterScoreQuery query;
        query.board = c.board;
        LockGameCenterStore();
        const GameCenterScorePage page = GetGameCenterStore().RankScores(query, s_Now);
        UnlockGameCenterStore();
        ASSERT_EQ(1u, page.scores.size());
        EXPECT_EQ(wide, page.scores[0].score.value);
        EXPECT_EQ(GameCenterKitLocalPlayerID(), page.scores[0].score.playerID);
    }
    // The list form is refused where it is not offered.
    SetGameCenterKitOlderForms(kGameCenterSingleScoreReports);
    GameCenterKitScore score;
    score.board = "park";
    score.value = 1;
    std::string refused;
    // The callback writes to a local by reference, so the wait below must finish before the string
    // is read and before the test returns.
    GameCenterKitReportScores({score}, [&refused](const std::string& error) { refused = error; });
    ASSERT_TRUE(GameCenterKitWaitUntilIdle(10.0));
    EXPECT_FALSE(refused.empty());
}

TEST_F(GameCenterTest, ABoardOfChosenPlayersRanksTheSameWhetherItsPlayersLoadFirstOrNot)
{
    WritePlayers("local G:me 1 0 Rider One\nfriend G:f1 Best Friend\nplayer G:p2 Someone Else\nplayer G:p3 Left Out\n");
    RestartService();
    // A score report names no player, so the other players' scores are put straight into the
    // store, under the lock because the service is running. G:p3 has the highest, 90, and would
    // come first if the player filter were lost.
    LockGameCenterStore();
    GetGameCenterStore().AddScore({"park", "G:f1", 30, s_Now});
    GetGameCenterStore().AddScore({"park", "G:p2", 70, s_Now});
    GetGameCenterStore().AddScore({"park", "G:p3", 90, s_Now});
    UnlockGameCenterStore();
    Managed::Ref<GameCenterPlatform> platform = PlatformWithLocalUser();
    struct Case
    {
        const char* name;
        uint32_t form;
        // Whether the board exists, and so is loading, right after the request.
        bool loadingAtOnce;
    };
    const Case cases[] = {
        {"the players load first", 0, false},
        {"the board takes the ids", kGameCenterBoardsFromIDs, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetGameCenterKitOlderForms(c.form);
        GameCenterFlow::s_Heard.clear();
        Managed::Ref<SocialLeaderboard> board = platform->CreateLeaderboard();
        board->SetId(System::String::New("park").Get());
        board->SetUserFilter(Ids({"G:f1", "G:p2"}).Get());
        platform->RequestLeaderboardScores(board.Get(), Heard<GameCenterBoolCallback>("Bool").Get());
        // Asked before any frame or settling. When the players load first there is no board to be
        // loading yet; when the board takes the ids, it is created within the request itself.
        EXPECT_EQ(c.loadingAtOnce, platform->IsLeaderboardLoading(board.Get()));
        EXPECT_EQ(1, RunFrames());
        EXPECT_FALSE(platform->IsLeaderboardLoading(board.Get()));
        EXPECT_EQ((std::vector<std::string>{"true"}), GameCenterFlow::s_Heard);
        ASSERT_TRUE(board->GetScores());
        ASSERT_EQ(2, board->GetScores()->GetLength());
        SocialScore* first = Managed::Cast<SocialScore>(board->GetScores()->GetRef(0));
        SocialScore* second = Managed::Cast<SocialScore>(board->GetScores()->GetRef(1));
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        // Order and ranks are those among the chosen players only: 70 before 30, whatever the
        // order of the filter. G:f1 is second here, although on the full board G:p3 would push it
        // to third.
        EXPECT_EQ("G:p2", first->GetUserID()->ToUTF8());
        EXPECT_EQ(70, first->GetValue());
        EXPECT_EQ("G:f1", second->GetUserID()->ToUTF8());
        EXPECT_EQ(2, second->GetRank());
    }
}

TEST_F(GameCenterTest, ScoresCarryTheirBoardWhetherItIsNamedAsABoardOrACategory)
{
    Managed::Ref<GameCenterPlatform> platform = PlatformWithLocalUser();
    struct Case
    {
        const char* name;
        uint32_t forms;
        // Each case reports a higher score, which tops the board.
        int64_t score;
    };
    // All cases share one board, and a player ranks by the best score, so the values have to rise,
    // 42, 43, 44, or a later case would read back an earlier report. The last case combines two
    // switches, since the forms are bit flags.
    const Case cases[] = {
        {"named as a board", 0, 42},
        {"named as a category", kGameCenterScoreCategories, 43},
        {"named as a category, reported on its own", kGameCenterScoreCategories | kGameCenterSingleScoreReports, 44},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetGameCenterKitOlderForms(c.forms);
        GameCenterFlow::s_Heard.clear();
        platform->RequestReportScore(c.score, System::String::New("park").Get(), Heard<GameCenterBoolCallback>("Bool").Get());
        EXPECT_EQ(1, RunFrames());
        EXPECT_EQ((std::vector<std::string>{"true"}), GameCenterFlow::s_Heard);
        // The top score, and a board's page with the local player's own score.
        SocialScore* top = RequestTopScore(*platform, "park");
        ASSERT_NE(nullptr, top);
        ASSERT_TRUE(top->GetLeaderboardID());
        EXPECT_EQ("park", top->GetLeaderboardID()->ToUTF8());
        EXPECT_EQ(c.score, top->GetValue());
        Managed::Ref<SocialLeaderboard> board = platform->CreateLeaderboard();
        board->SetId(System::String::New("park").Get());
        platform->RequestLeaderboardScores(board.Get(), Heard<GameCenterBoolCallback>("Bool").Get());
        EXPECT_EQ(1, RunFrames());
        ASSERT_TRUE(board->GetScores());
        // One row is right even in the third case: the three reports come from the same player.
        ASSERT_EQ(1, board->GetScores()->GetLength());
        SocialScore* listed = Managed::Cast<SocialScore>(board->GetScores()->GetRef(0));
        ASSERT_NE(nullptr, listed);
        ASSERT_TRUE(listed->GetLeaderboardID());
        EXPECT_EQ("park", listed->GetLeaderboardID()->ToUTF8());
        ASSERT_TRUE(board->GetLocalUserScore());
        ASSERT_TRUE(board->GetLocalUserScore()->GetLeaderboardID());
        EXPECT_EQ("park", board->GetLocalUserScore()->GetLeaderboardID()->ToUTF8());
    }
}

TEST_F(GameCenterTest, UsersAreMarkedAsFriendsTheSameFromTheFriendListOrTheirOwnFlag)
{
    WritePlayers("local G:me 1 0 Rider One\nfriend G:f1 Best Friend\nplayer G:p2 Someone Else\n");
    RestartService();
    // The local user is not asked for here, so the friend marks must come out right without it.
    Managed::Ref<GameCenterPlatform> platform = Managed::New<GameCenterPlatform>();
    const std::pair<const char*, uint32_t> forms[] = {
        {"from the loaded friend list", 0},
        {"from each player's own flag", kGameCenterFriendIDs},
    };
    for (const auto& [name, form] : forms)
    {
        SCOPED_TRACE(name);
        SetGameCenterKitOlderForms(form);
        // The pointers are used up within the round, because the next round's request replaces the
        // array behind them. G:p2 is asked for alongside the friend so that a form marking
        // everyone as a friend would fail too.
        const std::vector<SocialUserProfile*> users = RequestUsers(*platform, {"G:f1", "G:p2"});
        ASSERT_EQ(2u, users.size());
        SocialUserProfile* first = users[0];
        SocialUserProfile* second = users[1];
        EXPECT_EQ("G:f1", first->GetId()->ToUTF8());
        EXPECT_TRUE(first->GetIsFriend());
        EXPECT_EQ("G:p2", second->GetId()->ToUTF8());
        EXPECT_FALSE(second->GetIsFriend());
    }
}
}
