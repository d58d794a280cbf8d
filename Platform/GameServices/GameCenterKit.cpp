/*
 * Answers Game Center calls from a local store. A request is posted to one service thread, which
 * works on the store under storeMutex, releases it and then calls the completion, so a completion
 * may call the kit again. Questions about the local player are answered at once on the caller's
 * thread. The store is opened on first need; while it cannot be, requests get no answer at all.
 * Sign-in and screens are held as state that a later event or finish settles, and the setters at
 * the end switch folders, clock, failures and older call forms.
 */
#include "Platform/GameServices/GameCenterKit.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char* const kRequestFailed = "The Game Center request failed";

// The classes the engine's layer looks up by name.
const char* const kClassTable[] = {"GKLocalPlayer", "GKPlayer", "GKAchievement", "GKAchievementDescription", "GKScore",
                                   "GKLeaderboard", "GKGameCenterViewController", "GKLeaderboardViewController",
                                   "GKAchievementViewController"};
const char* const kNotSignedIn = "The local player is not signed in";

// The one thread completions run on, in request order.
class ServiceThread
{
public:
    ~ServiceThread() { Stop(); }

    // Starts the thread with the first task, and again after a Stop, which is why m_Stopping is
    // cleared here. The new thread cannot pass m_Mutex until the task is queued.
    void Post(std::function<void()> task)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Thread.joinable())
        {
            m_Stopping = false;
            m_Thread = std::thread([this] { Run(); });
        }
        m_Tasks.push_back(std::move(task));
        // Counts the task until it has returned, not just while it is queued.
        ++m_Pending;
        m_Wake.notify_all();
    }

    // False when the time runs out first. A task that calls this uses up the whole time, because
    // it is itself still counted in m_Pending.
    bool WaitUntilIdle(double seconds)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Idle.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_Pending == 0; });
    }

    // Queued tasks still run before the thread ends. The caller must not hold a lock that a task
    // needs, storeMutex above all, or the join never returns.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
            m_Wake.notify_all();
        }
        // The join is made without m_Mutex, which Run needs in order to finish. A thread cannot
        // join itself, so a call from a task skips this.
        if (m_Thread.joinable() && m_Thread.get_id() != std::this_thread::get_id())
            m_Thread.join();
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Tasks.clear();
        m_Pending = 0;
        // Releases those in WaitUntilIdle, whose condition now holds.
        m_Idle.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [this] { return m_Stopping || !m_Tasks.empty(); });
            // Awake with an empty queue means m_Stopping is set. While tasks remain, a stop lets
            // them run first.
            if (m_Tasks.empty())
                return;
            std::function<void()> task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
            // The task runs unlocked so that it can post more tasks and take storeMutex. Other
            // threads post while holding storeMutex, so keeping m_Mutex here could deadlock the
            // two.
            lock.unlock();
            task();
            lock.lock();
            // Lowered after the task returns, so an idle thread means the completions have
            // finished too.
            --m_Pending;
            m_Idle.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Tasks;
    int64_t m_Pending = 0;
    bool m_Stopping = false;
    std::thread m_Thread;
};

struct KitState
{
    // Recursive because the kit's calls nest: the alias query locks, calls
    // GameCenterKitAuthenticated, which locks again, and that calls GameCenterKitLoad, which locks
    // a third time.
    std::recursive_mutex storeMutex;
    GameCenterStore store;
    ServiceThread thread;
    // Guarded by storeMutex.
    bool loadTried = false;
    bool loaded = false;
    bool absent = false;
    bool requestsFail = false;
    uint32_t olderForms = 0;
    // Null means the system clock.
    int64_t (*clock)() = nullptr;
    // The sign-in handler waiting for the user on the sign-in screen.
    std::function<void(bool)> signInHandler;
    bool screenShown = false;
    GameCenterKitScreen screen = kGameCenterLeaderboardsScreen;
    std::function<void()> onScreenFinished;
    // Not owned. It must stay valid until another host or null is set.
    const GameCenterScreenHost* screenHost = nullptr;
};

