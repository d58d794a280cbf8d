// The per-camera, per-renderer block a particle geometry job draws with: matrices, the
// screen-size clamp, the texture-sheet layout, quad axes and normal blend, filled half on the
// main thread (what only it may read) and half on the job; and the copy of the renderer's
// settings the job keeps.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Mesh;

enum ParticleRenderMode : uint16_t
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontal = 2,
    kParticleRenderVertical = 3,
    kParticleRenderMesh = 4,
};

enum ParticleRenderAlignment : int32_t
{
    kParticleAlignView = 0,
    kParticleAlignWorld = 1,
    kParticleAlignLocal = 2,
};

enum : uint32_t
{
    kParticleSheetTilesMask = 0x3FFF,
    kParticleSheetTilesYShift = 14,
    kParticleSheetChannelShift = 28,
    // Texture coordinates 0 show the current frame; the tangent's first two the next one.
    kParticleSheetChannel0 = 1u << 28,
    kParticleSheetChannel1 = 1u << 29,
};

struct ParticleRenderParams
{
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    Matrix4x4f simulationToWorld;
    Matrix4x4f simulationToCamera;
    Matrix4x4f emitterRotation;
    Vector3f cameraVelocity;
    uint32_t textureSheetInfo = 0;
    // Camera-space z of a simulation-space point (x, y, z, 1).
    float depthRow[4] = {};
    float minSizeSlope = 0.0f;
    float maxSizeSlope = 0.0f;
    float minSizeOffset = 0.0f;
    float maxSizeOffset = 0.0f;
    float frameCount = 1.0f;
    float invTilesX = 1.0f;
    float invTilesY = 1.0f;
    Vector3f axisRight;
    Vector3f axisUp;
    float normalBend = 0.0f;
    Vector3f normalBase;
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    bool uniformRotation = false;
    bool moveWithTransform = false;
};

struct ParticleRendererSettings
{
    uint16_t renderMode = kParticleRenderBillboard;
    uint16_t sortMode = 0;
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    float normalDirection = 1.0f;
    int32_t renderAlignment = kParticleAlignView;
    Vector3f pivot = Vector3f(0.0f, 0.0f, 0.0f);
    float largestMeshExtent = 0.0f;
    Mesh* meshes[4] = {};
};

// The screen-size clamp of a camera: (minimum, maximum) as (slope, offset) pairs; orthographic
// cameras get offsets, perspective ones slopes over the far distance. Results that are not
// finite become the largest float (minimum) and the smallest normal float (maximum).
struct ParticleSizeClamp
{
    float minSlope = 0.0f;
    float maxSlope = 0.0f;
    float minOffset = 0.0f;
    float maxOffset = 0.0f;
};
ParticleSizeClamp ComputeParticleSizeClamp(bool orthographic, float farWidth, float farClip, float minSize, float maxSize);
