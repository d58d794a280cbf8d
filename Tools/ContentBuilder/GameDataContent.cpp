/*
 * Fills a GameDataManager with one record per level and adds its object to the scene. Each record
 * is worked out from its area and level numbers alone, with the score step as the base of its
 * tiers. The manager's static instance is cleared between adding the script and filling it in.
 */
#include "Tools/ContentBuilder/GameDataContent.h"

#include <string>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/SceneContent.h"

namespace gamedatacontent
{
constexpr int32_t kTierCount = 4;

// Area and level count from 1; area 0 would read before the start of the scene table. The record's
// tier and challenge arrays are written by index, so its constructor must have made them.
Managed::Ref<LevelRecord> MakeRecord(int32_t area, int32_t level)
{
    namespace Titles = GameNames::LevelTitles;
    Managed::Ref<LevelRecord> record = Managed::New<LevelRecord>();
    const core::string areaText = std::to_string(area).c_str();
    const core::string levelText = std::to_string(level).c_str();
    record->title =
        System::String::New(core::string(Titles::kLevelTermPrefix) + areaText + Titles::kLevelTermMiddle + levelText + Titles::kLevelTermSuffix);
    record->sceneName = System::String::New(GameNames::DataFolder::kAreaScenes[area - 1]);
    record->areaNumber = area;
    record->levelNumber = level;
    const int32_t step = GameLevelScoreStep(area, level);
    for (int32_t tier = 0; tier < kTierCount; ++tier)
    {
        // Each tier doubles the last: area 1, level 1 has step 5000, so 5000, 10000, 20000 and
        // 40000 here, and 10000 to 80000 in the second set.
        record->scoreTiers->At<int32_t>(tier) = step << tier;
        record->secondTiers->At<int32_t>(tier) = (step << tier) * 2;
    }
    Managed::Ref<LevelChallenge> finish = Managed::New<LevelChallenge>();
    finish->type = LevelChallenge::kFinishLevel;
    record->challenges->SetRef(0, finish.Get());
    return record;
}
}

// Multiplied out because (level - 1) / 4 in integers drops the fraction: level 2 of area 1 is 1250
// * 5 = 6250, not 5000.
int32_t GameLevelScoreStep(int32_t area, int32_t level)
{
    // 5000 (1 + (level - 1) / 4) area, exactly: 1250 (level + 3) area.
    return 1250 * (level + 3) * area;
}

bool AddGameDataObject(SceneContent& scene)
{
    GameObject& object = scene.CreateGameObject(GameNames::DataFolder::kGameDataObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), object, &GameDataManager::StaticClass());
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        ErrorString("The game data object could not be added.");
        return false;
    }
    // The copy woke as the one instance; the next scene's copy must wake as one too, as each scene
    // may be the first of a run.
    GameDataManager::s_Instance = nullptr;
    auto& data = *static_cast<GameDataManager*>(behaviour->GetInstance());
    data.defaultArea = 1;
    data.defaultLevel = 1;
    data.levels = System::Array::NewOf<Managed::Ref<LevelRecord>>(GameDataManager::kLevelCount);
    // With ten levels to an area, k = 37 becomes area 4, level 8.
    for (int32_t k = 0; k < GameDataManager::kLevelCount; ++k)
        data.levels->SetRef(k, gamedatacontent::MakeRecord(1 + k / GameDataManager::kLevelsPerArea, 1 + k % GameDataManager::kLevelsPerArea).Get());
    return scene.AddHierarchy(object);
}
