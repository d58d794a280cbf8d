/*
 * Turns a challenge record into English text by switching on its type. The helpers word the parts:
 * single tricks, counts, combos and restrictions; ChallengeName and ChallengeHint join them into
 * sentences. Stick instructions are found by asking TrickController which trick each direction and
 * button gives, so they follow the controls' own mapping. Nothing is stored between calls.
 */
#include "Tools/ContentBuilder/Assets/ChallengeTextsContent.h"

#include <cstring>
#include <iterator>

#include "Game/GameNames.h"
#include "Game/Rider/TrickController.h"
#include "Game/Scoring/ComboRecord.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Scoring/TrickInfo.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace challengetextscontent
{
// The trick's name as its term reads ("trick_can_can" → "can can"); "a trick" for a type the
// table does not name.
std::string TrickWord(int32_t type)
{
    // The prefix is skipped by its length, 6 characters, without being compared, so each term in
    // the table has to start with it.
    constexpr const char kPrefix[] = "trick_";
    for (const GameNames::Tricks::TrickName& trick : GameNames::Tricks::kTrickNames)
        if (trick.type == type)
        {
            std::string word = trick.term + std::strlen(kPrefix);
            for (char& c : word)
                c = c == '_' ? ' ' : c;
            return word;
        }
    // The word comes without an article, because the sentences around it add their own.
    return "trick";
}

// The count indexes the small words: 0 gives "no tailwhips", 1 "a tailwhip", 3 "three tailwhips".
// From 6 on, and for negative counts, digits are used: "6 tailwhips".
std::string CountOf(int32_t count, const std::string& word)
{
    const char* const small[] = {"no", "a", "two", "three", "four", "five"};
    if (count >= 0 && count < int32_t(std::size(small)))
        return std::string(small[count]) + " " + word + (count == 1 ? "" : "s");
    return std::to_string(count) + " " + word + "s";
}

// A combo's tricks in order and its flips: "superman + nothing", "tabletop + flip".
std::string ComboWords(ComboRecord& combo)
{
    std::string words;
    ComboRecord::TrickList& tricks = *combo.tricks;
    for (int32_t i = 0; i < tricks.GetCount(); ++i)
        words += (i == 0 ? "" : " + ") + TrickWord(tricks[i]->Type);
    // Both flip counts are added together and follow the tricks, so one of each gives "tabletop +
    // flip + flip".
    for (int32_t flip = 0; flip < combo.flipsA + combo.flipsB; ++flip)
        words += " + flip";
    return words;
}

// The restriction's tricks: the listed ones, or the allowed categories.
std::string RestrictionWords(const LevelChallenge& challenge)
{
    // The categories take precedence: once one is allowed, the trick list is not read. Only the
    // first category on its own is called basic.
    if (challenge.allowCategory1 || challenge.allowCategory2 || challenge.allowCategory3)
        return challenge.allowCategory1 && !challenge.allowCategory2 && !challenge.allowCategory3 ? "with basic tricks only" : "with the allowed tricks only";
    std::string tricks;
    System::Array* listed = challenge.tricks.Get();
    for (int32_t i = 0; listed != nullptr && i < listed->GetLength(); ++i)
        tricks += (i == 0 ? "a " : " or a ") + TrickWord(listed->At<int32_t>(i));
    // Two listed types read "without a barspin or a tabletop", or "with only a barspin or a
    // tabletop" when nothing else is permitted.
    return (challenge.onlyListedTricks ? "with only " : "without ") + tricks;
}

// The stick's directions by angle (degrees, forward 0, up 90) and the trick buttons' families.
struct Direction
{
    float angle;
    const char* words;
};
// TrickHowTo tries these in order, and the four straight directions come before the diagonals, so
// a trick that answers to both gets the simpler instruction.
constexpr Direction kDirections[] = {{180.0f, "pull the stick back"}, {0.0f, "push the stick forward"}, {90.0f, "push the stick up"},
                                     {-90.0f, "pull the stick down"}, {45.0f, "push the stick up and forward"},
                                     {135.0f, "push the stick up and back"}, {-45.0f, "push the stick down and forward"},
                                     {-135.0f, "pull the stick down and back"}};
// Indexed by button family, so the order must follow TrickController's values from kNoButton to
// kButtonB. The button words end in "and " because the direction follows directly.
constexpr const char* kFamilyWords[] = {"", "hold A and ", "hold B and "};
}

