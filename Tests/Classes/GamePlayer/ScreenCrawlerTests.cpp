// A crawler over the game's own build, each player process driven through -events-pipe on the
// virtual clock and an eighth-size screen: from the title it taps every enabled button the player
// lists on every screen it reaches, finds its way back to each screen with buttons left by the
// taps it has seen, starts another player at the title (the progress kept) when one is stuck where
// no tap leads on, and keeps one picture of each screen (frames/crawler/ in the test's folder). A
// screen is the active scene with its listed buttons; a tap that leaves the screen and what the UI
// shows as they were is a fault unless documented as inert below, as is a screen from which no tap
// seen leads back to the title, and any error, warning or exception line. The screen graph
// (screen, button, where it led) is printed as a table and kept beside the pictures. The buttons
// are found on the screen, not named here, so the crawler follows whatever menus the scenes carry.
// To keep its cost in bounds it taps one of a page's alike buttons for all (kAlikeButtons), and
// does not explore again a screen whose buttons are those of one met in another scene of the same
// kind (another area's level, another lesson: the same scripts over another course).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"

// Named, as the program's files are compiled in batches.
namespace screencrawler
{
namespace
{
using namespace playerbinary;

// The eighth-size screen of the play-through runs: the crawler reads listings and keeps small
// pictures, and llvmpipe's work falls with the screen's area.
constexpr int kScreenDivisor = 8;
// Frames between two listings while a screen settles, the most a screen takes to settle (a scene
// load through the loading scene included), and the frames a screen without enabled buttons is
// waited on to move on by itself.
constexpr uint64_t kSettleStep = 20;
constexpr uint64_t kSettleLimit = 900;
// A tap: the finger down one frame after the listing and up four frames later.
constexpr uint64_t kTapLength = 4;
// The bound on taps in all, against a game whose screens never run out, and on players started.
constexpr int kMaxTaps = 600;
constexpr int kMaxSessions = 24;
// The taps of one button of a screen while each shows something new (Screen::done).
constexpr int kMaxTapsPerButton = 3;
// The title has settled by this frame of a player.
constexpr uint64_t kTitleFrame = 120;
// The picture of a new screen: asked for this many frames ahead (the frames before it are drawn).
constexpr uint64_t kPictureLead = 3;

// Buttons that are held rather than tapped: the ride button rolls the bike while it is held, so
// the crawler holds it until the screen's buttons change (the run ends) or the limit passes.
struct HeldButton
{
    const char* name;
    uint64_t limit;
};
constexpr HeldButton kHeldButtons[] = {{"RideButton", 2400}};
// The listings of a held button are this many frames apart.
constexpr uint64_t kHoldStep = 60;

// Taps that change nothing the listing shows, and why that is right.
struct Inert
{
    const char* scene;
    const char* button;
    const char* reason;
};
constexpr Inert kDocumentedInert[] = {
    {"Title", "AreaTile2", "a locked area's tile shows its lock and the challenges it needs; a tap opens nothing until then"},
    {"Title", "AreaTile3", "a locked area's tile shows its lock and the challenges it needs; a tap opens nothing until then"},
    {"Title", "AreaTile4", "a locked area's tile shows its lock and the challenges it needs; a tap opens nothing until then"},
    {"Title", "AreaTile5", "a locked area's tile shows its lock and the challenges it needs; a tap opens nothing until then"},
    {"Title", "AreaTile6", "a locked area's tile shows its lock and the challenges it needs; a tap opens nothing until then"},
    {"Progress", "Button#2", "a locked area's column shows the completions it needs; a tap opens nothing until then"},
    {"Progress", "Button#3", "a locked area's column shows the completions it needs; a tap opens nothing until then"},
    {"Progress", "Button#4", "a locked area's column shows the completions it needs; a tap opens nothing until then"},
    // The riding controls of the areas' and the training's scenes (a scene name matches each scene
    // it starts, "" every scene).
    {"", "TrickStickBase", "the trick stick picks a trick in the air; on the ground a tap does nothing"},
    {"", "ToggleButtonA", "trick button A acts in the air only"},
    {"", "ToggleButtonB", "trick button B acts in the air only"},
    {"", "RotateButton", "the rotate button turns the rider in the air only"},
    {"LevelList", "ResultsBestButton", "the details panel's best score: a bar whose colours and grow tween mark a new best, with no action"},
    {"Title", "GarageHitArea", "the garage's preview turns by a drag over it; a tap turns it nowhere"},
    {"Title", "Palette", "paints the picked part of the bike's model, which the UI's look does not cover"},
    {"Title", "PaletteButton", "a palette button sets the palette picture's shader values and moves its marker, which the UI's look does not cover (the colour picker's own tests check both)"},
    {"Title", "RateButton", "hands the rating request to the platform, outside the game's UI (no URL opener headless)"},
    {"Title", "SnapshotButton", "renders a snapshot picture into the documents folder; nothing on the screen changes"},
    {"Title", "ScoresButton", "shows the platform's leaderboard, a shell view over the game that the button listing does not see"},
    // The options screen over a frozen ride (each riding scene's): it opens on its first tab.
    {"", "OptionsTab", "the first tab ('Stick') is the selected one when the options open; selecting it again keeps it"},
    {"", "OptionsStickBase", "the options' stick answers drags, lighting the trick of the direction it is pushed; a tap pushes it nowhere"},
};

// Buttons of a scene that stand for each other: the first open one of a screen is tapped for them
// all, and a screen is the same whichever of them it lists (its name's start is the kind).
struct Alike
{
    const char* scene;
    const char* kind;
    const char* reason;
};
constexpr Alike kAlikeButtons[] = {
    {"LevelList", "LevelEntry", "each open entry of the level list loads its level through the loading scene; the page scrolls to the level last played"},
    {"Title", "PaletteButton", "each of the customise view's eight palette buttons picks its palette for the palette's picture"},
};

// A fault of the crawl, with the scene, screen and button it is about (no scene: about the crawl).
struct Fault
{
    std::string scene, screen, button, text;
};

const HeldButton* HeldOf(const std::string& name)
{
    for (const HeldButton& held : kHeldButtons)
        if (name == held.name)
            return &held;
    return nullptr;
}

bool IsDocumentedInert(const std::string& scene, const std::string& button)
{
    return std::any_of(std::begin(kDocumentedInert), std::end(kDocumentedInert),
                       [&](const Inert& inert) { return scene.rfind(inert.scene, 0) == 0 && button == inert.button; });
}

// The button's kind: its alike buttons' (kAlikeButtons), else its name.
std::string KindOf(const std::string& scene, const std::string& button)
{
    for (const Alike& alike : kAlikeButtons)
        if (scene.rfind(alike.scene, 0) == 0 && button.rfind(alike.kind, 0) == 0)
            return alike.kind;
    return button;
}

// The scenes of one kind (the areas' levels, the training lessons) share their screens' scripts:
// the scene's name without its number.
std::string SceneKind(const std::string& scene)
{
    return scene.substr(0, scene.find_last_not_of("0123456789") + 1);
}

// The screen's buttons by kind, each with whether it takes taps.
std::string ButtonSet(const ButtonListing& listing)
{
    std::string set;
    for (const ListedButton& button : listing.buttons)
        set += " " + KindOf(listing.scene, button.name) + (button.enabled ? "" : "(off)");
    return set;
}

// What makes a screen: the scene and its buttons.
std::string ScreenKey(const ButtonListing& listing)
{
    return listing.scene + ":" + ButtonSet(listing);
}

size_t EnabledCount(const ButtonListing& listing)
{
    return size_t(std::count_if(listing.buttons.begin(), listing.buttons.end(), [](const ListedButton& b) { return b.enabled; }));
}

// The screen's name as a file name: each run of other characters than letters and digits one '-'.
std::string FileNameOf(const std::string& name)
{
    std::string file;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            file += c;
        else if (!file.empty() && file.back() != '-')
            file += '-';
    return file;
}

struct Screen
{
    std::string name, key;
    ButtonListing listing;
    // The looks (ButtonListing::look) the screen has shown, its buttons' taps, and the buttons
    // done with: a button is tapped again while its last tap showed a look not seen before, as a
    // guided lesson's button shows its next step, up to kMaxTapsPerButton.
    std::set<std::string> looks;
    std::map<std::string, int> taps;
    std::set<std::string> done;
    // The screen of another scene of the same kind with the same buttons, met first: this one is
    // not explored again (its buttons count as tried and its way back as the twin's).
    int twin = -1;

