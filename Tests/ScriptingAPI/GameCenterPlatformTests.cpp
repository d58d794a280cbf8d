// The Game Center social platform over stand-in internal calls (the engine's Game Center layer
// answers as the test says): requests answered at once while the player is not signed in, the
// latest callback of a kind answered, the engine's records turned into social objects in the arrays
// it sizes, the local user filled, leaderboard loads started with their filter and the finished
// ones let go, and the records that cannot be marshalled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterTexts.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

using Managed::Ref;
using namespace VornaEngine::SocialPlatforms;
using namespace VornaEngine::SocialPlatforms::GameCenter;

namespace GameCenterTests
{
// Listener is registered as a managed class and has to belong to an assembly, so the program
// declares one of its own.
VORNA_DECLARE_ASSEMBLY(GameCenterTestAssembly)
VORNA_ASSEMBLY(GameCenterTestAssembly, "GameCenterTests.dll")

// What the stand-in engine layer was asked, and what it answers.
struct EngineLayer
{
    // Names of the recorded requests in the order they arrived, which lets a test check both that
    // a request reached the engine and that none did.
    std::vector<std::string> calls;
    bool authenticated = false;
    // One flag answers for every board, so a test ends all running loads together by clearing it.
    bool loading = true;
    // One entry for each leaderboard load, true where the filter array arrived as null.
    std::vector<bool> filterWasNull;
    int32_t disposed = 0;
};
EngineLayer s_Engine;

void Record(const char* call)
{
    s_Engine.calls.push_back(call);
}

bool Authenticated()
{
    return s_Engine.authenticated;
}
System::String* UserName()
{
    // The second argument is the byte length of the text, 9 here and 4 for the id below; it has to
    // change together with the literal.
    return System::String::NewRawFromUTF8("Rider One", 9);
}
System::String* UserID()
{
    return System::String::NewRawFromUTF8("G:42", 4);
}
bool Underage()
{
    return true;
}
VornaEngine::Texture2D* UserImage()
{
    return nullptr;
}
void LoadScoresOfBoard(GcLeaderboard*, System::String*, int32_t, int32_t, System::Array* filter, int32_t, int32_t)
{
    // Recorded with the class name in front, because the platform has an Internal_LoadScores of
    // its own that is recorded without one.
    Record("GcLeaderboard.Internal_LoadScores");
    s_Engine.filterWasNull.push_back(filter == nullptr);
}
bool Loading(GcLeaderboard*)
{
    return s_Engine.loading;
}
void DisposeBoard(GcLeaderboard*)
{
    // Counted apart from the recorded calls, so letting a board go does not disturb a comparison
    // of the request list.
    ++s_Engine.disposed;
}
void Authenticate()
{
    Record("Internal_Authenticate");
}
void LoadFriends()
{
    Record("Internal_LoadFriends");
}
void LoadAchievementDescriptions()
{
    Record("Internal_LoadAchievementDescriptions");
}
void LoadAchievements()
{
    Record("Internal_LoadAchievements");
}
void ReportProgress(System::String*, double)
{
    Record("Internal_ReportProgress");
}
void ReportScore(int64_t, System::String*)
{
    Record("Internal_ReportScore");
}
void LoadScores(System::String*)
{
    Record("Internal_LoadScores");
}
void LoadUsers(System::Array*)
{
    Record("Internal_LoadUsers");
}
void ResetAllAchievements()
{
    Record("Internal_ResetAllAchievements");
}
// A texture without an engine object behind it (the program has no graphics).
void CreateTexture(void*, int32_t, int32_t, int32_t, bool, bool, void*)
{
}

// The callbacks' target: what each heard, in order.
std::vector<std::string> s_Heard;

// A delegate is created over a managed object and one of its registered methods, so the callbacks
// need a real managed class as target. The First and Second variants write different words, which
// shows which of two callbacks was answered.
class Listener : public System::Object
{
    VORNA_CLASS(Listener, System::Object)
public:
    void First(bool value) { s_Heard.push_back(std::string("first ") + (value ? "true" : "false")); }
    void Second(bool value) { s_Heard.push_back(std::string("second ") + (value ? "true" : "false")); }
    // A null array is written as -1 and an empty one as 0, so the two cannot be confused in the
    // expected text. The array is also kept in Last for tests that look at its elements.
    void FirstArray(System::Array* array) { s_Heard.push_back("first " + std::to_string(array != nullptr ? array->GetLength() : -1)); Last = array; }
    void SecondArray(System::Array* array) { s_Heard.push_back("second " + std::to_string(array != nullptr ? array->GetLength() : -1)); Last = array; }

