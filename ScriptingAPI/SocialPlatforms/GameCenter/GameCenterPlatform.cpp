/*
 * Keeps the state of the Game Center bridge in one table of managed references, and moves each
 * request out to the engine and each answer back to a script delegate. Request methods store the
 * delegate in its slot and then make an internal call. Descriptions, friends and users come back
 * in steps: a Clear method sizes the slot's array, Set methods fill it by index, and a Trigger
 * method hands it to the delegate. Achievements and scores arrive as one array of records and are
 * converted on the spot. Leaderboard loads are also kept in a list until a later leaderboard
 * request finds them finished.
 */
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterTexts.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"

namespace VornaEngine::SocialPlatforms::GameCenter
{
namespace Texts = GameCenterTexts;

namespace
{
using LeaderboardList = System::Collections::Generic::List<Managed::Ref<GcLeaderboard>>;

// Indexes into Slots::value. The names count up from 0, so kLeaderboards is 14 and kSlotCount is
// 15; kSlotCount has to stay last because it sizes the array. The slots hold untyped objects, so a
// new slot also needs its type respected at every SlotAs call.
enum Slot : int32_t
{
    kAuthenticateCallback = 0,
    kFriendsCallback,
    kAchievementDescriptionsCallback,
    kAchievementsCallback,
    kProgressCallback,
    kScoreCallback,
    kScoreLoaderCallback,
    kLeaderboardCallback,
    kUsersCallback,
    // Data rather than delegates from here on, except for kResetAchievementsCallback.
    kAchievementDescriptions,
    kFriends,
    kUsers,
    kResetAchievementsCallback,
    kLocalUser,
    kLeaderboards,
    kSlotCount,
};

// The class's fifteen static slots.
struct Slots
{
    Managed::StaticRef<System::Object> value[kSlotCount];
};

// Takes the table as a parameter because it runs inside the initialiser of s_Slots. Calling
// GetSlots or SlotRef from it would enter that initialiser again before it has finished, which C++
// leaves undefined.
void FillInitialSlots(Slots& slots);

// Made with the values the class's static initialisation gives them.
Slots& GetSlots()
{
    // Built on the first call and never deleted, so the references stay usable while other static
    // objects are being destroyed at exit.
    static Slots* s_Slots = [] {
        Slots* slots = new Slots();
        FillInitialSlots(*slots);
        return slots;
    }();
    return *s_Slots;
}

// Returns the slot itself, so assigning to the result replaces what is kept. The index is not
// checked and must be one of the Slot names below kSlotCount.
Managed::Ref<System::Object>& SlotRef(int32_t slot)
{
    return GetSlots().value[slot];
}

// The cast is unchecked: T must be the type that was stored in this slot. An empty slot gives
// null, which callers use to see that no delegate is kept.
template<class T>
T* SlotAs(int32_t slot)
{
    return static_cast<T*>(SlotRef(slot).Get());
}

System::Array* SlotArray(int32_t slot)
{
    return SlotAs<System::Array>(slot);
}

Managed::Ref<System::Array> NewProfiles(int32_t length);

void FillInitialSlots(Slots& slots)
{
    // Empties the whole table first, which drops the delegates and the local user as well; the
    // four data slots below then get empty collections, so readers find a length of 0 instead of
    // null.
    for (Managed::StaticRef<System::Object>& slot : slots.value)
        slot = nullptr;
    slots.value[kAchievementDescriptions] = System::Array::NewOf<Managed::Ref<SocialAchievementDescription>>(0);
    slots.value[kFriends] = NewProfiles(0);
    slots.value[kUsers] = NewProfiles(0);
    slots.value[kLeaderboards] = Managed::New<System::Collections::Generic::List<Managed::Ref<GcLeaderboard>>>();
}

void Log(const char* text)
{
    Debug::LogMessage(System::String::New(text).Get());
}

Managed::Ref<System::Array> NewProfiles(int32_t length)
{
    return System::Array::NewOf<Managed::Ref<SocialUserProfile>>(length);
}

// A missing array counts as out of range, and is tested before its length is read. With a length
// of 3, indexes 0 to 2 pass while -1 and 3 are refused.
bool OutOfRange(System::Array* array, int32_t index)
{
    return array == nullptr || index < 0 || index >= array->GetLength();
}

// The engine's Game Center layer.
#define GAME_CENTER_CALL(Name, Signature, Parameters)                                                                                     \
    static Managed::InternalCall<Signature> s_Call("VornaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #Name Parameters)

void Internal_Authenticate()
{
    // The macro joins its literals into one name, here ending in
    // "GameCenterPlatform::Internal_Authenticate()". The text in the last argument has to describe
    // the same parameters as the C++ signature. It declares a static named s_Call, so a scope can
    // hold just one use of it.
    GAME_CENTER_CALL(Internal_Authenticate, void(), "()");
    s_Call();
}

bool Internal_Authenticated()
{
    GAME_CENTER_CALL(Internal_Authenticated, bool(), "()");
    return s_Call();
}

Managed::Ref<System::String> Internal_UserName()
{
    // The call's signature has the raw managed pointer; returning it as a Ref gives the caller a
    // counted or tracked handle in place of the bare pointer.
    GAME_CENTER_CALL(Internal_UserName, System::String*(), "()");
    return s_Call();
}

Managed::Ref<System::String> Internal_UserID()
{
    GAME_CENTER_CALL(Internal_UserID, System::String*(), "()");
    return s_Call();
}

bool Internal_Underage()
{
    GAME_CENTER_CALL(Internal_Underage, bool(), "()");
    return s_Call();
}

Managed::Ref<Texture2D> Internal_UserImage()
{
    GAME_CENTER_CALL(Internal_UserImage, Texture2D*(), "()");
    return s_Call();
}
}

// --- The slots ---

void GameCenterPlatform::ResetStaticState()
{
    // Refills the existing table instead of making a new one, so references obtained from SlotRef
    // stay valid. The next GetLocalUser then builds a new user.
    FillInitialSlots(GetSlots());
}

int32_t GameCenterPlatform::GetLeaderboardLoadCount()
{
    LeaderboardList* boards = SlotAs<LeaderboardList>(kLeaderboards);
    return boards != nullptr ? boards->GetCount() : 0;
}

void GameCenterPlatform::AnswerBool(GameCenterBoolCallback* callback, bool value)
{
    // Invoke takes an array of untyped pointers. A bool is passed by the address of the local
    // copy, which lives until Invoke returns.
    void* arguments[] = {&value};
    Managed::Ref<GameCenterBoolCallback>(callback)->Invoke(arguments);
}

void GameCenterPlatform::AnswerArray(GameCenterArrayCallback* callback, System::Array* array)
{
    // An array is already a reference, so its pointer goes in directly, not the address of the
    // parameter as in AnswerBool.
    void* arguments[] = {array};
    Managed::Ref<GameCenterArrayCallback>(callback)->Invoke(arguments);
}

bool GameCenterPlatform::VerifyAuthentication()
{
    // Going through GetLocalUser creates the user if needed and may refresh it from the engine.
    // The flag tested is the one stored on that user, not a direct answer from
    // Internal_Authenticated.
    if (GetLocalUser()->GetAuthenticated())
        return true;
    Log(Texts::kNotAuthenticated);
    return false;
}

Managed::Ref<SocialLocalUser> GameCenterPlatform::GetLocalUser()
{
    if (SlotRef(kLocalUser) == nullptr)
    {
        // The slot is filled only after Construct, and before the refresh below, because
        // PopulateLocalUser takes the user from the slot.
        Managed::Ref<SocialLocalUser> user = Managed::New<SocialLocalUser>();
        user->Construct();
        SlotRef(kLocalUser) = user;
    }
    Managed::Ref<SocialLocalUser> user(SlotAs<SocialLocalUser>(kLocalUser));
    // The default id marks a user not yet filled in. Once PopulateLocalUser has set a real id,
    // later calls skip the refresh; while signed out, the string comparison is skipped too. The
    // refresh changes the same object that is returned, so the caller sees the new values.
    if (Internal_Authenticated() && System::String::ToUTF8(user->GetId().Get()) == Texts::kDefaultUserId)
        PopulateLocalUser();
    return user;
}

// --- Requests ---

void GameCenterPlatform::AuthenticateLocalUser(GameCenterBoolCallback* callback)
{
    // The delegate is stored before the engine is called, here and in the other requests, so an
    // answer arriving during the call already finds it.
    SlotRef(kAuthenticateCallback) = callback;
    Internal_Authenticate();
}

// Makes no sign-in test of its own: the request goes to the engine either way, and the answer
// comes through TriggerFriendsCallbackWrapper.
void GameCenterPlatform::LoadFriends(GameCenterBoolCallback* callback)
{
    SlotRef(kFriendsCallback) = callback;
    GAME_CENTER_CALL(Internal_LoadFriends, void(), "()");
    s_Call();
}

void GameCenterPlatform::RequestAchievementDescriptions(GameCenterArrayCallback* callback)
{
    if (!VerifyAuthentication())
    {
        // The immediate answer uses the parameter and leaves the slot alone, so a delegate kept by
        // an earlier request stays in place. The array has the element type of a real answer, with
        // length 0.
        AnswerArray(callback, System::Array::NewOf<Managed::Ref<SocialAchievementDescription>>(0).Get());
        return;
    }
    SlotRef(kAchievementDescriptionsCallback) = callback;
    GAME_CENTER_CALL(Internal_LoadAchievementDescriptions, void(), "()");
    s_Call();
}

void GameCenterPlatform::RequestReportProgress(System::String* id, double progress, GameCenterBoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        AnswerBool(callback, false);
        return;
    }
    // Two reports in a row share this slot. If the second stores its delegate before the first is
    // answered, both answers go to the second delegate, with nothing to tell which report each
    // belongs to.
    SlotRef(kProgressCallback) = callback;
    GAME_CENTER_CALL(Internal_ReportProgress, void(System::String*, double), "(System.String,System.Double)");
    s_Call(id, progress);
}

void GameCenterPlatform::RequestAchievements(GameCenterArrayCallback* callback)
{
    if (!VerifyAuthentication())
    {
        AnswerArray(callback, System::Array::NewOf<Managed::Ref<SocialAchievement>>(0).Get());
        return;
    }
    SlotRef(kAchievementsCallback) = callback;
    GAME_CENTER_CALL(Internal_LoadAchievements, void(), "()");
    s_Call();
}

void GameCenterPlatform::RequestReportScore(int64_t score, System::String* board, GameCenterBoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        AnswerBool(callback, false);
        return;
    }
    SlotRef(kScoreCallback) = callback;
    GAME_CENTER_CALL(Internal_ReportScore, void(int64_t, System::String*), "(System.Int64,System.String)");
    s_Call(score, board);
}

