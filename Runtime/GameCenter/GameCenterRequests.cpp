/*
 * Answers the managed side's social requests by asking the platform's game service kit and passing
 * the results back as records, textures or 0 and 1 outcomes. Each request first checks for
 * support, then starts a kit call. Completions that build managed objects or touch the request
 * state do so inside a closure given to PostGameCenterCompletion. Achievement reports share a
 * progress cache, filled by whichever achievement load finishes first. A leaderboard's record is
 * shared between its handle and pending loads, so disposal can overtake a load.
 */
#include "Runtime/GameCenter/GameCenterRequests.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Platform/GameServices/GameCenterKit.h"
#include "Runtime/GameCenter/GameCenterSupport.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// What has to survive between separate requests and their completions. Everything here returns to
// its defaults in ResetGameCenterRequestState.
struct RequestState
{
    // Tells an account without achievements from a cache that was not filled yet; an empty map
    // alone could mean either.
    bool cacheLoaded = false;
    std::map<std::string, GameCenterKitAchievement> cache;
    bool bannerShown = false;
    // True between the loss of focus for the sign-in screen and the handler call that settles it,
    // so that focus is given back once and only when it was taken.
    bool signInScreen = false;
};

RequestState& State()
{
    // Built on first use and never moved, so a reference taken from here stays valid even when a
    // reset assigns new contents.
    static RequestState s_State;
    return s_State;
}

void PlatformLog(const core::string& text)
{
    LogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeLog | kLogModeNoStackTrace);
}

// Writes a managed record's instance fields in declaration order.
class RecordWriter
{
public:
    // A null class or record leaves the field list empty. Next() then returns null and each write
    // is dropped, so callers can fill a record without checking that it exists.
    RecordWriter(ScriptingClassPtr klass, void* record) : m_Record(static_cast<char*>(record))
    {
        if (klass == nullptr || record == nullptr)
            return;
        std::vector<ScriptingFieldPtr> fields;
        ScriptingClassGetFields(klass, fields);
        for (ScriptingFieldPtr field : fields)
        {
            // Fields carrying this flag take no slot in the sequence. Letting one in would shift
            // each later value into the wrong field.
            if ((ScriptingFieldGetFlags(field) & 0x10) == 0)
                m_Fields.push_back(field);
        }
    }

    void String(const std::string* text)
    {
        if (char* at = Next())
            ScriptingStoreReference(reinterpret_cast<ScriptingObjectPtr*>(at),
                                    text != nullptr ? reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew(text->c_str())) : nullptr);
    }
    void Object(ScriptingObjectPtr object)
    {
        if (char* at = Next())
            ScriptingStoreReference(reinterpret_cast<ScriptingObjectPtr*>(at), object);
    }
    void Int(int32_t value) { Write(value); }
    void Double(double value) { Write(value); }
    // The low and high halves of a 64-bit value: one 64-bit field, or two 32-bit ones.
    void Halves(int64_t value)
    {
        // The split keeps the bit pattern: 0x100000002 gives low 2 and high 1, and -1 gives -1 in
        // both halves.
        const int32_t low = static_cast<int32_t>(static_cast<uint64_t>(value) & 0xffffffffu);
        const int32_t high = static_cast<int32_t>(static_cast<uint64_t>(value) >> 32);
        // The managed class decides the layout. The type of the next field is looked at before
        // Next() consumes it, because the wide form uses up one field and the split form two.
        const bool wide = m_Next < m_Fields.size() && ScriptingFieldGetType(m_Fields[m_Next]) == CoreClasses().int64;
        if (wide)
        {
            if (char* at = Next())
            {
                // The low half goes first, which is the byte order of a 64-bit integer on a
                // little-endian processor.
                memcpy(at, &low, 4);
                memcpy(at + 4, &high, 4);
            }
            return;
        }
        Int(low);
        Int(high);
    }

