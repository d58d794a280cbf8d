/*
 * Makes the four challenges of a level record or of the training and stores them in the record's
 * slots in a fixed order. A level's area and number become one running index, which picks its
 * trick family, while the area and level themselves decide the variants: the course's pieces, a
 * second combo, a chain or a restriction. The small builders each return a new challenge with only
 * the fields its type needs filled in, and the two Add functions at the end put them together.
 */
#include "Tools/ContentBuilder/Scenes/GameDataChallengesContent.h"

#include <cstring>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Scoring/ComboRecord.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Scoring/TrickInfo.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Tools/ContentBuilder/Scenes/GameDataContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace gamedatachallengescontent
{
// The trick table lists each spin-free family's five tricks in a row, its first trick first; the
// eighth family's (the decade's) is started by no direction of the stick, so the levels walk
// through the first seven.
constexpr int32_t kFamilyCount = 7;
// Family k's first trick is therefore at row k * 5 of the trick table; reordering the table
// changes the tricks levels ask for.
constexpr int32_t kFamilySize = 5;
constexpr int32_t kRepeatCount = 3;
constexpr int32_t kSecondComboLevel = 6;
constexpr int32_t kFirstCategoryArea = 4;

Managed::Ref<LevelChallenge> NewChallenge(int32_t type)
{
    Managed::Ref<LevelChallenge> challenge = Managed::New<LevelChallenge>();
    challenge->type = type;
    return challenge;
}

Managed::Ref<LevelChallenge> RepeatedTrick(int32_t trick, int32_t count = kRepeatCount)
{
    Managed::Ref<LevelChallenge> challenge = NewChallenge(LevelChallenge::kTrickCount);
    challenge->trickId = trick;
    challenge->trickCount = count;
    return challenge;
}

// The type of the trick whose clip base is the name; -1 for none.
int32_t TrickTypeNamed(const char* name)
{
    for (const GameNames::Tricks::TrickName& trick : GameNames::Tricks::kTrickNames)
        if (std::strcmp(trick.clipBase, name) == 0)
            return trick.type;
    // RepeatedTrick stores this value as it is, so the names in kTrainingTricks must each match a
    // clip base in the table.
    return -1;
}

// Neighbouring families supply the tricks, wrapping after the seventh. Area 1 level 6 has index 5:
// the first combo pairs families 5 and 6, and the second is family 7 % 7 = 0 with one flip.
Managed::Ref<LevelChallenge> RequiredCombos(int32_t index, int32_t level)
{
    Managed::Ref<LevelChallenge> challenge = NewChallenge(LevelChallenge::kCombo);
    const int32_t pair[] = {ContentFamilyTrick(index), ContentFamilyTrick(index + 1)};
    challenge->requiredCombos->Add(MakeContentCombo(pair, 2, 0));
    if (level >= kSecondComboLevel)
    {
        const int32_t single = ContentFamilyTrick(index + 2);
        challenge->requiredCombos->Add(MakeContentCombo(&single, 1, 1));
    }
    return challenge;
}

// Area and level count from 1, while the scene table counts from 0. A scene without a layout has
// no fixtures, so the answer is false.
bool CoursePlaces(int32_t area, int32_t level, ridingcourses::FixtureKind kind)
{
    const ridingcourses::Layout* layout = ridingcourses::FindLayout(GameNames::DataFolder::kLevelScenes[area - 1][level - 1]);
    for (int32_t i = 0; layout != nullptr && i < layout->fixtureCount; ++i)
        if (layout->fixtures[i].kind == kind)
            return true;
    return false;
}

// The third challenge names the course's own piece where it has one: a trick of the level's family
// landed from a gap crossed without touching its no-touch zone, or, on a course of knock-over
// cones, the first trick landed after knocking one over; elsewhere the level's combo.
Managed::Ref<LevelChallenge> PieceOrCombo(int32_t index, int32_t area, int32_t level)
{
    using ridingcourses::FixtureKind;
    const bool gap = CoursePlaces(area, level, FixtureKind::kNoTouchZone);
    if (!gap && !CoursePlaces(area, level, FixtureKind::kKnockOver))
        return RequiredCombos(index, level);
    // A gap takes precedence when the course has both pieces. Either way one trick without a flip
    // is required.
    Managed::Ref<LevelChallenge> challenge = NewChallenge(gap ? LevelChallenge::kZoneCombo : LevelChallenge::kArmedCombo);
    const int32_t single = ContentFamilyTrick(index);
    challenge->requiredCombos->Add(MakeContentCombo(&single, 1, 0));
    return challenge;
}

Managed::Ref<LevelChallenge> Chain(float length)
{
    Managed::Ref<LevelChallenge> chain = NewChallenge(LevelChallenge::kValue);
    chain->threshold = length;
    return chain;
}

Managed::Ref<LevelChallenge> ChainOrRestriction(int32_t area, int32_t level, int32_t trick)
{
    // Integer division makes the length grow every second area: 2 in area 1, 3 in areas 2 and 3, 4
    // in areas 4 and 5, and 5 in area 6.
    if (level % 2 == 1)
        return Chain(float(2 + area / 2));
    Managed::Ref<LevelChallenge> restricted = NewChallenge(LevelChallenge::kTrickRestriction);
    restricted->minimumValue = GameLevelScoreStep(area, level);
    // From area 4 on the category flag replaces the trick list, and the level's own trick is not
    // used.
    if (area >= kFirstCategoryArea)
        restricted->allowCategory1 = true;
    else
    {
        restricted->tricks = System::Array::NewOf<int32_t>(1);
        restricted->tricks->At<int32_t>(0) = trick;
    }
    return restricted;
}
}

