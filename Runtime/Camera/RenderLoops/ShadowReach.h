// Where a directional light's shadow can fall on a receiver: each caster's box swept along the
// light until it has passed the receiver's box. A receiver no swept box meets gets no shadow at
// all, and only the screen rectangle of what the swept boxes share with it can be darkened; the
// forward loop draws the rest of a large receiver without the shadow lookup, which on a software
// rasterizer is the costliest part of shading a lit pixel.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;

struct ShadowReach
{
    // The casters drawn into the light's map, each grown by the map's filter reach.
    dynamic_array<AABB> casters{kMemTempJobAlloc};
    // The way the light travels (unit length).
    Vector3f direction{0.0f, 0.0f, 1.0f};
    bool known = false;
};

// The pixel rectangles of one receiver's draw: the part the shadow may fall on, and the parts
// around it that it cannot reach.
struct ShadowReachSplit
{
    GfxRectInt shadowed{};
    bool anyShadowed = false;
    GfxRectInt unshadowed[4] = {};
    int32_t unshadowedCount = 0;
};

// The part of the receiver's box that the caster's box passes through when swept along the light
// (grown to a box); false when the sweep never meets the receiver.
bool SweptCasterOverlap(const AABB& caster, const Vector3f& direction, const AABB& receiver, AABB& overlap);

// The receiver's parts in pixels of the viewport, through the camera's world-to-clip matrix and
// its near plane (normal along the view, points in front of it inside). False when the reach is
// unknown or the shadowed part covers the receiver's own rectangle: then it draws as one.
bool SplitReceiverByShadowReach(const ShadowReach& reach, const AABB& receiver, const Matrix4x4f& worldToClip,
                                const Plane& nearPlane, const GfxRectInt& viewport, ShadowReachSplit& split);
