// A camera's visible halos copied into batches of 64 (so the vertex jobs never read the
// manager), and the 21-vertex strip of each: a view-facing fan of eight triangles around a
// centre pushed away from the camera, with degenerate ends that join consecutive halos.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Lighting/HaloManager.h"
#include "Runtime/Math/Matrix4x4.h"

enum : uint32_t
{
    kHaloBatchSize = 64,
    kHaloVerticesPerHalo = 21,
    kHaloVertexStride = 24,
};

struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(HaloVertex) == kHaloVertexStride, "position, colour and one texture coordinate");

struct HaloBatch
{
    struct Halo
    {
        Vector3f position;
        ColorRGBA32 color;
        float size;
        // The view depth: negative in front of the camera.
        float depth;
    };
    Vector3f cameraPosition;
    bool linearColorSpace = false;
    uint32_t count = 0;
    Halo halos[kHaloBatchSize];
};

// Appends the halos wholly in front of the camera (depth <= -size) on a layer it draws.
void CollectHaloBatches(const dynamic_array<HaloEntry>& halos, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                        bool linearColorSpace, dynamic_array<HaloBatch>& batches);
// Fades out within twice the size of the camera; converted to linear for a linear colour space.
ColorRGBA32 HaloVertexColor(ColorRGBA32 color, float depth, float size, bool linearColorSpace);
// Writes 21 vertices per halo of the batch.
void GenerateHaloVertices(const HaloBatch& batch, HaloVertex* out);