int32_t ContentFamilyTrick(int32_t family)
{
    using namespace gamedatachallengescontent;
    // Family 9, for example, wraps to 9 % 7 = 2 and reads row 10.
    return GameNames::Tricks::kTrickNames[(family % kFamilyCount) * kFamilySize].type;
}

Managed::Ref<ComboRecord> MakeContentCombo(const int32_t* trickTypes, int32_t trickCount, int32_t flips)
{
    Managed::Ref<ComboRecord> combo = Managed::New<ComboRecord>();
    // The flips belong to the combo as a whole, not to any one of its tricks.
    combo->flipsA = flips;
    for (int32_t i = 0; i < trickCount; ++i)
    {
        Managed::Ref<TrickInfo> trick = Managed::New<TrickInfo>();
        trick->Type = trickTypes[i];
        combo->tricks->Add(trick);
    }
    return combo;
}

void AddLevelChallenges(LevelRecord& record, int32_t area, int32_t level)
{
    using namespace gamedatachallengescontent;
    // The index counts levels from 0 across the whole game, so the first level of an area takes
    // the family after the last level of the area before.
    const int32_t index = (area - 1) * GameDataManager::kLevelsPerArea + level - 1;
    const int32_t trick = ContentFamilyTrick(index);
    // The position in this list is the slot in the record. The list must hold exactly
    // kChallengeCount entries: more would not compile, and fewer would leave empty references to
    // be stored.
    const Managed::Ref<LevelChallenge> challenges[LevelRecord::kChallengeCount] = {
        NewChallenge(LevelChallenge::kFinishLevel), RepeatedTrick(trick), PieceOrCombo(index, area, level), ChainOrRestriction(area, level, trick)};
    for (int32_t k = 0; k < LevelRecord::kChallengeCount; ++k)
        record.challenges->SetRef(k, challenges[k].Get());
}

void AddTrainingChallenges(LevelRecord& record)
{
    using namespace gamedatachallengescontent;
    // Each repeat count goes with the trick at the same position in kTrainingTricks, so the two
    // arrays must keep the same order.
    const Managed::Ref<LevelChallenge> challenges[LevelRecord::kChallengeCount] = {
        NewChallenge(LevelChallenge::kFinishLevel), RepeatedTrick(TrickTypeNamed(kTrainingTricks[0]), kTrainingTrickRepeats[0]),
        RepeatedTrick(TrickTypeNamed(kTrainingTricks[1]), kTrainingTrickRepeats[1]), Chain(kTrainingChainLength)};
    for (int32_t k = 0; k < LevelRecord::kChallengeCount; ++k)
        record.challenges->SetRef(k, challenges[k].Get());
}
