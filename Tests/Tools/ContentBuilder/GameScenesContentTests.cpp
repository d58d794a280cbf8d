// The game's build list read back from its own build: the scenes in their order, each found by
// the name the game loads it by, the loading scene with its unloader and black camera, the
// training's start scene with its level set-up, the special levels' gates among the levels, and
// the riding scenes' rider at the start of its run-out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <utility>

#include "Game/Flow/AssetUnloader.h"
#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Services/GameCenterLogin.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/World/Level/LevelSetup.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace
{
namespace Folder = GameNames::DataFolder;

class GameScenesContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartOnBuild(nullptr); }

    // The level file's game object of that name; the file's objects lie at the first path IDs.
    static GameObject* FindInLevel(const char* file, const char* name)
    {
        for (int64_t pathID = 1; pathID < 4096; ++pathID)
            if (GameObject* object = Load<GameObject>(file, pathID); object != nullptr && std::string(object->GetName()) == name)
                return object;
        return nullptr;
    }
};

// A level's tiers climb and stay within what its course offers, bounded from the course table as
// the scripted rides measure a course: its launch ramp's air holds a combo of at most three tricks
// (the areas' combo rides chain three there), every kicker, gap, drop and stairs an air of one,
// each trick worth at least 2000 (the fewest of a family's first trick) and a combo of n banked at
// 1 + 0.2 (n - 1). The score tiers are judged on one combo, the second tiers on the run's score.
void ExpectTiersReachableOnTheCourse(const LevelRecord& record, const std::string& scene, int32_t k)
{
    using ridingcourses::PieceKind;
    const ridingcourses::Layout* layout = ridingcourses::FindLayout(scene.c_str());
    if (layout == nullptr)
        layout = ridingcourses::FindLayout(Folder::kAreaScenes[record.areaNumber - 1]);
    ASSERT_NE(nullptr, layout) << scene;
    double combo = 2000.0;
    int32_t airs = 0;
    for (int32_t i = 0; i < layout->pieceCount; ++i)
    {
        const PieceKind kind = layout->pieces[i].kind;
        if (kind == PieceKind::kLaunch)
            combo = 3 * 2000.0 * 1.4;
        airs += kind == PieceKind::kKicker || kind == PieceKind::kGap || kind == PieceKind::kDrop || kind == PieceKind::kStairs;
    }
    const double run = combo + 2000.0 * airs;
    for (int32_t tier = 0; tier < 4; ++tier)
    {
        const int32_t score = record.scoreTiers->At<int32_t>(tier);
        const int32_t second = record.secondTiers->At<int32_t>(tier);
        EXPECT_LT(tier == 0 ? 0 : record.scoreTiers->At<int32_t>(tier - 1), score) << k << " tier " << tier;
        EXPECT_LT(tier == 0 ? 0 : record.secondTiers->At<int32_t>(tier - 1), second) << k << " tier " << tier;
        EXPECT_LE(score, combo) << scene << " score tier " << tier;
        EXPECT_LE(second, run) << scene << " second tier " << tier;
    }
}

TEST_F(GameScenesContentTest, TheBuildListHoldsTheGamesScenesInOrderEachFoundByItsName)
{
    BuildSettings* settings = Load<BuildSettings>("globalgamemanagers", kBuildSettingsSlot + 1);
    ASSERT_NE(nullptr, settings);
    // The fixed scenes, then the six areas' levels 2 to 10, each a course of its own, then the
    // special levels' chain: the four named by their unlock keys and the finale.
    std::vector<std::string> expected = {"Title", "Loading", "LevelList", "Progress", "Area1", "Area2", "Area3", "Area4",
                                         "Area5", "Area6", "Intro1", "Intro2", "Intro3", "Intro4", "Intro5", "Training"};
    for (int32_t area = 1; area <= 6; ++area)
        for (int32_t level = 2; level <= 10; ++level)
            expected.push_back("Area" + std::to_string(area) + "_" + std::to_string(level));
    for (const char* special : {"special_level1", "special_level2", "special_level3", "special_level4", "special_finale"})
        expected.push_back(special);
    ASSERT_EQ(int32_t(expected.size()), settings->GetSceneCount());
    for (int32_t i = 0; i < int32_t(expected.size()); ++i)
    {
        EXPECT_EQ("Assets/Scenes/" + std::string(expected[i]) + ".scene", settings->GetScenePath(i));
        EXPECT_EQ(i, settings->GetLevelIndexByName(expected[i].c_str())) << expected[i];
    }
    // The names the flow loads by.
    EXPECT_EQ(0, settings->GetLevelIndexByName(GameNames::Scenes::kTitle));
    EXPECT_EQ(1, settings->GetLevelIndexByName(GameNames::Scenes::kLoading));
    EXPECT_EQ(2, settings->GetLevelIndexByName(GameNames::Scenes::kLevelList));
    EXPECT_EQ(3, settings->GetLevelIndexByName(GameNames::Scenes::kAreaMenu));
}