private:
    static const CoreScriptingClasses& CoreClasses() { return GetScriptingManagerUntyped()->GetCoreClasses(); }
    char* Next()
    {
        if (m_Record == nullptr || m_Next >= m_Fields.size())
            return nullptr;
        // Field offsets count from the start of a boxed object, while m_Record points at bare
        // value data inside an array. Taking off the header size corrects that: an offset of
        // header size + 8 lands 8 bytes into the record.
        return m_Record + ScriptingFieldGetOffset(m_Fields[m_Next++]) - kScriptingObjectHeaderSize;
    }
    template<class T>
    void Write(T value)
    {
        // Copies sizeof(T) bytes without looking at the field's type, so the call used must match
        // the width of the managed field.
        if (char* at = Next())
            memcpy(at, &value, sizeof(T));
    }

    char* m_Record;
    std::vector<ScriptingFieldPtr> m_Fields;
    size_t m_Next = 0;
};

// A new managed array of records, retained while it is filled and delivered.
class RecordArray
{
public:
    // A null class leaves the array null and the size 0; Data() and Get() then return null, and
    // writers made from Element() do nothing.
    RecordArray(ScriptingClassPtr klass, size_t count) : m_Class(klass)
    {
        if (klass == nullptr)
            return;
        m_Size = ScriptingClassArrayElementSize(klass);
        m_Array = ScriptingArrayNew(klass, m_Size, static_cast<int64_t>(count));
        // Balanced by the release in the destructor. The native pointer is held across calls that
        // allocate strings and textures, so the array must not depend on managed references to
        // stay alive.
        ScriptingObjectRetain(reinterpret_cast<ScriptingObjectPtr>(m_Array));
    }
    ~RecordArray()
    {
        if (m_Array != nullptr)
            ScriptingObjectReleaseFloating(reinterpret_cast<ScriptingObjectPtr>(m_Array));
    }
    // A copy would release the same array a second time.
    RecordArray(const RecordArray&) = delete;
    RecordArray& operator=(const RecordArray&) = delete;

    RecordWriter Element(int32_t index) { return RecordWriter(m_Class, Data(index)); }
    // Points into the array's own storage, so it is usable only while this RecordArray lives.
    void* Data(int32_t index) { return m_Array != nullptr ? ScriptingArrayElementPtr(m_Array, index, m_Size) : nullptr; }
    ScriptingArrayPtr Get() const { return m_Array; }

private:
    ScriptingClassPtr m_Class;
    ScriptingArrayPtr m_Array = nullptr;
    int32_t m_Size = 0;
};

// One record in a managed array of one element, which holds its references until it is dropped.
class Record
{
public:
    explicit Record(ScriptingClassPtr klass) : m_Array(klass, 1) {}
    RecordWriter Writer() { return m_Array.Element(0); }
    void* Data() { return m_Array.Data(0); }

private:
    RecordArray m_Array;
};

const CommonScriptingClasses& Common()
{
    return GetCommonScriptingClasses();
}

// The order of the calls is the contract: it must follow the field order of the managed profile
// class. The image starts as a placeholder because the photo arrives later through a call of its
// own.
void FillProfile(RecordWriter writer, const GameCenterStoredPlayer& player, bool isFriend)
{
    writer.String(&player.alias);
    writer.String(&player.playerID);
    writer.Int(isFriend ? 1 : 0);
    writer.Object(NewPlaceholderUserTexture());
}

// As with profiles, the calls follow the managed field order. The name comes from the member the
// running kit fills, board or category, and the date is narrowed to 32 bits.
void FillScore(RecordWriter writer, const GameCenterKitScore& score)
{
    writer.String(GameCenterKitScoresNameBoards() ? &score.board : &score.category);
    writer.Halves(score.value);
    writer.Int(static_cast<int32_t>(score.date));
    writer.String(&score.formattedValue);
    writer.String(&score.playerID);
    writer.Int(score.rank);
}

// The end of a friends (condition true) or users load.
void FinishUserLoading(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallback("TriggerUsersCallbackWrapper");
}