    // Static, since tests read the array without having the listener object at hand. SetUp clears
    // it so that no test sees the array of an earlier one.
    static inline Ref<System::Array> Last;
};

// The names registered here are what Heard looks up at run time. A callback method added to
// Listener needs its own line here before Heard can find it.
VORNA_CLASS_BEGIN(Listener, "GameCenterTests", "Listener", GameCenterTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(First);
    VORNA_METHOD(Second);
    VORNA_METHOD(FirstArray);
    VORNA_METHOD(SecondArray);
VORNA_CLASS_END

template<class Callback>
Ref<Callback> Heard(const char* method)
{
    // The static lives in a template, so there is one listener for each callback type, made on
    // first use. That does no harm to the order of what was heard, because the listeners write to
    // the same s_Heard. The method name must be one of those registered above, as the lookup
    // result is dereferenced at once.
    static Ref<Listener> s_Target = Managed::New<Listener>();
    return Managed::Cast<Callback>(
        System::MulticastDelegate::Create(Callback::StaticClass(), s_Target.Get(), *s_Target->GetClass().FindMethod(method)).Get());
}

Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

class GameCenterPlatformTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Engine = EngineLayer();
        s_Heard.clear();
        Listener::Last = nullptr;
        Managed::RegisterInternalCall("VornaEngine.Texture2D::Internal_Create", reinterpret_cast<const void*>(&CreateTexture));
        const std::pair<const char*, const void*> calls[] = {
            {"Internal_Authenticated", reinterpret_cast<const void*>(&Authenticated)},
            {"Internal_UserName", reinterpret_cast<const void*>(&UserName)},
            {"Internal_UserID", reinterpret_cast<const void*>(&UserID)},
            {"Internal_Underage", reinterpret_cast<const void*>(&Underage)},
            {"Internal_UserImage", reinterpret_cast<const void*>(&UserImage)},
        };
        // The table holds only the method names; the class prefix is joined here to form the key
        // the internal call is registered under.
        for (const auto& [name, function] : calls)
            Managed::RegisterInternalCall((std::string("VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::") + name).c_str(), function);
        const std::pair<const char*, const void*> recorded[] = {
            {"Internal_Authenticate", reinterpret_cast<const void*>(&Authenticate)},
            {"Internal_LoadFriends", reinterpret_cast<const void*>(&LoadFriends)},
            {"Internal_LoadAchievementDescriptions", reinterpret_cast<const void*>(&LoadAchievementDescriptions)},
            {"Internal_LoadAchievements", reinterpret_cast<const void*>(&LoadAchievements)},
            {"Internal_ReportProgress", reinterpret_cast<const void*>(&ReportProgress)},
            {"Internal_ReportScore", reinterpret_cast<const void*>(&ReportScore)},
            {"Internal_LoadScores", reinterpret_cast<const void*>(&LoadScores)},
            {"Internal_LoadUsers", reinterpret_cast<const void*>(&LoadUsers)},
            {"Internal_ResetAllAchievements", reinterpret_cast<const void*>(&ResetAllAchievements)},
        };
        for (const auto& [name, function] : recorded)
            Managed::RegisterInternalCall((std::string("VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::") + name).c_str(), function);
        Managed::RegisterInternalCall("VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores",
                             reinterpret_cast<const void*>(&LoadScoresOfBoard));
        Managed::RegisterInternalCall("VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", reinterpret_cast<const void*>(&Loading));
        Managed::RegisterInternalCall("VornaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", reinterpret_cast<const void*>(&DisposeBoard));
        // Callbacks, the local user and the running loads outlive a platform object because they
        // are static, so a new object alone would not give a test a fresh start.
        GameCenterPlatform::ResetStaticState();
        m_Platform = Managed::New<GameCenterPlatform>();
    }
    void TearDown() override
    {
        // Reset again at the end, so that callbacks and boards kept by the last test do not stay
        // behind after it.
        GameCenterPlatform::ResetStaticState();
    }

