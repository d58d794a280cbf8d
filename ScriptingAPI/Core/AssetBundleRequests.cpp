/*
 * Carries the members of the two bundle-loading handles over to the engine. Each method keeps a
 * function-local static call object, built from the managed signature on first use and reused
 * afterwards, and passes the handle itself as the first argument. No result is stored in the
 * handle, so each query asks the engine again. The class blocks at the end publish the methods
 * under their managed accessor names.
 */
#include "ScriptingAPI/Core/AssetBundleRequests.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/AssetBundle.h"

namespace VornaEngine
{
Managed::Ref<AssetBundle> AssetBundleCreateRequest::GetAssetBundle()
{
    static Managed::InternalCall<AssetBundle*(AssetBundleCreateRequest*)> s_Call(
        "VornaEngine.AssetBundleCreateRequest::get_assetBundle()");
    return s_Call(this);
}

int32_t AssetBundleCreateRequest::GetCompatibilityChecks()
{
    static Managed::InternalCall<int32_t(AssetBundleCreateRequest*)> s_Call(
        "VornaEngine.AssetBundleCreateRequest::get_compatibilityChecks()");
    return s_Call(this);
}

void AssetBundleCreateRequest::SetCompatibilityChecks(int32_t checks)
{
    // The signature names the nested enum (the slash marks the nesting) while the call passes its
    // underlying int32_t. Bits combine by OR: type hashes 1 and runtime version 2 travel as 3.
    static Managed::InternalCall<void(AssetBundleCreateRequest*, int32_t)> s_Call(
        "VornaEngine.AssetBundleCreateRequest::set_compatibilityChecks(VornaEngine.AssetBundleCreateRequest/CompatibilityCheck)");
    s_Call(this, checks);
}

Managed::Ref<VornaEngine::Object> AssetBundleRequest::GetAsset()
{
    static Managed::InternalCall<VornaEngine::Object*(AssetBundleRequest*)> s_Call("VornaEngine.AssetBundleRequest::get_asset()");
    return s_Call(this);
}

Managed::Ref<System::Array> AssetBundleRequest::GetAllAssets()
{
    // The array arrives without a typed element class in its C++ type, so a caller that needs an
    // array of T has to check the elements itself, as CastToArrayOf does.
    static Managed::InternalCall<System::Array*(AssetBundleRequest*)> s_Call(
        "VornaEngine.AssetBundleRequest::get_allAssets()");
    return s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::AssetBundleCreateRequest, "VornaEngine", "AssetBundleCreateRequest", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_assetBundle", GetAssetBundle);
    VORNA_NAMED_METHOD("get_compatibilityChecks", GetCompatibilityChecks);
    VORNA_NAMED_METHOD("set_compatibilityChecks", SetCompatibilityChecks);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::AssetBundleRequest, "VornaEngine", "AssetBundleRequest", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_asset", GetAsset);
    VORNA_NAMED_METHOD("get_allAssets", GetAllAssets);
VORNA_CLASS_END