KitState& State()
{
    // Never deleted, so the service thread and late callers can use it while other statics are
    // being destroyed. ServiceThread's destructor therefore does not run for it;
    // ShutdownGameCenterKit stops the thread instead.
    static KitState* s_State = new KitState();
    return *s_State;
}

using StoreLock = std::lock_guard<std::recursive_mutex>;

// Whole seconds since the system clock's epoch, unless a clock function is set. The caller holds
// storeMutex, which guards the pointer.
int64_t Now(const KitState& state)
{
    if (state.clock != nullptr)
        return state.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The error a request completes with: the test switch, or none.
std::string RequestError(KitState& state)
{
    return state.requestsFail ? kRequestFailed : "";
}

bool UsesOlderForm(uint32_t form)
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    // The forms are bit flags, so one system can be set to use several older forms at once. True
    // when one of the bits asked for is set.
    return (state.olderForms & form) != 0;
}

// Reads the size from the header without decoding pixels. On failure width and height keep their
// values.
bool PNGSize(const std::vector<uint8_t>& png, int32_t& width, int32_t& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return false;
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    // Ends the read that was begun and frees libpng's state, as no finish call follows.
    png_image_free(&image);
    return true;
}

// Completes an image request: the image when the bytes are a PNG, else an error.
void CompleteImage(bool found, std::vector<uint8_t>& png, const std::string& error,
                   const std::function<void(const GameCenterKitImage*, const std::string&)>& done)
{
    // The completion gets a pointer to this local, so it must copy what it wants to keep before it
    // returns.
    GameCenterKitImage image;
    if (error.empty() && found && PNGSize(png, image.width, image.height))
    {
        image.png = std::move(png);
        done(&image, "");
        return;
    }
    // The caller's own error wins; the general text is for bytes that are missing or no PNG.
    done(nullptr, error.empty() ? "The image could not be loaded" : error);
}

// The host hears a screen go up or down (a shown one is replaced).
void ShowOnHost(KitState& state, GameCenterKitScreen screen, const std::string& board, int32_t timeScope)
{
    // Called with storeMutex held. The host may call the kit back on this thread, but must not
    // wait for the service thread, whose tasks need that lock.
    if (state.screenHost != nullptr && state.screenHost->show != nullptr)
        state.screenHost->show(screen, board, timeScope);
}

void HideOnHost(KitState& state)
{
    if (state.screenHost != nullptr && state.screenHost->hide != nullptr)
        state.screenHost->hide();
}

std::string FormatScore(int64_t value)
{
    // int64_t is a plain long on some platforms, so the cast makes the argument match %lld.
    return FormatString("%lld", static_cast<long long>(value)).c_str();
}

GameCenterKitScore KitScore(const GameCenterRankedScore& ranked, bool categories)
{
    // The store knows just a board name. It goes into category for an older system and into board
    // otherwise, and the other field stays as constructed.
    GameCenterKitScore score;
    (categories ? score.category : score.board) = ranked.score.board;
    score.playerID = ranked.score.playerID;
    score.value = ranked.score.value;
    score.date = ranked.score.date;
    score.formattedValue = FormatScore(ranked.score.value);
    score.rank = ranked.rank;
    return score;
}
}

// Returns the store without locking it. Work on it that may overlap the service thread belongs
// between LockGameCenterStore and UnlockGameCenterStore.
GameCenterStore& GetGameCenterStore()
{
    return State().store;
}

// Needs one UnlockGameCenterStore for each call, on the same thread. Until then the service
// thread's requests wait.
void LockGameCenterStore()
{
    State().storeMutex.lock();
}

void UnlockGameCenterStore()
{
    State().storeMutex.unlock();
}