    // Signs the player in without going through the authentication request, so neither the call
    // list nor s_Heard gains an entry. The engine's flag has to be set before the local user is
    // read, as that read is what lets the platform take up the signed-in player.
    static void SignIn()
    {
        s_Engine.authenticated = true;
        GameCenterPlatform::GetLocalUser();
    }

    static std::vector<std::string> Messages(const LogRecorderForTests& log)
    {
        return log.Messages();
    }

    Ref<GameCenterPlatform> m_Platform;
};
}

using namespace GameCenterTests;

TEST_F(GameCenterPlatformTest, RequestsWhileNotSignedInAnswerAtOnceWithoutAskingTheEngine)
{
    struct Case
    {
        const char* what;
        std::function<void()> request;
        const char* heard;
    };
    Ref<SocialLeaderboard> board = m_Platform->CreateLeaderboard();
    // The expected texts show the two shapes of an immediate answer: requests for arrays hand over
    // an empty array, not null ("first 0", where null would read "first -1"), and the others hand
    // over false.
    const Case cases[] = {
        {"descriptions", [&] { m_Platform->RequestAchievementDescriptions(Heard<GameCenterArrayCallback>("FirstArray").Get()); }, "first 0"},
        {"achievements", [&] { m_Platform->RequestAchievements(Heard<GameCenterArrayCallback>("FirstArray").Get()); }, "first 0"},
        {"scores", [&] { m_Platform->RequestScores(Text("board").Get(), Heard<GameCenterArrayCallback>("FirstArray").Get()); }, "first 0"},
        {"users", [&] { m_Platform->RequestUsers(nullptr, Heard<GameCenterArrayCallback>("FirstArray").Get()); }, "first 0"},
        {"progress", [&] { m_Platform->RequestReportProgress(Text("a").Get(), 50.0, Heard<GameCenterBoolCallback>("First").Get()); }, "first false"},
        {"score report", [&] { m_Platform->RequestReportScore(10, Text("board").Get(), Heard<GameCenterBoolCallback>("First").Get()); },
         "first false"},
        {"leaderboard", [&] { m_Platform->RequestLeaderboardScores(board.Get(), Heard<GameCenterBoolCallback>("First").Get()); }, "first false"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        // The cases share one platform and one record, so both lists are emptied before each
        // request and the log recorder is made anew inside the loop.
        s_Heard.clear();
        s_Engine.calls.clear();
        LogRecorderForTests log;
        each.request();
        EXPECT_EQ(s_Heard, std::vector<std::string> {each.heard});
        EXPECT_TRUE(s_Engine.calls.empty());
        EXPECT_EQ(Messages(log), std::vector<std::string> {GameCenterTexts::kNotAuthenticated});
    }
    LogRecorderForTests quiet;
    EXPECT_FALSE(m_Platform->IsLeaderboardLoading(board.Get()));
    // An answer at once needs a callback to answer.
    EXPECT_NE(MessageRaisedBy<System::NullReferenceException>([&] { m_Platform->RequestAchievements(nullptr); }), "nothing raised");
}

TEST_F(GameCenterPlatformTest, SigningInFillsTheLocalUserAndAnswersTheKeptCallbackOnce)
{
    // Read before signing in and kept: the checks after the answer look at this same object, which
    // shows that it is filled in place and not replaced.
    Ref<SocialLocalUser> user = GameCenterPlatform::GetLocalUser();
    EXPECT_EQ(System::String::ToUTF8(user->GetId().Get()), GameCenterTexts::kDefaultUserId);
    EXPECT_FALSE(user->GetAuthenticated());
    EXPECT_EQ(user->GetState(), 3);
    m_Platform->AuthenticateLocalUser(Heard<GameCenterBoolCallback>("First").Get());
    EXPECT_EQ(s_Engine.calls, std::vector<std::string> {"Internal_Authenticate"});
    // The engine's flag is raised before its answer arrives, since the answer makes the platform
    // read the player's details from the engine again.
    s_Engine.authenticated = true;
    GameCenterPlatform::AuthenticateCallbackWrapper(1);
    EXPECT_TRUE(user->GetAuthenticated());
    EXPECT_TRUE(user->GetUnderage());
    EXPECT_EQ(System::String::ToUTF8(user->GetUserName().Get()), "Rider One");
    EXPECT_EQ(System::String::ToUTF8(user->GetId().Get()), "G:42");
    // Cleared once answered: a second answer reaches nobody.
    GameCenterPlatform::AuthenticateCallbackWrapper(0);
    // Had the callback still been kept, the answer of 0 would have added "first false" here.
    EXPECT_EQ(s_Heard, std::vector<std::string> {"first true"});
}

TEST_F(GameCenterPlatformTest, OnlyTheLatestRequestOfAKindIsAnsweredAndEveryAnswerReachesIt)
{
    SignIn();
    // Both requests go on to the engine, but there is one place for an achievements callback, so
    // the second request takes it from the first.
    m_Platform->RequestAchievements(Heard<GameCenterArrayCallback>("FirstArray").Get());
    m_Platform->RequestAchievements(Heard<GameCenterArrayCallback>("SecondArray").Get());
    Ref<System::Array> records = System::Array::NewOf<GcAchievementData>(1);
    records->At<GcAchievementData>(0) = GcAchievementData{Text("jump"), 50.0, 1, 0, 86400};
    GameCenterPlatform::AchievementCallbackWrapper(records.Get());
    {
        LogRecorderForTests log;
        // An empty answer is logged and still delivered. Unlike the authentication callback, this
        // one stays in place after an answer, which is why the list below ends with "second 0".
        GameCenterPlatform::AchievementCallbackWrapper(System::Array::NewOf<GcAchievementData>(0).Get());
        EXPECT_EQ(Messages(log), std::vector<std::string> {GameCenterTexts::kNoAchievements});
    }
    EXPECT_EQ(s_Heard, (std::vector<std::string> {"second 1", "second 0"}));
    EXPECT_EQ(s_Engine.calls, (std::vector<std::string> {"Internal_LoadAchievements", "Internal_LoadAchievements"}));
}

TEST_F(GameCenterPlatformTest, RecordsBecomeSocialObjectsDatedFromNineteenSeventy)
{
    SignIn();
    m_Platform->RequestScores(Text("park").Get(), Heard<GameCenterArrayCallback>("FirstArray").Get());
    Ref<System::Array> records = System::Array::NewOf<GcScoreData>(1);
    // The date counts seconds from the start of 1970: 86400 is exactly one day, which gives
    // midnight on the second of January.
    records->At<GcScoreData>(0) = GcScoreData{Text("park"), 1250, 86400, Text("1,250"), Text("G:7"), 3};
    GameCenterPlatform::ScoreLoaderCallbackWrapper(records.Get());
    ASSERT_TRUE(Listener::Last);
    ASSERT_EQ(Listener::Last->GetLength(), 1);
    // The array's elements are plain object references and this cast is not checked at run time;
    // it relies on the platform filling the array with SocialScore objects.
    Ref<SocialScore> score(static_cast<SocialScore*>(Listener::Last->GetRef(0)));
    EXPECT_EQ(FormatSocialDate(score->GetDate()), "1970-01-02 00:00:00");
    EXPECT_EQ(score->GetValue(), 1250);
    EXPECT_EQ(score->GetRank(), 3);
    EXPECT_EQ(System::String::ToUTF8(score->ToText().Get()), "Rank: '3' Value: '1250' Category: 'park' PlayerID: 'G:7' Date: '1970-01-02 00:00:00'");

    // Descriptions fill the array the engine sized; an index outside it raises, an image outside it is logged.
    m_Platform->RequestAchievementDescriptions(Heard<GameCenterArrayCallback>("SecondArray").Get());
    // The size has to be announced before a description is set. With a size of 1 the only valid
    // index is 0, so index 1 is the first one outside for the description and for the image below.
    GameCenterPlatform::ClearAchievementDescriptions(1);
    GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData{Text("jump"), Text("Jump"), nullptr, Text("done"), Text("todo"), 1, 20}, 0);
    EXPECT_NE(MessageRaisedBy<System::IndexOutOfRangeException>([] {
                  GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData{}, 1);
              }),
              "nothing raised");
    {
        LogRecorderForTests log;
        GameCenterPlatform::SetAchievementDescriptionImage(nullptr, 1);
        EXPECT_EQ(Messages(log), std::vector<std::string> {GameCenterTexts::kDescriptionImageOutOfRange});
    }
    // Setting descriptions answers nobody; the request's callback hears the whole array once this
    // is called.
    GameCenterPlatform::TriggerAchievementDescriptionCallback();
    ASSERT_EQ(Listener::Last->GetLength(), 1);
    Ref<SocialAchievementDescription> description(static_cast<SocialAchievementDescription*>(Listener::Last->GetRef(0)));
    EXPECT_TRUE(description->GetHidden());
    EXPECT_EQ(description->GetPoints(), 20);
}

