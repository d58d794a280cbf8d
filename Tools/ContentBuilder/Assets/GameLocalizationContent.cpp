/*
 * Collects pairs of term and English text, then writes them as comma-separated text and hands that
 * to the build as a localization table. The fixed terms are gathered first and the terms composed
 * from area and level numbers second, into one list in which the first entry of a repeated term
 * wins. Challenge names and hints of the areas' levels are derived from the same challenge data
 * the levels use, while the training's are written out here. Each row repeats the English text
 * once per language, so the column count follows the language cycle.
 */
#include "Tools/ContentBuilder/Assets/GameLocalizationContent.h"

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Tools/ContentBuilder/Assets/ChallengeTextsContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataChallengesContent.h"
#include "Tools/ContentBuilder/Fixtures/ToolkitLocalizationContent.h"

namespace gamelocalizationcontent
{
using Terms = std::vector<std::pair<core::string, core::string>>;

core::string Number(int32_t value)
{
    return std::to_string(value).c_str();
}

// "rider2_open" → "Rider2 open": a key read as words.
core::string Words(const char* key, const char* prefix = "")
{
    core::string text = key;
    // The prefix is dropped only where the key starts with it; any other key stays whole. With the
    // prefix "trick_", "trick_bar_spin" becomes "bar_spin" and ends as "Bar spin".
    if (text.compare(0, std::strlen(prefix), prefix) == 0)
        text = text.substr(std::strlen(prefix));
    for (char& c : text)
        c = c == '_' ? ' ' : c;
    // Only a lower-case ASCII first letter is raised; a digit or capital there, and the rest of
    // the text, stay as they are.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// The number (1–4) of the special level whose unlock key it is; 0 for any other key.
int32_t SpecialNumber(const char* key)
{
    // The bound comes from the gate scenes but the index goes into kSpecialScenes, so the two
    // arrays must run in parallel. A match at index 2 returns 3, which leaves 0 free to mean no
    // match.
    for (size_t j = 0; j < std::size(GameNames::Challenges::kSpecialGateScenes); ++j)
        if (std::strcmp(key, GameNames::RunEnd::kSpecialScenes[j]) == 0)
            return int32_t(j) + 1;
    return 0;
}

// The terms whose texts GameNames fixes or that read as their own words.
void AddFixedTerms(Terms& terms)
{
    namespace Names = GameNames;
    // Each language's caption is its own name, the same one that heads its column in the table.
    for (const Names::Languages::Language& language : Names::Languages::kCycle)
        terms.emplace_back(language.captionTerm, language.kitName);
    // An English livery text other than the comparison text keeps the factory look.
    for (const Names::Garage::Livery& livery : Names::Garage::kLiveries)
        terms.emplace_back(livery.term, Words(livery.meshKey, "rider_"));
    // These follow the order of kAudioModeTerms; reordering one list alone would label the modes
    // wrongly.
    const char* const audioModes[] = {"Music and sounds", "Sounds and lead music", "Silent"};
    for (size_t i = 0; i < 3; ++i)
        terms.emplace_back(Names::Settings::kAudioModeTerms[i], audioModes[i]);
    for (const Names::Tricks::TrickName& trick : Names::Tricks::kTrickNames)
        terms.emplace_back(trick.term, Words(trick.term, "trick_"));
    // The part's name is both the end of the key and the text shown, so renaming a part changes
    // its term as well.
    for (const char* part : Names::Appearance::kPartNames)
        terms.emplace_back(core::string(Names::FrontMenu::kOptionTermPrefix) + part, part);
    const char* const praise[] = {"Nice!", "Sweet!", "Rad!", "Smooth!", "Clean!", "Stylish!", "Huge!"};
    // The remainder lets the term list be longer than the praise: with seven texts, the eighth
    // term (i = 7) gets "Nice!" again.
    for (size_t i = 0; i < std::size(Names::Hud::kTermListA); ++i)
        terms.emplace_back(Names::Hud::kTermListA[i], praise[i % std::size(praise)]);
    const char* const cheer[] = {"Keep going!", "Shake it off!", "Try again!", "Almost!", "So close!"};
    // These wrap in the same way, after five texts: index 5 starts again at "Keep going!".
    for (size_t i = 0; i < std::size(Names::Hud::kTermListB); ++i)
        terms.emplace_back(Names::Hud::kTermListB[i], cheer[i % std::size(cheer)]);
    for (int32_t tier = 1; tier <= 4; ++tier)
    {
        // Tiers count from 1 in the text and from 0 in the arrays, so tier 4 reads entry 3.
        terms.emplace_back(Names::Challenges::kScoreTierTerms[tier - 1], "Score goal " + Number(tier) + " reached!");
        terms.emplace_back(Names::Challenges::kSecondTierTerms[tier - 1], "Time goal " + Number(tier) + " reached!");
    }
    for (int32_t challenge = 1; challenge <= LevelRecord::kChallengeCount; ++challenge)
        terms.emplace_back(core::string(Names::Challenges::kChallengeTermPrefix) + Number(challenge) + Names::Challenges::kChallengeTermSuffix,
                           "Challenge " + Number(challenge) + " done!");
    for (const Names::Progress::UnlockName& unlock : Names::Progress::kUnlocks)
    {
        // The title and the announcement share this stem and differ only in their suffix, so every
        // unlock yields two rows.
        const core::string stem = core::string(Names::Progress::kUnlockTermPrefix) + unlock.key;
        const int32_t special = SpecialNumber(unlock.key);
        // A special level's key is a scene name, which would read badly as words, so it is shown
        // by its number instead.
        const core::string title = special > 0 ? "Special level " + Number(special) : Words(unlock.key);
        terms.emplace_back(stem + Names::Progress::kUnlockTitleSuffix, title);
        // A special level is played from the progress page, which the announcement names.
        terms.emplace_back(stem + Names::Progress::kUnlockTextSuffix,
                           special > 0 ? "Unlocked: " + title + ", on the Progress page" : "Unlocked: " + Words(unlock.key));
    }
    // The texts below carry the token itself, since the number is not known when the table is
    // made. A translation has to keep the token.
    const core::string count = Names::RunEnd::kCountToken;
    terms.emplace_back(Names::RunEnd::kNextUnlockTerm, count + " more completions until the next unlock");
    terms.emplace_back(Names::SelectScreens::kAllDoneTerm, "Everything done!");
    terms.emplace_back(Names::SelectScreens::kItemsLeftTerm, count + " challenges left");
    terms.emplace_back(Names::SelectScreens::kItemLeftTerm, count + " challenge left");
    terms.emplace_back(Names::SelectScreens::kItemsNeededTerm, count + " more completions needed");
    terms.emplace_back(Names::FrontMenu::kLockedNoticeTerm, "More challenges unlock the Looks tab");
    terms.emplace_back(Names::RunEnd::kBestTerm, core::string("Best: ") + Names::RunEnd::kScorePlaceholder);
    terms.emplace_back(Names::RunEnd::kScoreGoalTerm, "Score goal");
    terms.emplace_back(Names::RunEnd::kSecondGoalTerm, "Time goal");
    terms.emplace_back(Names::LevelListScene::kBackTerm, "Back");
    terms.emplace_back(Names::Pause::kNextLevelTerm, "Next level");
    terms.emplace_back(Names::Pause::kAttemptsTerm, "Retry");
    terms.emplace_back(Names::RidingScene::kContinueTerm, "Continue");
    terms.emplace_back(Names::RunMenu::kLevelsTerm, "Levels");
    terms.emplace_back(Names::RunMenu::kTitleTerm, "Title");
    terms.emplace_back(Names::RunMenu::kOptionsTerm, "Tricks");
    terms.emplace_back(Names::RunMenu::kRestartTerm, "Restart");
    terms.emplace_back(Names::RunMenu::kShareTerm, "Share");
    const char* tabs[] = {"Stick", "Stick + A", "Stick + B"};
    // The loop runs over the captions, so kTabTerms must have an entry for each of them, in the
    // same order.
    for (size_t t = 0; t < std::size(tabs); ++t)
        terms.emplace_back(Names::RunMenu::kTabTerms[t], tabs[t]);
    terms.emplace_back(Names::Pause::kReviewTitleTerm, Names::Settings::kRateTitleDefault);
    terms.emplace_back(Names::Pause::kReviewMessageTerm, Names::Settings::kRateMessageDefault);
    terms.emplace_back(Names::UIManager::kOppositeWordTerm, "opposite");
    terms.emplace_back(Names::UIManager::kDirectionNormalTerm, "Normal");
    terms.emplace_back(Names::UIManager::kDirectionReversedTerm, "Reversed");
    terms.emplace_back(Names::UIManager::kObjectiveCountTerm, core::string("Chain: ") + Names::UIManager::kObjectiveCountToken);
    terms.emplace_back(Names::UIManager::kObjectiveProgressTerm, "Progress");
}

// A level's challenge names and its objective hints, one per challenge.
struct LevelTexts
{
    std::string challenges[LevelRecord::kChallengeCount];
    std::string hints[std::size(GameNames::Hud::kHintStepSuffixes)];
};
// AreaLevelTexts fills both arrays with one index that runs to kChallengeCount, so a different
// number of hint steps would overrun the hints or leave some of them empty.
static_assert(std::size(GameNames::Hud::kHintStepSuffixes) == LevelRecord::kChallengeCount);
// The training's, as its lessons teach them.
const LevelTexts kTrainingTexts = {{"Reach the finish", "Land three supermans", "Land two can-cans", "Land two tricks in one jump"},
                                   {"Hold the ride button to get going", "Let go before a kicker, then pull the stick back",
                                    "Let go before a kicker, then push the stick up and forward", "Two tricks before you land"}};

// An area's level's texts, each describing the challenge its record holds.
LevelTexts AreaLevelTexts(int32_t area, int32_t level)
{
    // The record exists only to be read back here: it is filled by the function that defines the
    // level's challenges, so a changed challenge changes its texts too.
    Managed::Ref<LevelRecord> record = Managed::New<LevelRecord>();
    AddLevelChallenges(*record, area, level);
    LevelTexts texts;
    for (int32_t k = 0; k < LevelRecord::kChallengeCount; ++k)
    {
        // The cast is unchecked and relies on AddLevelChallenges having put a LevelChallenge in
        // each of the first kChallengeCount entries.
        const LevelChallenge& challenge = *static_cast<LevelChallenge*>(record->challenges->GetRef(k));
        texts.challenges[k] = ChallengeName(challenge);
        texts.hints[k] = ChallengeHint(challenge);
    }
    return texts;
}

// One level's terms: its title on the results panel, its name in the lists, its challenges and
// its objective hints.
void AddOneLevelTerms(Terms& terms, int32_t area, int32_t level, const core::string& title, const core::string& name, const LevelTexts& texts)
{
    namespace Names = GameNames;
    // The title names area and level while the list name gives the level alone: area 2, level 3
    // gets "Level 2-3" here and "Level 3" in the next term.
    terms.emplace_back(Names::RunEnd::kTitlePrefix + Number(area) + Names::RunEnd::kTitleSeparator + Number(level) + Names::RunEnd::kTitleSuffix, title);
    terms.emplace_back(Names::LevelTitles::kLevelTermPrefix + Number(area) + Names::LevelTitles::kLevelTermMiddle + Number(level) +
                           Names::LevelTitles::kLevelTermSuffix,
                       name);
    // The area and level appear in the key as numbers, but the challenge is told by its suffix, so
    // the order of kChallengeSuffixes must match that of the texts.
    for (int32_t i = 0; i < LevelRecord::kChallengeCount; ++i)
        terms.emplace_back(Names::RunEnd::kChallengePrefix + Number(area) + Names::RunEnd::kChallengeSeparator + Number(level) +
                               Names::RunEnd::kChallengeSuffixes[i],
                           texts.challenges[i].c_str());
    for (size_t step = 0; step < std::size(texts.hints); ++step)
        terms.emplace_back(Names::Hud::kHintPrefix + Number(area) + Names::Hud::kHintMiddle + Number(level) + Names::Hud::kHintStepSuffixes[step],
                           texts.hints[step].c_str());
}

// The terms composed from the area and level numbers: the areas' names and their levels' terms,
// and the training level's.
void AddLevelTerms(Terms& terms)
{
    namespace Names = GameNames;
    // The position is the area number less one, so inserting a name renames all areas after it.
    // The assertion below catches a wrong count, not a wrong order.
    const char* const areaNames[] = {"The Park", "Dusk Yard", "Harbour", "Dunes", "Forest Trails", "Night Lot"};
    static_assert(std::size(areaNames) == GameDataManager::kAreaCount);
    for (int32_t area = 1; area <= GameDataManager::kAreaCount; ++area)
    {
        terms.emplace_back(Names::LevelTitles::kAreaTermPrefix + Number(area), areaNames[area - 1]);
        for (int32_t level = 1; level <= GameDataManager::kLevelsPerArea; ++level)
            AddOneLevelTerms(terms, area, level, "Level " + Number(area) + "-" + Number(level), "Level " + Number(level), AreaLevelTexts(area, level));
    }
    // The training lies outside the numbered loops, under its own area and level numbers, and has
    // no list position to show, so its title and name are the same.
    AddOneLevelTerms(terms, Names::Progress::kTrainingArea, Names::Progress::kTrainingLevel, "Training", "Training", kTrainingTexts);
}

// A cell as the table reader reads it: quoted when it holds a separator, a quote or a line break.
core::string Cell(const core::string& text)
{
    if (text.find_first_of(",\"\n") == core::string::npos)
        return text;
    // Inner quotes are doubled so that the reader can tell them from the closing one: the text Say
    // "hi" becomes "Say ""hi""".
    core::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? core::string("\"\"") : core::string(1, c);
    return quoted + "\"";
}
}

std::vector<std::pair<core::string, core::string>> GameLocalizationTerms()
{
    gamelocalizationcontent::Terms all;
    gamelocalizationcontent::AddFixedTerms(all);
    gamelocalizationcontent::AddLevelTerms(all);
    // A term several lookups share (the two spins of a direction) gets one row.
    gamelocalizationcontent::Terms terms;
    std::set<core::string> seen;
    // The set keeps its own copy of the key, so the entry can be moved out afterwards. Since the
    // fixed terms come first, their text wins over a level term with the same key.
    for (auto& entry : all)
        if (seen.insert(entry.first).second)
            terms.push_back(std::move(entry));
    return terms;
}

core::string MakeGameLocalizationTable()
{
    using gamelocalizationcontent::Cell;
    core::string table = "KEY";
    // The names are written without Cell, so they must hold no comma, quote or line break, or the
    // columns would shift.
    for (const GameNames::Languages::Language& language : GameNames::Languages::kCycle)
        table += core::string(",") + language.kitName;
    table += "\n";
    for (const auto& [term, text] : GameLocalizationTerms())
    {
        table += Cell(term);
        // The loop runs over the same language cycle as the header, which keeps every row as wide
        // as the header row.
        for (size_t i = 0; i < std::size(GameNames::Languages::kCycle); ++i)
            table += "," + Cell(text);
        table += "\n";
    }
    return table;
}

bool AddGameLocalization(ContentBuild& build)
{
    // The table is a temporary that lives until the call returns, so its characters stay valid
    // while the asset is being made.
    return AddLocalizationTable(build, MakeGameLocalizationTable().c_str());
}