// Delivers the players' records, then asks for their photos at once; the batch ends with the
// last photo of its own count.
void ProcessUsers(const std::vector<GameCenterStoredPlayer>& players, bool friends, const std::vector<bool>& isFriend)
{
    const int32_t n = static_cast<int32_t>(players.size());
    // Tells the managed side how many entries to expect before any is set; the index i below then
    // addresses the same entry for the record and for its photo.
    InvokeGameCenterCallback(friends ? "ClearFriends" : "ClearUsers", n);
    // Shared by the photo completions of this batch alone, so two overlapping loads do not count
    // each other's answers.
    auto answered = std::make_shared<int32_t>(0);
    for (int32_t i = 0; i < n; ++i)
    {
        // Lives for one turn of the loop, so the managed call has to take what it needs from the
        // record before returning.
        Record record(Common().gcUserProfileData);
        FillProfile(record.Writer(), players[i], isFriend[i]);
        InvokeGameCenterCallback(friends ? "SetFriends" : "SetUser", record.Data(), true, i);
        GameCenterKitLoadPhoto(players[i].playerID, [friends, i, n, answered](const GameCenterKitImage* photo, const std::string& error) {
            GameCenterKitImage copy;
            const bool has = photo != nullptr;
            // The pointer belongs to the kit's call, so the image is copied before the work is
            // posted.
            if (has)
                copy = *photo;
            PostGameCenterCompletion([friends, i, n, answered, has, copy, error] {
                // The placeholder stands in only when there is an error and no photo; a photo that
                // comes with an error is still used.
                ScriptingObjectPtr texture =
                    (!error.empty() && !has) ? NewPlaceholderUserTexture() : TextureFromPNG(copy.png, copy.width, copy.height);
                InvokeGameCenterCallback(friends ? "SetFriendImage" : "SetUserImage", texture, false, i);
                // Counts answers, not successes, and they may come in any order. With n = 3 the
                // third answer ends the load, even if it is the one for index 0.
                if (++*answered == n)
                    FinishUserLoading(friends);
            });
        });
    }
    // With no players no photo completion will run, so the load has to be ended here.
    if (n == 0)
        FinishUserLoading(friends);
}

void LoadUserIDs(const std::vector<std::string>& ids, bool friends)
{
    // Also the route of a user request without ids: nothing is asked of the kit, and the request
    // still gets its ending callback.
    if (ids.empty())
    {
        FinishUserLoading(friends);
        return;
    }
    GameCenterKitLoadPlayers(ids, [friends](const std::vector<GameCenterStoredPlayer>& players, const std::string& error) {
        PostGameCenterCompletion([friends, players, error] {
            if (!error.empty())
            {
                FinishUserLoading(friends);
                return;
            }
            if (friends)
            {
                // Players found through the friends' ids are friends by definition, so no second
                // lookup is needed.
                ProcessUsers(players, true, std::vector<bool>(players.size(), true));
                return;
            }
            if (!GameCenterKitOffersFriendPlayers())
            {
                // The older form: each player's own friend flag.
                std::vector<bool> isFriend;
                for (const GameCenterStoredPlayer& p : players)
                    isFriend.push_back(p.isFriend);
                ProcessUsers(players, false, isFriend);
                return;
            }
            // Users: each one's friend flag from the friend list.
            GameCenterKitLoadFriends([players](const std::vector<GameCenterStoredPlayer>& friendList, const std::string&) {
                // The error is ignored, so a failed friend load marks friends only from whatever
                // list came with it; with an empty list every flag is false.
                PostGameCenterCompletion([players, friendList] {
                    std::vector<std::string> friendIDs;
                    for (const GameCenterStoredPlayer& f : friendList)
                        friendIDs.push_back(f.playerID);
                    // Sorting is what makes the binary search below valid. Friends b, a, b become
                    // a, b, and a player c is then flagged false.
                    std::sort(friendIDs.begin(), friendIDs.end());
                    friendIDs.erase(std::unique(friendIDs.begin(), friendIDs.end()), friendIDs.end());
                    std::vector<bool> isFriend;
                    for (const GameCenterStoredPlayer& p : players)
                        isFriend.push_back(std::binary_search(friendIDs.begin(), friendIDs.end(), p.playerID));
                    ProcessUsers(players, false, isFriend);
                });
            });
        });
    });
}