TEST_F(GameCenterPlatformTest, FriendsFillTheirArrayAndTheLocalUserAndImagesOutsideItChangeNothing)
{
    SignIn();
    m_Platform->LoadFriends(Heard<GameCenterBoolCallback>("First").Get());
    // Makes an array of three places, and the trigger then hands it to the local user even though
    // no friend has been set yet.
    GameCenterPlatform::ClearFriends(3);
    GameCenterPlatform::TriggerFriendsCallbackWrapper(1);
    Ref<System::Array> friends = GameCenterPlatform::GetLocalUser()->GetFriends();
    ASSERT_EQ(friends->GetLength(), 3);
    // The same size keeps the same array.
    GameCenterPlatform::ClearFriends(3);
    GameCenterPlatform::TriggerFriendsCallbackWrapper(1);
    EXPECT_EQ(GameCenterPlatform::GetLocalUser()->GetFriends().Get(), friends.Get());
    // Index 2 is the last place of the three. The friend is read through the reference taken
    // earlier, so the record must have gone into the array the local user already holds.
    GameCenterPlatform::SetFriends(GcUserProfileData{Text("Pal"), Text("G:9"), 1, nullptr}, 2);
    Ref<SocialUserProfile> pal(static_cast<SocialUserProfile*>(friends->GetRef(2)));
    ASSERT_TRUE(pal);
    EXPECT_TRUE(pal->GetIsFriend());
    // The nearest indices on either side of the valid range 0 to 2; both are logged and neither
    // raises.
    for (const int32_t index : {-1, 3})
    {
        LogRecorderForTests log;
        GameCenterPlatform::SetFriendImage(nullptr, index);
        EXPECT_EQ(Messages(log), std::vector<std::string> {GameCenterTexts::kUserImageOutOfRange});
    }
    // Two triggers after a single LoadFriends call: the friends callback is kept after its first
    // answer.
    EXPECT_EQ(s_Heard, (std::vector<std::string> {"first true", "first true"}));
}

