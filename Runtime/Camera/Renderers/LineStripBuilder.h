// The camera-facing strip lines and trails draw: per position a pair of vertices offset sideways
// in camera space by half the width there, coloured by blending two colours or from five keys.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

struct MinMaxAABB;

// 24 bytes: position, colour, texture coordinate 0 (the static vertex format of mask 13).
struct LineVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u;
    float v;
};
static_assert(sizeof(LineVertex) == 24, "line vertices are 24 bytes");

enum : uint32_t
{
    kLineVertexChannelMask = 13,
    kLineVertexStride = 24,
    kLineColorKeyCount = 5,
};

struct LineParameters
{
    static constexpr uint32_t kFieldMetaFlags = 0x800;

    // Where the builder writes; null outside a job.
    LineVertex* m_Vertices = nullptr;
    // Grown by every input position when set.
    MinMaxAABB* m_Bounds = nullptr;
    // Evenly spaced at 0, 0.25, 0.5, 0.75 and 1.
    ColorRGBA32 m_ColorKeys[kLineColorKeyCount];
    ColorRGBA32 m_StartColor;
    ColorRGBA32 m_EndColor;
    Matrix4x4f m_WorldToCamera;
    Matrix4x4f m_CameraToWorld;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    bool m_UseColorKeys = false;

    static const char* GetTypeString() { return "LineParameters"; }
    // The stored part: the widths and the two colours.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(startWidth, "startWidth", kFieldMetaFlags);
        transfer.Transfer(endWidth, "endWidth", kFieldMetaFlags);
        transfer.Transfer(m_StartColor, "m_StartColor", kFieldMetaFlags);
        transfer.Transfer(m_EndColor, "m_EndColor", kFieldMetaFlags);
    }
};

// The keys at t in 0..1 with 8-bit fixed-point steps: a = ⌊t · 262143⌋, key a >> 16 blended
// towards the next by bits 8..15 of a over 256 (so t = 1 is key 3 blended 255/256 to key 4).
ColorRGBA32 InterpolateColorKeys(const ColorRGBA32 keys[kLineColorKeyCount], float t);

// Writes 2 × count vertices to params.m_Vertices; count ≥ 2. The strip is built in the space of
// m_WorldToCamera and its vertices taken back through m_CameraToWorld.
void BuildLineStripVertices(const LineParameters& params, const Vector3f* positions, int32_t count);
