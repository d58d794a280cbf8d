// Engine side of VornaEngine.SystemInfo's internal calls: the device's answers and the graphics
// device's capability record (a null device's conservative defaults before one exists).
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/DeviceServices.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace SystemInfoBindings
{
// The length goes along with the data, so building the managed string does not depend on a
// terminating zero.
ScriptingStringPtr NewString(const std::string& text)
{
    return ScriptingStringNewWithLength(text.data(), text.size());
}

ScriptingStringPtr get_operatingSystem()
{
    return NewString(GetOperatingSystemDescription());
}

ScriptingStringPtr get_graphicsDeviceVersion()
{
    // Bound by reference, so the version string is not copied before the managed string is built
    // from it.
    const core::string& version = GetDeviceCapabilities().fixedVersionString;
    return ScriptingStringNewWithLength(version.data(), version.size());
}

// Asks the capability record at every call and keeps nothing, so an answer given before a graphics
// device exists can differ from a later one.
int32_t get_graphicsShaderLevel()
{
    return GetDeviceCapabilities().shaderLevel;
}

bool get_supportsRenderTextures()
{
    return GetDeviceCapabilities().supportsRenderTextures;
}

// Image effects render into textures, at least one colour target at a time.
bool get_supportsImageEffects()
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // Both conditions count: with render textures supported but 0 colour targets the answer is
    // false, with 1 target it is true.
    return caps.supportsRenderTextures && caps.maxColorRenderTargets > 0;
}

bool get_supports3DTextures()
{
    return GetDeviceCapabilities().supports3DTextures;
}

bool get_supportsComputeShaders()
{
    return GetDeviceCapabilities().supportsComputeShaders;
}

// Raises an argument exception for a value outside the table instead of answering false. For
// example -1 converts to 4294967295, which is past the count, and so is the count itself.
bool SupportsRenderTextureFormat(int32_t format)
{
    // Unsigned, so a negative format fails too.
    if (static_cast<uint32_t>(format) >= static_cast<uint32_t>(kCapsRenderTextureFormatCount))
        RaiseArgumentException("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    // The table lookup below relies on the raise above leaving the function: from here on format
    // lies between 0 and the count minus one.
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // Without render textures every valid format answers false, whatever its table entry says.
    return caps.supportsRenderTextures && caps.renderTextureFormatSupported[format];
}

// For the script that asks only: never logged.
ScriptingStringPtr get_deviceUniqueIdentifier()
{
    return NewString(GetDeviceIdentifier());
}
}

// The casts drop the function types, so the compiler cannot compare a signature with its managed
// declaration. Change a parameter or return type on both sides together.
void RegisterSystemInfoBindings()
{
    using namespace SystemInfoBindings;
    RegisterInternalCall("VornaEngine.SystemInfo::get_operatingSystem", reinterpret_cast<const void*>(&get_operatingSystem));
    RegisterInternalCall("VornaEngine.SystemInfo::get_graphicsDeviceVersion", reinterpret_cast<const void*>(&get_graphicsDeviceVersion));
    RegisterInternalCall("VornaEngine.SystemInfo::get_graphicsShaderLevel", reinterpret_cast<const void*>(&get_graphicsShaderLevel));
    RegisterInternalCall("VornaEngine.SystemInfo::get_supportsRenderTextures", reinterpret_cast<const void*>(&get_supportsRenderTextures));
    RegisterInternalCall("VornaEngine.SystemInfo::get_supportsImageEffects", reinterpret_cast<const void*>(&get_supportsImageEffects));
    RegisterInternalCall("VornaEngine.SystemInfo::get_supports3DTextures", reinterpret_cast<const void*>(&get_supports3DTextures));
    RegisterInternalCall("VornaEngine.SystemInfo::get_supportsComputeShaders", reinterpret_cast<const void*>(&get_supportsComputeShaders));
    RegisterInternalCall("VornaEngine.SystemInfo::SupportsRenderTextureFormat", reinterpret_cast<const void*>(&SupportsRenderTextureFormat));
    RegisterInternalCall("VornaEngine.SystemInfo::get_deviceUniqueIdentifier", reinterpret_cast<const void*>(&get_deviceUniqueIdentifier));
}
