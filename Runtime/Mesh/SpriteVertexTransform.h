// Sprite vertices (20 bytes: position, two texture coordinates) written into a dynamic buffer: transformed
// by a matrix, tinted by one packed colour, with the normal and tangent the pass reads taken from
// the matrix, and the sprite's indices rebased onto the vertices already in the buffer.
#pragma once

#include <cstdint>

class Matrix4x4f;

// Bytes per output vertex for a channel mask: 52 with normal and tangent, 36 with a normal, 24.
uint32_t GetSpriteOutputStride(uint32_t channelMask);

// Output per vertex: position, [normal −column 2], colour, uv, [tangent (column 0, −1)]. A
// tangent is written only with a normal (the mask's bits 1 and 7).
void TransformSpriteVertices(void* destination, const void* vertices, uint32_t vertexCount, const Matrix4x4f& matrix,
                             uint32_t color, uint32_t channelMask);

// Writes the vertices at the vertex cursor and the indices plus indexBase at the index cursor,
// and moves both cursors past what was written.
void AppendSpriteVertices(uint8_t*& vertexCursor, uint16_t*& indexCursor, uint32_t channelMask, const Matrix4x4f& matrix,
                          const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                          uint32_t color, uint32_t indexBase);
