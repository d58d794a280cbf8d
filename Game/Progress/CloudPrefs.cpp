/*
 * Forwards progress integers to two stores: writes and deletion reach both, reads only the cloud
 * mirror, so a value written straight to PlayerPrefs is not seen through GetInt.
 */
#include "Game/Progress/CloudPrefs.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/CloudKeyValueStore.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"

void CloudPrefs::SetInt(System::String* key, int32_t value)
{
    VornaEngine::CloudKeyValueStore::SetInt(key, value);
    VornaEngine::PlayerPrefs::SetIntChecked(key, value);
}

int32_t CloudPrefs::GetInt(System::String* key)
{
    return VornaEngine::CloudKeyValueStore::GetInt(key);
}

int32_t CloudPrefs::GetIntWithDefault(System::String* key, int32_t)
{
    return GetInt(key);
}

void CloudPrefs::DeleteAll()
{
    VornaEngine::CloudKeyValueStore::DeleteAll();
    VornaEngine::PlayerPrefs::DeleteAll();
}

VORNA_CLASS_BEGIN(CloudPrefs, "", "CloudPrefs", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(SetInt);
    VORNA_METHOD(GetInt);
    // Registered under the same name as the one-argument form, which makes it an overload of
    // GetInt for managed callers.
    VORNA_NAMED_METHOD("GetInt", GetIntWithDefault);
    VORNA_METHOD(DeleteAll);
VORNA_CLASS_END
