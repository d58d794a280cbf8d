// Engine side of VornaEngine.AssetBundleRequest's internal calls: the handle's operation is an
// asset load from a bundle, completed on first use.
#include "Runtime/AssetBundles/AssetBundleLoadAssetOperation.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace AssetBundleRequestBindings
{
// Unchecked downcast from the stored AsyncOperation pointer: correct only while the handle's
// operation is an asset load, so no other kind of operation may be put behind this managed class.
AssetBundleLoadAssetOperation& Operation(ScriptingObjectPtr self)
{
    return static_cast<AssetBundleLoadAssetOperation&>(*GetNativeHandleOrThrow<AsyncOperation>(self));
}

ScriptingObjectPtr get_asset(ScriptingObjectPtr self)
{
    return Operation(self).GetAsset();
}

ScriptingArrayPtr get_allAssets(ScriptingObjectPtr self)
{
    // A local vector fixes the count, so the array's length and the loop below agree.
    const std::vector<ScriptingObjectPtr> assets = Operation(self).GetAllAssets();
    // The element class is the common engine object class, whatever type the assets have. With no
    // assets the script gets an array of length 0, not null.
    ScriptingArrayPtr array = ScriptingArrayNew(GetCommonScriptingClasses().vornaEngineObject, int32_t(sizeof(ScriptingObjectPtr)),
                                                int64_t(assets.size()));
    for (size_t i = 0; i < assets.size(); ++i)
        ScriptingArraySetRef(array, int32_t(i), assets[i]);
    return array;
}
}

void RegisterAssetBundleRequestBindings()
{
    using namespace AssetBundleRequestBindings;
    RegisterInternalCall("VornaEngine.AssetBundleRequest::get_asset", reinterpret_cast<const void*>(&get_asset));
    RegisterInternalCall("VornaEngine.AssetBundleRequest::get_allAssets", reinterpret_cast<const void*>(&get_allAssets));
}