void GameCenterPlatform::RequestScores(System::String* board, GameCenterArrayCallback* callback)
{
    if (!VerifyAuthentication())
    {
        AnswerArray(callback, System::Array::NewOf<Managed::Ref<SocialScore>>(0).Get());
        return;
    }
    SlotRef(kScoreLoaderCallback) = callback;
    GAME_CENTER_CALL(Internal_LoadScores, void(System::String*), "(System.String)");
    s_Call(board);
}

// Starts a load that writes into the script's own leaderboard object, tracked by a GcLeaderboard
// in the kept list. The sign-in test comes before the cast, so while signed out even a board of
// the wrong type is answered with false instead of an exception.
void GameCenterPlatform::RequestLeaderboardScores(System::Object* board, GameCenterBoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        AnswerBool(callback, false);
        return;
    }
    SlotRef(kLeaderboardCallback) = callback;
    Managed::Ref<SocialLeaderboard> leaderboard(Managed::Cast<SocialLeaderboard>(board));
    LeaderboardList& boards = *SlotAs<LeaderboardList>(kLeaderboards);
    // Loads that finished are done with their native leaderboards.
    for (int32_t i = boards.GetCount() - 1; i >= 0; --i)
    {
        // Runs from the end because RemoveAt shifts only later elements, which have been visited
        // already. For finished, loading, finished, index 2 goes, 1 stays and 0 goes, leaving the
        // loading one. The Ref keeps the element held while it is disposed and removed.
        Managed::Ref<GcLeaderboard> kept = boards[i];
        if (!kept->Loading())
        {
            kept->Dispose();
            boards.RemoveAt(i);
        }
    }
    Managed::Ref<GcLeaderboard> load = Managed::New<GcLeaderboard>();
    load->Construct(leaderboard.Get());
    // Listed before the load starts, so IsLeaderboardLoading can find it from the first moment and
    // the list keeps a reference after this method returns.
    boards.Add(load);
    Managed::Ref<System::Array> filter = leaderboard->GetUserFilter();
    // An empty filter is turned into null, so the native load receives a single form for "no user
    // filter".
    if (filter && filter->GetLength() == 0)
        filter = nullptr;
    const SocialRange range = leaderboard->GetRange();
    load->Internal_LoadScores(leaderboard->GetId().Get(), range.from, range.count, filter.Get(), leaderboard->GetUserScope(),
                              leaderboard->GetTimeScope());
}