    bool IsOpen(const ListedButton& button) const { return button.enabled && done.count(KindOf(listing.scene, button.name)) == 0; }
};

// A button of a screen and where its taps led: the screens that moved on by themselves on the way
// there the last time (the loading scene), every screen a tap reached, and those it may still
// reach (a screen that a tap on the way to it missed is dropped until a tap reaches it again: a
// level list scrolls to the level last played, a lesson's OK goes on to its next step).
struct Edge
{
    int from = -1;
    std::string button;
    std::vector<int> via;
    bool changed = false;
    std::set<int> seen, reached;
    // The taps of this player that missed the screen its way expected since its last hit.
    int misses = 0;
};
// A step of a way: the edge and the screen it is expected to reach.
struct Step
{
    int edge, to;
};
// The taps of one player that may miss the screen its way expects before it gives up, and the
// misses of one tap that leads either way before its way is dropped.
constexpr int kMaxMisses = 8;
constexpr int kMaxEdgeMisses = 4;

class ScreenCrawler
{
public:
    // Starts a player whose pictures go to the folder.
    using PlayerStart = std::function<std::unique_ptr<PipedPlayer>(const std::string& pictures)>;
    ScreenCrawler(PlayerStart start, const std::string& pictures) : m_Start(std::move(start)), m_Pictures(pictures) {}

