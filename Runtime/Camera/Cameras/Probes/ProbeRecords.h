// What a draw receives of the probes: the record of one light-probe proxy volume, and the two
// reflection probes it blends with their weight.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// One light-probe proxy volume as the draw jobs read it.
struct ProbeVolumeRecord
{
    TextureID texture = 0;
    float value = 1.0f;
    Vector3f centre;
    Vector3f extents;
    Matrix4x4f worldToObject;
    bool flag = true;

    // The default 3D texture, value 1, centre 0, infinite extents, identity, flag set.
    void SetDefaults();
};

struct ReflectionProbeSlot
{
    Vector3f boxCentre;
    Vector3f boxExtents;
    TextureID texture = 0;
    Vector4f hdrDecode;
    // w: 1 for a box-projected probe, else 0.
    Vector4f position;
};
static_assert(sizeof(ReflectionProbeSlot) == 60, "blend records are 60 bytes");

// The two probes a draw blends and the first one's weight; all zero when constructed.
struct ReflectionProbeBlend
{
    ReflectionProbeSlot probes[2];
    float blend = 0.0f;

    // Both probes the black cube with zero boxes and decode values, blend 0.
    static ReflectionProbeBlend MakeEmpty();
    bool operator==(const ReflectionProbeBlend& other) const;
    bool operator!=(const ReflectionProbeBlend& other) const { return !(*this == other); }
};

