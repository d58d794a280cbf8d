#include "Tools/ContentBuilder/Builder/GlobalManagersContent.h"

#include <utility>

#include "Game/GameNames.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace
{
const char* const kGlobalManagersFile = "globalgamemanagers";
const char* const kGlobalManagerAssetsFile = "globalgamemanagers.assets";

void NameBuildScenes(BuildSettings& settings, const BuildScene* scenes, size_t count)
{
    settings.m_Scenes.clear();
    for (size_t i = 0; i < count; ++i)
        settings.m_Scenes.push_back(scenes[i].path);
    // The player's rendering APIs in the order the shell tries them: OpenGL ES 3.
    settings.m_GraphicsAPIs.clear();
    settings.m_GraphicsAPIs.push_back(int32_t(GfxDeviceRenderer::OpenGLES3x));
}

// The riding game's axes beside the engine's defaults (the lean axis is the default "Horizontal"):
// the main button on the up arrow or a pad's first button, the rotate axis on a pad's fourth axis
// and the controller's trick stick on its sixth and seventh.
void AddRideAxes(InputManager& input)
{
    namespace Names = GameNames::PlayerInput;
    InputAxis& ride = input.GetAxes().emplace_back(Names::kMainInput);
    ride.m_PositiveButton = StringToKeyCode("up");
    ride.m_AltPositiveButton = StringToKeyCode("joystick button 0");
    ride.m_Gravity = ride.m_Sensitivity = 1000.0f;
    const std::pair<const char*, int32_t> sticks[] = {{Names::kRotateAxis, 3}, {Names::kControllerAxisX, 5}, {Names::kControllerAxisY, 6}};
    for (const auto& [name, index] : sticks)
    {
        InputAxis& axis = input.GetAxes().emplace_back(name);
        axis.m_Type = kInputAxisJoystick;
        axis.m_Axis = index;
        axis.m_Sensitivity = 1.0f;
        axis.m_Dead = 0.19f;
    }
}

namespace Folder = GameNames::DataFolder;

// The game's layers and the one tag its scripts find objects by (the level markers).
void NameGameLayersAndTags(TagManager& tags)
{
    for (const Folder::Layer& layer : Folder::kLayers)
        tags.RegisterLayer(layer.index, layer.name);
    tags.RegisterTag(TagManager::kFirstUserTag, GameNames::SceneScripts::kMarkerTag);
}

// Every pair collides but the rider with the bike's own layers and the UI with the world.
void SetGamePhysics(PhysicsManager& physics)
{
    physics.m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    for (int32_t layer : Folder::kRiderPassLayers)
        physics.IgnoreLayerCollision(Folder::kRiderLayer, layer, true);
    for (int32_t layer = 0; layer < TagManager::kLayerCount; ++layer)
        if (layer != Folder::kUILayer)
            physics.IgnoreLayerCollision(Folder::kUILayer, layer, true);
}

void SetGameTime(TimeManager& time)
{
    time.SetFixedDeltaTime(Folder::kFixedStep);
    time.SetMaximumDeltaTime(Folder::kMaximumStep);
}

// The engine's levels of the game's names, in the game's order.
void SetGameQualityLevels(QualitySettings& quality)
{
    const std::vector<QualitySetting> engineLevels = QualitySettings::BuildDefaultLevels();
    quality.m_QualitySettings.clear();
    for (const char* name : Folder::kQualityLevels)
        for (const QualitySetting& level : engineLevels)
            if (level.name == name)
                quality.m_QualitySettings.push_back(level);
    quality.m_CurrentQuality = Folder::kDefaultQualityLevel;
}

// A landscape screen of the game's size; the device turns between the two landscape sides only.
void SetGameScreen(PlayerSettings& player)
{
    player.m_DefaultScreenWidth = Folder::kScreenWidth;
    player.m_DefaultScreenHeight = Folder::kScreenHeight;
    player.m_DefaultScreenOrientation = kAutoRotation;
    player.m_AllowedAutorotateToPortrait = false;
    player.m_AllowedAutorotateToPortraitUpsideDown = false;
    player.m_AllowedAutorotateToLandscapeRight = true;
    player.m_AllowedAutorotateToLandscapeLeft = true;
}

// The game's settings of the managers that have any.
void SetGameManagerSettings(Object& manager)
{
    switch (manager.GetClassID())
    {
    case TagManager::kClassID: NameGameLayersAndTags(static_cast<TagManager&>(manager)); break;
    case PhysicsManager::kClassID: SetGamePhysics(static_cast<PhysicsManager&>(manager)); break;
    case TimeManager::kClassID: SetGameTime(static_cast<TimeManager&>(manager)); break;
    case QualitySettings::kClassID: SetGameQualityLevels(static_cast<QualitySettings&>(manager)); break;
    case PlayerSettings::kClassID: SetGameScreen(static_cast<PlayerSettings&>(manager)); break;
    default: break;
    }
}
}

bool AddGlobalManagers(ContentBuild& build, const BuildScene* scenes, size_t count, bool gameSettings, bool gpuSkinning)
{
    const ManagerContext& context = GetManagerContext();
    for (int32_t slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const RuntimeTypeRecord* type = context.classIDs[slot] != -1 ? FindTypeByClassID(context.classIDs[slot]) : nullptr;
        if (type == nullptr || type->factory == nullptr || type->isAbstract)
            continue;
        // In its slot as the player holds it, before it wakes (a manager may look itself up
        // then); the engine's clean-up takes it down from there.
        Object& manager = *Object::Produce(type->classID, 0, kMemBaseObject, kCreateObjectDefault);
        SetManagerInContext(slot, &manager);
        manager.Reset();
        if (type->classID == BuildSettings::kClassID)
            NameBuildScenes(static_cast<BuildSettings&>(manager), scenes, count);
        if (type->classID == GameScriptManager::kClassID)
            SetContentScriptAssemblies(static_cast<GameScriptManager&>(manager));
        if (type->classID == InputManager::kClassID)
            AddRideAxes(static_cast<InputManager&>(manager));
        if (gameSettings)
            SetGameManagerSettings(manager);
        if (type->classID == PlayerSettings::kClassID)
            static_cast<PlayerSettings&>(manager).m_GpuSkinning = gpuSkinning;
        manager.AwakeFromLoad(kAwakeFromLoadDefault);
        if (!build.Place(kGlobalManagersFile, manager, slot + 1))
            return false;
    }
    build.BeginAssetsFile(kGlobalManagerAssetsFile);
    return true;
}
