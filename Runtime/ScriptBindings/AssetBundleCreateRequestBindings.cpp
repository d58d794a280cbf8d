// Engine side of VornaEngine.AssetBundleCreateRequest's internal calls: the handle's operation is
// a bundle load; asking for its bundle integrates the preload manager's work until it is done.
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace AssetBundleCreateRequestBindings
{
// The handle keeps its operation as an AsyncOperation pointer, which is how NewCreateRequest
// stores it, so the way back goes through that base before the downcast. The static_cast checks
// nothing: it holds only for handles whose operation is a bundle load.
AssetBundleLoadFromAsyncOperation& Load(ScriptingObjectPtr self)
{
    return static_cast<AssetBundleLoadFromAsyncOperation&>(*GetNativeHandleOrThrow<AsyncOperation>(self));
}

ScriptingObjectPtr get_assetBundle(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(WaitForAssetBundleLoad(Load(self)));
}

int32_t get_compatibilityChecks(ScriptingObjectPtr self)
{
    return int32_t(Load(self).GetCompatibilityChecks());
}

void set_compatibilityChecks(ScriptingObjectPtr self, int32_t checks)
{
    // The cast keeps the bits, so a script's -1 is passed on as 4294967295.
    Load(self).SetCompatibilityChecks(uint32_t(checks));
}
}

void RegisterAssetBundleCreateRequestBindings()
{
    using namespace AssetBundleCreateRequestBindings;
// One token gives both the registered string and the function address, so renaming a function here
// also changes the name that scripts have to bind to.
#define CREATE_REQUEST_BINDING(name) RegisterInternalCall("VornaEngine.AssetBundleCreateRequest::" #name, reinterpret_cast<const void*>(&name))
    CREATE_REQUEST_BINDING(get_assetBundle);
    CREATE_REQUEST_BINDING(get_compatibilityChecks);
    CREATE_REQUEST_BINDING(set_compatibilityChecks);
#undef CREATE_REQUEST_BINDING
}
