// A ray: origin then direction. The direction need not be unit length; distances along the ray
// are in units of its length.
#pragma once

#include "Runtime/Math/Vector3.h"

struct Ray
{
    Vector3f origin;
    Vector3f direction;

    constexpr Ray() = default;
    constexpr Ray(const Vector3f& inOrigin, const Vector3f& inDirection) : origin(inOrigin), direction(inDirection) {}
    Vector3f GetPoint(float t) const { return origin + direction * t; }
};
