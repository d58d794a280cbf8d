// Engine side of VornaEngine.CloudKeyValueStore: the platform's cloud-synchronised integers,
// kept here in the cloud mirror beside the preferences (Platform/Shell KeyValueFileStore), which
// the shell writes whenever it writes the preferences.
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace cloudkeyvaluestorebindings
{
std::string KeyOf(ScriptingStringPtr key)
{
    if (ICallString::IsNull(key))
        RaiseArgumentNullException("key");
    const core::string utf8 = ICallString::ToUTF8(key);
    return std::string(utf8.data(), utf8.size());
}

void SetInt(ScriptingStringPtr key, int32_t value)
{
    GetCloudMirrorFileStore().SetInt(KeyOf(key), value);
}

// Absent keys and values of another kind read as 0.
int32_t GetInt(ScriptingStringPtr key)
{
    return GetCloudMirrorFileStore().GetInt(KeyOf(key), 0);
}

bool HasKey(ScriptingStringPtr key)
{
    return GetCloudMirrorFileStore().HasKey(KeyOf(key));
}

void DeleteAll()
{
    GetCloudMirrorFileStore().DeleteAll();
}

bool Synchronize()
{
    return GetCloudMirrorFileStore().Sync();
}
}

void RegisterCloudKeyValueStoreBindings()
{
    using namespace cloudkeyvaluestorebindings;
#define CLOUD_STORE_CALL(name) RegisterInternalCall("VornaEngine.CloudKeyValueStore::" #name, reinterpret_cast<const void*>(&name))
    CLOUD_STORE_CALL(SetInt);
    CLOUD_STORE_CALL(GetInt);
    CLOUD_STORE_CALL(HasKey);
    CLOUD_STORE_CALL(DeleteAll);
    CLOUD_STORE_CALL(Synchronize);
#undef CLOUD_STORE_CALL
}
