/*
 * Fills manager slots by turning a file path and local ID into an instance ID, dereferencing it
 * and storing the result in the context. LoadGlobalManagers stops at the first early slot whose
 * object is absent or of the wrong class. LoadGameManagerAssets takes its slots from a mask
 * without that check, then goes on to the assets file. The preload collector has to be installed
 * before that second step, which is where it is called.
 */
#include "Runtime/Serialize/GameManagerLoading.h"

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
const int32_t kEarlyManagerSlots[] = {
    kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot, kQualitySettingsSlot, kRuntimeInitializeOnLoadManagerSlot,
};

PreloadDataAssetCollector s_PreloadDataCollector = nullptr;

Object* LoadManagerOfSlot(const char* path, int32_t slot)
{
    Object* manager = PPtrBase::Dereference(GetPersistentManager().GetInstanceIDForPathAndLocalID(path, slot + 1));
    // The slot is set before the caller judges the object, so it has already been given the
    // rejected pointer when LoadGlobalManagers returns its error.
    SetManagerInContext(slot, manager);
    return manager;
}
}

void SetPreloadDataAssetCollector(PreloadDataAssetCollector collector)
{
    s_PreloadDataCollector = collector;
}

core::string LoadGlobalManagers(const char* path)
{
    const ManagerContext& context = GetManagerContext();
    for (int32_t slot : kEarlyManagerSlots)
    {
        const Object* manager = LoadManagerOfSlot(path, slot);
        // A slot whose class is not part of the program can never be filled correctly.
        if (manager == nullptr || context.classIDs[slot] == -1 || !manager->IsDerivedFromClassID(context.classIDs[slot]))
        {
            return FormatString("Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or built with "
                                "mismatching\r\neditor and platform support versions.",
                                GetManagerContextClassName(slot), slot);
        }
    }
    return core::string();
}

core::string LoadGameManagerAssets(const char* managersPath, const char* assetsPath, uint32_t slotMask)
{
    const ManagerContext& context = GetManagerContext();
    for (int32_t slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        // Bit n of the mask selects slot n, so a mask of 8 loads slot 3 alone. A slot without a
        // class is passed over here, whereas LoadGlobalManagers treats it as a failure.
        if ((slotMask & (1u << slot)) != 0 && context.classIDs[slot] != -1)
            LoadManagerOfSlot(managersPath, slot);
    }

    PersistentManager& manager = GetPersistentManager();
    // The preload data must be the object with local ID 1 in the assets file; its class is checked
    // by name before the collector receives it.
    Object* preloadData = PPtrBase::Dereference(manager.GetInstanceIDForPathAndLocalID(assetsPath, 1));
    const int32_t preloadDataClassID = GetClassIDByName("PreloadData");
    if (preloadData == nullptr || preloadDataClassID == -1 || !preloadData->IsDerivedFromClassID(preloadDataClassID))
        return core::string("PreloadData is missing. It should always be there.");

    dynamic_array<int32_t> preloaded(kMemTempJobAlloc);
    // With no collector installed the list stays empty and the load below is given a count of 0.
    if (s_PreloadDataCollector != nullptr)
        s_PreloadDataCollector(*preloadData, preloaded);
    manager.LoadObjectsThreaded(preloaded.data(), int32_t(preloaded.size()), nullptr);

    // A true result means failure here.
    if (manager.LoadAndIntegrateFile(assetsPath))
        return core::string("PlayerInitEngineGraphics: Loading game manager assets failed");
    return core::string();
}