    // Player after player from the title, each until no screen with buttons left is reachable
    // from where it is by the taps seen; the next starts again at the title with the progress
    // the last one saved.
    void Crawl()
    {
        int taps = 0;
        for (int session = 0; session < kMaxSessions && taps < kMaxTaps && HasUntried(); ++session)
        {
            const size_t before = TappedCount();
            if (!StartSession(session))
                return;
            for (int misses = 0; taps < kMaxTaps && m_Listing.valid && misses <= kMaxMisses; ++taps)
            {
                const ListedButton* untried = UntriedButton(m_Current);
                if (untried != nullptr)
                    Press(*untried);
                else if (const std::vector<Step> path = PathToUntried(); !path.empty())
                    misses += FollowFirstStep(path.front()) ? 0 : 1;
                else
                    break;
            }
            EndSession();
            // A player that tapped no button it had not tapped before: the buttons left are out of
            // reach from the title by the ways seen.
            if (TappedCount() == before)
                break;
        }
        std::printf("crawled with %d taps\n", taps);
        if (taps >= kMaxTaps)
            m_Faults.push_back({"", "", "-", "the crawl stopped after " + std::to_string(kMaxTaps) + " taps with buttons left"});
    }

    // Each player's output, one after the other, and whether every one ended with status 0.
    const std::string& Outputs() const { return m_Outputs; }
    bool AllEndedWell() const { return m_AllEndedWell; }
    // The enabled buttons of a kind of scene that no player tapped on any screen of that kind
    // (alike buttons by their kind).
    std::vector<std::string> Untried() const
    {
        std::set<std::string> tapped, left;
        for (const Screen& screen : m_Screens)
            for (const auto& [kind, count] : screen.taps)
                tapped.insert(SceneKind(screen.listing.scene) + ": " + kind);
        for (const Screen& screen : m_Screens)
            for (const ListedButton& button : screen.listing.buttons)
                if (const std::string name = SceneKind(screen.listing.scene) + ": " + KindOf(screen.listing.scene, button.name);
                    button.enabled && tapped.count(name) == 0)
                    left.insert(name);
        return {left.begin(), left.end()};
    }

    // Every screen that cannot reach the title's first screen by the taps seen.
    void CheckWayBackToTheTitle()
    {
        for (size_t s = 0; s < m_Screens.size(); ++s)
        {
            if (EnabledCount(m_Screens[s].listing) == 0 || m_Screens[s].twin >= 0)
                continue;
            if (!IsTitle(int(s)) && PathFrom(int(s), [this](int to) { return IsTitle(to); }, &Edge::seen).empty())
                m_Faults.push_back({m_Screens[s].listing.scene, m_Screens[s].name, "", "no way back to the title from the screen " + m_Screens[s].name});
        }
    }

    std::string GraphTable() const
    {
        std::string table = "| screen | button | led to |\n| --- | --- | --- |\n";
        for (const Edge& edge : m_Edges)
        {
            std::string to;
            for (int via : edge.via)
                to += m_Screens[size_t(via)].name + " -> ";
            for (int reached : edge.seen)
            {
                if (reached != *edge.seen.begin())
                    to += " or ";
                to += reached == edge.from && !edge.changed ? "(nothing changed)" : reached == edge.from ? "(the same screen, changed)" : m_Screens[size_t(reached)].name;
            }
            table += "| " + m_Screens[size_t(edge.from)].name + " | " + edge.button + " | " + to + " |\n";
        }
        return table;
    }