std::string TrickHowTo(int32_t trickType)
{
    using namespace challengetextscontent;
    // Searches the controller's mapping backwards: each family is tried with each direction until
    // the wanted type comes out. The first match wins, so an earlier family is preferred where
    // several give the same trick.
    for (int32_t family = TrickController::kNoButton; family <= TrickController::kButtonB; ++family)
        for (const Direction& direction : kDirections)
            if (TrickController::SectorTrickType(direction.angle, family) == trickType)
                return std::string(kFamilyWords[family]) + direction.words;
    // ChallengeHint takes the empty text as its cue to write a hint without stick directions.
    return "";
}

std::string ChallengeName(const LevelChallenge& challenge)
{
    using namespace challengetextscontent;
    switch (challenge.type)
    {
        case LevelChallenge::kFinishLevel: return "Reach the finish";
        case LevelChallenge::kTrickCount:
            return challenge.trickCount == 1 ? "Land a " + TrickWord(challenge.trickId) : "Land " + CountOf(challenge.trickCount, TrickWord(challenge.trickId));
        case LevelChallenge::kCombo:
        {
            // One combo: "Land a superman + nothing combo"; more: "Combos: barspin + candybar, tabletop + flip".
            ComboRecord::List& combos = *challenge.requiredCombos;
            if (combos.GetCount() == 1)
                return "Land a " + ComboWords(*combos[0]) + " combo";
            std::string text = "Combos: ";
            for (int32_t i = 0; i < combos.GetCount(); ++i)
                text += (i == 0 ? "" : ", ") + ComboWords(*combos[i]);
            return text;
        }
        // The course's own pieces: a gap's no-touch zone, a knock-over cone.
        case LevelChallenge::kZoneCombo: return "Land a " + ComboWords(*(*challenge.requiredCombos)[0]) + " over a gap, clean";
        // As with the zone combo, only the first required combo is named, so the list must hold at
        // least one.
        case LevelChallenge::kArmedCombo: return "Knock a cone over, then land a " + ComboWords(*(*challenge.requiredCombos)[0]);
        // The cast makes the threshold print as a whole number; to_string would write a floating
        // value with six decimals.
        case LevelChallenge::kValue: return "Chain " + std::to_string(int32_t(challenge.threshold)) + " tricks in one combo";
        case LevelChallenge::kTrickRestriction: return "Score " + std::to_string(challenge.minimumValue) + " " + RestrictionWords(challenge);
        default: return "Meet the level's challenge";
    }
}

// Uses the same helpers and record fields as ChallengeName, but says what to do rather than what
// is asked.
std::string ChallengeHint(const LevelChallenge& challenge)
{
    using namespace challengetextscontent;
    switch (challenge.type)
    {
        case LevelChallenge::kFinishLevel: return "Hold the ride button to get going";
        case LevelChallenge::kTrickCount:
        {
            std::string word = TrickWord(challenge.trickId);
            const std::string how = TrickHowTo(challenge.trickId);
            // Capitalises by ASCII offset, which needs a lower-case first letter: 't' is 116, and
            // 116 - 97 + 65 = 84, 'T'.
            word[0] = char(word[0] - 'a' + 'A');
            return how.empty() ? word + ": land it off a kicker" : word + ": " + how + " in the air";
        }
        case LevelChallenge::kCombo:
        {
            // The tricks in order, the flips where they come.
            std::string text;
            ComboRecord::List& combos = *challenge.requiredCombos;
            // The text is shared by all the combos, so the opening words appear once. Superman and
            // nothing, followed by a tabletop with a flip, read "In one combo: superman, then
            // nothing, then tabletop and a flip".
            for (int32_t i = 0; i < combos.GetCount(); ++i)
            {
                ComboRecord::TrickList& tricks = *combos[i]->tricks;
                for (int32_t k = 0; k < tricks.GetCount(); ++k)
                    text += (text.empty() ? "In one combo: " : ", then ") + TrickWord(tricks[k]->Type);
                // A combo's flips are mentioned once whatever their number, where ComboWords
                // writes one word per flip.
                if (combos[i]->flipsA + combos[i]->flipsB > 0)
                    text += " and a flip";
            }
            return text;
        }
        case LevelChallenge::kZoneCombo: return "Fly the gap without touching it and land the trick from that jump";
        case LevelChallenge::kArmedCombo: return "Ride into a cone at the run's edge; the next trick you land counts";
        case LevelChallenge::kValue: return "Land " + std::to_string(int32_t(challenge.threshold)) + " tricks before the combo ends";
        case LevelChallenge::kTrickRestriction: return "Score " + std::to_string(challenge.minimumValue) + " in one run " + RestrictionWords(challenge);
        default: return "Ride on to the finish";
    }
}
