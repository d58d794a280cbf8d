// The 27 slots of global and per-scene managers through which every module reaches them.
#pragma once

#include <cstdint>

class Object;

enum ManagerContextSlot : int32_t
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kGameScriptManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kNavMeshAreasSlot = 15,
    kPhysics2DSettingsSlot = 16,
    kAdsSettingsSlot = 17,
    kClusterInputManagerSlot = 18,
    kRuntimeInitializeOnLoadManagerSlot = 19,
    kCloudWebServicesManagerSlot = 20,
    kAnalyticsManagerSlot = 21,
    kConnectSettingsSlot = 22,
    kGlobalManagerCount = 23,
    kSceneSettingsSlot = 23,
    kRenderSettingsSlot = 24,
    kLightmapSettingsSlot = 25,
    kNavMeshSettingsSlot = 26,
    kManagerCount = 27,
};

struct ManagerContext
{
    Object* managers[kManagerCount];
    // The ClassID expected in each slot, -1 when no class of that name is registered.
    int32_t classIDs[kManagerCount];

    // Looks the slots' class names up (after RegisterAllClasses).
    void InitializeClassIDs();
};

namespace managercontext
{
// Static storage: empty before start-up. Read inline, as every module asks for its managers
// each frame.
inline ManagerContext s_Context = {};
}

const char* GetManagerContextClassName(int32_t slot);
inline ManagerContext& GetManagerContext()
{
    return managercontext::s_Context;
}
inline Object* GetManagerFromContext(int32_t slot)
{
    return slot >= 0 && slot < kManagerCount ? managercontext::s_Context.managers[slot] : nullptr;
}
bool IsManagerInContext(int32_t slot);
void SetManagerInContext(int32_t slot, Object* manager);
