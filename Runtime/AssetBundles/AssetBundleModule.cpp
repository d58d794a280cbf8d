// The module's start-up and clean-up: the bundle class enters the class registry, scene loads
// learn to find scenes in loaded bundles, the unused-asset collection keeps pending loads' objects,
// the class-version registry is filled and the download cache opens.
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace
{
core::string ScenePathInLoadedBundles(const core::string& sceneName)
{
    AssetBundleManager* manager = GetAssetBundleManagerPtr();
    return manager != nullptr ? manager->GetScenePathInBundle(sceneName) : core::string();
}

void StartAssetBundles(void*)
{
    AssetBundle::StaticRegisterClassID();
    RegisterAssetBundleClassVersions();
    SetScenePathInBundleFunction(&ScenePathInLoadedBundles);
    GetEngineCallbackRegistry().markUnusedAssetRoots.Register(&MarkAssetBundlePendingLoads);
    CreateCachingManager(GetDefaultCacheRoot());
}

void StopAssetBundles(void*)
{
    DestroyCachingManager();
    GetEngineCallbackRegistry().markUnusedAssetRoots.Unregister(&MarkAssetBundlePendingLoads);
    SetScenePathInBundleFunction(nullptr);
    ClearClassVersions();
}

// After the manager (order 1).
const InitCleanupPairRegistrar s_AssetBundlesLifetime(&StartAssetBundles, &StopAssetBundles, 2);
}
