#include "Runtime/Graphics/TextureFormatSupport.h"

#include <atomic>

namespace texformatsupport
{
// Written by the device at creation on the main thread, read by the upload paths on the device
// thread: relaxed atomics keep those reads defined.
std::atomic<bool> s_Supported[kTexFormatTableCount] = {
    true, true, true, true, true, true, true, true, true, true, true,
    true, true, true, true, true, true, true, true, true, true, true,
};
} // namespace texformatsupport

bool IsTextureFormatSupportedByDevice(TextureFormat format)
{
    if (format < 0 || format >= kTexFormatTableCount)
        return false;
    return texformatsupport::s_Supported[format].load(std::memory_order_relaxed);
}

void SetTextureFormatSupportedByDevice(TextureFormat format, bool supported)
{
    if (format >= 0 && format < kTexFormatTableCount)
        texformatsupport::s_Supported[format].store(supported, std::memory_order_relaxed);
}

void ResetTextureFormatSupportToDefaults()
{
    for (TextureFormat format = 0; format < kTexFormatTableCount; ++format)
        SetTextureFormatSupportedByDevice(format, format <= kTexFormatPacked16);
}