    std::string ScreenList() const
    {
        std::string list;
        for (const Screen& screen : m_Screens)
            list += screen.name + " = " + screen.key + (screen.twin >= 0 ? " (as " + m_Screens[size_t(screen.twin)].name + ")" : "") + "\n";
        return list;
    }

    const std::vector<Fault>& Faults() const { return m_Faults; }
    const std::vector<Screen>& Screens() const { return m_Screens; }

private:
    // The buttons (by kind) tapped on the screens so far.
    size_t TappedCount() const
    {
        size_t count = 0;
        for (const Screen& screen : m_Screens)
            count += screen.taps.size();
        return count;
    }

    bool HasUntried() const
    {
        return m_Screens.empty() || std::any_of(m_Screens.begin(), m_Screens.end(), [](const Screen& screen) {
                   return std::any_of(screen.listing.buttons.begin(), screen.listing.buttons.end(), [&](const ListedButton& b) { return screen.IsOpen(b); });
               });
    }

    bool StartSession(int session)
    {
        m_Session = m_Pictures + "/player" + std::to_string(session);
        m_Player = m_Start(m_Session);
        m_Listing = m_Player != nullptr ? Distinct(m_Player->ListAt("", kTitleFrame)) : ButtonListing{};
        if (!m_Listing.valid)
        {
            m_Faults.push_back({"", "", "-", "player " + std::to_string(session) + " did not list the title's buttons"});
            EndSession();
            return false;
        }
        m_Current = ScreenOf(m_Listing, "", "");
        for (Edge& edge : m_Edges)
            edge.misses = 0;
        return true;
    }

    void EndSession()
    {
        if (m_Player == nullptr)
            return;
        m_AllEndedWell = m_Player->Finish() == 0 && m_AllEndedWell;
        m_Outputs += m_Player->Output();
        m_Player.reset();
    }

    // The listing of the frame, a button whose name another one before it has taking "#2", "#3"...
    ButtonListing ListAt(const std::string& lines, uint64_t frame)
    {
        return Distinct(m_Player->ListAt(lines, frame));
    }

    static ButtonListing Distinct(ButtonListing listing)
    {
        std::map<std::string, int> seen;
        for (ListedButton& button : listing.buttons)
            if (const int count = ++seen[button.name]; count > 1)
                button.name += "#" + std::to_string(count);
        return listing;
    }

    // The title's first screen, whichever of its buttons take taps.
    bool IsTitle(int screen) const
    {
        const auto names = [](const ButtonListing& listing) {
            std::vector<std::string> list;
            for (const ListedButton& button : listing.buttons)
                list.push_back(button.name);
            return list;
        };
        const ButtonListing& listing = m_Screens[size_t(screen)].listing;
        return listing.scene == m_Screens.front().listing.scene && names(listing) == names(m_Screens.front().listing);
    }

    // The screen's next button to tap: first one that no screen of a scene of this kind has
    // tapped (a state met once, as the retry that stands for the next level after five attempts,
    // may not come back), and among those first one whose kind has left its scene on another
    // screen (the level list, the title), then the others in the listing's order. The buttons that
    // stay (continue, the options) come back here by the scene's own buttons, while a scene's
    // state moves on as it is played (a ride ends, a lesson goes on to its next step), so its
    // menus may not be met again once the crawler has gone on.
    const ListedButton* UntriedButton(int screen)
    {
        const Screen& at = m_Screens[size_t(screen)];
        const ListedButton* best = nullptr;
        int bestRank = 4;
        for (const ListedButton& button : m_Listing.buttons)
        {
            if (!at.IsOpen(button))
                continue;
            const std::string kind = KindOf(m_Listing.scene, button.name);
            const int rank = (TappedInKind(m_Listing.scene, kind) ? 2 : 0) + (LeftItsScene(kind) ? 0 : 1);
            if (rank < bestRank)
            {
                best = &button;
                bestRank = rank;
            }
        }
        return best;
    }

    bool TappedInKind(const std::string& scene, const std::string& kind) const
    {
        return std::any_of(m_Screens.begin(), m_Screens.end(), [&](const Screen& screen) {
            return SceneKind(screen.listing.scene) == SceneKind(scene) && screen.taps.count(kind) > 0;
        });
    }

