#include "ScriptingAPI/Core/AssetBundle.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/AssetBundleRequests.h"

namespace VornaEngine
{
Managed::Ref<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsyncWithCRC(System::String* path, uint32_t crc)
{
    static Managed::InternalCall<AssetBundleCreateRequest*(System::String*, uint32_t)> s_Call(
        "VornaEngine.AssetBundle::LoadFromFileAsync_Internal(System.String,System.UInt32)");
    return s_Call(path, crc);
}

Managed::Ref<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsyncWithCRC(System::Array* bytes, uint32_t crc)
{
    static Managed::InternalCall<AssetBundleCreateRequest*(System::Array*, uint32_t)> s_Call(
        "VornaEngine.AssetBundle::LoadFromMemoryAsync_Internal(System.Byte[],System.UInt32)");
    return s_Call(bytes, crc);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    static Managed::InternalCall<void(AssetBundle*, bool)> s_Call("VornaEngine.AssetBundle::Unload(System.Boolean)");
    s_Call(this, unloadAllLoadedObjects);
}
}

VORNA_CLASS_BEGIN(VornaEngine::AssetBundle, "VornaEngine", "AssetBundle", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(LoadFromFileAsync);
    VORNA_METHOD(LoadFromFileAsyncWithCRC);
    VORNA_METHOD(LoadFromMemoryAsync);
    VORNA_METHOD(LoadFromMemoryAsyncWithCRC);
    VORNA_METHOD(Unload);
VORNA_CLASS_END
