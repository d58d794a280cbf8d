#include "Tools/ContentBuilder/GlobalManagersContent.h"

#include <utility>

#include "Game/GameNames.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tools/ContentBuilder/ContentBuild.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/SceneContent.h"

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
    settings.m_GraphicsAPIs.push_back(kGfxRendererOpenGLES3x);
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
}

bool AddGlobalManagers(ContentBuild& build, const BuildScene* scenes, size_t count)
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
        manager.AwakeFromLoad(kAwakeFromLoadDefault);
        if (!build.Place(kGlobalManagersFile, manager, slot + 1))
            return false;
    }
    build.BeginAssetsFile(kGlobalManagerAssetsFile);
    return true;
}