bool GameCenterKitLoad()
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    // The outcome is kept, failure included, so a store that did not open is not tried again until
    // a setter or shutdown clears loadTried.
    if (!state.loadTried)
    {
        state.loadTried = true;
        // The order matters: with the kit absent or switched off on the command line, the store is
        // not opened at all.
        state.loaded = !state.absent && !HasCommandLineArgument("no-game-center") && state.store.Open();
    }
    return state.loaded;
}

bool GameCenterKitAvailable()
{
    return GameCenterKitLoad();
}

bool GameCenterKitHasClass(const char* name)
{
    // Without a loaded kit no class is found, so a lookup by name also tells whether the kit is
    // there.
    if (name == nullptr || !GameCenterKitLoad())
        return false;
    for (const char* known : kClassTable)
    {
        if (std::strcmp(known, name) == 0)
            return true;
    }
    return false;
}

bool GameCenterKitAuthenticated()
{
    // The lock spans the load and the read, so both see the same store.
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    return GameCenterKitLoad() && state.store.LocalPlayer().signedIn;
}

std::string GameCenterKitLocalAlias()
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    // Empty when nobody is signed in, as when the kit is not available.
    return GameCenterKitAuthenticated() ? state.store.LocalPlayer().alias : std::string();
}

std::string GameCenterKitLocalPlayerID()
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    return GameCenterKitAuthenticated() ? state.store.LocalPlayer().playerID : std::string();
}

bool GameCenterKitUnderage()
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    return GameCenterKitAuthenticated() && state.store.LocalPlayer().underage;
}

// Settles the sign-in at once when signed in, else shows the sign-in screen and waits for the
// user ("gamecenter signin" or "gamecenter cancel").
static void StartSignIn(std::function<void(bool showScreen)> handler)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    StoreLock lock(state.storeMutex);
    // Signed in already: the handler is called once with false. Otherwise it is called with true
    // now and with false after the user's answer.
    if (state.store.LocalPlayer().signedIn)
    {
        // Posted even though the answer is known, so the handler runs on the service thread in
        // both cases and not inside this call.
        state.thread.Post([handler] { handler(false); });
        return;
    }
    // There is one slot: a second sign-in before the user's answer replaces the waiting handler,
    // which then gets no final call.
    state.signInHandler = handler;
    state.screenShown = true;
    state.screen = kGameCenterSignInScreen;
    // The sign-in screen takes the place of a shown one, whose finish callback is dropped
    // uncalled.
    state.onScreenFinished = nullptr;
    ShowOnHost(state, kGameCenterSignInScreen, "", 0);
    state.thread.Post([handler] { handler(true); });
}

bool GameCenterKitOffersAuthenticateHandler()
{
    return !UsesOlderForm(kGameCenterSignInCompletion);
}

void GameCenterKitAuthenticate(std::function<void(bool showScreen)> handler)
{
    // An older system has no handler form: the request is never answered.
    if (GameCenterKitOffersAuthenticateHandler())
        StartSignIn(handler);
}

void GameCenterKitAuthenticateWithCompletion(GameCenterKitDone done)
{
    KitState& state = State();
    // Only an older system answers this form.
    if (GameCenterKitOffersAuthenticateHandler())
        return;
    // The service shows its own sign-in screen; the completion waits for the user's answer.
    StartSignIn([&state, done](bool showScreen) {
        // The first call just reports the screen. The completion waits for the second one, which
        // comes after sign-in and cancel alike.
        if (showScreen)
            return;
        std::string error;
        {
            StoreLock lock(state.storeMutex);
            // The handler's argument does not tell a sign-in from a cancel, so the store is asked.
            if (!state.store.LocalPlayer().signedIn)
                error = kNotSignedIn;
        }
        // Called after the lock is released, as the completions below are, so slow work in it does
        // not hold up other threads' kit calls.
        done(error);
    });
}

