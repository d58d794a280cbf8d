// The hit record of 3D ray casts, as the ray-cast interface hands it out: where and on what the
// ray met a shape.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Collider;

struct RaycastHit
{
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    // The source triangle hit on a triangle mesh; -1 on other shapes.
    int32_t faceID = -1;
    float distance = 0.0f;
    Vector2f uv = Vector2f(0.0f, 0.0f);
    Collider* collider = nullptr;
};
