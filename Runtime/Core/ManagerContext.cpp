#include "Runtime/Core/ManagerContext.h"

#include "Runtime/Core/ClassRegistry.h"

namespace
{
const char* const kSlotClassNames[kManagerCount] = {
    "PlayerSettings",
    "InputManager",
    "TagManager",
    "AudioManager",
    "ScriptMapper",
    "GameScriptManager",
    "GraphicsSettings",
    "TimeManager",
    "DelayedCallManager",
    "PhysicsManager",
    "BuildSettings",
    "QualitySettings",
    "ResourceManager",
    "NetworkManager",
    "MasterServerInterface",
    "NavMeshAreas",
    "Physics2DSettings",
    "VornaAdsSettings",
    "ClusterInputManager",
    "RuntimeInitializeOnLoadManager",
    "CloudWebServicesManager",
    "VornaAnalyticsManager",
    "VornaConnectSettings",
    "SceneSettings",
    "RenderSettings",
    "LightmapSettings",
    "NavMeshSettings",
};

// Static storage: empty before start-up.
ManagerContext s_Context = {};

bool IsValidSlot(int32_t slot)
{
    return slot >= 0 && slot < kManagerCount;
}
}

void ManagerContext::InitializeClassIDs()
{
    for (int32_t slot = 0; slot < kManagerCount; ++slot)
        classIDs[slot] = GetClassIDByName(kSlotClassNames[slot]);
}

const char* GetManagerContextClassName(int32_t slot)
{
    return IsValidSlot(slot) ? kSlotClassNames[slot] : "";
}

ManagerContext& GetManagerContext()
{
    return s_Context;
}

Object* GetManagerFromContext(int32_t slot)
{
    return IsValidSlot(slot) ? s_Context.managers[slot] : nullptr;
}

bool IsManagerInContext(int32_t slot)
{
    return GetManagerFromContext(slot) != nullptr;
}

void SetManagerInContext(int32_t slot, Object* manager)
{
    if (IsValidSlot(slot))
        s_Context.managers[slot] = manager;
}
