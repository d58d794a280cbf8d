/*
 * Answers each device query by forwarding it to an engine internal call that is looked up by its
 * full managed signature. Two macros generate the getters without arguments, while the one query
 * that takes an argument is written out in full. No answer is stored here, only the resolved call,
 * so every query goes to the engine again. The class block at the end publishes the same methods
 * under their managed names, and those names have to agree with the ones in the signatures.
 */
#include "ScriptingAPI/Core/SystemInfo.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

// One internal-call wrapper per getter: resolved on first use, then cached.
#define SYSTEMINFO_GETTER(Type, Member, Name)                                                     \
    Type SystemInfo::Member()                                                                     \
    {                                                                                             \
        static Managed::InternalCall<Type()> s_Call("VornaEngine.SystemInfo::" Name "()");       \
        return s_Call();                                                                          \
    }
// Strings need their own form because the internal call yields a raw System::String*, which the
// return turns into a Managed::Ref for the caller.
#define SYSTEMINFO_STRING_GETTER(Member, Name)                                                             \
    Managed::Ref<System::String> SystemInfo::Member()                                                      \
    {                                                                                                      \
        static Managed::InternalCall<System::String*()> s_Call("VornaEngine.SystemInfo::" Name "()");     \
        return s_Call();                                                                                   \
    }

namespace VornaEngine
{
// Adjacent literals are joined, so this line looks up
// "VornaEngine.SystemInfo::get_operatingSystem()". The name is plain text to the compiler: a
// misspelling still builds and matters only when the getter is first called.
SYSTEMINFO_STRING_GETTER(GetOperatingSystem, "get_operatingSystem")
SYSTEMINFO_STRING_GETTER(GetGraphicsDeviceVersion, "get_graphicsDeviceVersion")
SYSTEMINFO_GETTER(int32_t, GetGraphicsShaderLevel, "get_graphicsShaderLevel")
SYSTEMINFO_GETTER(bool, GetSupportsRenderTextures, "get_supportsRenderTextures")
SYSTEMINFO_GETTER(bool, GetSupportsImageEffects, "get_supportsImageEffects")
SYSTEMINFO_GETTER(bool, GetSupports3DTextures, "get_supports3DTextures")
SYSTEMINFO_GETTER(bool, GetSupportsComputeShaders, "get_supportsComputeShaders")
SYSTEMINFO_STRING_GETTER(GetDeviceUniqueIdentifier, "get_deviceUniqueIdentifier")

bool SystemInfo::SupportsRenderTextureFormat(int32_t format)
{
    // The signature names the managed enum type although the C++ side passes its value as a plain
    // int32_t. The two descriptions of the parameter have to be kept in step by hand.
    static Managed::InternalCall<bool(int32_t)> s_Call(
        "VornaEngine.SystemInfo::SupportsRenderTextureFormat(VornaEngine.RenderTextureFormat)");
    return s_Call(format);
}
}

#undef SYSTEMINFO_GETTER
#undef SYSTEMINFO_STRING_GETTER

VORNA_CLASS_BEGIN(VornaEngine::SystemInfo, "VornaEngine", "SystemInfo", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_operatingSystem", GetOperatingSystem);
    VORNA_NAMED_METHOD("get_graphicsDeviceVersion", GetGraphicsDeviceVersion);
    VORNA_NAMED_METHOD("get_graphicsShaderLevel", GetGraphicsShaderLevel);
    VORNA_NAMED_METHOD("get_supportsRenderTextures", GetSupportsRenderTextures);
    VORNA_NAMED_METHOD("get_supportsImageEffects", GetSupportsImageEffects);
    VORNA_NAMED_METHOD("get_supports3DTextures", GetSupports3DTextures);
    VORNA_NAMED_METHOD("get_supportsComputeShaders", GetSupportsComputeShaders);
    // Registered without a separate name, since the C++ name is already the one used in the
    // signature above.
    VORNA_METHOD(SupportsRenderTextureFormat);
    VORNA_NAMED_METHOD("get_deviceUniqueIdentifier", GetDeviceUniqueIdentifier);
VORNA_CLASS_END