TEST_F(GameScenesContentTest, TheLoadingSceneHoldsTheUnloaderAndACameraClearingToBlack)
{
    const std::string file = "level" + std::to_string(1);
    GameObject* unloader = FindInLevel(file.c_str(), Folder::kUnloaderObject);
    ASSERT_NE(nullptr, unloader);
    GameBehaviour* behaviour = unloader->QueryComponent<GameBehaviour>();
    ASSERT_NE(nullptr, behaviour);
    ASSERT_NE(nullptr, behaviour->GetInstance());
    EXPECT_EQ(&AssetUnloader::StaticClass(), &behaviour->GetInstance()->GetClass());

    GameObject* eye = FindInLevel(file.c_str(), kMainCameraName);
    ASSERT_NE(nullptr, eye);
    EXPECT_EQ(kMainCameraTagValue, eye->GetTag());
    Camera* camera = eye->QueryComponent<Camera>();
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(Camera::kClearSolidColor, camera->GetClearFlags());
    EXPECT_EQ(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), camera->GetBackgroundColor());
}

// The training's start scene: its level set-up names a built lesson and passes on to a built
// scene, and the cover it fades is there by the name it finds.
TEST_F(GameScenesContentTest, TheTrainingStartsLevelSetUpPassesOnToBuiltScenes)
{
    namespace Themes = GameNames::Themes;
    BuildSettings* settings = Load<BuildSettings>("globalgamemanagers", kBuildSettingsSlot + 1);
    ASSERT_NE(nullptr, settings);
    const int32_t index = settings->GetLevelIndexByName(Themes::kSetupScene1);
    ASSERT_GE(index, 0);
    const std::string file = "level" + std::to_string(index);
    GameObject* setup = FindInLevel(file.c_str(), "LevelSetup");
    ASSERT_NE(nullptr, setup);
    GameBehaviour* behaviour = setup->QueryComponent<GameBehaviour>();
    ASSERT_NE(nullptr, behaviour);
    EXPECT_EQ(&LevelSetup::StaticClass(), behaviour->GetScriptClass());
    EXPECT_NE(nullptr, FindInLevel(file.c_str(), Themes::kSetupFadeObject));
    EXPECT_NE(nullptr, FindInLevel(file.c_str(), Folder::kGameDataObject));
    EXPECT_GE(settings->GetLevelIndexByName(Themes::kSetupNextScene), 0);
    EXPECT_GE(settings->GetLevelIndexByName(Themes::kSetupLevelText), 0);
}

TEST_F(GameScenesContentTest, EveryOtherSceneHasItsCamera)
{
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_NE(nullptr, FindInLevel(("level" + std::to_string(i)).c_str(), kMainCameraName)) << i;
}

