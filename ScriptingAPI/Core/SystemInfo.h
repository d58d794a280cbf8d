// VornaEngine.SystemInfo: what the device and its graphics device answer about themselves.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class SystemInfo : public System::Object
{
    VORNA_CLASS(SystemInfo, System::Object)
public:
    static Managed::Ref<System::String> GetOperatingSystem();
    static Managed::Ref<System::String> GetGraphicsDeviceVersion();
    static int32_t GetGraphicsShaderLevel();
    static bool GetSupportsRenderTextures();
    static bool GetSupportsImageEffects();
    static bool GetSupports3DTextures();
    static bool GetSupportsComputeShaders();
    // A format outside the RenderTextureFormat values raises ArgumentException.
    static bool SupportsRenderTextureFormat(int32_t format);
    // The install's identifier, for the script that asks; the engine never logs it.
    static Managed::Ref<System::String> GetDeviceUniqueIdentifier();
};
}
