/*
 * Decides which content goes into which scene of the game's build. GetBuildScenes walks the build
 * list by name, turns each name into a path and has ContentsOf pick the function that returns that
 * scene's list of content functions. The helpers that add a script object or a clearing camera are
 * such building blocks themselves: each creates its object, equips it, and only then adds its
 * hierarchy to the scene.
 */
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"

#include <cstring>
#include <vector>

#include "Game/Flow/AssetUnloader.h"
#include "Game/GameNames.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Scenes/LevelListSceneContent.h"
#include "Tools/ContentBuilder/Scenes/ProgressSceneContent.h"
#include "Tools/ContentBuilder/Scenes/RidingSceneContent.h"
#include "Tools/ContentBuilder/Scenes/TitleSceneContent.h"
#include "Tools/ContentBuilder/Scenes/TrainingStartContent.h"

namespace gamescenescontent
{
namespace Folder = GameNames::DataFolder;

const SceneContentFunction kLoadingContents[] = {&AddBlackCamera, &AddAssetUnloader};

// Gives the loading scene's table the same form as the lists of the other scenes, so that
// ContentsOf can return it like them.
const SceneContentFunction* GetLoadingSceneContents(size_t& outCount)
{
    outCount = sizeof(kLoadingContents) / sizeof(kLoadingContents[0]);
    return kLoadingContents;
}

// A scene's content functions, from the file that builds that scene.
using SceneContentList = const SceneContentFunction* (*)(size_t& outCount);

// Calls the list at once, so it must not be null: every name in the build list has to be one that
// ContentsOf knows.
BuildScene Scene(const core::string& path, SceneContentList list)
{
    size_t count = 0;
    const SceneContentFunction* contents = list(count);
    return {path.c_str(), contents, count};
}

// Compares the text, not the pointers, against four tables; the level scenes are nested by area
// and need the extra loop.
bool IsRidingScene(const char* name)
{
    for (const char* riding : Folder::kAreaScenes)
        if (std::strcmp(riding, name) == 0)
            return true;
    for (const char* riding : Folder::kIntroScenes)
        if (std::strcmp(riding, name) == 0)
            return true;
    for (const auto& area : Folder::kLevelScenes)
        for (const char* riding : area)
            if (std::strcmp(riding, name) == 0)
                return true;
    for (const char* riding : GameNames::RunEnd::kSpecialScenes)
        if (std::strcmp(riding, name) == 0)
            return true;
    return false;
}

// The fixed names are tested first, so they take precedence over the riding tables. An unknown
// name gives null.
SceneContentList ContentsOf(const char* name)
{
    namespace Scenes = GameNames::Scenes;
    if (std::strcmp(name, Scenes::kTitle) == 0)
        return &GetTitleSceneContents;
    if (std::strcmp(name, Scenes::kLoading) == 0)
        return &GetLoadingSceneContents;
    if (std::strcmp(name, Scenes::kLevelList) == 0)
        return &GetLevelListSceneContents;
    if (std::strcmp(name, Scenes::kAreaMenu) == 0)
        return &GetProgressSceneContents;
    if (std::strcmp(name, GameNames::Themes::kSetupScene1) == 0)
        return &GetTrainingStartSceneContents;
    return IsRidingScene(name) ? &GetRidingSceneContents : nullptr;
}
}

core::string GameScenePath(const char* sceneName)
{
    // The first operand is made a string so that the additions join text and not pointers.
    return core::string(GameNames::DataFolder::kScenePathPrefix) + sceneName + GameNames::DataFolder::kScenePathExtension;
}

bool AddScriptObject(SceneContent& scene, const char* name, ScriptingClassPtr klass)
{
    GameObject& object = scene.CreateGameObject(name, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), object, klass) == nullptr)
    {
        ErrorString(FormatString("The scene object '%s' could not be added.", name).c_str());
        return false;
    }
    // Reached only with the script in place, so an object without its script is not added to the
    // scene's hierarchies.
    return scene.AddHierarchy(object);
}

bool AddBlackCamera(SceneContent& scene)
{
    // The culling mask is left to the default in the function's declaration.
    return AddClearCamera(scene, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
}

bool AddClearCamera(SceneContent& scene, const ColorRGBAf& colour, uint32_t cullingMask)
{
    GameObject& object = scene.CreateGameObject(kMainCameraName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    object.SetTag(kMainCameraTagValue);
    auto* camera = static_cast<Camera*>(AddComponentByClassID(object, Camera::kClassID));
    if (camera == nullptr)
    {
        ErrorString("The scene's camera could not be added.");
        return false;
    }
    // The background colour shows only with this clear mode, so the two settings belong together.
    camera->SetClearFlags(Camera::kClearSolidColor);
    camera->SetBackgroundColor(colour);
    camera->SetCullingMask(cullingMask);
    return scene.AddHierarchy(object);
}

bool AddAssetUnloader(SceneContent& scene)
{
    return AddScriptObject(scene, GameNames::DataFolder::kUnloaderObject, &AssetUnloader::StaticClass());
}

// Builds both tables on the first call and returns the same ones afterwards. The pointer stays
// valid for the rest of the program, and the order is that of the build list.
const BuildScene* GetBuildScenes(size_t& outCount)
{
    using namespace gamescenescontent;
    // Kept separately and filled completely before the scenes are made: Scene takes character
    // pointers from these strings, and a vector still growing could move them.
    static const std::vector<core::string> s_Paths = [] {
        std::vector<core::string> paths;
        for (const char* name : Folder::kBuildList)
            paths.push_back(GameScenePath(name));
        return paths;
    }();
    static const std::vector<BuildScene> s_Scenes = [] {
        std::vector<BuildScene> scenes;
        // One index serves both lists, because s_Paths holds exactly one path per build list
        // entry, in the same order.
        for (size_t i = 0; i < s_Paths.size(); ++i)
            scenes.push_back(Scene(s_Paths[i], ContentsOf(Folder::kBuildList[i])));
        return scenes;
    }();
    outCount = s_Scenes.size();
    return s_Scenes.data();
}
