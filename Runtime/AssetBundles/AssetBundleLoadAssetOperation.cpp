/*
 * Runs a script's asset request against one bundle: candidates are added first, then a getter
 * completes the load on the calling thread and filters them by script type. The bundle is kept by
 * instance ID rather than by pointer, and the operation stays listed with the bundle manager from
 * construction to destruction.
 */
#include "Runtime/AssetBundles/AssetBundleLoadAssetOperation.h"

#include "Runtime/Core/PPtr.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

AssetBundleLoadAssetOperation::AssetBundleLoadAssetOperation(AssetBundle& bundle, ScriptingClassPtr requestedType)
    : m_BundleInstanceID(bundle.GetInstanceID()), m_RequestedType(requestedType)
{
    GetAssetBundleManager().AddPendingLoad(*this);
}

AssetBundleLoadAssetOperation::~AssetBundleLoadAssetOperation()
{
    // The manager may already be gone at this point, so it is asked for through the accessor whose
    // result can be null.
    if (AssetBundleManager* manager = GetAssetBundleManagerPtr())
        manager->RemovePendingLoad(*this);
}

void AssetBundleLoadAssetOperation::AddCandidate(const core::string& name, const AssetBundleAssetInfo& info)
{
    m_Candidates.emplace(name, info);
}

void AssetBundleLoadAssetOperation::Complete()
{
    if (m_Done)
        return;
    // When the ID no longer leads to a bundle, nothing is collected and just the IDs already in
    // the list are loaded.
    const AssetBundle* bundle = dynamic_cast<AssetBundle*>(PPtr<Object>(m_BundleInstanceID).Get());
    if (bundle != nullptr)
    {
        AssetBundleManager& manager = GetAssetBundleManager();
        manager.CollectPreloadData(bundle, bundle->m_Dependencies, m_LoadIDs);
        manager.CollectPreloadData(bundle, bundle->m_Dependencies, m_IncludedIDs);
    }
    // The returned object isn't needed: resolving the reference is what loads it.
    for (int32_t id : m_LoadIDs)
        PPtr<Object>(id).Get();
    m_Done = true;
}

ScriptingObjectPtr AssetBundleLoadAssetOperation::QualifyingAsset(const AssetBundleAssetInfo& info) const
{
    Object* asset = info.asset.Get();
    ScriptingObjectPtr wrapper = asset != nullptr ? GetOrCreateScriptingWrapper(asset) : nullptr;
    if (wrapper == nullptr || !ScriptingClassHasParent(ScriptingObjectGetClass(wrapper), m_RequestedType))
        return nullptr;
    return wrapper;
}

ScriptingObjectPtr AssetBundleLoadAssetOperation::GetAsset()
{
    Complete();
    // Candidates with equal names are tried in the order they were added.
    for (const auto& [name, info] : m_Candidates)
    {
        if (ScriptingObjectPtr asset = QualifyingAsset(info))
            return asset;
    }
    return nullptr;
}

std::vector<ScriptingObjectPtr> AssetBundleLoadAssetOperation::GetAllAssets()
{
    Complete();
    std::vector<ScriptingObjectPtr> assets;
    for (const auto& [name, info] : m_Candidates)
    {
        if (ScriptingObjectPtr asset = QualifyingAsset(info))
            assets.push_back(asset);
    }
    return assets;
}