TEST_F(GameScenesContentTest, TheTitlesGameDataHoldsTheSixtyLevelRecordsEachOnABuiltScene)
{
    GameObject* object = FindInLevel("level0", Folder::kGameDataObject);
    ASSERT_NE(nullptr, object);
    GameBehaviour* behaviour = object->QueryComponent<GameBehaviour>();
    ASSERT_NE(nullptr, behaviour);
    ASSERT_NE(nullptr, behaviour->GetInstance());
    ASSERT_EQ(&GameDataManager::StaticClass(), &behaviour->GetInstance()->GetClass());
    const auto& data = *static_cast<GameDataManager*>(behaviour->GetInstance());
    EXPECT_EQ(1, data.defaultArea);
    EXPECT_EQ(1, data.defaultLevel);
    ASSERT_NE(nullptr, data.levels.Get());
    ASSERT_EQ(60, data.levels->GetLength());
    BuildSettings* settings = Load<BuildSettings>("globalgamemanagers", kBuildSettingsSlot + 1);
    ASSERT_NE(nullptr, settings);
    for (int32_t k = 0; k < 60; ++k)
    {
        const auto* record = static_cast<const LevelRecord*>(data.levels->GetRef(k));
        ASSERT_NE(nullptr, record) << k;
        const int32_t area = 1 + k / 10;
        const int32_t level = 1 + k % 10;
        EXPECT_EQ(area, record->areaNumber) << k;
        EXPECT_EQ(level, record->levelNumber) << k;
        const std::string scene = System::String::ToUTF8(record->sceneName.Get()).c_str();
        // Level 1 plays its area's scene; the later levels each their own.
        const bool own = level > 1;
        EXPECT_EQ("Area" + std::to_string(area) + (own ? "_" + std::to_string(level) : std::string()), scene) << k;
        EXPECT_GE(settings->GetLevelIndexByName(scene.c_str()), 4) << scene;
        EXPECT_EQ("level_name_" + std::to_string(area) + "_" + std::to_string(level) + "_title",
                  std::string(System::String::ToUTF8(record->title.Get()).c_str()));
        ExpectTiersReachableOnTheCourse(*record, scene, k);
        // A later level of an area asks at least as much.
        if (level > 1)
        {
            const auto* before = static_cast<const LevelRecord*>(data.levels->GetRef(k - 1));
            EXPECT_LE(before->scoreTiers->At<int32_t>(3), record->scoreTiers->At<int32_t>(3)) << k;
        }
        const auto* finish = static_cast<const LevelChallenge*>(record->challenges->GetRef(0));
        ASSERT_NE(nullptr, finish) << k;
        EXPECT_EQ(LevelChallenge::kFinishLevel, finish->type) << k;
    }
}

// Each special level of the chain has a record of its own, on its built scene, with the last
// area's last level's numbers, tiers and challenges (whose texts it shows), so its run is judged
// as that level's but saved under its own key.
TEST_F(GameScenesContentTest, TheGameDataHoldsEachSpecialLevelsRecordOnItsScene)
{
    GameObject* object = FindInLevel("level0", Folder::kGameDataObject);
    ASSERT_NE(nullptr, object);
    const auto& data = *static_cast<GameDataManager*>(object->QueryComponent<GameBehaviour>()->GetInstance());
    const auto& specials = GameNames::RunEnd::kSpecialScenes;
    ASSERT_NE(nullptr, data.specialLevels.Get());
    ASSERT_EQ(int32_t(std::size(specials)), data.specialLevels->GetLength());
    const auto* last = static_cast<const LevelRecord*>(data.levels->GetRef(GameDataManager::kLevelCount - 1));
    BuildSettings* settings = Load<BuildSettings>("globalgamemanagers", kBuildSettingsSlot + 1);
    ASSERT_NE(nullptr, settings);
    for (size_t j = 0; j < std::size(specials); ++j)
    {
        const auto* record = static_cast<const LevelRecord*>(data.specialLevels->GetRef(int32_t(j)));
        ASSERT_NE(nullptr, record) << specials[j];
        EXPECT_EQ(specials[j], std::string(System::String::ToUTF8(record->sceneName.Get()).c_str()));
        EXPECT_GE(settings->GetLevelIndexByName(specials[j]), 4) << specials[j];
        EXPECT_EQ(GameNames::RunEnd::kSpecialRecordArea, record->areaNumber) << specials[j];
        EXPECT_EQ(GameNames::RunEnd::kSpecialRecordLevel, record->levelNumber) << specials[j];
        for (int32_t tier = 0; tier < 4; ++tier)
        {
            EXPECT_EQ(last->scoreTiers->At<int32_t>(tier), record->scoreTiers->At<int32_t>(tier)) << specials[j];
            EXPECT_EQ(last->secondTiers->At<int32_t>(tier), record->secondTiers->At<int32_t>(tier)) << specials[j];
        }
        for (int32_t k = 0; k < LevelRecord::kChallengeCount; ++k)
        {
            const auto* challenge = static_cast<const LevelChallenge*>(record->challenges->GetRef(k));
            ASSERT_NE(nullptr, challenge) << specials[j] << " " << k;
            EXPECT_EQ(static_cast<const LevelChallenge*>(last->challenges->GetRef(k))->type, challenge->type) << specials[j] << " " << k;
        }
    }
}

