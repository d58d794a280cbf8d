/*
 * Turns the game's list of scene names into build scenes, each with a path and a list of content
 * functions chosen by name. Title and loading scenes have lists of their own, area and intro
 * scenes share the riding list, and any other name gets the menu list. The functions in those
 * lists add a camera, services, the course or the rider's bike, and report failure by returning
 * false. The finished table is built once and kept for the program's life.
 */
#include "Tools/ContentBuilder/GameScenesContent.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "Game/Flow/AssetUnloader.h"
#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Services/GameCenterLogin.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/BuilderRampContent.h"
#include "Tools/ContentBuilder/CameraContent.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/GameDataContent.h"
#include "Tools/ContentBuilder/LightContent.h"
#include "Tools/ContentBuilder/RideFixtureContent.h"
#include "Tools/ContentBuilder/RiderRigContent.h"
#include "Tools/ContentBuilder/SceneContent.h"

namespace gamescenescontent
{
namespace Folder = GameNames::DataFolder;

// A root object of the name holding one script of the class.
bool AddScriptObject(SceneContent& scene, const char* name, ScriptingClassPtr klass)
{
    // The object is added to the scene only after its script is on it; on failure the log names
    // the object.
    GameObject& object = scene.CreateGameObject(name, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), object, klass) == nullptr)
    {
        ErrorString(FormatString("The scene object '%s' could not be added.", name).c_str());
        return false;
    }
    return scene.AddHierarchy(object);
}

bool AddTitleServices(SceneContent& scene)
{
    return AddScriptObject(scene, Folder::kAchievementsObject, &AchievementService::StaticClass()) &&
           AddScriptObject(scene, Folder::kSignInObject, &GameCenterLogin::StaticClass());
}

// The flat run-out from the start marker to the wall at the course's end (ground top at y = 0),
// and on it the two kickers, each a slope up to its lip and a drop.
bool AddRidingCourse(SceneContent& scene)
{
    namespace Course = GameNames::Course;
    // The run-out is 1 thick and centred at y = -0.5, so its top lies at 0, and it spans x from 0
    // to kLength. The wall is 1 wide and centred half a unit further on, so its near face stands
    // exactly at kLength and it rises from 0 to 3.
    if (!AddGroundBlock(scene, Course::kRunOut, Vector3f(Course::kLength * 0.5f, -0.5f, 0.0f), Vector3f(Course::kLength, 1.0f, 4.0f)) ||
        !AddGroundBlock(scene, Course::kEndWall, Vector3f(Course::kLength + 0.5f, 1.5f, 0.0f), Vector3f(1.0f, 3.0f, 4.0f)))
        return false;
    // The last two points share their x, which makes the drop behind the lip vertical. The outline
    // is relative to the kicker's own position, so one serves them all.
    const VornaEngine::Vector2 kicker[] = {{0.0f, 0.0f}, {Course::kKickerLength, Course::kKickerHeight}, {Course::kKickerLength, 0.0f}};
    // Names and start positions are read by the same index, so a new kicker needs an entry in both
    // tables.
    for (size_t i = 0; i < std::size(Course::kKickers); ++i)
        if (AddOutlineRamp(scene, Course::kKickers[i], Vector3f(Course::kKickerStartX[i], 0.0f, 0.0f), kicker, std::size(kicker)) == nullptr)
            return false;
    return true;
}

// The rider's bike body with its sensors and controller above the run-out, and its start marker.
bool AddRidingRig(SceneContent& scene)
{
    // The bike and the start marker are given this same point, so they move together.
    const Vector3f start(GameNames::Course::kRiderStartX, GameNames::Course::kRiderStartHeight, 0.0f);
    GameObject* bike = AddRiderRigBike(scene, start);
    return bike != nullptr && scene.AddHierarchy(*bike) && AddRiderRigStartMarker(scene, start);
}

// These arrays live at namespace scope because the scene table built from them outlasts the call
// that builds it.
const SceneContentFunction kLoadingContents[] = {&AddBlackCamera, &AddAssetUnloader};
const SceneContentFunction kTitleContents[] = {&AddBlackCamera, &AddGameDataObject, &AddTitleServices};
const SceneContentFunction kMenuContents[] = {&AddBlackCamera};
const SceneContentFunction kRidingContents[] = {&AddBlackCamera, &AddSunLight, &AddGameDataObject, &AddRidingCourse, &AddRidingRig};

// N is deduced from the array, so the count follows when a function is added to a list.
template<size_t N>
BuildScene Scene(const core::string& path, const SceneContentFunction (&contents)[N])
{
    // The path's characters must outlive this call; they do, as the strings passed in are the
    // static ones in GetBuildScenes.
    return {path.c_str(), contents, N};
}

// Compares whole names, case included, with the area scenes first and then the intro scenes.
bool IsRidingScene(const char* name)
{
    for (const char* riding : Folder::kAreaScenes)
        if (std::strcmp(riding, name) == 0)
            return true;
    for (const char* riding : Folder::kIntroScenes)
        if (std::strcmp(riding, name) == 0)
            return true;
    return false;
}
}

core::string GameScenePath(const char* sceneName)
{
    return core::string(GameNames::DataFolder::kScenePathPrefix) + sceneName + GameNames::DataFolder::kScenePathExtension;
}

bool AddBlackCamera(SceneContent& scene)
{
    GameObject& object = scene.CreateGameObject(kMainCameraName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    object.SetTag(kMainCameraTagValue);
    auto* camera = static_cast<Camera*>(AddComponentByClassID(object, Camera::kClassID));
    if (camera == nullptr)
    {
        ErrorString("The scene's camera could not be added.");
        return false;
    }
    // The background colour below takes effect through this solid colour clear.
    camera->SetClearFlags(Camera::kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    return scene.AddHierarchy(object);
}

bool AddAssetUnloader(SceneContent& scene)
{
    return gamescenescontent::AddScriptObject(scene, GameNames::DataFolder::kUnloaderObject, &AssetUnloader::StaticClass());
}

const BuildScene* GetBuildScenes(size_t& outCount)
{
    using namespace gamescenescontent;
    // Declared before the scenes, which take pointers into these strings; the list must not change
    // afterwards.
    static const std::vector<core::string> s_Paths = [] {
        std::vector<core::string> paths;
        for (const char* name : Folder::kBuildList)
            paths.push_back(GameScenePath(name));
        return paths;
    }();
    static const std::vector<BuildScene> s_Scenes = [] {
        std::vector<BuildScene> scenes;
        for (size_t i = 0; i < s_Paths.size(); ++i)
        {
            // The paths were filled from kBuildList in order, so index i is the same scene in
            // both.
            const char* name = Folder::kBuildList[i];
            // A name added to the build list falls through to the menu contents, just a camera,
            // unless it matches a branch here or is in the area or intro tables.
            if (std::strcmp(name, GameNames::Scenes::kTitle) == 0)
                scenes.push_back(Scene(s_Paths[i], kTitleContents));
            else if (std::strcmp(name, GameNames::Scenes::kLoading) == 0)
                scenes.push_back(Scene(s_Paths[i], kLoadingContents));
            else if (IsRidingScene(name))
                scenes.push_back(Scene(s_Paths[i], kRidingContents));
            else
                scenes.push_back(Scene(s_Paths[i], kMenuContents));
        }
        return scenes;
    }();
    // The caller gets a view of the static table, valid on later calls too, and does not own it.
    outCount = s_Scenes.size();
    return s_Scenes.data();
}