void GameCenterPlatform::RequestUsers(System::Array* userIDs, GameCenterArrayCallback* callback)
{
    if (!VerifyAuthentication())
    {
        AnswerArray(callback, NewProfiles(0).Get());
        return;
    }
    SlotRef(kUsersCallback) = callback;
    GAME_CENTER_CALL(Internal_LoadUsers, void(System::Array*), "(System.String[])");
    s_Call(userIDs);
}

// Searches the kept loads in the order they were added and lets the first one that contains the
// board decide. A finished load stays listed until the next RequestLeaderboardScores, so its
// Loading state is still asked. An unknown board, or a signed-out player, gives false.
bool GameCenterPlatform::IsLeaderboardLoading(System::Object* board)
{
    if (!VerifyAuthentication())
        return false;
    LeaderboardList& boards = *SlotAs<LeaderboardList>(kLeaderboards);
    for (int32_t i = 0; i < boards.GetCount(); ++i)
        if (boards[i]->Contains(static_cast<SocialLeaderboard*>(board)))
            return boards[i]->Loading();
    return false;
}

// Sends the request without testing the sign-in state; the engine's answer arrives in
// TriggerResetAchievementCallback.
void GameCenterPlatform::ResetAllAchievementsWithCallback(GameCenterBoolCallback* callback)
{
    SlotRef(kResetAchievementsCallback) = callback;
    GAME_CENTER_CALL(Internal_ResetAllAchievements, void(), "()");
    s_Call();
}