// The four scenes whose last challenge opens a special level are built levels of the list, each
// the scene of its level record (so its run is judged by that record's challenges, started from
// the menus or in the scene), and that last challenge asks no more than the course offers: a
// restriction's score is within the level's score tiers, which stay within the course's offer.
TEST_F(GameScenesContentTest, EachSpecialLevelsGateIsABuiltLevelWhoseLastChallengeItsCourseCanMeet)
{
    GameObject* object = FindInLevel("level0", Folder::kGameDataObject);
    ASSERT_NE(nullptr, object);
    const auto& data = *static_cast<GameDataManager*>(object->QueryComponent<GameBehaviour>()->GetInstance());
    BuildSettings* settings = Load<BuildSettings>("globalgamemanagers", kBuildSettingsSlot + 1);
    ASSERT_NE(nullptr, settings);
    for (int32_t j = 0; j < 4; ++j)
    {
        const std::string gate = GameNames::Challenges::kSpecialGateScenes[j];
        const int32_t index = settings->GetLevelIndexByName(gate.c_str());
        EXPECT_GE(index, 4) << gate;
        EXPECT_GE(settings->GetLevelIndexByName(GameNames::RunEnd::kSpecialScenes[j]), 4) << GameNames::RunEnd::kSpecialScenes[j];
        const LevelRecord* record = nullptr;
        for (int32_t k = 0; k < data.levels->GetLength() && record == nullptr; ++k)
            if (const auto* candidate = static_cast<const LevelRecord*>(data.levels->GetRef(k)); System::String::ToUTF8(candidate->sceneName.Get()).c_str() == gate)
                record = candidate;
        ASSERT_NE(nullptr, record) << gate << " is no level's scene";
        EXPECT_EQ(j + 2, record->areaNumber) << gate;
        // The gate's own game data plays that level when the run starts in its scene.
        GameObject* own = FindInLevel(("level" + std::to_string(index)).c_str(), Folder::kGameDataObject);
        ASSERT_NE(nullptr, own) << gate;
        const auto& ownData = *static_cast<GameDataManager*>(own->QueryComponent<GameBehaviour>()->GetInstance());
        EXPECT_EQ(record->areaNumber, ownData.defaultArea) << gate;
        EXPECT_EQ(record->levelNumber, ownData.defaultLevel) << gate;
        const auto* last = static_cast<const LevelChallenge*>(record->challenges->GetRef(3));
        ASSERT_NE(nullptr, last) << gate;
        if (last->type == LevelChallenge::kTrickRestriction)
            EXPECT_LE(last->minimumValue, record->scoreTiers->At<int32_t>(3)) << gate;
    }
}

TEST_F(GameScenesContentTest, TheTitleHoldsTheAchievementServiceAndTheSignIn)
{
    const std::pair<const char*, ScriptingClassPtr> objects[] = {{Folder::kAchievementsObject, &AchievementService::StaticClass()},
                                                                 {Folder::kSignInObject, &GameCenterLogin::StaticClass()}};
    for (const auto& [name, klass] : objects)
    {
        GameObject* object = FindInLevel("level0", name);
        ASSERT_NE(nullptr, object) << name;
        GameBehaviour* behaviour = object->QueryComponent<GameBehaviour>();
        ASSERT_NE(nullptr, behaviour) << name;
        EXPECT_EQ(klass, behaviour->GetScriptClass()) << name;
    }
}

