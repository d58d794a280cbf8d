// The game data object, the achievement service and the garage's designer data, read back from the
// game's own build as the player loads them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Game/Audio/AppearanceLoader.h"
#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/TrickController.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/Scoring/ComboRecord.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Scoring/TrickInfo.h"
#include "Game/UI/GarageItem.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Scenes/GameDataContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataGarageContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace
{
namespace Setup = GameNames::GameDataSetup;

// A null string comes back as the text "<null>", so a missing name fails an EXPECT_EQ with a
// readable message instead of being dereferenced. Two null strings therefore compare as equal. The
// result is a std::string copied out of the temporary conversion before that temporary is
// destroyed.
std::string Utf8(const System::String* text)
{
    return text != nullptr ? System::String::ToUTF8(text).c_str() : "<null>";
}

// The trick types of a combo, in order.
std::vector<int32_t> TrickTypes(const ComboRecord& combo)
{
    std::vector<int32_t> types;
    // A combo whose trick list is null gives an empty vector, the same as a combo with no tricks.
    // The stored order is kept, so comparing two of these vectors also compares the order of the
    // tricks.
    for (int32_t i = 0; combo.tricks && i < combo.tricks->GetCount(); ++i)
        types.push_back((*combo.tricks)[i]->Type);
    return types;
}

class GameDataSetupTest : public BuiltContentTest
{
protected:
    // Runs once for the whole suite, so the tests share one started build and should only read the
    // objects they load from it.
    static void SetUpTestSuite() { StartOnBuild(nullptr); }

    // The script instance of the scene file's object of that name.
    template<class T>
    static T* SceneScript(const char* file, const char* name)
    {
        // Object IDs are tried one by one from 1 to 255, and an object stored under a higher ID is
        // not found. The first object with the name decides the result: if its script is missing
        // or of another class the answer is null, and the search does not go on to a second object
        // of that name.
        for (int64_t pathID = 1; pathID < 256; ++pathID)
        {
            GameObject* object = Load<GameObject>(file, pathID);
            if (object == nullptr || std::string(object->GetName()) != name)
                continue;
            GameBehaviour* behaviour = object->QueryComponent<GameBehaviour>();
            // The class is compared by identity, so an instance of a subclass of T gives null too.
            // This check is what makes the static_cast below it valid.
            return behaviour != nullptr && behaviour->GetInstance() != nullptr && &behaviour->GetInstance()->GetClass() == &T::StaticClass()
                       ? static_cast<T*>(behaviour->GetInstance())
                       : nullptr;
        }
        return nullptr;
    }
    static GameDataManager* Data() { return SceneScript<GameDataManager>("level0", GameNames::DataFolder::kGameDataObject); }
};

// The first trick of trick family f: the table lists the spin-free families five by five; the
// levels take the first seven, which the stick starts.
int32_t FamilyTrick(int32_t f)
{
    // Family f wraps at seven and each family takes five rows, so f = 9 gives 9 % 7 = 2 and row
    // 10. Callers can pass a running level index, or that index plus 1 or 2, without a range check
    // of their own.
    return GameNames::Tricks::kTrickNames[(f % 7) * 5].type;
}

// Some direction of the stick, with or without a trick button, starts the trick.
bool StickStarts(int32_t trick)
{
    // Counts through the button values from kNoButton to kButtonB, which relies on their being
    // consecutive. The angles are the eight directions from -180 to 135; 180 is left out because
    // it is the same direction as -180.
    for (int32_t family = TrickController::kNoButton; family <= TrickController::kButtonB; ++family)
        for (float angle = -180.0f; angle < 180.0f; angle += 45.0f)
            if (TrickController::SectorTrickType(angle, family) == trick)
                return true;
    return false;
}

// Whether the level's course places a fixture of the kind.
bool CoursePlaces(int32_t area, int32_t level, ridingcourses::FixtureKind kind)
{
    // Area and level both count from 1, so area 2, level 3 reads kLevelScenes[1][2]. A scene
    // without a layout counts as placing nothing, which sends its level to the plain combo rule.
    const ridingcourses::Layout* layout = ridingcourses::FindLayout(GameNames::DataFolder::kLevelScenes[area - 1][level - 1]);
    for (int32_t i = 0; layout != nullptr && i < layout->fixtureCount; ++i)
        if (layout->fixtures[i].kind == kind)
            return true;
    return false;
}

// Walks the 60 level records and derives what each should hold from its index alone. The first two
// challenges follow one rule throughout, the third depends on the fixtures of the course, and the
// fourth on whether the level number is odd or even. Most checks print k, the zero-based level
// index, on failure.
TEST_F(GameDataSetupTest, EveryLevelHoldsItsFourChallengesByTheRules)
{
    GameDataManager* data = Data();
    ASSERT_NE(nullptr, data);
    ASSERT_NE(nullptr, data->levels.Get());
    std::set<int32_t> levelTricks;
    for (int32_t k = 0; k < 60; ++k)
    {
        const auto* record = static_cast<const LevelRecord*>(data->levels->GetRef(k));
        ASSERT_NE(nullptr, record) << k;
        ASSERT_EQ(4, record->challenges->GetLength()) << k;
        // Ten levels to an area, both numbers from 1: k = 37 is area 4, level 8.
        const int32_t area = 1 + k / 10;
        const int32_t level = 1 + k % 10;
        const LevelChallenge* c[4];
        for (int32_t n = 0; n < 4; ++n)
        {
            c[n] = static_cast<const LevelChallenge*>(record->challenges->GetRef(n));
            ASSERT_NE(nullptr, c[n]) << k << " challenge " << n + 1;
        }
        EXPECT_EQ(LevelChallenge::kFinishLevel, c[0]->type) << k;

        EXPECT_EQ(LevelChallenge::kTrickCount, c[1]->type) << k;
        // The trick follows the running index and not the level number, so the same level of two
        // neighbouring areas gets different tricks: k = 0 takes family 0, k = 10 takes family 3.
        EXPECT_EQ(FamilyTrick(k), c[1]->trickId) << k;
        EXPECT_TRUE(StickStarts(c[1]->trickId)) << k;
        EXPECT_EQ(3, c[1]->trickCount) << k;
        levelTricks.insert(c[1]->trickId);

        // The third names the course's own piece where it has one (a gap's no-touch zone, else a
        // knock-over cone): one trick of the level's family; elsewhere the level's combos.
        ASSERT_NE(nullptr, c[2]->requiredCombos.Get()) << k;
        ComboRecord::List& combos = *c[2]->requiredCombos;
        // The gap is asked for first and wins when a course has both kinds of fixture; the type
        // expected below depends on that order.
        const bool gap = CoursePlaces(area, level, ridingcourses::FixtureKind::kNoTouchZone);
        if (gap || CoursePlaces(area, level, ridingcourses::FixtureKind::kKnockOver))
        {
            EXPECT_EQ(gap ? LevelChallenge::kZoneCombo : LevelChallenge::kArmedCombo, c[2]->type) << k;
            ASSERT_EQ(1, combos.GetCount()) << k;
            ASSERT_NE(nullptr, combos[0].Get()) << k;
            EXPECT_EQ(std::vector<int32_t>{FamilyTrick(k)}, TrickTypes(*combos[0])) << k;
            EXPECT_EQ(0, combos[0]->flipsA) << k;
        }
        else
        {
            EXPECT_EQ(LevelChallenge::kCombo, c[2]->type) << k;
            // Levels 6 to 10 of an area carry a second combo. For k = 37 (level 8) the first combo
            // is families 2 and 3, and the second is family 4 with one flip. Near the end of the
            // cycle the families wrap: k = 6 pairs family 6 with family 0.
            ASSERT_EQ(level >= 6 ? 2 : 1, combos.GetCount()) << k;
            ASSERT_NE(nullptr, combos[0].Get()) << k;
            EXPECT_EQ((std::vector<int32_t>{FamilyTrick(k), FamilyTrick(k + 1)}), TrickTypes(*combos[0])) << k;
            EXPECT_EQ(0, combos[0]->flipsA) << k;
            if (level >= 6)
            {
                ASSERT_NE(nullptr, combos[1].Get()) << k;
                EXPECT_EQ(std::vector<int32_t>{FamilyTrick(k + 2)}, TrickTypes(*combos[1])) << k;
                EXPECT_EQ(1, combos[1]->flipsA) << k;
            }
        }

        // Odd levels end with a value challenge and even ones with a trick restriction. The
        // continue keeps odd levels away from the restriction checks below.
        if (level % 2 == 1)
        {
            EXPECT_EQ(LevelChallenge::kValue, c[3]->type) << k;
            // The division is on integers, so the threshold rises every second area: 2 in area 1,
            // 3 in areas 2 and 3, 4 in areas 4 and 5, 5 in area 6.
            EXPECT_FLOAT_EQ(float(2 + area / 2), c[3]->threshold) << k;
            continue;
        }
        EXPECT_EQ(LevelChallenge::kTrickRestriction, c[3]->type) << k;
        EXPECT_EQ(GameLevelScoreStep(area, level), c[3]->minimumValue) << k;
        // The minimum must equal both the computed score step and the first score tier stored in
        // the same record, so a change to one of them has to reach the others.
        EXPECT_EQ(record->scoreTiers->At<int32_t>(0), c[3]->minimumValue) << k;
        EXPECT_FALSE(c[3]->onlyListedTricks) << k;
        EXPECT_FALSE(c[3]->allowCategory2 || c[3]->allowCategory3) << k;
        // From area 4 on, category 1 is allowed and the trick list is not looked at. In areas 1 to
        // 3 it is barred, and the list holds just the trick of the level's second challenge.
        if (area >= 4)
        {
            EXPECT_TRUE(c[3]->allowCategory1) << k;
            continue;
        }
        EXPECT_FALSE(c[3]->allowCategory1) << k;
        ASSERT_EQ(1, c[3]->tricks->GetLength()) << k;
        EXPECT_EQ(c[1]->trickId, c[3]->tricks->At<int32_t>(0)) << k;
    }
    // Sixty consecutive indices pass through all seven families, so a count of seven shows that
    // the families' first tricks differ from one another.
    EXPECT_EQ(7u, levelTricks.size());
}

TEST_F(GameDataSetupTest, TheMenuColoursCurvesOrderAndBikeColoursAreStored)
{
    GameDataManager* data = Data();
    ASSERT_NE(nullptr, data);
    ASSERT_NE(nullptr, data->menuColors.Get());
    // The level lists tint by 1–4 from the top band down; 8 is the locked grey.
    const VornaEngine::Color expected[] = {{74 / 255.0f, 177 / 255.0f, 157 / 255.0f, 1.0f},
                                           {218 / 255.0f, 144 / 255.0f, 78 / 255.0f, 1.0f},
                                           {218 / 255.0f, 208 / 255.0f, 78 / 255.0f, 1.0f},
                                           {221 / 255.0f, 91 / 255.0f, 77 / 255.0f, 1.0f}};
    for (int32_t n = 1; n <= 4; ++n)
    {
        // GetColor counts from 1 while the expected table counts from 0, hence n - 1.
        const VornaEngine::Color c = data->menuColors->GetColor(n);
        EXPECT_FLOAT_EQ(expected[n - 1].r, c.r) << n;
        EXPECT_FLOAT_EQ(expected[n - 1].g, c.g) << n;
        EXPECT_FLOAT_EQ(expected[n - 1].b, c.b) << n;
    }
    EXPECT_FLOAT_EQ(140 / 255.0f, data->menuColors->GetColor(8).g);
    std::set<std::tuple<float, float, float>> distinct;
    for (int32_t n = 1; n <= 9; ++n)
    {
        const VornaEngine::Color c = data->menuColors->GetColor(n);
        EXPECT_FLOAT_EQ(1.0f, c.a) << n;
        // Alpha stays out of the key because it is checked on the line before; two entries count
        // as the same colour only when red, green and blue match exactly.
        distinct.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(9u, distinct.size());

    // Both curves run from 0 to 1 over a second; the show curve leads, the hide curve lags.
    ASSERT_TRUE(data->showCurve && data->hideCurve);
    for (VornaEngine::AnimationCurve* curve : {data->showCurve.Get(), data->hideCurve.Get()})
    {
        EXPECT_FLOAT_EQ(0.0f, curve->Evaluate(0.0f));
        EXPECT_FLOAT_EQ(1.0f, curve->Evaluate(1.0f));
    }
    // A straight line would give exactly 0.5 here, so the strict comparisons rule it out for both
    // curves.
    EXPECT_GT(data->showCurve->Evaluate(0.5f), 0.5f);
    EXPECT_LT(data->hideCurve->Evaluate(0.5f), 0.5f);

    ASSERT_NE(nullptr, data->characterOrder.Get());
    ASSERT_EQ(16, data->characterOrder->GetLength());
    // The order holds character numbers from 1, so the stored default is 1 to 16 in sequence.
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(i + 1, data->characterOrder->At<int32_t>(i));

    // The factory colours: a red frame (part "Frame") on black tyres, every slot opaque.
    ASSERT_NE(nullptr, data->defaultBikeColors.Get());
    PartColourSet& bike = *data->defaultBikeColors;
    // The slot number is looked up through kPartSlots and is not the index itself. The colour
    // checks below are loose bounds on 0 to 255 channels, which leaves room to adjust a shade
    // without touching the test.
    const VornaEngine::Color32 frame = bike.Slot(GameNames::Appearance::kPartSlots[2]);
    const VornaEngine::Color32 tyres = bike.Slot(GameNames::Appearance::kPartSlots[0]);
    EXPECT_GT(frame.r, 150);
    EXPECT_LT(frame.g, 100);
    EXPECT_LT(tyres.r, 60);
    for (int32_t slot = 0; slot < PartColourSet::kSlotCount; ++slot)
        EXPECT_EQ(255, bike.Slot(slot).a) << slot;

    // The switches as the class makes them: 3 and 4 on.
    ASSERT_NE(nullptr, data->debugUnlocks.Get());
    // The index counts from 0, so switches 3 and 4 are entries 2 and 3; the other twelve must be
    // off.
    for (int32_t s = 0; s < 14; ++s)
        EXPECT_EQ(s == 2 || s == 3, data->debugUnlocks->At<bool>(s)) << s;
}

// In every scene that may start a run, as the game data.
TEST_F(GameDataSetupTest, TheAchievementServiceHoldsThreeComboGoals)
{
    // A sample of the riding scenes: the first and last of the areas and the last intro. Only the
    // number of goals is compared here; their contents are read from the copy in level0 below.
    for (int32_t i : {4, 9, 14})
    {
        const AchievementService* copy = SceneScript<AchievementService>(("level" + std::to_string(i)).c_str(), GameNames::DataFolder::kAchievementsObject);
        ASSERT_NE(nullptr, copy) << i;
        ASSERT_NE(nullptr, copy->goals.Get()) << i;
        EXPECT_EQ(3, copy->goals->GetLength()) << i;
    }
    AchievementService* service = SceneScript<AchievementService>("level0", GameNames::DataFolder::kAchievementsObject);
    ASSERT_NE(nullptr, service);
    ASSERT_NE(nullptr, service->goals.Get());
    ASSERT_EQ(3, service->goals->GetLength());
    std::set<std::string> identifiers;
    for (int32_t g = 0; g < 3; ++g)
    {
        const auto* goal = static_cast<const AchievementGoal*>(service->goals->GetRef(g));
        ASSERT_NE(nullptr, goal) << g;
        EXPECT_EQ(Setup::kComboGoals[g], Utf8(goal->achievementId.Get()));
        identifiers.insert(Utf8(goal->achievementId.Get()));
        ASSERT_TRUE(goal->comboA && goal->comboB && goal->comboC) << g;
        // Each of the three lists must hold exactly one combo, because the lines below read only
        // element 0.
        ASSERT_TRUE(goal->comboA->GetCount() == 1 && goal->comboB->GetCount() == 1 && goal->comboC->GetCount() == 1) << g;
        // Two single tricks, then both in one combo.
        const std::vector<int32_t> a = TrickTypes(*(*goal->comboA)[0]);
        const std::vector<int32_t> b = TrickTypes(*(*goal->comboB)[0]);
        ASSERT_TRUE(a.size() == 1 && b.size() == 1) << g;
        EXPECT_NE(a[0], b[0]) << g;
        // The third combo must hold the two tricks in the order A, then B; the reverse order
        // fails.
        EXPECT_EQ((std::vector<int32_t>{a[0], b[0]}), TrickTypes(*(*goal->comboC)[0])) << g;
        EXPECT_FALSE(goal->doneA || goal->doneB || goal->doneC) << g;
    }
    EXPECT_EQ(3u, identifiers.size());
}

// The garage's items and the levels' look records agree item by item, and the localized liveries
// name items of the garage.
TEST_F(GameDataSetupTest, TheGarageItemsAndTheLookRecordsAgree)
{
    // Both arrays come straight from the content builder's functions and not from a built file.
    // Items are stored in their array by value and read with At, while records are stored as
    // references, which is why only the records are checked for null.
    Managed::Ref<System::Array> items = MakeGarageItems();
    Managed::Ref<System::Array> records = MakeAppearanceRecords();
    ASSERT_EQ(16, items->GetLength());
    ASSERT_EQ(16, records->GetLength());
    std::set<std::string> meshKeys;
    for (int32_t i = 0; i < 16; ++i)
    {
        const GarageItem& item = items->At<GarageItem>(i);
        const auto* record = static_cast<const AppearanceRecord*>(records->GetRef(i));
        ASSERT_NE(nullptr, record) << i;
        EXPECT_EQ(Setup::kGarageLooks[i].displayName, Utf8(item.displayName.Get()));
        EXPECT_EQ(Setup::kGarageLooks[i].iconSprite, Utf8(item.iconSprite.Get()));
        EXPECT_EQ(Setup::kGarageLooks[i].previewClip, Utf8(item.animationName.Get()));
        EXPECT_EQ(Utf8(item.meshKey.Get()), Utf8(record->meshKey.Get())) << i;
        EXPECT_EQ(Utf8(item.materialKey.Get()), Utf8(record->materialKey.Get())) << i;
        EXPECT_EQ(Setup::kGarageLooks[i].riderVariant, Utf8(record->riderVariant.Get()));
        EXPECT_FLOAT_EQ(1.0f, item.colour.a) << i;
        EXPECT_EQ(nullptr, item.anchor.Get()) << i;
        meshKeys.insert(Utf8(item.meshKey.Get()));
    }
    // Sixteen distinct keys mean that a mesh key picks out one item, which the livery lookup below
    // relies on.
    EXPECT_EQ(16u, meshKeys.size());
    for (const GameNames::Garage::Livery& livery : GameNames::Garage::kLiveries)
        EXPECT_EQ(1u, meshKeys.count(livery.meshKey)) << livery.meshKey;
    // The special bike is the locked item.
    EXPECT_EQ(std::string("bike_gold"), Utf8(items->At<GarageItem>(GameNames::FrontMenu::kLockedItem - 1).meshKey.Get()));
}

// Every axis and button the game's scripts read is stored; the ride button on the up arrow and a
// pad's first button, the rotate axis and the trick stick on pad axes 4, 6 and 7.
TEST_F(GameDataSetupTest, TheInputManagerHoldsEveryAxisTheGameReads)
{
    // In this file a manager's object ID is its slot number plus one.
    InputManager* input = Load<InputManager>("globalgamemanagers", kInputManagerSlot + 1);
    ASSERT_NE(nullptr, input);
    // Returns the first axis with the name, or null. If a name is stored more than once, only its
    // first entry is checked by this test.
    const auto find = [&](const char* name) -> const InputAxis* {
        for (const InputAxis& axis : input->GetAxes())
            if (axis.m_Name == name)
                return &axis;
        return nullptr;
    };
    namespace Names = GameNames::PlayerInput;
    namespace Scripts = GameNames::SceneScripts;
    for (const char* name : {Names::kMainInput, Names::kLeanAxis, Names::kRotateAxis, Names::kControllerAxisX, Names::kControllerAxisY,
                             Scripts::kTesterIncreaseButton, Scripts::kTesterDecreaseButton, Scripts::kPointerAxisX, Scripts::kPointerAxisY})
        EXPECT_NE(nullptr, find(name)) << name;
    const InputAxis* ride = find(Names::kMainInput);
    ASSERT_NE(nullptr, ride);
    EXPECT_EQ(StringToKeyCode("up"), ride->m_PositiveButton);
    EXPECT_EQ(StringToKeyCode("joystick button 0"), ride->m_AltPositiveButton);
    // The stored axis index counts from 0, so pad axes 4, 6 and 7 are expected as 3, 5 and 6.
    const std::pair<const char*, int32_t> sticks[] = {{Names::kRotateAxis, 3}, {Names::kControllerAxisX, 5}, {Names::kControllerAxisY, 6}};
    for (const auto& [name, index] : sticks)
    {
        const InputAxis* axis = find(name);
        ASSERT_NE(nullptr, axis) << name;
        EXPECT_EQ(kInputAxisJoystick, axis->m_Type) << name;
        EXPECT_EQ(index, axis->m_Axis) << name;
    }
}
}