void GameCenterKitLoadFriends(std::function<void(const std::vector<GameCenterStoredPlayer>&, const std::string&)> done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    // The state is captured by reference, which holds because it is never freed; the completion is
    // copied into the task.
    state.thread.Post([&state, done] {
        std::vector<GameCenterStoredPlayer> friends;
        std::string error;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            // The failure switch is looked at first, so its error hides the sign-in error.
            if (error.empty() && !state.store.LocalPlayer().signedIn)
                error = kNotSignedIn;
            if (error.empty())
                friends = state.store.Friends();
        }
        done(friends, error);
    });
}

bool GameCenterKitOffersFriendPlayers()
{
    return !UsesOlderForm(kGameCenterFriendIDs);
}

bool GameCenterKitOffersBoardPlayers()
{
    return !UsesOlderForm(kGameCenterBoardsFromIDs);
}

void GameCenterKitLoadFriendIDs(std::function<void(const std::vector<std::string>&, const std::string&)> done)
{
    // Goes through the full friend list, so the sign-in rule and errors are the same. On an error
    // the ids are empty.
    GameCenterKitLoadFriends([done](const std::vector<GameCenterStoredPlayer>& friends, const std::string& error) {
        std::vector<std::string> ids;
        for (const GameCenterStoredPlayer& player : friends)
            ids.push_back(player.playerID);
        done(ids, error);
    });
}

void GameCenterKitLoadPlayers(const std::vector<std::string>& ids,
                              std::function<void(const std::vector<GameCenterStoredPlayer>&, const std::string&)> done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    state.thread.Post([&state, ids, done] {
        std::vector<GameCenterStoredPlayer> players;
        std::string error;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            GameCenterStoredPlayer player;
            for (const std::string& id : ids)
            {
                // Unknown ids are left out, so the result can be shorter than the request: of a,
                // b, c with b unknown, a and c come back. Match players by playerID, not by index.
                if (error.empty() && state.store.FindPlayer(id, player))
                    players.push_back(player);
            }
        }
        done(players, error);
    });
}

void GameCenterKitLoadPhoto(const std::string& playerID, std::function<void(const GameCenterKitImage*, const std::string&)> done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    state.thread.Post([&state, playerID, done] {
        std::vector<uint8_t> png;
        std::string error;
        bool found = false;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            // The bytes are copied out under the lock; the PNG check and the completion follow
            // without it.
            found = error.empty() && state.store.ReadPhoto(playerID, png);
        }
        // Three failures stay apart: the request's error, no photo at all, and bytes that are no
        // PNG, which CompleteImage words itself.
        CompleteImage(found, png, error.empty() && !found ? "The player has no photo" : error, done);
    });
}

void GameCenterKitLoadDescriptions(std::function<void(const std::vector<GameCenterDescriptionRecord>&, const std::string&)> done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    state.thread.Post([&state, done] {
        std::vector<GameCenterDescriptionRecord> descriptions;
        std::string error;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            if (error.empty())
                descriptions = state.store.Descriptions();
        }
        done(descriptions, error);
    });
}

void GameCenterKitLoadDescriptionImage(const GameCenterDescriptionRecord& description,
                                       std::function<void(const GameCenterKitImage*, const std::string&)> done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    // The record is captured by value, since the caller's reference may be gone when the task
    // runs.
    state.thread.Post([&state, description, done] {
        std::vector<uint8_t> png;
        std::string error;
        bool found = false;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            found = error.empty() && state.store.ReadDescriptionImage(description, png);
        }
        CompleteImage(found, png, error, done);
    });
}

void GameCenterKitLoadAchievements(std::function<void(const std::vector<GameCenterKitAchievement>&, const std::string&)> done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    state.thread.Post([&state, done] {
        std::vector<GameCenterKitAchievement> achievements;
        std::string error;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            for (const GameCenterStoredAchievement& stored : state.store.Achievements())
            {
                // A failed request leaves on the first pass, so the error comes with an empty
                // list.
                if (!error.empty())
                    break;
                // An achievement without a description counts as not hidden.
                bool hidden = false;
                for (const GameCenterDescriptionRecord& description : state.store.Descriptions())
                {
                    if (description.identifier == stored.identifier)
                        hidden = description.hidden;
                }
                // Completion is not stored but worked out from the percentage: 99.5 is open, 100
                // is complete.
                achievements.push_back(
                    {stored.identifier, stored.percentComplete, stored.percentComplete >= 100.0, hidden, stored.lastReportedDate, false});
            }
        }
        done(achievements, error);
    });
}

