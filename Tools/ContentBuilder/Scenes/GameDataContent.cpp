#include "Tools/ContentBuilder/Scenes/GameDataContent.h"

#include <iterator>
#include <string>

#include "Game/GameNames.h"
#include "Game/Menus/ProgressBands.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/Services/GameCenterBinding.h"
#include "Game/Scoring/ComboRecord.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataChallengesContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataGarageContent.h"
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace gamedatacontent
{
constexpr int32_t kTierCount = 4;

// What a course offers a rider, as the scripted rides measure it: the launch ramp's air holds a
// combo of three tricks (the areas' combo rides chain three there), every kicker, gap, drop and
// stairs an air of one; each trick is counted at the fewest points of a family's first trick
// (2000), and a combo of n tricks at the multiplier 1 + 0.2 (n - 1) it banks at.
constexpr int32_t kLaunchAirTricks = 3;
constexpr int32_t kTrickPoints = 2000;
constexpr int32_t kMultiplierStepPercent = 20;

const ridingcourses::Layout& CourseOf(int32_t area, int32_t level)
{
    const ridingcourses::Layout* layout = ridingcourses::FindLayout(GameNames::DataFolder::kLevelScenes[area - 1][level - 1]);
    // A level without a course of its own rides its area's.
    return layout != nullptr ? *layout : *ridingcourses::FindLayout(GameNames::DataFolder::kAreaScenes[area - 1]);
}

// The best single combo the course offers: its launch air's, else one trick.
int32_t OfferedCombo(int32_t area, int32_t level)
{
    const ridingcourses::Layout& layout = CourseOf(area, level);
    for (int32_t i = 0; i < layout.pieceCount; ++i)
        if (layout.pieces[i].kind == ridingcourses::PieceKind::kLaunch)
            return kLaunchAirTricks * kTrickPoints * (100 + kMultiplierStepPercent * (kLaunchAirTricks - 1)) / 100;
    return kTrickPoints;
}

// The run score the course offers: the best combo and a trick in every other air.
int32_t OfferedRun(int32_t area, int32_t level)
{
    using ridingcourses::PieceKind;
    const ridingcourses::Layout& layout = CourseOf(area, level);
    int32_t airs = 0;
    for (int32_t i = 0; i < layout.pieceCount; ++i)
    {
        const PieceKind kind = layout.pieces[i].kind;
        airs += kind == PieceKind::kKicker || kind == PieceKind::kGap || kind == PieceKind::kDrop || kind == PieceKind::kStairs;
    }
    return OfferedCombo(area, level) + airs * kTrickPoints;
}

// The tiers climb in quarters to the top tier, a share of the offer that grows from half on an
// area's first level to 95 % on its tenth, so a later level asks more of the same course kind.
int32_t LevelTier(int32_t offer, int32_t level, int32_t tier)
{
    const int64_t top = int64_t(offer) * (45 + 5 * level) / 100;
    return int32_t(top * (tier + 1) / kTierCount);
}

Managed::Ref<LevelRecord> MakeRecord(int32_t area, int32_t level)
{
    namespace Titles = GameNames::LevelTitles;
    Managed::Ref<LevelRecord> record = Managed::New<LevelRecord>();
    const core::string areaText = std::to_string(area).c_str();
    const core::string levelText = std::to_string(level).c_str();
    record->title =
        System::String::New(core::string(Titles::kLevelTermPrefix) + areaText + Titles::kLevelTermMiddle + levelText + Titles::kLevelTermSuffix);
    record->sceneName = System::String::New(GameNames::DataFolder::kLevelScenes[area - 1][level - 1]);
    record->areaNumber = area;
    record->levelNumber = level;
    for (int32_t tier = 0; tier < kTierCount; ++tier)
    {
        record->scoreTiers->At<int32_t>(tier) = LevelTier(OfferedCombo(area, level), level, tier);
        record->secondTiers->At<int32_t>(tier) = LevelTier(OfferedRun(area, level), level, tier);
    }
    AddLevelChallenges(*record, area, level);
    return record;
}

// The training's level: its title under the training's numbers, the first lesson's scene, the
// first level's tiers and the training's own challenges, which the four lessons teach in order.
Managed::Ref<LevelRecord> MakeTrainingRecord()
{
    namespace Progress = GameNames::Progress;
    namespace Titles = GameNames::LevelTitles;
    Managed::Ref<LevelRecord> record = MakeRecord(1, 1);
    record->title = System::String::New(core::string(Titles::kLevelTermPrefix) + std::to_string(Progress::kTrainingArea).c_str() +
                                        Titles::kLevelTermMiddle + std::to_string(Progress::kTrainingLevel).c_str() + Titles::kLevelTermSuffix);
    record->sceneName = System::String::New(GameNames::DataFolder::kIntroScenes[0]);
    record->areaNumber = Progress::kTrainingArea;
    record->levelNumber = Progress::kTrainingLevel;
    AddTrainingChallenges(*record);
    return record;
}

// The special levels' records: each the last area's last level's tiers, challenges and texts,
// on the special's own scene, whose name keys its flags apart from that level's.
Managed::Ref<System::Array> MakeSpecialRecords()
{
    const auto& scenes = GameNames::RunEnd::kSpecialScenes;
    Managed::Ref<System::Array> records = System::Array::NewOf<Managed::Ref<LevelRecord>>(int64_t(std::size(scenes)));
    for (size_t j = 0; j < std::size(scenes); ++j)
    {
        Managed::Ref<LevelRecord> record = MakeRecord(GameNames::RunEnd::kSpecialRecordArea, GameNames::RunEnd::kSpecialRecordLevel);
        record->sceneName = System::String::New(scenes[j]);
        records->SetRef(int32_t(j), record.Get());
    }
    return records;
}

// The menus' colours by number: 1–4 the progress bands from the top band down (the level lists
// tint by them), 5 a dark slate, 6 the selected tab's blue, 7 the completed green, 8 the locked
// grey and 9 the best score's off-white.
Managed::Ref<MenuColorSet> MakeMenuColours()
{
    Managed::Ref<MenuColorSet> colours = Managed::New<MenuColorSet>();
    colours->color1 = progressbands::Top();
    colours->color2 = progressbands::Mid();
    colours->color3 = progressbands::High();
    colours->color4 = progressbands::Low();
    colours->color5 = progressbands::Colour255(64, 64, 72);
    colours->color6 = progressbands::Colour255(42, 94, 160);
    colours->color7 = progressbands::Colour255(120, 200, 90);
    colours->color8 = progressbands::Locked();
    colours->color9 = progressbands::Colour255(236, 236, 236);
    return colours;
}

// A curve from 0 to 1 over a second, leaving with the slope `start` and arriving with `end`.
Managed::Ref<VornaEngine::AnimationCurve> MakeEase(float start, float end)
{
    Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
    auto& native = *static_cast<AnimationCurve*>(curve->GetNativePtr());
    Keyframe first(0.0f, 0.0f);
    first.outSlope = start;
    Keyframe last(1.0f, 1.0f);
    last.inSlope = end;
    native.AddKey(first);
    native.AddKey(last);
    return curve;
}

// The factory colours by part name (GameNames::Appearance::kPartNames order): a red frame and fork
// on black contact parts and silver metal.
constexpr uint8_t kBlack = 30;
constexpr uint8_t kSilver = 190;
constexpr VornaEngine::Color32 kFactoryColours[] = {
    {kBlack, kBlack, kBlack, 255},    {kSilver, kSilver, kSilver, 255}, {200, 40, 40, 255},               {200, 40, 40, 255},
    {kSilver, kSilver, kSilver, 255}, {kBlack, kBlack, kBlack, 255},    {kBlack, kBlack, kBlack, 255},    {kSilver, kSilver, kSilver, 255},
    {kSilver, kSilver, kSilver, 255}, {kBlack, kBlack, kBlack, 255},    {110, 110, 110, 255},             {kSilver, kSilver, kSilver, 255},
    {kSilver, kSilver, kSilver, 255}, {kSilver, kSilver, kSilver, 255}, {kSilver, kSilver, kSilver, 255}, {kSilver, kSilver, kSilver, 255},
    {kBlack, kBlack, kBlack, 255},
};
static_assert(sizeof(kFactoryColours) / sizeof(kFactoryColours[0]) == PartColourSet::kSlotCount);

void SetFactoryColours(PartColourSet& colours)
{
    for (int32_t part = 0; part < PartColourSet::kSlotCount; ++part)
        colours.Slot(GameNames::Appearance::kPartSlots[part]) = kFactoryColours[part];
}

// The three combo goals: two single tricks, then both chained (the last goal flips instead).
Managed::Ref<System::Array> MakeAchievementGoals()
{
    namespace Setup = GameNames::GameDataSetup;
    constexpr int32_t kGoalCount = sizeof(Setup::kComboGoals) / sizeof(Setup::kComboGoals[0]);
    Managed::Ref<System::Array> goals = System::Array::NewOf<Managed::Ref<AchievementGoal>>(kGoalCount);
    for (int32_t g = 0; g < kGoalCount; ++g)
    {
        const int32_t pair[] = {ContentFamilyTrick(2 * g), ContentFamilyTrick(2 * g + 1)};
        const int32_t flips = g == kGoalCount - 1 ? 1 : 0;
        Managed::Ref<AchievementGoal> goal = Managed::New<AchievementGoal>();
        goal->achievementId = System::String::New(Setup::kComboGoals[g]);
        goal->comboA = Managed::New<ComboRecord::List>();
        goal->comboA->Add(MakeContentCombo(&pair[0], 1, flips));
        goal->comboB = Managed::New<ComboRecord::List>();
        goal->comboB->Add(MakeContentCombo(&pair[1], 1, flips));
        goal->comboC = Managed::New<ComboRecord::List>();
        goal->comboC->Add(MakeContentCombo(pair, 2, flips));
        goals->SetRef(g, goal.Get());
    }
    return goals;
}

// A root object of the name with one script of the class; the script's instance, or null.
System::Object* AddDataScript(SceneContent& scene, const char* name, ScriptingClassPtr klass, GameObject*& outObject)
{
    outObject = &scene.CreateGameObject(name, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), *outObject, klass);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        ErrorString(FormatString("The game's data object '%s' could not be added.", name).c_str());
        return nullptr;
    }
    return behaviour->GetInstance();
}