TEST_F(GameCenterPlatformTest, LeaderboardLoadsPassTheirFilterAndFinishedOnesAreLetGo)
{
    SignIn();
    Ref<SocialLeaderboard> board = m_Platform->CreateLeaderboard();
    // No filter has been set on the board yet, so the engine receives null. The request after
    // SetUserFilter passes an array, hence true and then false in the record.
    m_Platform->RequestLeaderboardScores(board.Get(), Heard<GameCenterBoolCallback>("First").Get());
    EXPECT_TRUE(m_Platform->IsLeaderboardLoading(board.Get()));
    Ref<System::Array> filter = System::Array::NewOf<Ref<System::String>>(1);
    filter->SetRef(0, Text("G:7").Get());
    board->SetUserFilter(filter.Get());
    m_Platform->RequestLeaderboardScores(board.Get(), Heard<GameCenterBoolCallback>("Second").Get());
    EXPECT_EQ(s_Engine.filterWasNull, (std::vector<bool> {true, false}));
    // Loads are counted by request and not by board: the same board was requested twice and both
    // loads are held while the engine reports them as running.
    EXPECT_EQ(GameCenterPlatform::GetLeaderboardLoadCount(), 2);
    // Once they are done, the next request lets both go.
    s_Engine.loading = false;
    m_Platform->RequestLeaderboardScores(board.Get(), Heard<GameCenterBoolCallback>("Second").Get());
    EXPECT_EQ(s_Engine.disposed, 2);
    EXPECT_EQ(GameCenterPlatform::GetLeaderboardLoadCount(), 1);
    GameCenterPlatform::LeaderboardCallbackWrapper(true);
    // Three requests shared one place for the callback, so only the latest is answered, and once.
    EXPECT_EQ(s_Heard, std::vector<std::string> {"second true"});
    // The board parameter takes a general object, so a string gets through the compiler and is
    // turned away by the cast at run time.
    EXPECT_NE(MessageRaisedBy<System::InvalidCastException>([&] { m_Platform->RequestLeaderboardScores(Text("board").Get(), nullptr); }),
              "nothing raised");
}

