/*
 * Decides whether a compressed format needs the CPU decoder on the current device, and prints the
 * matching console warning. The two functions are independent: the warning neither checks support
 * nor remembers what it has already printed, so callers decide when it appears.
 */
#include "Runtime/Graphics/UnsupportedTextureFormats.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Utilities/Logging.h"

bool IsUnsupportedCompressedTextureFormat(TextureFormat format)
{
    // Uncompressed formats stop at the first test and never consult the device capabilities.
    return IsAnyCompressedTextureFormat(format) && !GetDeviceCapabilities().IsTextureFormatSupported(format);
}

void WarnUnsupportedCompressedFormat(TextureFormat format)
{
    const char* family = nullptr;
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        family = "DXT";
    else if (IsPVRTCTextureFormat(format))
        family = "PVRTC";
    else if (format == kTexFormatETC_RGB4)
        family = "ETC";
    else if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        family = "ATC";
    else if (format >= kTexFormatEAC_R && format <= kTexFormatEAC_RG_SIGNED)
        family = "EAC";
    else if (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8)
        family = "ETC2";
    else if (IsASTCTextureFormat(format))
        family = "ASTC";
    else if (format == kTexFormatCrunch28 || format == kTexFormatCrunch29)
        family = "Crunch";

    // The branches above cover the ids IsAnyCompressedTextureFormat accepts; another id is printed
    // as a number.
    if (family != nullptr)
        PrintConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
    else
        PrintConsole("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n", format);
}
