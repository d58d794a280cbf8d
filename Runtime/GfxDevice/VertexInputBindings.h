// Vertex channels (where data sits in the buffers) and program input slots (what a program
// reads), and the record that says which channel feeds which slot.
#pragma once

#include <cstdint>

enum VertexChannel : int32_t
{
    kVertexChannelNone = -1,
    kVertexChannelPosition = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelTexCoord0 = 3,
    kVertexChannelTexCoord1 = 4,
    kVertexChannelTexCoord2 = 5,
    kVertexChannelTexCoord3 = 6,
    kVertexChannelTangent = 7,
    kVertexChannelCount = 8,
};

enum VertexInputSlot : int32_t
{
    kVertexInputNone = -1,
    kVertexInputPosition = 0,
    kVertexInputColor = 1,
    kVertexInputNormal = 2,
    kVertexInputTexCoord0 = 4,
    kVertexInputGeneric0 = 12,
    kVertexInputCount = 28,
};

struct VertexInputBindings
{
    uint32_t inputMask;
    uint32_t channelMask;
    int8_t channels[kVertexInputCount];

    void Init();
    // A slot of -1 only adds the channel to the channel mask.
    void Bind(int32_t channel, int32_t inputSlot);
};
static_assert(sizeof(VertexInputBindings) == 36, "input bindings are 36 bytes");

// One channel of a layout: stream, byte offset, component format (0 float), dimension
// (0 absent).
struct ChannelInfo
{
    uint8_t stream;
    uint8_t offset;
    uint8_t format;
    uint8_t dimension;
};

// The cache key of a vertex declaration, compared as bytes.
struct VertexChannelLayout
{
    ChannelInfo channels[kVertexChannelCount];
};
static_assert(sizeof(VertexChannelLayout) == 32, "channel layouts are 32 bytes");

// The channel of a shader semantic name, compared in upper case; -1 for any other name.
int32_t VertexChannelFromName(const char* name);
