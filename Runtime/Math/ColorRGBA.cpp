/*
 * Converts colours between float channels and bytes, clamping first so that large floats cannot
 * wrap.
 */
#include "Runtime/Math/ColorRGBA.h"

namespace
{
uint8_t ChannelToByte(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c > 1.0f)
        return 255;
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, not 127.
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}
}

ColorRGBA32 ColorToRGBA32(const ColorRGBAf& color)
{
    return ColorRGBA32(ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b), ChannelToByte(color.a));
}

ColorRGBAf RGBA32ToColor(const ColorRGBA32& color)
{
    return ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}
