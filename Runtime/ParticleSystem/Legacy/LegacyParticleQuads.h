// The legacy renderer's draw-time data and quad building: the per-node record, the texture-sheet
// rectangles and the four 36-byte vertices each particle becomes in one of six quad modes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRecords.h"
#include "Runtime/Utilities/dynamic_array.h"

enum ParticleQuadMode : int32_t
{
    kParticleQuadFaceCamera = 0,
    kParticleQuadStretchAheadOnScreen = 1,
    kParticleQuadFaceCameraSorted = 2,
    kParticleQuadStretchBehind = 3,
    kParticleQuadLieFlat = 4,
    kParticleQuadStandUpright = 5,
};

struct ParticleUVRect
{
    float u;
    float v;
    float width;
    float height;
};

// What a node carries from node writing to its draw. Named apart from the particle system's
// ParticleRenderData: two types of one name share their inline constructors at link time, and an
// unoptimised build constructed that 48-byte record with this one's, writing past it.
struct LegacyParticleRenderData
{
    Matrix4x4f localToWorld;
    Matrix4x4f worldToCamera;
    Vector3f cameraVelocity;
    Quaternionf cameraRotation;
    float sizeLimitSlope;
    float sizeLimitBase;
    float cameraVelocityScale;
    float velocityScale;
    float lengthScale;
    int32_t quadMode;
    int32_t frameTotal;
    uint8_t worldSpace;
    int32_t particleCount;
    const EmittedParticle* particles;
    int32_t uvRectCount;
    const ParticleUVRect* uvRects;
};

struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    uint32_t color;
    Vector2f uv;
};
static_assert(sizeof(LegacyParticleVertex) == 36, "the particle vertex format has a 36-byte stride");

// Frame i of an x × y sheet (frame 0 top left, left to right, then down); a 1 × 1 sheet and a
// table whose size would not fit give none. Tile counts below 1 count as 1.
void BuildLegacyUVRects(int32_t xTiles, int32_t yTiles, dynamic_array<ParticleUVRect>& rects);
// The rectangle count times cycles, truncated and saturated to the i32 range (NaN gives 0).
int32_t LegacyParticleFrameTotal(int32_t rectCount, float cycles);

// Four vertices per particle of the record into out (room for particleCount × 4). Modes outside
// 0–5 draw as FaceCamera.
void BuildParticleQuads(LegacyParticleVertex* out, const LegacyParticleRenderData& data);