void GameCenterPlatform::ShowAchievementsScreen()
{
    GAME_CENTER_CALL(Internal_ShowAchievementsUI, void(), "()");
    s_Call();
}

void GameCenterPlatform::ShowLeaderboardScreen()
{
    GAME_CENTER_CALL(Internal_ShowLeaderboardUI, void(), "()");
    s_Call();
}

// The time scope crosses as a plain 32-bit integer, matching System.Int32 in the call's name, and
// is not range-checked here.
void GameCenterPlatform::ShowLeaderboardById(System::String* board, int32_t timeScope)
{
    GAME_CENTER_CALL(Internal_ShowSpecificLeaderboardUI, void(System::String*, int32_t),
                     "(System.String,System.Int32)");
    s_Call(board, timeScope);
}

void GameCenterPlatform::SetDefaultAchievementBanner(bool enabled)
{
    GAME_CENTER_CALL(Internal_ShowDefaultAchievementBanner, void(bool), "(System.Boolean)");
    s_Call(enabled);
}

Managed::Ref<SocialLeaderboard> GameCenterPlatform::CreateLeaderboard()
{
    // New and Construct are separate steps; the object is handed out only after both. It is not
    // put in any slot, so the caller's reference is the one that counts.
    Managed::Ref<SocialLeaderboard> board = Managed::New<SocialLeaderboard>();
    board->Construct();
    return board;
}

