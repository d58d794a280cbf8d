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

bool IsValidSlot(int32_t slot)
{
    return slot >= 0 && slot < kManagerCount;
}
}

void ManagerContext::InitializeClassIDs()
{
    // A class of the fixed table whose code is not part of the program has no factory: its
    // slot keeps -1 and loading skips it.
    for (int32_t slot = 0; slot < kManagerCount; ++slot)
    {
        const int32_t classID = GetClassIDByName(kSlotClassNames[slot]);
        const RuntimeTypeRecord* record = classID != -1 ? FindTypeByClassID(classID) : nullptr;
        classIDs[slot] = record != nullptr && record->factory != nullptr ? classID : -1;
    }
}

const char* GetManagerContextClassName(int32_t slot)
{
    return IsValidSlot(slot) ? kSlotClassNames[slot] : "";
}


bool IsManagerInContext(int32_t slot)
{
    return GetManagerFromContext(slot) != nullptr;
}

void SetManagerInContext(int32_t slot, Object* manager)
{
    if (IsValidSlot(slot))
        managercontext::s_Context.managers[slot] = manager;
}
