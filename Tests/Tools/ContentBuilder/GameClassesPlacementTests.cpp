// The game's scripts in the built game: every script component of every built file (the scenes,
// the global managers' assets) with every managed object its fields reach, read back from the
// game's own build: each script the game places is in every scene that uses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ObjectGraph.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

namespace
{
class GameClassesPlacementTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite()
    {
        StartOnBuild(nullptr);
        if (s_EngineStarted)
            s_Carried = CarriedClasses();
    }
    static void TearDownTestSuite()
    {
        s_Carried.clear();
        BuiltContentTest::TearDownTestSuite();
    }

    // Class full name -> the built files that carry an instance of it.
    static std::map<std::string, std::set<std::string>> CarriedClasses()
    {
        std::map<std::string, std::set<std::string>> carried;
        for (const auto& entry : std::filesystem::directory_iterator(s_Folder))
        {
            const std::string file = entry.path().filename().string();
            if (file.rfind("level", 0) != 0 && file.find(".assets") == std::string::npos)
                continue;
            dynamic_array<int64_t> ids;
            GetPersistentManager().ListLocalIdentifiers(file.c_str(), ids);
            std::set<System::Object*> seen;
            for (int64_t id : ids)
            {
                if (GetPersistentManager().GetClassIDAtPath(file.c_str(), id) != GameBehaviour::kClassID)
                    continue;
                GameBehaviour* behaviour = Load<GameBehaviour>(file.c_str(), id);
                if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
                    continue;
                std::vector<System::Object*> pending = {behaviour->GetInstance()};
                while (!pending.empty())
                {
                    System::Object* object = pending.back();
                    pending.pop_back();
                    if (!seen.insert(object).second)
                        continue;
                    carried[object->GetClass().GetFullName().c_str()].insert(file);
                    Managed::ForEachReference(object, [&](System::Object* target) { pending.push_back(target); });
                }
            }
        }
        return carried;
    }
    static std::set<std::string> Levels(int32_t first, int32_t last)
    {
        std::set<std::string> files;
        for (int32_t i = first; i <= last; ++i)
            files.insert("level" + std::to_string(i));
        return files;
    }

    // The level files of an area's ten courses (area from 1), by their places in the build list.
    static std::set<std::string> AreaCourses(int32_t area)
    {
        std::set<std::string> files;
        for (const char* scene : GameNames::DataFolder::kLevelScenes[area - 1])
            for (size_t i = 0; i < std::size(GameNames::DataFolder::kBuildList); ++i)
                if (std::string(GameNames::DataFolder::kBuildList[i]) == scene)
                    files.insert("level" + std::to_string(i));
        return files;
    }

    static inline std::map<std::string, std::set<std::string>> s_Carried;
};

// Title 0, Loading 1, LevelList 2, Progress 3, the riding scenes 4 to 14 (Area1-6 4 to 9, Intro1-5 10 to 14), Training 15.
TEST_F(GameClassesPlacementTest, EachScriptTheGamePlacesIsInTheScenesThatUseIt)
{
    const std::set<std::string> riding = Levels(4, 14);
    const std::set<std::string> areas = Levels(4, 9);
    std::set<std::string> withGameData = Levels(2, 15);
    withGameData.insert("level0");
    const struct
    {
        const char* klass;
        std::set<std::string> files;
    } kCases[] = {
        {"ChaseCamera", riding},       {"ScreenRecorder", riding}, {"StaticBatchRoot", riding},
        {"RunRecorder", riding},       {"LevelLighting", riding},  {"ProceduralMeshBuilder", riding},
        {"ImpactSoundRelay", riding},  {"GroundSensor", riding},   {"WheelSensor", riding},
        {"BikeMeshSetup", riding},
        {"FramingCamera", areas},      {"ZoneCameraTrigger", areas},
        {"SlowMotion", areas},         {"SlowMotionZone", areas},
        // The trackside cameras: Area2's rig, Area4's rider camera, each with its hand-over.
        {"CameraRig", {"level5"}},     {"RiderCamera", {"level7"}}, {"CameraStretch", {"level5", "level7"}},
        {"OptionToggleBinder", {"level0"}}, {"CharacterSelector", {"level0"}},
        {"LevelSetup", {"level15"}},   {"AssetUnloader", {"level1"}},
        {"GameCenterEventManager", withGameData}, {"AchievementService", withGameData},
    };
    for (const auto& c : kCases)
    {
        const auto found = s_Carried.find(c.klass);
        ASSERT_NE(s_Carried.end(), found) << c.klass;
        for (const std::string& file : c.files)
            EXPECT_EQ(1u, found->second.count(file)) << c.klass << " in " << file;
    }
}

// The moving scenery: each area's set stands on every one of its ten courses, and the contact pad's
// pulse on the courses that lay a contact pad.
TEST_F(GameClassesPlacementTest, EachAreasMovingSceneryIsOnEveryOneOfItsCourses)
{
    const struct
    {
        int32_t area;
        std::vector<const char*> classes;
    } kCases[] = {
        {1, {"LoopingTweenSequence", "FlatCameraFacer", "Rotator", "RandomOffsetLine"}},
        {2, {"ScreenYawBillboard", "ConstantRotator", "LookAtTransform", "RandomSpinner"}},
        {3, {"OrbitAroundTarget", "SmoothLookAt", "RandomOffsetLine", "Rotator"}},
        {4, {"LoopingTweenSequence", "RandomSpinner", "FlatCameraFacer", "OrbitAroundTarget"}},
        {5, {"SmoothLookAt", "ConstantRotator", "ScreenYawBillboard", "LookAtTransform", "RandomOffsetLine"}},
    };
    for (const auto& c : kCases)
    {
        const std::set<std::string> courses = AreaCourses(c.area);
        ASSERT_EQ(size_t(GameNames::DataFolder::kLevelsPerArea), courses.size()) << "area " << c.area;
        for (const char* klass : c.classes)
        {
            const auto found = s_Carried.find(klass);
            ASSERT_NE(s_Carried.end(), found) << klass;
            for (const std::string& file : courses)
                EXPECT_EQ(1u, found->second.count(file)) << klass << " in area " << c.area << "'s " << file;
        }
    }
    const auto pulse = s_Carried.find("ContactPulse");
    ASSERT_NE(s_Carried.end(), pulse);
    EXPECT_EQ(s_Carried.at("ContactSensor"), pulse->second);
}
}