void GameCenterKitReportAchievement(const GameCenterKitAchievement& achievement, GameCenterKitDone done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    state.thread.Post([&state, achievement, done] {
        std::string error;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            // NaN has to be refused here: it passes through the clamp unchanged, and each
            // comparison with it is false.
            if (error.empty() && (!IsGameCenterWord(achievement.identifier) || !std::isfinite(achievement.percentComplete)))
                error = "The achievement report is refused";
            if (error.empty())
            {
                std::vector<GameCenterStoredAchievement>& stored = state.store.Achievements();
                auto found = std::find_if(stored.begin(), stored.end(),
                                          [&](const GameCenterStoredAchievement& a) { return a.identifier == achievement.identifier; });
                // A report of 130 is stored as 100, and one of -5 as 0.
                const double percent = std::clamp(achievement.percentComplete, 0.0, 100.0);
                if (found == stored.end())
                    stored.push_back({achievement.identifier, percent, Now(state)});
                else if (percent > found->percentComplete)
                    *found = {achievement.identifier, percent, Now(state)};
                if (!state.store.SaveAchievements())
                    error = "The achievement could not be stored";
            }
        }
        done(error);
    });
}

void GameCenterKitResetAchievements(GameCenterKitDone done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    state.thread.Post([&state, done] {
        std::string error;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            if (error.empty())
            {
                // Deletes the progress of all achievements, the one way here for a percentage to
                // go down.
                state.store.Achievements().clear();
                if (!state.store.SaveAchievements())
                    error = "The achievements could not be reset";
            }
        }
        done(error);
    });
}

bool GameCenterKitOffersScoreLists()
{
    return !UsesOlderForm(kGameCenterSingleScoreReports);
}

// Stores the scores (the list whole or not at all); offered false refuses the list form.
static void ReportScoreList(const std::vector<GameCenterKitScore>& scores, bool offered, GameCenterKitDone done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    state.thread.Post([&state, scores, offered, done] {
        std::string error;
        {
            // Each check below runs only while error is empty, so the completion hears the first
            // reason: failure switch, list form, sign-in, then board name.
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            if (error.empty() && !offered)
                error = "Scores are reported one at a time here";
            if (error.empty() && !state.store.LocalPlayer().signedIn)
                error = kNotSignedIn;
            const bool categories = (state.olderForms & kGameCenterScoreCategories) != 0;
            // All names are checked before the first score is added. With three scores and a bad
            // second name, none is stored.
            for (const GameCenterKitScore& score : scores)
            {
                if (error.empty() && !IsGameCenterWord(categories ? score.category : score.board))
                    error = "The board name is refused";
            }
            if (error.empty())
            {
                // The scores are filed under the signed-in player and the kit's clock; a playerID
                // or date in the caller's records is ignored.
                for (const GameCenterKitScore& score : scores)
                    state.store.AddScore({categories ? score.category : score.board, state.store.LocalPlayer().playerID, score.value, Now(state)});
                if (!state.store.SaveScores())
                    error = "The score could not be stored";
            }
        }
        done(error);
    });
}

void GameCenterKitReportScores(const std::vector<GameCenterKitScore>& scores, GameCenterKitDone done)
{
    // Whether lists are offered is settled at the call, but a refusal still arrives through the
    // completion.
    ReportScoreList(scores, GameCenterKitOffersScoreLists(), done);
}