    bool LeftItsScene(const std::string& kind) const
    {
        return std::any_of(m_Edges.begin(), m_Edges.end(), [&](const Edge& edge) {
            const std::string& scene = m_Screens[size_t(edge.from)].listing.scene;
            return edge.button == kind && std::any_of(edge.seen.begin(), edge.seen.end(), [&](int to) {
                       return m_Screens[size_t(to)].listing.scene != scene;
                   });
        });
    }

    // The screen of the listing, made when new: named by the scene for its first screen, else by
    // the screen and button that first led there, its picture kept.
    int ScreenOf(const ButtonListing& listing, const std::string& fromName, const std::string& button)
    {
        const std::string key = ScreenKey(listing);
        for (size_t s = 0; s < m_Screens.size(); ++s)
            if (m_Screens[s].key == key)
                return int(s);
        Screen screen;
        const bool sceneSeen = std::any_of(m_Screens.begin(), m_Screens.end(), [&](const Screen& s) { return s.listing.scene == listing.scene; });
        screen.name = !sceneSeen || fromName.empty() ? listing.scene : fromName + " > " + button;
        while (std::any_of(m_Screens.begin(), m_Screens.end(), [&](const Screen& s) { return s.name == screen.name; }))
            screen.name += "'";
        screen.key = key;
        screen.listing = listing;
        const std::string set = ButtonSet(listing);
        for (size_t s = 0; s < m_Screens.size() && screen.twin < 0; ++s)
            if (m_Screens[s].twin < 0 && m_Screens[s].listing.scene != listing.scene &&
                SceneKind(m_Screens[s].listing.scene) == SceneKind(listing.scene) && ButtonSet(m_Screens[s].listing) == set)
                screen.twin = int(s);
        if (screen.twin >= 0)
            for (const ListedButton& b : listing.buttons)
                screen.done.insert(KindOf(listing.scene, b.name));
        m_Screens.push_back(screen);
        KeepPicture(screen.name);
        return int(m_Screens.size() - 1);
    }

    // A picture of the screen as it is now, kept under its name once the player has ended (its
    // pictures are written as it goes on).
    void KeepPicture(const std::string& name)
    {
        const uint64_t frame = m_Listing.frame + kPictureLead;
        const ButtonListing after = ListAt(std::to_string(frame) + " picture\n", frame + 1);
        m_Listing.valid = after.valid;
        m_Listing.frame = after.frame;
        m_PictureFiles.emplace_back(m_Session + "/frame-" + Padded(frame) + ".png", name);
    }

public:
    // Copies the screens' pictures to frames/crawler/ under their names.
    void KeepPictures()
    {
        std::error_code error;
        std::filesystem::create_directories("frames/crawler", error);
        for (const auto& [file, name] : m_PictureFiles)
        {
            std::filesystem::copy_file(file, "frames/crawler/" + FileNameOf(name) + ".png", std::filesystem::copy_options::overwrite_existing,
                                       error);
            if (error)
                m_Faults.push_back({"", "", "-", "no picture of the screen " + name + " (" + file + ")"});
        }
    }

private:
    static std::string Padded(uint64_t frame)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%05llu", (unsigned long long)frame);
        return text;
    }

    // Lists until the screen holds still: the same buttons and look twice over (the same buttons
    // three times when the look keeps moving); a screen without enabled buttons is waited on to
    // move on by itself, and kept in via.
    ButtonListing Settle(std::string lines, uint64_t from, std::vector<int>& via)
    {
        ButtonListing last;
        int sameButtons = 0;
        for (uint64_t frame = from + kSettleStep; frame <= from + kSettleLimit + kSettleStep; frame += kSettleStep)
        {
            ButtonListing next = ListAt(lines, frame);
            lines.clear();
            if (!next.valid)
                return next;
            const bool sameKey = last.valid && ScreenKey(next) == ScreenKey(last);
            sameButtons = sameKey ? sameButtons + 1 : 0;
            const bool still = sameKey && (next.look == last.look || sameButtons >= 2);
            last = std::move(next);
            if (!still)
                continue;
            if (EnabledCount(last) > 0)
                return last;
            // Moving on by itself: kept once, then waited on for as long as a screen settles.
            m_Listing = last;
            const int passing = ScreenOf(last, "", "");
            if (std::find(via.begin(), via.end(), passing) == via.end())
            {
                via.push_back(passing);
                from = m_Listing.frame;
                frame = from;
            }
            last.frame = m_Listing.frame;
        }
        return last;
    }

