/*
 * Seeds a capability record with baseline values, derives the deferred-rendering flags once a
 * back-end has filled in the rest, and words the message for a GPU whose GL version is too low.
 * InitializeDerived reads the shader level, formats and memory size, so it has to run after those
 * are set. Code that asks for capabilities before a device exists gets an unmodified default
 * record.
 */
#include "Runtime/GfxDevice/DeviceCapabilities.h"

#include <cstdio>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

DeviceCapabilities::DeviceCapabilities()
{
    for (int32_t i = 0; i < kCapsDefaultTextureFormatsSupported; ++i)
        textureFormatSupported[i] = true;
    renderTextureFormatSupported[kCapsRenderTextureFormatDefault] = true;
    renderTextureFormatSupported[kCapsRenderTextureFormatDefaultHDR] = true;
    // All bits set means no sample count is ruled out for a format until its mask is overwritten.
    for (uint32_t& mask : msaaSampleMasks)
        mask = 0xFFFFFFFFu;
}

// Both flags are written before the callbacks run, so a callback can rely on them. An unknown
// memory size of 0 passes the memory test, 449 MB fails it and 450 MB passes.
void DeviceCapabilities::InitializeDerived()
{
    // Light pre-pass rendering needs depth render textures and depth cubes, and is kept off
    // devices known to have too little memory for its buffers.
    supportsDeferredLighting = shaderLevel >= 30 && supportsRenderTextures &&
                               renderTextureFormatSupported[kCapsRenderTextureFormatDepth] && hasDepthCubeTextures &&
                               allowsDeferredLighting && (physicalMemoryMB == 0 || physicalMemoryMB >= 450);
    supportsDeferredShading = false;
    GetEngineCallbackRegistry().initializedDeviceCapabilities.Invoke();
}

const DeviceCapabilities& GetDeviceCapabilities()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const DeviceCapabilities s_NoDevice;
    return HasGfxDevice() ? CurrentGfxDevice()->GetCapabilities() : s_NoDevice;
}

core::string CheckGPURequirements(const DeviceCapabilities& caps)
{
    const char* format = nullptr;
    // Version 3.1 becomes 31, so a context of level 3 on a 3.0 driver gives 30 and is refused.
    const int32_t version = 10 * caps.apiMajorVersion + caps.apiMinorVersion;
    if (caps.renderer == GfxDeviceRenderer::OpenGLES20 || caps.renderer == GfxDeviceRenderer::OpenGLES3x)
    {
        // Levels outside 1 to 4 match no branch and pass without a message.
        const int32_t level = caps.glContextLevel;
        if ((level == 3 || level == 4) && version <= 30)
            format = "OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i";
        else if (level == 1 && version <= 19)
            format = "OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i";
        else if (level == 2 && version == 0)
            format = "Your GPU (%s) or driver doesn't support OpenGL ES 3";
        else if (level == 2 && version <= 29)
            format = "OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i";
    }
    else if (caps.renderer == GfxDeviceRenderer::OpenGLCore && version <= 31)
        format = "OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i";
    if (format == nullptr)
        return core::string();
    char text[512];
    // The text without version placeholders ignores the two extra arguments. A long renderer name
    // is cut so that the message fits in 511 characters.
    std::snprintf(text, sizeof(text), format, caps.rendererString.c_str(), caps.apiMajorVersion, caps.apiMinorVersion);
    return text;
}

void DestroyDeviceCapabilityStrings(DeviceCapabilities& caps)
{
    // The temporary takes over the old text and destroys it at the end of the statement.
    for (core::string* text : {&caps.rendererString, &caps.vendorString, &caps.versionString, &caps.fixedVersionString,
                               &caps.driverVersionString})
        core::string().swap(*text);
}