void GameCenterKitReportScore(const std::string& board, int64_t value, GameCenterKitDone done)
{
    // The name goes into the field ReportScoreList will read, category on an older system and
    // board otherwise.
    GameCenterKitScore score;
    (GameCenterKitScoresNameBoards() ? score.board : score.category) = board;
    score.value = value;
    // Passes true because a single score is accepted on both kinds of system.
    ReportScoreList({score}, true, done);
}

bool GameCenterKitScoresNameBoards()
{
    return !UsesOlderForm(kGameCenterScoreCategories);
}

void GameCenterKitLoadScores(const GameCenterScoreQuery& query, std::function<void(const GameCenterKitScorePage&, const std::string&)> done)
{
    KitState& state = State();
    if (!GameCenterKitLoad())
        return;
    state.thread.Post([&state, query, done] {
        GameCenterKitScorePage page;
        std::string error;
        {
            StoreLock lock(state.storeMutex);
            error = RequestError(state);
            if (error.empty())
            {
                const bool categories = (state.olderForms & kGameCenterScoreCategories) != 0;
                // The store ranks by board alone, so an older system's category is copied into
                // that field of a private copy of the query.
                GameCenterScoreQuery byBoard = query;
                if (categories)
                    byBoard.board = query.category;
                const GameCenterScorePage ranked = state.store.RankScores(byBoard, Now(state));
                // KitScore puts the name back into the field the caller's system uses.
                for (const GameCenterRankedScore& score : ranked.scores)
                    page.scores.push_back(KitScore(score, categories));
                page.hasLocalPlayerScore = ranked.hasLocalPlayerScore;
                // When the local player has no score, localPlayerScore stays as constructed, so
                // hasLocalPlayerScore has to be read first.
                if (ranked.hasLocalPlayerScore)
                    page.localPlayerScore = KitScore(ranked.localPlayerScore, categories);
                page.maxRange = ranked.maxRange;
                page.title = ranked.title;
            }
        }
        done(page, error);
    });
}

void GameCenterKitShowScreen(GameCenterKitScreen screen, const std::string& board, int32_t timeScope, std::function<void()> onFinished)
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    state.screenShown = true;
    state.screen = screen;
    // Replaces the callback of a screen still shown, and the old one is not called. A waiting
    // sign-in handler is left in place.
    state.onScreenFinished = std::move(onFinished);
    ShowOnHost(state, screen, board, timeScope);
}

bool GameCenterKitScreenShown(GameCenterKitScreen& screen)
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    // Written even when nothing is shown, in which case it names the last screen; the return value
    // decides.
    screen = state.screen;
    return state.screenShown;
}

void GameCenterKitFinishScreen()
{
    KitState& state = State();
    std::function<void()> finished;
    {
        StoreLock lock(state.storeMutex);
        // The sign-in screen cannot be finished this way. It ends with a signin or cancel event,
        // which also answers the waiting handler.
        if (!state.screenShown || state.screen == kGameCenterSignInScreen)
            return;
        state.screenShown = false;
        // Taken out under the lock and called after it, so the callback can show the next screen
        // without having its state overwritten here.
        finished = std::move(state.onScreenFinished);
        state.onScreenFinished = nullptr;
        HideOnHost(state);
    }
    if (finished)
        finished();
}

