// A plane n·p + d = 0; a point is inside when n·p + d >= 0. Arrays of planes are contiguous
// records of four floats.
#pragma once

#include "Runtime/Math/Vector3.h"

struct Plane
{
    Vector3f normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}

    float GetDistanceToPoint(const Vector3f& point) const { return Dot(normal, point) + distance; }
    // Divides the four values by the normal's length.
    void NormalizeByNormalLength()
    {
        const float inverse = 1.0f / Magnitude(normal);
        normal *= inverse;
        distance *= inverse;
    }
};

static_assert(sizeof(Plane) == 16, "planes are four floats");
