/*
 * Passes static key and integer operations straight to the engine's cloud store. There is no
 * instance behind them, so the signatures take no handle and the class holds no state. Changing a
 * value and writing the store out are separate steps: SetInt and DeleteAll do not call
 * Synchronize.
 */
#include "ScriptingAPI/Core/CloudKeyValueStore.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void CloudKeyValueStore::SetInt(System::String* key, int32_t value)
{
    static Managed::InternalCall<void(System::String*, int32_t)> s_Call("VornaEngine.CloudKeyValueStore::SetInt(System.String,System.Int32)");
    s_Call(key, value);
}

int32_t CloudKeyValueStore::GetInt(System::String* key)
{
    // There is no fallback argument, so 0 can mean a stored 0 or an absent key; HasKey tells the
    // two apart.
    static Managed::InternalCall<int32_t(System::String*)> s_Call("VornaEngine.CloudKeyValueStore::GetInt(System.String)");
    return s_Call(key);
}

bool CloudKeyValueStore::HasKey(System::String* key)
{
    static Managed::InternalCall<bool(System::String*)> s_Call("VornaEngine.CloudKeyValueStore::HasKey(System.String)");
    return s_Call(key);
}

void CloudKeyValueStore::DeleteAll()
{
    static Managed::InternalCall<void()> s_Call("VornaEngine.CloudKeyValueStore::DeleteAll()");
    s_Call();
}

bool CloudKeyValueStore::Synchronize()
{
    // The result reports the write, so a caller that needs the values saved has to check it.
    static Managed::InternalCall<bool()> s_Call("VornaEngine.CloudKeyValueStore::Synchronize()");
    return s_Call();
}
}

VORNA_CLASS_BEGIN(VornaEngine::CloudKeyValueStore, "VornaEngine", "CloudKeyValueStore", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(SetInt);
    VORNA_METHOD(GetInt);
    VORNA_METHOD(HasKey);
    VORNA_METHOD(DeleteAll);
    VORNA_METHOD(Synchronize);
VORNA_CLASS_END
