// VornaEngine.AssetBundleCreateRequest and VornaEngine.AssetBundleRequest: the operations of a
// bundle loading in the background and of assets loading from a bundle, both answered by the
// engine's operation behind the handle.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class AssetBundle;

class AssetBundleCreateRequest final : public AsyncOperation
{
    VORNA_CLASS(AssetBundleCreateRequest, AsyncOperation)
public:
    // Bits of the checks a loaded bundle's files pass (3 by default).
    enum CompatibilityCheck : int32_t
    {
        kCompatibilityCheckNone = 0,
        kCompatibilityCheckTypeHashes = 1,
        kCompatibilityCheckRuntimeVersion = 2,
        kCompatibilityCheckClassVersions = 4
    };

    // Waits for the load to complete; the loaded bundle or null.
    Managed::Ref<AssetBundle> GetAssetBundle();
    // A bit set of CompatibilityCheck values.
    int32_t GetCompatibilityChecks();
    void SetCompatibilityChecks(int32_t checks);
};

class AssetBundleRequest final : public AsyncOperation
{
    VORNA_CLASS(AssetBundleRequest, AsyncOperation)
public:
    // The first loaded object of the requested type, or null.
    Managed::Ref<VornaEngine::Object> GetAsset();
    // Every loaded object of the requested type, as an array of Object.
    Managed::Ref<System::Array> GetAllAssets();
};
}