// Sends a report only when it raises the known progress. The cache must have been loaded first,
// since an identifier missing from it is taken as one without progress.
void ReportWithCache(double progress, const std::string& identifier)
{
    RequestState& state = State();
    auto found = state.cache.find(identifier);
    GameCenterKitAchievement achievement;
    if (found != state.cache.end())
    {
        // With 50 cached, a report of 40 or 50 is answered 0 and not sent, while 75 goes on.
        // Writing the test as a negated greater-than also turns away a NaN, which compares false
        // with everything.
        if (found->second.percentComplete >= 100.0 || !(progress > found->second.percentComplete))
        {
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        // The cached copy may carry the setting of an earlier load or report, so the current one
        // is put in before sending.
        found->second.showsCompletionBanner = state.bannerShown;
        found->second.percentComplete = progress;
        achievement = found->second;
    }
    else
    {
        achievement.identifier = identifier;
        achievement.percentComplete = progress;
        achievement.showsCompletionBanner = state.bannerShown;
        // Stored so that a later report of the same achievement is measured against this one.
        state.cache[identifier] = achievement;
    }
    GameCenterKitReportAchievement(achievement, [](const std::string& error) { QueueGameCenterCallback("ProgressCallbackWrapper", error.empty() ? 1 : 0); });
}

// Serves two callers. With a record, the results go to the owner of that leaderboard; with null,
// the scores go to the score loader callback as one array. The closures hold the record by shared
// reference, so it outlives a handle deleted in the meantime.
void LoadScores(const GameCenterScoreQuery& query, NativeLeaderboardRef record)
{
    if (record != nullptr)
        record->loading = true;
    GameCenterKitLoadScores(query, [record](const GameCenterKitScorePage& page, const std::string& error) {
        PostGameCenterCompletion([record, page, error] {
            if (record != nullptr)
                record->loading = false;
            // A disposed board's load delivers nothing.
            if (record != nullptr && record->disposed)
                return;
            // Made after the disposed check, so a dropped board costs no managed allocation. Its
            // size matches the page, which lets each score use its own index.
            RecordArray scores(Common().gcScoreData, page.scores.size());
            if (!error.empty())
            {
                PlatformLog(FormatString("Failed to load scores %s\n", error.c_str()));
                if (record != nullptr)
                    QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
            }
            else
            {
                for (size_t i = 0; i < page.scores.size(); ++i)
                {
                    const GameCenterKitScore& score = page.scores[i];
                    if (GameCenterDebugLogEnabled())
                        PlatformLog(FormatString("Nr %d: %s - %s - %lld\n", static_cast<int>(i), score.playerID.c_str(), score.formattedValue.c_str(),
                                                 static_cast<long long>(score.date)));
                    // Logging above goes on even when the record class is missing and there is no
                    // array to fill.
                    if (scores.Get() != nullptr)
                        FillScore(scores.Element(static_cast<int32_t>(i)), score);
                }
                if (record != nullptr)
                {
                    // Resolved here and not when the request starts. The strong handle keeps the
                    // owner alive until disposal, and disposed boards have already returned.
                    const ScriptingObjectPtr owner = ScriptingGCHandleGetTarget(record->owner);
                    // The last argument says how the value is passed: false for an object
                    // reference such as this array, true for the address of value data, as with
                    // the local score below.
                    InvokeGameCenterOwner(owner, "SetScores", 1, scores.Get(), false);
                    if (page.hasLocalPlayerScore)
                    {
                        Record local(Common().gcScoreData);
                        FillScore(local.Writer(), page.localPlayerScore);
                        InvokeGameCenterOwner(owner, "SetLocalScore", 1, local.Data(), true);
                    }
                    // An unsigned 32-bit value parameter: passed by the value's address.
                    uint32_t maxRange = page.maxRange;
                    InvokeGameCenterOwner(owner, "SetMaxRange", 1, &maxRange, true);
                    InvokeGameCenterOwner(owner, "SetTitle", 1, ScriptingStringNew(page.title.c_str()), false);
                    // Queued last, after the scores, range and title are set, so the callback
                    // finds a filled board.
                    QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
                }
            }
            // Runs after a failure too, so a score request without a board also gets its answer.
            if (record == nullptr)
                InvokeGameCenterCallback("ScoreLoaderCallbackWrapper", scores.Get());
        });
    });
}

// The sign-in handler: the screen to show, or the settled state.
void SignInSettled(bool showScreen)
{
    RequestState& state = State();
    if (showScreen)
    {
        // No outcome is reported yet. The request stays open until a later handler call arrives
        // without a screen.
        state.signInScreen = true;
        SendApplicationFocusMessage(false);
        return;
    }
    // Focus is restored only if this sign-in took it away; signing in without a screen must not
    // send an unmatched focus message.
    if (state.signInScreen)
    {
        SendApplicationFocusMessage(true);
        state.signInScreen = false;
    }
    if (!GameCenterKitAuthenticated())
    {
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    // Success is announced after the photo answer, so the user image is in place when the managed
    // callback runs. A failed photo load still counts as signed in and gives the placeholder.
    GameCenterKitLoadPhoto(GameCenterKitLocalPlayerID(), [](const GameCenterKitImage* photo, const std::string& error) {
        GameCenterKitImage copy;
        const bool has = photo != nullptr;
        if (has)
            copy = *photo;
        PostGameCenterCompletion([has, copy, error] {
            SetGameCenterUserImage((!error.empty() && !has) ? NewPlaceholderUserTexture() : TextureFromPNG(copy.png, copy.width, copy.height));
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
        });
    });
}
}

namespace GameCenterRequests
{
void GameCenterAuthenticate()
{
    if (!GetGameCenterSupport().supported)
    {
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    // An existing sign-in is answered at once, without starting the handler or loading the photo
    // again.
    if (GameCenterKitAuthenticated())
    {
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", 1);
        return;
    }
    if (GameCenterKitOffersAuthenticateHandler())
    {
        GameCenterKitAuthenticate([](bool showScreen) { PostGameCenterCompletion([showScreen] { SignInSettled(showScreen); }); });
        return;
    }
    // The older form: one completion, taken as the handler without a screen to show (its error
    // is not looked at).
    GameCenterKitAuthenticateWithCompletion([](const std::string&) { PostGameCenterCompletion([] { SignInSettled(false); }); });
}

bool GameCenterAuthenticated()
{
    // Support is tested first, and the short circuit keeps the kit from being asked on a system
    // that lacks it.
    return GetGameCenterSupport().supported && GameCenterKitAuthenticated();
}

std::string GameCenterUserName()
{
    return GetGameCenterSupport().supported ? GameCenterKitLocalAlias() : std::string();
}

std::string GameCenterUserID()
{
    return GetGameCenterSupport().supported ? GameCenterKitLocalPlayerID() : std::string();
}

bool GameCenterUnderage()
{
    return GetGameCenterSupport().supported && GameCenterKitUnderage();
}

ScriptingObjectPtr GameCenterUserImage()
{
    GameCenterSupport& support = GetGameCenterSupport();
    const ScriptingObjectPtr kept = ScriptingGCHandleGetTarget(support.userImage);
    // A kept image counts only while signed in, so the previous player's photo is not shown after
    // a sign-out.
    if (GameCenterAuthenticated() && kept != nullptr)
        return kept;
    const ScriptingObjectPtr placeholder = NewPlaceholderUserTexture();
    // Kept as the current image, so while signed in later calls return this same texture until a
    // photo replaces it.
    SetGameCenterUserImage(placeholder);
    return placeholder;
}

void GameCenterLoadFriends()
{
    if (!GameCenterAuthenticated())
    {
        // The managed class may have no "FriendsCallbackWrapper": the request then ends as a
        // friends load that found nobody.
        const ScriptingClassPtr klass = Common().gameCenterPlatform;
        if (klass != nullptr && ScriptingClassFindMethodDefault(klass, "FriendsCallbackWrapper", 1) != nullptr)
            InvokeGameCenterCallback("FriendsCallbackWrapper", 0);
        else
            InvokeGameCenterCallback("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    if (!GameCenterKitOffersFriendPlayers())
    {
        // The older form: the friends' ids, then their players.
        GameCenterKitLoadFriendIDs([](const std::vector<std::string>& ids, const std::string&) {
            PostGameCenterCompletion([ids] { LoadUserIDs(ids, true); });
        });
        return;
    }
    // A failed load gives an empty list (the error is not looked at).
    GameCenterKitLoadFriends([](const std::vector<GameCenterStoredPlayer>& players, const std::string&) {
        PostGameCenterCompletion([players] { ProcessUsers(players, true, std::vector<bool>(players.size(), true)); });
    });
}

void GameCenterLoadUsers(bool hasIDs, const std::vector<std::string>& ids)
{
    if (!GetGameCenterSupport().supported)
    {
        InvokeGameCenterCallback("TriggerUsersCallbackWrapper");
        return;
    }
    // Without ids the list is emptied on purpose, even if some were passed, which ends the load at
    // once.
    LoadUserIDs(hasIDs ? ids : std::vector<std::string>(), false);
}

void GameCenterLoadAchievementDescriptions()
{
    if (!GetGameCenterSupport().supported)
    {
        InvokeGameCenterCallback("ClearAchievementDescriptions", 0);
        InvokeGameCenterCallback("TriggerAchievementDescriptionCallback");
        return;
    }
    GameCenterKitLoadDescriptions([](const std::vector<GameCenterDescriptionRecord>& descriptions, const std::string& error) {
        PostGameCenterCompletion([descriptions, error] {
            if (!error.empty())
            {
                PlatformLog(FormatString("Failed to load achievement descriptions %s\n", error.c_str()));
                QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                return;
            }
            const int32_t n = static_cast<int32_t>(descriptions.size());
            // Announces the count first, so that the records and images below can be set by index.
            InvokeGameCenterCallback("ClearAchievementDescriptions", n);
            if (n == 0)
            {
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                return;
            }
            // The images are counted as the user photos are: the end is triggered by the last of n
            // answers, whatever their order.
            auto answered = std::make_shared<int32_t>(0);
            for (int32_t i = 0; i < n; ++i)
            {
                const GameCenterDescriptionRecord& d = descriptions[i];
                Record record(Common().gcAchievementDescriptionData);
                RecordWriter writer = record.Writer();
                writer.String(&d.identifier);
                writer.String(&d.title);
                // The image field has to be written although no image is there yet. Leaving the
                // call out would put the achieved description into the image field and shift the
                // rest.
                writer.Object(nullptr);
                writer.String(&d.achievedDescription);
                writer.String(&d.unachievedDescription);
                writer.Int(d.hidden ? 1 : 0);
                writer.Int(d.maximumPoints);
                InvokeGameCenterCallback("SetAchievementDescription", record.Data(), true, i);
                GameCenterKitLoadDescriptionImage(d, [i, n, answered](const GameCenterKitImage* image, const std::string& imageError) {
                    GameCenterKitImage copy;
                    // Stricter than for user photos: an image that comes with an error is dropped.
                    // Its index gets no image call but still counts below, so one failure does not
                    // hold up the whole load.
                    const bool has = image != nullptr && imageError.empty();
                    if (has)
                        copy = *image;
                    PostGameCenterCompletion([i, n, answered, has, copy] {
                        if (has)
                            InvokeGameCenterCallback("SetAchievementDescriptionImage", TextureFromPNG(copy.png, copy.width, copy.height), false, i);
                        if (++*answered == n)
                            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                    });
                });
            }
        });
    });
}

void GameCenterLoadAchievements()
{
    if (!GetGameCenterSupport().supported)
    {
        RecordArray empty(Common().gcAchievementData, 0);
        InvokeGameCenterCallback("AchievementCallbackWrapper", empty.Get());
        return;
    }
    GameCenterKitLoadAchievements([](const std::vector<GameCenterKitAchievement>& achievements, const std::string& error) {
        PostGameCenterCompletion([achievements, error] {
            RequestState& state = State();
            // An error makes this 0, so the managed side receives an empty array and the cache
            // keeps what it had.
            const size_t n = error.empty() ? achievements.size() : 0;
            RecordArray array(Common().gcAchievementData, n);
            if (!error.empty())
                PlatformLog(FormatString("Failed to load achievements %s\n", error.c_str()));
            else
            {
                // The kit's list replaces the cache as a whole, so entries that are no longer
                // reported disappear.
                state.cache.clear();
                state.cacheLoaded = true;
                for (size_t i = 0; i < n; ++i)
                {
                    const GameCenterKitAchievement& a = achievements[i];
                    if (GameCenterDebugLogEnabled())
                        PlatformLog(FormatString("Nr %d: %s - %d - %lld\n", static_cast<int>(i), a.identifier.c_str(), a.completed ? 1 : 0,
                                                 static_cast<long long>(a.lastReportedDate)));
                    // Done before the array check, so progress reports have their cache even when
                    // no managed record can be built.
                    state.cache[a.identifier] = a;
                    if (array.Get() == nullptr)
                        continue;
                    RecordWriter writer = array.Element(static_cast<int32_t>(i));
                    writer.String(&a.identifier);
                    writer.Double(a.percentComplete);
                    writer.Int(a.completed ? 1 : 0);
                    writer.Int(a.hidden ? 1 : 0);
                    writer.Int(static_cast<int32_t>(a.lastReportedDate));
                }
            }
            InvokeGameCenterCallback("AchievementCallbackWrapper", array.Get());
        });
    });
}

void GameCenterReportProgress(const std::string& identifier, double progress)
{
    if (!GetGameCenterSupport().supported)
    {
        InvokeGameCenterCallback("ProgressCallbackWrapper", 0);
        return;
    }
    // The first report has to learn the present progress before it can tell whether it raises it;
    // later ones skip that load.
    if (State().cacheLoaded)
    {
        ReportWithCache(progress, identifier);
        return;
    }
    GameCenterKitLoadAchievements([progress, identifier](const std::vector<GameCenterKitAchievement>& achievements, const std::string& error) {
        PostGameCenterCompletion([progress, identifier, achievements, error] {
            if (!error.empty())
                return;
            RequestState& state = State();
            // Checked again because several reports can start loads before the first one finishes.
            // If reports of 30 and 60 both wait, the second completion must not overwrite the 30
            // just cached with the older list.
            if (!state.cacheLoaded)
            {
                state.cacheLoaded = true;
                for (const GameCenterKitAchievement& a : achievements)
                    state.cache[a.identifier] = a;
            }
            ReportWithCache(progress, identifier);
        });
    });
}

void GameCenterResetAllAchievements()
{
    if (!GetGameCenterSupport().supported)
    {
        InvokeGameCenterCallback("TriggerResetAchievementCallback", 0);
        return;
    }
    // Queued directly from the kit's completion, since it passes on a number and needs no managed
    // object.
    GameCenterKitResetAchievements([](const std::string& error) { QueueGameCenterCallback("TriggerResetAchievementCallback", error.empty() ? 1 : 0); });
}

void GameCenterReportScore(int64_t score, const std::string& board)
{
    if (!GetGameCenterSupport().supported)
    {
        InvokeGameCenterCallback("ScoreCallbackWrapper", 0);
        return;
    }
    // Shared by both ways of reporting below, so the managed side sees the same outcome whichever
    // one the kit offers.
    const GameCenterKitDone done = [](const std::string& error) { QueueGameCenterCallback("ScoreCallbackWrapper", error.empty() ? 1 : 0); };
    if (GameCenterKitOffersScoreLists())
    {
        // Only the board name and the value are filled in; the name goes into the member that the
        // running kit reads.
        GameCenterKitScore report;
        (GameCenterKitScoresNameBoards() ? report.board : report.category) = board;
        report.value = score;
        GameCenterKitReportScores({report}, done);
        return;
    }
    GameCenterKitReportScore(board, score, done);
}

void GameCenterLoadTopScore(const std::string& board)
{
    if (!GetGameCenterSupport().supported)
    {
        RecordArray empty(Common().gcScoreData, 0);
        InvokeGameCenterCallback("ScoreLoaderCallbackWrapper", empty.Get());
        return;
    }
    GameCenterScoreQuery query;
    (GameCenterKitScoresNameBoards() ? query.board : query.category) = board;
    query.timeScope = kGameCenterAllTime;
    // Ranks start at 1, so from 1 with a count of 1 asks for the best score alone.
    query.from = 1;
    query.count = 1;
    // The null record marks a load without a board, which sends the result to the score loader
    // callback.
    LoadScores(query, nullptr);
}

void GameCenterShowAchievements()
{
    if (!GetGameCenterSupport().supported)
        return;
    // Focus leaves with the message below and comes back in this closure when the screen closes.
    // Without support neither is sent, so the pair stays balanced.
    GameCenterKitShowScreen(kGameCenterAchievementsScreen, "", 0, [] { SendApplicationFocusMessage(true); });
    SendApplicationFocusMessage(false);
}

void GameCenterShowLeaderboard(const char* board, int32_t timeScope)
{
    if (!GetGameCenterSupport().supported)
        return;
    // A null board becomes an empty name, since a std::string must not be built from a null
    // pointer.
    GameCenterKitShowScreen(kGameCenterLeaderboardsScreen, board != nullptr ? board : "", timeScope, [] { SendApplicationFocusMessage(true); });
    SendApplicationFocusMessage(false);
}

void GameCenterSetDefaultBanner(bool shown)
{
    // Applies to reports sent from now on; a report already handed to the kit keeps the setting it
    // was given.
    State().bannerShown = shown;
}

// Returns a handle on each path, even without support, so the caller has one to dispose of in
// every case. The outcome follows later through the leaderboard callback.
NativeLeaderboardHandle* GameCenterLoadLeaderboard(ScriptingObjectPtr owner, const std::string& board, int32_t from, int32_t count,
                                                   bool hasIDs, const std::vector<std::string>& ids, int32_t playerScope,
                                                   int32_t timeScope)
{
    NativeLeaderboardHandle* handle = new NativeLeaderboardHandle();
    handle->record = std::make_shared<NativeLeaderboard>();
    // Strong, so the managed board cannot be collected while a load may still deliver to it.
    // GameCenterDisposeLeaderboard frees it.
    handle->record->owner = ScriptingGCHandleNewWithKind(owner, kScriptingGCHandleStrong);
    if (!GetGameCenterSupport().supported)
    {
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        return handle;
    }
    GameCenterScoreQuery query;
    (GameCenterKitScoresNameBoards() ? query.board : query.category) = board;
    query.from = from;
    query.count = count;
    query.playerScope = playerScope;
    query.timeScope = timeScope;
    // A second shared reference for the closures, which must not reach the record through the
    // handle because disposal deletes that.
    NativeLeaderboardRef record = handle->record;
    if (hasIDs && !GameCenterKitOffersBoardPlayers())
    {
        // The older form: the board takes the ids at once.
        query.hasPlayerIDs = true;
        query.playerIDs = ids;
    }
    // One request is enough when there are no ids or when the query already carries them.
    // Otherwise the ids must first be turned into players, and the scores follow in a second
    // request.
    if (!hasIDs || !GameCenterKitOffersBoardPlayers())
    {
        record->boardCreated = true;
        LoadScores(query, record);
        return handle;
    }
    // The board exists once its players are known.
    GameCenterKitLoadPlayers(ids, [record, query, ids](const std::vector<GameCenterStoredPlayer>& players, const std::string& error) {
        PostGameCenterCompletion([record, query, ids, players, error] {
            // Disposal during the player load ends the work here, before a score request is made
            // for nobody.
            if (record->disposed)
                return;
            GameCenterScoreQuery withPlayers = query;
            if (!error.empty())
                PlatformLog(FormatString("Failed to init leaderboard with player ids %s\n", error.c_str()));
            else
            {
                // The list is empty up to here, because this path skipped the direct assignment
                // above; it now holds the ids of the players the kit found.
                withPlayers.hasPlayerIDs = true;
                for (const GameCenterStoredPlayer& player : players)
                    withPlayers.playerIDs.push_back(player.playerID);
            }
            record->boardCreated = true;
            LoadScores(withPlayers, record);
        });
    });
    return handle;
}

bool GameCenterLeaderboardLoading(const NativeLeaderboardHandle* handle)
{
    // False for a null handle and while the players are still being looked up, because the board
    // is marked as created just before its score load starts.
    return handle != nullptr && handle->record->boardCreated && handle->record->loading;
}

void GameCenterDisposeLeaderboard(NativeLeaderboardHandle* handle)
{
    if (handle == nullptr)
        return;
    // Pending completions keep the record; they see it disposed and deliver nothing.
    handle->record->disposed = true;
    // Freeing the handle lets the managed board be collected. Completions test disposed before
    // they read owner, so they do not resolve the freed handle.
    ScriptingGCHandleFree(handle->record->owner);
    handle->record->owner = 0;
    // Drops one reference to the record; the record itself goes when the last pending closure
    // does. The handle must not be used or disposed of again.
    delete handle;
}

void ResetGameCenterRequestState()
{
    // Clears the cache and its loaded flag together, so the next progress report loads the
    // achievements afresh. The banner setting falls back to off as well.
    State() = RequestState();
}
}