TEST_F(GameCenterPlatformTest, RecordsWithATextureCannotBeMarshalledAndTheOthersGoAsUTF8)
{
    // The first two records are empty and their images null, and they are refused all the same:
    // the refusal depends on the type having such a field, not on its value. Each type has its own
    // message, so comparing the text also shows which one refused.
    const std::pair<std::function<void()>, const char*> refused[] = {
        {[] { GcUserProfileData{}.MarshalToNative(); }, GameCenterTexts::kMarshalProfileImage},
        {[] { GcAchievementDescriptionData{}.MarshalToNative(); }, GameCenterTexts::kMarshalDescriptionImage},
        {[] { Managed::New<GcLeaderboard>()->MarshalToNative(); }, GameCenterTexts::kMarshalGenericLeaderboard},
    };
    for (const auto& [marshal, text] : refused)
        EXPECT_EQ(MessageRaisedBy<System::Runtime::InteropServices::MarshalDirectiveException>(marshal), text);
    // Written as UTF-16 so that the accented letter is a single unit. The string is 4 units long
    // and its UTF-8 form 5 bytes, as U+00E9 becomes C3 A9.
    const std::u16string name(u"caf\u00e9");
    const GcScoreData::Native score =
        GcScoreData{System::String::New(name.data(), int32_t(name.size())), 5, 0, Text("5"), Text("G:1"), 1}.MarshalToNative();
    EXPECT_EQ(score.category, "caf\xc3\xa9");
    EXPECT_EQ(score.playerID, "G:1");
    const GcAchievementData achievement{Text("jump"), 1.0, 1, 0, 0};
    EXPECT_EQ(achievement.MarshalToNative().identifier, "jump");
}