    // Taps (or holds) the button and settles: the edge it makes and the screen it reached. The
    // button is a copy: the listing it came from is replaced.
    int Press(const ListedButton button)
    {
        const ButtonListing before = m_Listing;
        const int from = m_Current;
        const std::string kind = KindOf(before.scene, button.name);
        const int taps = ++m_Screens[size_t(from)].taps[kind];
        const uint64_t start = before.frame + 1;
        std::vector<int> via;
        ButtonListing after;
        if (const HeldButton* held = HeldOf(button.name); held != nullptr)
        {
            std::string lines = ButtonTouchLine(start, 1, "began", button);
            uint64_t frame = start;
            for (after = before; after.valid && ScreenKey(after) == ScreenKey(before) && frame < start + held->limit;)
            {
                frame += kHoldStep;
                after = ListAt(lines, frame);
                lines.clear();
            }
            if (after.valid)
                after = Settle(ButtonTouchLine(frame + 1, 1, "ended", button), frame + 1, via);
        }
        else
            after = Settle(ButtonTouchLine(start, 0, "began", button) + ButtonTouchLine(start + kTapLength, 0, "ended", button), start + kTapLength, via);
        m_Listing = after;
        if (!after.valid)
        {
            m_Faults.push_back({"", "", "-", "the player ended after the tap on " + button.name + " on the screen " + m_Screens[size_t(from)].name});
            return -1;
        }
        const int to = ScreenOf(after, m_Screens[size_t(from)].name, button.name);
        // A twin's look is no news (the screen is not explored), nor another scene's (a tap that left
        // the scene is not a step of this screen).
        if (!m_Screens[size_t(to)].looks.insert(after.look).second || taps >= kMaxTapsPerButton || m_Screens[size_t(to)].twin >= 0 ||
            after.scene != before.scene)
            m_Screens[size_t(from)].done.insert(kind);
        const bool changed = to != from || after.look != before.look || !via.empty();
        // A second tap may rightly change nothing (a part picked again): only the first is judged.
        if (!changed && taps == 1 && !IsDocumentedInert(before.scene, KindOf(before.scene, button.name)))
            m_Faults.push_back({before.scene, m_Screens[size_t(from)].name, button.name,
                                "the tap on " + button.name + " ('" + button.label + "') on the screen " + m_Screens[size_t(from)].name + " changed nothing"});
        auto edge = std::find_if(m_Edges.begin(), m_Edges.end(), [&](const Edge& e) { return e.from == from && e.button == kind; });
        if (edge == m_Edges.end())
            edge = m_Edges.insert(m_Edges.end(), Edge{from, kind, {}, false, {}, {}, 0});
        edge->via = via;
        edge->changed = edge->changed || changed;
        edge->seen.insert(to);
        edge->reached.insert(to);
        m_Current = to;
        return to;
    }

    // The steps of the shortest way by the taps seen from the screen to one the test accepts
    // (none when there is no way, or the screen is one), by the screens the taps may still reach
    // or by all they have reached.
    template<class Accept>
    std::vector<Step> PathFrom(int start, Accept accept, std::set<int> Edge::*ways = &Edge::reached) const
    {
        std::map<int, int> cameBy;
        std::deque<int> open = {start};
        cameBy[start] = -1;
        while (!open.empty())
        {
            const int at = open.front();
            open.pop_front();
            if (at != start && accept(at))
            {
                std::vector<Step> path;
                for (int s = at; cameBy[s] >= 0; s = m_Edges[size_t(cameBy[s])].from)
                    path.insert(path.begin(), Step{cameBy[s], s});
                return path;
            }
            for (size_t e = 0; e < m_Edges.size(); ++e)
                if (m_Edges[e].from == at)
                    for (const int to : m_Edges[e].*ways)
                        if (to != at && cameBy.count(to) == 0)
                        {
                            cameBy[to] = int(e);
                            open.push_back(to);
                        }
        }
        return {};
    }

    std::vector<Step> PathToUntried() const
    {
        return PathFrom(m_Current, [this](int s) {
            const Screen& screen = m_Screens[size_t(s)];
            return std::any_of(screen.listing.buttons.begin(), screen.listing.buttons.end(),
                               [&](const ListedButton& b) { return screen.IsOpen(b); });
        });
    }