// The level a run started in the scene plays when no menu chose one: the first whose record
// names the scene (an area's scene is its first level's); in the special levels' chain the level
// whose area they play (each under its own record, which its scene's name keys); else the first
// level of the first area.
void DefaultLevelOf(const SceneContent& scene, int32_t& outArea, int32_t& outLevel)
{
    const auto& levels = GameNames::DataFolder::kLevelScenes;
    for (size_t area = 0; area < std::size(levels); ++area)
        for (size_t level = 0; level < std::size(levels[area]); ++level)
            if (scene.GetName() == levels[area][level])
            {
                outArea = int32_t(area) + 1;
                outLevel = int32_t(level) + 1;
                return;
            }
    for (const char* special : GameNames::RunEnd::kSpecialScenes)
        if (scene.GetName() == special)
        {
            outArea = GameNames::RunEnd::kSpecialRecordArea;
            outLevel = GameNames::RunEnd::kSpecialRecordLevel;
            return;
        }
    outArea = outLevel = 1;
}

bool AddDataManager(SceneContent& scene)
{
    GameObject* object = nullptr;
    // Each scene may be the first of a run, so its copy wakes as the one instance; it stays that
    // while the rest of its scene is built, as the scripts waking after it read it.
    GameDataManager::s_Instance = nullptr;
    auto* data = static_cast<GameDataManager*>(AddDataScript(scene, GameNames::DataFolder::kGameDataObject, &GameDataManager::StaticClass(), object));
    if (data == nullptr)
        return false;
    data->menuColors = MakeMenuColours();
    DefaultLevelOf(scene, data->defaultArea, data->defaultLevel);
    data->characterOrder = MakeGarageOrder();
    SetFactoryColours(*data->defaultBikeColors);
    data->showCurve = MakeEase(2.0f, 0.0f);
    data->hideCurve = MakeEase(0.0f, 2.0f);
    data->levels = System::Array::NewOf<Managed::Ref<LevelRecord>>(GameDataManager::kLevelCount);
    for (int32_t k = 0; k < GameDataManager::kLevelCount; ++k)
        data->levels->SetRef(k, MakeRecord(1 + k / GameDataManager::kLevelsPerArea, 1 + k % GameDataManager::kLevelsPerArea).Get());
    data->trainingLevel = MakeTrainingRecord();
    data->specialLevels = MakeSpecialRecords();
    return scene.AddHierarchy(*object);
}

bool AddAchievementService(SceneContent& scene)
{
    GameObject* object = nullptr;
    // As the game data's copy.
    AchievementService::s_Instance = nullptr;
    auto* service =
        static_cast<AchievementService*>(AddDataScript(scene, GameNames::DataFolder::kAchievementsObject, &AchievementService::StaticClass(), object));
    if (service == nullptr)
        return false;
    service->goals = MakeAchievementGoals();
    return scene.AddHierarchy(*object);
}
}

int32_t GameLevelScoreStep(int32_t area, int32_t level)
{
    return gamedatacontent::LevelTier(gamedatacontent::OfferedCombo(area, level), level, 0);
}

bool AddGameDataObject(SceneContent& scene)
{
    return gamedatacontent::AddDataManager(scene) && gamedatacontent::AddAchievementService(scene) &&
           AddScriptObject(scene, GameNames::DataFolder::kServiceEventsObject, &GameCenterEventManager::StaticClass());
}
