// The HUD's texts: the running score on every second frame unless forced, the run score, the
// trick popup spelled out record by record and fitted to its label, the flip tables and the term
// lists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Scoring/ComboRecord.h"
#include "Game/Scoring/TrickInfo.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "Tests/Game/UI/Hud/HudTestScene.h"

using Managed::Ref;
namespace Hud = GameNames::Hud;

namespace
{
// Plain values for one record. Every field defaults to zero or empty, so a case names just the
// ones it sets.
struct Counts
{
    // A full turn counts 360 and a half turn 180, so one of each reads "540".
    int32_t turnsPlus = 0;
    int32_t halfTurnsPlus = 0;
    // Turns the other way are spelled with the opposite word in front, and give way when there are
    // plus turns: one plus and three minus read just "360".
    int32_t turnsMinus = 0;
    int32_t halfTurnsMinus = 0;
    int32_t flipsA = 0;
    int32_t flipsB = 0;
    std::vector<const char*> names;
};

// Builds a managed record from the plain counts. Construct has to come before the fields, as the
// tricks list it leaves behind is added to directly.
Ref<ComboRecord> Record(const Counts& counts)
{
    Ref<ComboRecord> record = Managed::New<ComboRecord>();
    record->Construct();
    record->turnsPlus = counts.turnsPlus;
    record->halfTurnsPlus = counts.halfTurnsPlus;
    record->turnsMinus = counts.turnsMinus;
    record->halfTurnsMinus = counts.halfTurnsMinus;
    record->flipsA = counts.flipsA;
    record->flipsB = counts.flipsB;
    for (const char* name : counts.names)
    {
        Ref<TrickInfo> trick = Managed::New<TrickInfo>();
        trick->Construct();
        trick->DisplayName = System::String::New(name);
        record->tricks->Add(trick);
    }
    return record;
}

// Joins any number of pieces. The list's element type turns character constants into strings,
// which a bare + between two literals could not do.
std::string Cat(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += part;
    return text;
}

using HudTextTest = HudTest;

TEST_F(HudTextTest, NonForcedScoresLandOnEverySecondFrameAndZeroEmptiesTheLabel)
{
    // Set by hand so that the unforced call lands; with the toggle true it would leave the label
    // alone, as happens to the 99 below.
    m_UI->frameToggle = false;
    m_UI->ShowScore(1234, false);
    EXPECT_EQ("1234", ScoreText());
    // The frame's Update flips the toggle: the next plain update is skipped, a forced one lands.
    RunFrames(1);
    ASSERT_TRUE(m_UI->frameToggle);
    m_UI->ShowScore(99, false);
    EXPECT_EQ("1234", ScoreText());
    m_UI->ShowScore(1500, true);
    EXPECT_EQ("1500", ScoreText());
    // A second frame flips the toggle back to false, so the unforced 2000 lands, now with the
    // multiplier after it.
    RunFrames(1);
    m_UI->set_ScoreMultiplier(1.5f);
    m_UI->ShowScore(2000, false);
    EXPECT_EQ("2000 x1.5", ScoreText());
    // Zero empties the label although the multiplier is still 1.5, so no lone "x1.5" stays behind.
    m_UI->ShowScore(0, true);
    EXPECT_EQ("", ScoreText());
}

TEST_F(HudTextTest, TheRunScoreShowsItsDecimalTextOrTheZeroText)
{
    m_UI->ShowRunScore(7800);
    EXPECT_EQ("7800", RunScoreText());
    m_UI->ShowRunScore(0);
    EXPECT_EQ(Hud::kZeroRunScore, RunScoreText());
}

TEST_F(HudTextTest, ThePopupSpellsOutTheClosedRecordsThenTheCurrentOne)
{
    const std::string gap = Hud::kGap;
    const std::string join = Hud::kJoiner;
    // The start-up's translation of the opposite word's term.
    const std::string opposite = "fakie";
    m_UI->oppositeWord = opposite;
    struct Case
    {
        const char* name;
        std::vector<Counts> closed;
        Counts current;
        std::string expected;
    };
    // The gap opens the text only when no closed record comes first, and it follows each turn or
    // flip text even if no name does: two minus turns give gap, word, gap, "720", gap.
    const Case cases[] = {
        {"a lone record starts with the gap", {}, {.names = {"Manual"}}, gap + "Manual"},
        {"a turn and a half turn", {}, {.turnsPlus = 1, .halfTurnsPlus = 1, .names = {"Tailwhip"}}, Cat({gap, "540", gap, "Tailwhip"})},
        {"the other way", {}, {.turnsMinus = 2, .names = {}}, Cat({gap, opposite, gap, "720", gap})},
        {"both ways show only the first", {}, {.turnsPlus = 1, .turnsMinus = 3, .names = {}}, Cat({gap, "360", gap})},
        {"five flips take the fifth text", {}, {.flipsA = 5, .names = {}}, Cat({gap, Hud::kFlipTextsA[4], gap})},
        {"flips of both kinds, A first", {}, {.flipsA = 1, .flipsB = 2, .names = {}}, Cat({gap, Hud::kFlipTextsA[0], gap, Hud::kFlipTextsB[1], gap})},
        {"names joined", {}, {.names = {"Barspin", "Nothing"}}, Cat({gap, "Barspin", join, "Nothing"})},
        {"closed records first, joined",
         {{.halfTurnsPlus = 1, .names = {"Can"}}, {.names = {"Nac"}}},
         {.names = {"Superman"}},
         Cat({"180", gap, "Can", join, "Nac", join, "Superman"})},
    };
    for (const Case& c : cases)
    {
        // A new list for each case keeps closed records from carrying over; a case without any
        // passes an empty list, not null.
        Ref<ComboRecord::List> closed = Managed::New<ComboRecord::List>();
        for (const Counts& counts : c.closed)
            closed->Add(Record(counts));
        // The temporary record lives until the end of this statement, so the raw pointer stays
        // valid for the call.
        m_UI->BuildTrickText(Record(c.current).Get(), closed.Get());
        EXPECT_EQ(c.expected, m_UI->trickText) << c.name;
    }
}

TEST_F(HudTextTest, TheFittedPopupKeepsTheLastTwoLinesCollapsesGapsAndIsLowerCase)
{
    const std::string gap = Hud::kGap;
    struct Case
    {
        const char* name;
        std::string wrapped;
        std::string expected;
    };
    // Breaks decide the line count: "\nA\nB" has two breaks and so three lines, which loses the
    // empty first one, while "\nA" has two lines and is kept whole. From three lines on, the last
    // break also turns into a gap.
    const Case cases[] = {
        {"one line", "360 Tailwhip", "360 tailwhip"},
        {"two lines stay", "A\nB", "a\nb"},
        {"three lines keep the mark and the last two", "One\nTwo\nThree", Cat({Hud::kOverflowMark, "two", gap, "three"})},
        {"four lines keep the last two", "One\nTwo\nThree\nFour", Cat({Hud::kOverflowMark, "three", gap, "four"})},
        {"an empty first line counts", "\nA\nB", Cat({Hud::kOverflowMark, "a", gap, "b"})},
        {"empty last lines count, their gap collapsing into the mark", "A\n\n", Hud::kOverflowMark},
        {"a leading break makes two lines", "\nA", "\na"},
        {"the collapse text becomes the gap", Cat({"Can", Hud::kCollapseText, "Nac"}), Cat({"can", gap, "nac"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, UIController::FitTrickText(c.wrapped)) << c.name;
}

TEST_F(HudTextTest, TheFlipTablesByCount)
{
    // The range runs past both ends of the tables. A and B stay on their fifth text from five
    // flips on; C starts at two flips and stays on its fourth text from five on.
    for (int32_t count = 0; count <= 7; ++count)
    {
        // At count 0 this wraps to a huge index, but the conditionals below then pick the empty
        // string and never read the table.
        const size_t last = count > 5 ? 4 : size_t(count - 1);
        EXPECT_EQ(count == 0 ? "" : Hud::kFlipTextsA[last], UIController::FlipTextA(count)) << count;
        EXPECT_EQ(count == 0 ? "" : Hud::kFlipTextsB[last], UIController::FlipTextB(count)) << count;
        const size_t c = count > 4 ? 3 : size_t(count - 2);
        EXPECT_EQ(count <= 1 ? "" : Hud::kFlipTextsC[c], UIController::FlipTextC(count)) << count;
    }
    EXPECT_EQ("", UIController::FlipTextA(-1));
}

TEST_F(HudTextTest, TheTermListsHoldTheirTermsInOrderAndAnyCanBePicked)
{
    // The start-up built both; a list not built yet raises.
    ASSERT_EQ(21, m_UI->termListA->GetCount());
    ASSERT_EQ(29, m_UI->termListB->GetCount());
    for (int32_t i = 0; i < 29; ++i)
        EXPECT_EQ(Hud::kTermListB[i], System::String::ToUTF8(m_UI->termListB->GetItem(i).Get()));
    std::set<std::string> picked;
    // Picks are random, so the loop ends once all 21 terms have been seen. If each is equally
    // likely, a given term is missed in 2000 draws with a chance of about (20/21)^2000, far below
    // one in a billion.
    for (int i = 0; i < 2000 && picked.size() < 21; ++i)
        picked.insert(System::String::ToUTF8(m_UI->PickTermA().Get()));
    EXPECT_EQ(21u, picked.size());
    m_UI->termListA = nullptr;
    EXPECT_THROW(m_UI->PickTermA(), Managed::Thrown<System::NullReferenceException>);
}
}