    // The first tap of a way: the same button (or the first open one of its kind) again; false
    // when it missed the screen expected and its other ways.
    bool FollowFirstStep(const Step& step)
    {
        const Edge edge = m_Edges[size_t(step.edge)];
        const auto button = std::find_if(m_Listing.buttons.begin(), m_Listing.buttons.end(),
                                         [&](const ListedButton& b) { return b.enabled && KindOf(m_Listing.scene, b.name) == edge.button; });
        if (button == m_Listing.buttons.end())
        {
            m_Faults.push_back({"", "", "-", "the screen " + m_Screens[size_t(m_Current)].name + " no longer lists " + edge.button});
            m_Listing.valid = false;
            return false;
        }
        const int landed = Press(*button);
        if (landed == step.to)
        {
            m_Edges[size_t(step.edge)].misses = 0;
            return true;
        }
        // A tap seen before to lead either way keeps the way while it misses a few times in a row
        // (a lesson's card goes on at its next tap).
        Edge& missed = m_Edges[size_t(step.edge)];
        if (edge.seen.count(landed) > 0 && ++missed.misses <= kMaxEdgeMisses)
            return true;
        missed.reached.erase(step.to);
        return false;
    }

    PlayerStart m_Start;
    std::unique_ptr<PipedPlayer> m_Player;
    std::string m_Pictures, m_Session, m_Outputs;
    bool m_AllEndedWell = true;
    ButtonListing m_Listing;
    int m_Current = -1;
    std::vector<Screen> m_Screens;
    std::vector<Edge> m_Edges;
    std::vector<Fault> m_Faults;
    std::vector<std::pair<std::string, std::string>> m_PictureFiles;
};

// A saved progress one completed challenge short of the first unlock (the second area), all of it
// on the last area's levels: the crawl's first finished ride of an area's level unlocks the area
// and shows the unlock popup at the run's end, and the ride itself is the one a fresh start plays.
std::vector<std::pair<std::string, int>> OneChallengeShortOfTheFirstUnlock()
{
    namespace Progress = GameNames::Progress;
    const size_t count = size_t(Progress::kUnlocks[0].requiredCount - 1);
    const int area = int(std::size(GameNames::DataFolder::kAreaScenes));
    std::vector<std::pair<std::string, int>> values;
    for (int level = 1; values.size() < count; ++level)
        for (const char* stem : {Progress::kScoreTierStem, Progress::kSecondTierStem, Progress::kChallengeStem})
            for (int digit = 1; digit <= 4 && values.size() < count; ++digit)
                values.emplace_back(Progress::kLevelKeyPrefix + std::to_string(area) + Progress::kLevelKeySeparator + std::to_string(level) + stem +
                                        std::to_string(digit),
                                    1);
    return values;
}

class ScreenCrawlerPlayer : public GameContentSuite<testing::Test>
{
};
}

// From the title every screen a tap reaches is reached, every enabled button on each is tapped and
// changes something (or is documented inert), every screen with buttons has a way back to the
// title, and the run logs no error.
TEST_F(ScreenCrawlerPlayer, EveryButtonOfEveryScreenLeadsSomewhereAndEveryScreenFindsTheTitle)
{
    ASSERT_TRUE(s_Built);
    const TemporaryFolder home, pictures;
    std::error_code ignored;
    std::filesystem::create_directories(home.Path() + "/.config/vorna3d", ignored);
    ASSERT_TRUE(SetCloudMirrorValues(home.Path(), OneChallengeShortOfTheFirstUnlock()));
    std::filesystem::remove_all("frames/crawler", ignored);
    const ScopedHome scopedHome(home.Path());
    ScreenCrawler crawler(
        [&](const std::string& folder) {
            auto player = std::make_unique<PipedPlayer>();
            const bool started =
                player->Start(*s_Folder, folder, DrawingOnlyPictures({"-headless", "-screen", GameScreenArgument(kScreenDivisor), "-screenshot-dir", folder}));
            EXPECT_TRUE(started);
            return started ? std::move(player) : nullptr;
        },
        pictures.Path());
    crawler.Crawl();
    crawler.CheckWayBackToTheTitle();
    crawler.KeepPictures();
    const std::string graph = crawler.ScreenList() + "\n" + crawler.GraphTable();
    std::printf("%s", graph.c_str());
    // Beside the pictures, for a person to read with them.
    std::ofstream("frames/crawler/graph.md") << graph;
    EXPECT_TRUE(crawler.AllEndedWell()) << crawler.Outputs();
    std::vector<std::string> faults;
    for (const Fault& fault : crawler.Faults())
        faults.push_back(fault.text);
    EXPECT_EQ(std::vector<std::string>{}, faults);
    EXPECT_EQ(std::vector<std::string>{}, crawler.Untried()) << "buttons no player reached";
    // The saved progress the crawl starts from: its first finish of a level shows the unlock popup.
    EXPECT_TRUE(std::any_of(crawler.Screens().begin(), crawler.Screens().end(),
                            [](const Screen& screen) { return EnabledButton(screen.listing, "UnlockContinue") != nullptr; }))
        << "no screen of the unlock popup";
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(crawler.Outputs())) << crawler.Outputs();
}
}