Managed::Ref<SocialAchievement> GameCenterPlatform::CreateAchievement()
{
    Managed::Ref<SocialAchievement> achievement = Managed::New<SocialAchievement>();
    achievement->Construct();
    return achievement;
}

// --- What the engine calls ---

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    // Refreshes the user before looking for a delegate, so the stored state is updated even when
    // nobody waits, and a waiting script already reads the new values.
    PopulateLocalUser();
    Managed::Ref<GameCenterBoolCallback> callback(SlotAs<GameCenterBoolCallback>(kAuthenticateCallback));
    if (!callback)
        return;
    // Cleared before the delegate runs. If the script calls AuthenticateLocalUser again from
    // inside it, the new delegate is kept; clearing afterwards would erase it.
    SlotRef(kAuthenticateCallback) = nullptr;
    // Only 1 means success; 0, 2 or a negative result all reach the script as false.
    AnswerBool(callback.Get(), result == 1);
}

// Copies the engine's current values onto the user already in the slot, in place, so scripts
// holding that object see the change. It reads the slot directly because GetLocalUser calls this
// method and would otherwise call itself again.
void GameCenterPlatform::PopulateLocalUser()
{
    Managed::Ref<SocialLocalUser> user(SlotAs<SocialLocalUser>(kLocalUser));
    user->SetAuthenticated(Internal_Authenticated());
    user->SetUserName(Internal_UserName().Get());
    user->SetUserID(Internal_UserID().Get());
    user->SetUnderage(Internal_Underage());
    user->SetImage(Internal_UserImage().Get());
}

// Despite its name, leaves an array of the right length untouched, old elements included. With 5
// entries kept, size 5 changes nothing and the setters overwrite entry by entry, while size 3
// brings in a new array of 3.
void GameCenterPlatform::ClearArray(int32_t slot, int32_t size)
{
    System::Array* existing = SlotArray(slot);
    if (existing != nullptr && existing->GetLength() == size)
        return;
    // Descriptions have their own element type; any other slot gets an array of user profiles, so
    // this method fits only kAchievementDescriptions, kFriends and kUsers.
    if (slot == kAchievementDescriptions)
        SlotRef(slot) = System::Array::NewOf<Managed::Ref<SocialAchievementDescription>>(size);
    else
        SlotRef(slot) = NewProfiles(size);
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    ClearArray(kAchievementDescriptions, size);
}

void GameCenterPlatform::ClearFriends(int32_t size)
{
    ClearArray(kFriends, size);
}

void GameCenterPlatform::ClearUsers(int32_t size)
{
    ClearArray(kUsers, size);
}

// Middle step of the description sequence: the array must have been sized by
// ClearAchievementDescriptions before, and TriggerAchievementDescriptionCallback delivers it
// afterwards.
void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData record, int32_t index)
{
    Managed::Ref<System::Array>(SlotArray(kAchievementDescriptions))->SetRef(index, record.ToAchievementDescription().Get());
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t index)
{
    System::Array* descriptions = SlotArray(kAchievementDescriptions);
    if (OutOfRange(descriptions, index))
    {
        Log(Texts::kDescriptionImageOutOfRange);
        return;
    }
    // Changes the description object already stored at this index, so the matching
    // SetAchievementDescription has to come first.
    Managed::Ref<SocialAchievementDescription>(static_cast<SocialAchievementDescription*>(descriptions->GetRef(index)))->SetImage(texture);
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    Managed::Ref<GameCenterArrayCallback> callback(SlotAs<GameCenterArrayCallback>(kAchievementDescriptionsCallback));
    Managed::Ref<System::Array> descriptions(SlotArray(kAchievementDescriptions));
    if (!callback || !descriptions)
        return;
    // An empty result is logged but still delivered, so the script is not left waiting.
    if (descriptions->GetLength() == 0)
        Log(Texts::kNoAchievementDescriptions);
    // Passes the kept array itself, not a copy. If the next load has the same size, ClearArray
    // reuses this array and the setters write into the one the script received.
    AnswerArray(callback.Get(), descriptions.Get());
}

