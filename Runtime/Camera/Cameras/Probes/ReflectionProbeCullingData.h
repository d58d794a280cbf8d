// The frame's description of the reflection sources a camera may blend: the cube probes' boxes
// and records, the card probes' frames and records, and the default reflection pair. Cameras
// copy it into their shared scene at culling; the draws select from the copy.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Probes/ProbeRecords.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/dynamic_array.h"

struct ReflectionProbeCubeRecord
{
    TextureID texture = 0;
    Vector4f hdrDecode;
    Vector3f position;
    float boxProjection = 0.0f;
    int32_t importance = 0;
};
static_assert(sizeof(ReflectionProbeCubeRecord) == 40, "cube records are 40 bytes");

struct ReflectionProbeCardFrame
{
    Vector3f position;
    Vector3f forward;
};
static_assert(sizeof(ReflectionProbeCardFrame) == 24, "card frames are 24 bytes");

struct ReflectionProbeCardRecord
{
    // The axes divided by the probe's scale (at least 0.01).
    Vector3f right;
    Vector3f up;
    TextureID texture = 0;
    Vector4f hdrDecode;
};
static_assert(sizeof(ReflectionProbeCardRecord) == 44, "card records are 44 bytes");
static_assert(sizeof(AABB) == 24, "cube bounds are 24 bytes");

struct ReflectionProbeCullingData
{
    ReflectionProbeCullingData();

    dynamic_array<AABB> cubeBounds;
    dynamic_array<ReflectionProbeCubeRecord> cubeProbes;
    dynamic_array<ReflectionProbeCardFrame> cardFrames;
    dynamic_array<ReflectionProbeCardRecord> cardProbes;
    ReflectionProbeBlend defaultProbes;

    void CopyFrom(const ReflectionProbeCullingData& other);
};