namespace screencrawler
{
// The switch the crawler stands on: the title's buttons listed with their labels, inside the
// screen and with the tap point inside the rectangle; a tap sent through the pipe opens the garage
// (another list, another look); a picture line keeps that frame; a line for a frame already past is
// reported and dropped; the pipe's end quits the player.
TEST_F(ScreenCrawlerPlayer, TheEventsPipeListsTheButtonsTakesTapsAndPicturesAndQuitsAtItsEnd)
{
    ASSERT_TRUE(s_Built);
    const TemporaryFolder home, pictures;
    std::error_code ignored;
    std::filesystem::create_directories(home.Path() + "/.config/vorna3d", ignored);
    const ScopedHome scopedHome(home.Path());
    PipedPlayer player;
    ASSERT_TRUE(player.Start(*s_Folder, pictures.Path(),
                             DrawingOnlyPictures({"-headless", "-screen", GameScreenArgument(kScreenDivisor), "-screenshot-dir", pictures.Path()})));
    const ButtonListing title = player.ListAt("", kTitleFrame);
    ASSERT_TRUE(title.valid) << player.Output();
    EXPECT_EQ(GameNames::Scenes::kTitle, title.scene);
    const float width = float(GameNames::DataFolder::kScreenWidth) / 2.0f / float(kScreenDivisor);
    const float height = float(GameNames::DataFolder::kScreenHeight) / 2.0f / float(kScreenDivisor);
    const auto garage = std::find_if(title.buttons.begin(), title.buttons.end(), [](const ListedButton& b) { return b.name == "GarageButton"; });
    ASSERT_NE(title.buttons.end(), garage) << player.Output();
    EXPECT_EQ("Garage", garage->label);
    EXPECT_TRUE(garage->enabled);
    for (const ListedButton& button : title.buttons)
    {
        EXPECT_TRUE(0.0f <= button.left && button.left < button.right && button.right <= width) << button.name;
        EXPECT_TRUE(0.0f <= button.top && button.top < button.bottom && button.bottom <= height) << button.name;
        EXPECT_TRUE(button.left <= button.tapX && button.tapX <= button.right && button.top <= button.tapY && button.tapY <= button.bottom)
            << button.name;
    }
    char tap[128];
    std::snprintf(tap, sizeof(tap), "121 touch 0 began %.1f %.1f\n125 touch 0 ended %.1f %.1f\n", garage->tapX, garage->tapY, garage->tapX,
                  garage->tapY);
    const ButtonListing opened = player.ListAt(std::string(tap) + "300 picture\n", 301);
    ASSERT_TRUE(opened.valid) << player.Output();
    EXPECT_TRUE(std::any_of(opened.buttons.begin(), opened.buttons.end(), [](const ListedButton& b) { return b.name == "DetailBack"; }));
    EXPECT_FALSE(std::any_of(opened.buttons.begin(), opened.buttons.end(), [](const ListedButton& b) { return b.name == "GarageButton"; }));
    EXPECT_NE(title.look, opened.look);
    const std::string late = "-events-pipe: the line \"200 key q down\" is for frame 200, and the player is at frame 302";
    EXPECT_TRUE(player.ListAt("200 key q down\n", 310).valid);
    EXPECT_EQ(0, player.Finish()) << player.Output();
    EXPECT_EQ(1u, CountOf(player.Output(), late)) << player.Output();
    EXPECT_EQ(1u, CountOf(player.Output(), "-> events pipe ended at frame 311")) << player.Output();
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(player.Output(), {late})) << player.Output();
    int32_t pictureWidth = 0, pictureHeight = 0;
    bool alpha = false;
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(DecodePNG(pictures.Path() + "/frame-00300.png", pictureWidth, pictureHeight, alpha, pixels));
    EXPECT_EQ(GameNames::DataFolder::kScreenWidth / kScreenDivisor, pictureWidth);
    EXPECT_EQ(GameNames::DataFolder::kScreenHeight / kScreenDivisor, pictureHeight);
}
}
