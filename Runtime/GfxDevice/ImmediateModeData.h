// The begin/end drawing emulation of one device: the open primitive, the current vertex and
// where vertices are written (the dynamic VBO or a vertex buffer of its own).
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"

struct ImmediateVertex
{
    float position[3];
    float normal[3];
    float color[4];
    float texCoords[4][3];
};
static_assert(sizeof(ImmediateVertex) == 88, "immediate vertices are 88 bytes");

enum : uint32_t
{
    kImmediateMaxVertices = 768,
    kImmediateBufferSize = kImmediateMaxVertices * sizeof(ImmediateVertex),
};

struct ImmediateModeData
{
    GfxDevice* device = nullptr;
    VertexInputBindings bindings;
    VertexInputBindings defaultBindings;
    VertexChannelLayout layout;
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* quadIndexBuffer = nullptr;
    // Null while no primitive is open.
    uint8_t* writePointer = nullptr;
    DynamicVBOChunkHandle chunk;
    ImmediateVertex current;
    ImmediateVertex stripContinuation;
    int32_t mode = kPrimitiveTriangles;
    int32_t vertexCount = 0;
    bool useDynamicVBO = false;

    void Init(GfxDevice& owner);
    void ResetCurrentVertex();
};

// Primitives drawn by `vertices` vertices of the immediate mode.
int32_t ImmediatePrimitiveCount(int32_t mode, int32_t vertices);
