// What a sprite renderer's node carries and how it is drawn: the single-node draw writes one
// sprite into a dynamic-buffer chunk under the device's world matrix; the batch draw transforms
// many sprites to world space on job threads, in records of 64 sprites, into one chunk draw of
// at most 32767 vertices and 128 records.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"

class RenderNodeQueue;
class SharedSpriteRenderData;
struct PagedLinearAllocator;
struct RenderNode;
struct VertexInputBindings;

// The node's renderer data (in the node queue's pages); one reference on the geometry held.
struct SpriteNodeData
{
    SharedSpriteRenderData* shared;
    uint8_t flipX;
    uint8_t flipY;
    ColorRGBAf color;
};

// Batch limits: sprites per job record, records and vertices per draw.
enum : uint32_t
{
    kSpritesPerJobRecord = 64,
    kMaxSpriteJobRecords = 128,
    kMaxSpriteBatchVertices = 32767,
};

// Takes over the reference on shared (null draws nothing). Out of page memory the reference is
// released and the node keeps no record.
void AttachSpriteNodeData(RenderNode& node, PagedLinearAllocator& allocator, SharedSpriteRenderData* shared, bool flipX, bool flipY,
                          const ColorRGBAf& color);

// The static format for a pass: position, colour and uv, plus the normal and tangent it reads.
uint32_t GetSpriteChannelMaskForPass(uint32_t passChannels);
// The tint as written into the vertices: r, g and b to linear in linear colour space.
uint32_t SpriteVertexColor(const ColorRGBAf& color);

void DrawSpriteRendererNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh);
void DrawSpriteRendererBatch(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t* subMeshes, int32_t count,
                             const VertexInputBindings& pass);
void ReleaseSpriteRendererNode(RenderNode* nodes, uint32_t nodeIndex);