// Shared by SetFriends and SetUser, which differ in slot and log text. The record is converted
// only after the index passes, so a refused one creates no profile.
void GameCenterPlatform::StoreProfile(int32_t slot, GcUserProfileData& record, int32_t index, const char* outOfRange)
{
    System::Array* profiles = SlotArray(slot);
    if (OutOfRange(profiles, index))
    {
        Log(outOfRange);
        return;
    }
    profiles->SetRef(index, record.ToUserProfile().Get());
}

void GameCenterPlatform::SetFriends(GcUserProfileData record, int32_t index)
{
    StoreProfile(kFriends, record, index, Texts::kFriendOutOfRange);
}

void GameCenterPlatform::SetUser(GcUserProfileData record, int32_t index)
{
    StoreProfile(kUsers, record, index, Texts::kUserOutOfRange);
}

void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t index)
{
    SafeSetUserImage(SlotArray(kFriends), texture, index);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t index)
{
    SafeSetUserImage(SlotArray(kUsers), texture, index);
}

// Used for friends and users alike, hence the single log text. The image is set on the profile
// already at that index, so the profile must be stored before its image.
void GameCenterPlatform::SafeSetUserImage(System::Array* profiles, Texture2D* texture, int32_t index)
{
    if (OutOfRange(profiles, index))
    {
        Log(Texts::kUserImageOutOfRange);
        return;
    }
    Managed::Ref<SocialUserProfile>(static_cast<SocialUserProfile*>(profiles->GetRef(index)))->SetImage(texture);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    // The friends are put on the local user before the delegate runs, so the script can read them
    // there; the delegate itself carries only a bool. This happens whatever the result is.
    if (Managed::Ref<System::Array> friends{SlotArray(kFriends)})
        Managed::Ref<SocialLocalUser>(SlotAs<SocialLocalUser>(kLocalUser))->SetFriends(friends.Get());
    Managed::Ref<GameCenterBoolCallback> callback(SlotAs<GameCenterBoolCallback>(kFriendsCallback));
    if (callback)
        AnswerBool(callback.Get(), result == 1);
}

void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    Managed::Ref<GameCenterArrayCallback> callback(SlotAs<GameCenterArrayCallback>(kUsersCallback));
    // When no ClearUsers came first, this delivers the empty array from FillInitialSlots. The
    // delegate stays in its slot, so another trigger would call it again.
    if (callback)
        AnswerArray(callback.Get(), SlotArray(kUsers));
}

void GameCenterPlatform::AchievementCallbackWrapper(System::Array* records)
{
    // Without a delegate the records are not converted at all.
    Managed::Ref<GameCenterArrayCallback> callback(SlotAs<GameCenterArrayCallback>(kAchievementsCallback));
    if (!callback)
        return;
    const int32_t count = Managed::Ref<System::Array>(records)->GetLength();
    if (count == 0)
        Log(Texts::kNoAchievements);
    Managed::Ref<System::Array> achievements = System::Array::NewOf<Managed::Ref<SocialAchievement>>(count);
    // Each record is a value stored in the array and becomes a new object at the same index, so
    // the script gets them in the engine's order. A count of 0 skips the loop and answers with an
    // empty array.
    for (int32_t i = 0; i < count; ++i)
        achievements->SetRef(i, records->At<GcAchievementData>(i).ToAchievement().Get());
    AnswerArray(callback.Get(), achievements.Get());
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(System::Array* records)
{
    Managed::Ref<GameCenterArrayCallback> callback(SlotAs<GameCenterArrayCallback>(kScoreLoaderCallback));
    // ScoresFromRecords does the conversion; an empty result is delivered without a log line,
    // unlike achievements.
    if (callback)
        AnswerArray(callback.Get(), ScoresFromRecords(records).Get());
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success)
{
    if (Managed::Ref<GameCenterBoolCallback> callback{SlotAs<GameCenterBoolCallback>(kProgressCallback)})
        AnswerBool(callback.Get(), success);
}

void GameCenterPlatform::ScoreCallbackWrapper(bool success)
{
    if (Managed::Ref<GameCenterBoolCallback> callback{SlotAs<GameCenterBoolCallback>(kScoreCallback)})
        AnswerBool(callback.Get(), success);
}

// Answers RequestLeaderboardScores with success or failure only. The scores of RequestScores take
// another path, through kScoreLoaderCallback and ScoreLoaderCallbackWrapper.
void GameCenterPlatform::LeaderboardCallbackWrapper(bool success)
{
    if (Managed::Ref<GameCenterBoolCallback> callback{SlotAs<GameCenterBoolCallback>(kLeaderboardCallback)})
        AnswerBool(callback.Get(), success);
}

void GameCenterPlatform::TriggerResetAchievementCallback(bool success)
{
    if (Managed::Ref<GameCenterBoolCallback> callback{SlotAs<GameCenterBoolCallback>(kResetAchievementsCallback)})
        AnswerBool(callback.Get(), success);
}
}