bool GameCenterKitHandleEvent(const std::vector<std::string>& words)
{
    KitState& state = State();
    // Handled before the lock is taken, so the finish callback does not run under storeMutex. It
    // also works without a loaded store.
    if (!words.empty() && words[0] == "done" && words.size() == 1)
    {
        GameCenterKitFinishScreen();
        return true;
    }
    StoreLock lock(state.storeMutex);
    // Without the kit the event counts as handled and does nothing, whatever its words.
    if (!GameCenterKitLoad())
        return true;
    GameCenterLocalPlayerRecord& local = state.store.LocalPlayer();
    if (words.size() == 1 && words[0] == "signout")
    {
        // Leaves the alias and a waiting sign-in handler alone.
        local.signedIn = false;
        state.store.SavePlayers();
        return true;
    }
    const bool signIn = words.size() >= 2 && words[0] == "signin";
    const bool cancel = words.size() == 1 && words[0] == "cancel";
    if (!signIn && !cancel)
    {
        LogMessage("A gamecenter event takes signout, signin <alias>, cancel or done", 0, __FILE__, __LINE__, kLogModeWarning);
        return false;
    }
    if (signIn)
    {
        // An alias may hold spaces, which split it into words: signin Red Fox gives "Red Fox".
        std::string alias = words[1];
        for (size_t i = 2; i < words.size(); ++i)
            alias += " " + words[i];
        local.alias = alias;
        local.signedIn = true;
        state.store.SavePlayers();
    }
    std::function<void(bool)> handler = std::move(state.signInHandler);
    // A moved-from function is in an unspecified state, so the slot is emptied explicitly; a
    // second event must not answer again.
    state.signInHandler = nullptr;
    // Another screen may have replaced the sign-in screen since, and that one stays up.
    if (state.screenShown && state.screen == kGameCenterSignInScreen)
    {
        state.screenShown = false;
        HideOnHost(state);
    }
    // Runs for cancel too, with the same false. The handler learns the outcome from the local
    // player's signedIn.
    if (handler)
        state.thread.Post([handler] { handler(false); });
    return true;
}

// The pointer is kept, not the host's contents. Null detaches it, and a host may leave show or
// hide null.
void SetGameCenterScreenHost(const GameCenterScreenHost* host)
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    state.screenHost = host;
}

void SetGameCenterKitBundleFolder(const std::string& folder)
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    // The folder only matters before the store opens. Afterwards the call changes nothing, whereas
    // SetGameCenterKitFolders forces a new load.
    if (!state.store.IsOpen())
        state.store.SetFolders(state.store.GetFolder(), folder);
}

void SetGameCenterKitAbsent(bool absent)
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    state.absent = absent;
    // Forgets the last outcome, so the next call that needs the store decides again with the new
    // setting.
    state.loadTried = false;
    state.loaded = false;
}

void SetGameCenterKitFolders(const std::string& folder, const std::string& bundleFolder)
{
    KitState& state = State();
    // Lets pending requests finish against the old folders. It comes before the lock because those
    // tasks need storeMutex to get done.
    state.thread.WaitUntilIdle(10.0);
    StoreLock lock(state.storeMutex);
    state.store.SetFolders(folder, bundleFolder);
    state.loadTried = false;
    state.loaded = false;
}

void SetGameCenterKitOlderForms(uint32_t forms)
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    // Replaces the whole set of flags, so the caller passes all the forms wanted; zero returns to
    // the newer ones.
    state.olderForms = forms;
}

void SetGameCenterKitRequestsFail(bool fail)
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    // The switch is read when a task runs, so it also affects requests already queued.
    state.requestsFail = fail;
}

void SetGameCenterKitClock(int64_t (*now)())
{
    KitState& state = State();
    StoreLock lock(state.storeMutex);
    // The function is called with storeMutex held, from the service thread. Null goes back to the
    // system clock.
    state.clock = now;
}

// Completions have returned by then too, but a sign-in waiting for the user is not a task and does
// not count.
bool GameCenterKitWaitUntilIdle(double seconds)
{
    return State().thread.WaitUntilIdle(seconds);
}

void ShutdownGameCenterKit()
{
    KitState& state = State();
    // Comes before the lock, since the stop waits for tasks that take storeMutex. The kit can be
    // used again afterwards: the next request reloads the store and restarts the thread.
    state.thread.Stop();
    StoreLock lock(state.storeMutex);
    state.loadTried = false;
    state.loaded = false;
    // Dropped without being called, as is the finish callback below.
    state.signInHandler = nullptr;
    state.screenShown = false;
    state.onScreenFinished = nullptr;
}
