/*
 * Records which channel feeds each program input slot and maps semantic names to channels.
 */
#include "Runtime/GfxDevice/VertexInputBindings.h"

#include <cstring>

void VertexInputBindings::Init()
{
    inputMask = 0;
    channelMask = 0;
    // Every byte becomes 0xff, which reads as -1 (no channel) in an int8_t.
    std::memset(channels, -1, sizeof(channels));
}

void VertexInputBindings::Bind(int32_t channel, int32_t inputSlot)
{
    if (inputSlot != kVertexInputNone)
    {
        // Binding channel 3 to slot 4 stores 3 in channels[4], then sets bit 4 of inputMask and
        // bit 3 of channelMask.
        channels[inputSlot] = static_cast<int8_t>(channel);
        inputMask |= 1u << inputSlot;
    }
    channelMask |= 1u << channel;
}

int32_t VertexChannelFromName(const char* name)
{
    static const char* const kSemanticNames[kVertexChannelCount] = {"VERTEX",    "NORMAL",    "COLOR",     "TEXCOORD",
                                                                    "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};
    char upper[16];
    size_t length = 0;
    for (; name[length] != '\0'; ++length)
    {
        // Leaves room for the terminator: up to 15 characters fit, and a longer name could match
        // no semantic anyway.
        if (length + 1 >= sizeof(upper))
            return kVertexChannelNone;
        const char c = name[length];
        upper[length] = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    }
    upper[length] = '\0';
    for (int32_t channel = 0; channel < kVertexChannelCount; ++channel)
        if (std::strcmp(upper, kSemanticNames[channel]) == 0)
            return channel;
    return kVertexChannelNone;
}