using namespace VornaEngine::SocialPlatforms::GameCenter;

// The Invoke signature registered here must match what AnswerBool packs, a single bool; the array
// delegate below pairs with AnswerArray in the same way.
VORNA_CLASS_BEGIN(GameCenterBoolCallback, "VornaEngine.SocialPlatforms.GameCenter", "GameCenterBoolCallback", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(bool)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GameCenterArrayCallback, "VornaEngine.SocialPlatforms.GameCenter", "GameCenterArrayCallback", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(System::Array*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GameCenterPlatform, "VornaEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
    // These names are how scripts and the engine reach the methods, so renaming a C++ method with
    // VORNA_METHOD also changes the name they must use.
    VORNA_METHOD(AuthenticateLocalUser);
    VORNA_METHOD(LoadFriends);
    VORNA_METHOD(RequestAchievementDescriptions);
    VORNA_METHOD(RequestReportProgress);
    VORNA_METHOD(RequestAchievements);
    VORNA_METHOD(RequestReportScore);
    VORNA_METHOD(RequestScores);
    VORNA_METHOD(RequestLeaderboardScores);
    VORNA_METHOD(RequestUsers);
    VORNA_METHOD(IsLeaderboardLoading);
    VORNA_METHOD(ResetAllAchievementsWithCallback);
    VORNA_METHOD(ShowAchievementsScreen);
    VORNA_METHOD(ShowLeaderboardScreen);
    VORNA_METHOD(ShowLeaderboardById);
    VORNA_METHOD(SetDefaultAchievementBanner);
    // Registered under the getter name of a .NET property, so scripts read it as localUser while
    // C++ calls GetLocalUser.
    VORNA_NAMED_METHOD("get_localUser", GetLocalUser);
    VORNA_METHOD(CreateLeaderboard);
    VORNA_METHOD(CreateAchievement);
    // The engine's entry points start here. ResetStaticState, GetLeaderboardLoadCount and the
    // private helpers are left out of this table and are meant for C++ callers.
    VORNA_METHOD(AuthenticateCallbackWrapper);
    VORNA_METHOD(PopulateLocalUser);
    VORNA_METHOD(ClearAchievementDescriptions);
    VORNA_METHOD(ClearFriends);
    VORNA_METHOD(ClearUsers);
    VORNA_METHOD(SetAchievementDescription);
    VORNA_METHOD(SetAchievementDescriptionImage);
    VORNA_METHOD(TriggerAchievementDescriptionCallback);
    VORNA_METHOD(SetFriends);
    VORNA_METHOD(SetUser);
    VORNA_METHOD(SetFriendImage);
    VORNA_METHOD(SetUserImage);
    VORNA_METHOD(SafeSetUserImage);
    VORNA_METHOD(TriggerFriendsCallbackWrapper);
    VORNA_METHOD(TriggerUsersCallbackWrapper);
    VORNA_METHOD(AchievementCallbackWrapper);
    VORNA_METHOD(ScoreLoaderCallbackWrapper);
    VORNA_METHOD(ProgressCallbackWrapper);
    VORNA_METHOD(ScoreCallbackWrapper);
    VORNA_METHOD(LeaderboardCallbackWrapper);
    VORNA_METHOD(TriggerResetAchievementCallback);
VORNA_CLASS_END
