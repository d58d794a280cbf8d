// The module's globals and their start-up and clean-up: the manager (a runtime static), then the
// bundle class enters the class registry, scene loads learn to find scenes in loaded bundles, the
// unused-asset collection keeps pending loads' objects, the class-version registry is filled, the
// download cache opens and the player loop completes the web bundle streams each frame. Every user
// of the manager links this file, so a program that uses bundles starts the module.
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/AssetBundles/WebAssetBundleStream.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/SceneManager/LoadSceneOperation.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
RuntimeStatic<AssetBundleManager> s_Manager(kMemManager, "AssetBundle", "AssetBundleManager", kRuntimeStaticCreateAtInit, 1);

core::string ScenePathInLoadedBundles(const core::string& sceneName)
{
    AssetBundleManager* manager = GetAssetBundleManagerPtr();
    return manager != nullptr ? manager->GetScenePathInBundle(sceneName) : core::string();
}

void CollectScenePreload(const std::vector<core::string>& dependencies, dynamic_array<int32_t>& instanceIDs)
{
    GetAssetBundleManager().CollectPreloadData(nullptr, dependencies, instanceIDs);
}

void StartAssetBundles(void*)
{
    AssetBundle::StaticRegisterClassID();
    RegisterAssetBundleClassVersions();
    SetScenePathInBundleFunction(&ScenePathInLoadedBundles);
    SetScenePreloadCollectFunction(&CollectScenePreload);
    GetEngineCallbackRegistry().markUnusedAssetRoots.Register(&MarkAssetBundlePendingLoads);
    CreateCachingManager(GetDefaultCacheRoot());
    GetPlayerLoopServices().CompleteWebAssetBundleStreams = &CompleteAllWebAssetBundleStreams;
}

void StopAssetBundles(void*)
{
    GetPlayerLoopServices().CompleteWebAssetBundleStreams = nullptr;
    // The streams' loads unlock their cache entries before the cache closes.
    ReleaseAllWebAssetBundleStreams();
    DestroyCachingManager();
    GetEngineCallbackRegistry().markUnusedAssetRoots.Unregister(&MarkAssetBundlePendingLoads);
    SetScenePreloadCollectFunction(nullptr);
    SetScenePathInBundleFunction(nullptr);
    ClearClassVersions();
}

// After the manager (order 1).
const InitCleanupPairRegistrar s_AssetBundlesLifetime(&StartAssetBundles, &StopAssetBundles, 2);
}

AssetBundleManager& GetAssetBundleManager()
{
    return s_Manager.Get();
}

AssetBundleManager* GetAssetBundleManagerPtr()
{
    return s_Manager.GetIfCreated();
}
