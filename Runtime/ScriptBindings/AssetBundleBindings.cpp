// Engine side of VornaEngine.AssetBundle's internal calls: the loads from a file and from bytes
// answer a managed AssetBundleCreateRequest holding one reference to the load, and unloading goes
// through the bundle's own unload.
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace AssetBundleBindings
{
// The handle takes the creator's reference the load still holds.
ScriptingObjectPtr NewCreateRequest(AssetBundleLoadFromAsyncOperation* load)
{
    ScriptingClassPtr klass = GetCommonScriptingClasses().assetBundleCreateRequest;
    ScriptingObjectPtr handle = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (handle == nullptr)
    {
        load->Release();
        return nullptr;
    }
    SetCachedPtrInScriptingObject(handle, static_cast<AsyncOperation*>(load));
    return handle;
}

ScriptingObjectPtr LoadFromFileAsync_Internal(ScriptingStringPtr path, uint32_t crc)
{
    return NewCreateRequest(LoadAssetBundleFromFileAsync(ICallString::ToUTF8(path).c_str(), crc));
}

ScriptingObjectPtr LoadFromMemoryAsync_Internal(ScriptingArrayPtr bytes, uint32_t crc)
{
    if (bytes == nullptr)
        RaiseNullExceptionNoMessage();
    const int32_t length = ScriptingArrayLength(bytes);
    return NewCreateRequest(LoadAssetBundleFromMemoryAsync(length > 0 ? ScriptingArrayElementPtr(bytes, 0, 1) : nullptr, uint32_t(length), crc));
}

void Unload(ScriptingObjectPtr self, bool unloadAllLoadedObjects)
{
    GetNativeObjectOrThrow<AssetBundle>(self)->Unload(unloadAllLoadedObjects);
}
}

void RegisterAssetBundleBindings()
{
    using namespace AssetBundleBindings;
    RegisterInternalCall("VornaEngine.AssetBundle::LoadFromFileAsync_Internal", reinterpret_cast<const void*>(&LoadFromFileAsync_Internal));
    RegisterInternalCall("VornaEngine.AssetBundle::LoadFromMemoryAsync_Internal", reinterpret_cast<const void*>(&LoadFromMemoryAsync_Internal));
    RegisterInternalCall("VornaEngine.AssetBundle::Unload", reinterpret_cast<const void*>(&Unload));
}
