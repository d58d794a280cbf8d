// A sphere: centre then radius, four floats.
#pragma once

#include "Runtime/Math/Vector3.h"

struct Sphere
{
    Vector3f center;
    float radius = 0.0f;

    constexpr Sphere() = default;
    constexpr Sphere(const Vector3f& inCenter, float inRadius) : center(inCenter), radius(inRadius) {}
};