TEST_F(GameScenesContentTest, EverySceneThatMayStartARunHasTheGameData)
{
    for (int32_t i : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        EXPECT_NE(nullptr, FindInLevel(("level" + std::to_string(i)).c_str(), Folder::kGameDataObject)) << i;
}

// Every riding scene's rider: the bike body with its controller waiting on the run-out's near
// end, past its start marker (the courses themselves: RidingCoursesContentTests). The body box's
// bottom is where the wheels' bottoms stand: it starts on the ground or within two centimetres
// over it, never in it, so that the waiting bike stands on the track rather than over it.
TEST_F(GameScenesContentTest, EveryRidingSceneHoldsTheRiderAtTheStartOfItsRunOut)
{
    for (int32_t i = 4; i < 15; ++i)
    {
        const std::string file = "level" + std::to_string(i);
        GameObject* runOut = FindInLevel(file.c_str(), GameNames::Course::kRunOut);
        GameObject* rider = FindInLevel(file.c_str(), GameNames::Rider::kRiderObject);
        GameObject* marker = FindInLevel(file.c_str(), GameNames::Rider::kStartMarker);
        ASSERT_TRUE(runOut != nullptr && rider != nullptr && marker != nullptr) << file;
        EXPECT_EQ(13, runOut->GetLayer()) << file;
        const Vector3f runOutCentre = runOut->GetTransform()->GetPosition();
        const Vector3f runOutSize = runOut->QueryComponent<BoxCollider>()->GetSize();
        EXPECT_FLOAT_EQ(0.0f, runOutCentre.y + runOutSize.y * 0.5f) << file;
        EXPECT_FLOAT_EQ(0.0f, runOutCentre.z) << file;
        const Vector3f start = rider->GetTransform()->GetPosition();
        const BoxCollider* body = rider->QueryComponent<BoxCollider>();
        ASSERT_NE(nullptr, body) << file;
        const float wheelsOverGround = start.y + body->GetCenter().y - body->GetSize().y * 0.5f;
        EXPECT_GE(wheelsOverGround, 0.0f) << file << ": the wheels start in the ground";
        EXPECT_LE(wheelsOverGround, 0.02f) << file << ": the wheels start over the ground";
        EXPECT_FLOAT_EQ(0.0f, start.z) << file;
        EXPECT_FLOAT_EQ(0.0f, marker->GetTransform()->GetPosition().x) << file;
        EXPECT_LT(marker->GetTransform()->GetPosition().x, start.x) << file;
        GameBehaviour* controller = rider->QueryComponent<GameBehaviour>();
        ASSERT_NE(nullptr, controller) << file;
        EXPECT_EQ(&RiderController::StaticClass(), controller->GetScriptClass()) << file;
    }
}

// Every file under the folder by its path inside it, with its bytes.
std::map<std::string, std::string> ReadFolder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
        {
            std::ifstream file(entry.path(), std::ios::binary);
            files[std::filesystem::relative(entry.path(), folder).string()] =
                std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        }
    return files;
}

TEST_F(GameScenesContentTest, TwoBuildsOfTheGameWriteIdenticalFiles)
{
    char pattern[] = "/tmp/vorna-content-again-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string again = pattern;
    std::string output;
    ASSERT_EQ(0, RunProgram({VORNA_CONTENT_BUILDER_PATH, "-output", again}, kBuildTimeoutMilliseconds, &output)) << output;
    const std::map<std::string, std::string> first = ReadFolder(s_Folder);
    const std::map<std::string, std::string> second = ReadFolder(again);
    std::error_code ignored;
    std::filesystem::remove_all(again, ignored);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first)
    {
        const auto found = second.find(path);
        ASSERT_NE(second.end(), found) << path;
        EXPECT_TRUE(bytes == found->second) << path << " differs";
    }
}
}
