// Writes a batching pass's transformed vertices (60 bytes each: position, normal, colour,
// uv0, uv1, tangent) and its 16-bit indices, re-based to each sub-batch, into mapped buffers.
#pragma once

#include <cstdint>

struct CanvasInstructionSet;

enum : uint32_t
{
    kCanvasVertexStride = 60,
    // Position, normal, colour, uv0, uv1 and tangent.
    kCanvasVertexChannelMask = 0x9F,
};

// The geometry-job function: userData is the device's GeometryJobData for the pass.
void CanvasWriteGeometryJob(void* geometryJobData);
// Writes every active draw item that fits the room given (in vertices and indices); nothing
// when either pointer is null.
void CanvasWriteGeometry(const CanvasInstructionSet& set, uint8_t* vertices, uint32_t vertexRoom, uint16_t* indices, uint32_t indexRoom);
