// An axis-aligned box as its minimum and maximum corners; empty (min +inf, max -inf) until grown.
#pragma once

#include <limits>

#include "Runtime/Math/AABB.h"

struct MinMaxAABB
{
    Vector3f min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                 std::numeric_limits<float>::infinity()};
    Vector3f max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                 -std::numeric_limits<float>::infinity()};

    MinMaxAABB() = default;
    MinMaxAABB(const Vector3f& inMin, const Vector3f& inMax) : min(inMin), max(inMax) {}
    explicit MinMaxAABB(const AABB& box) : min(box.GetMin()), max(box.GetMax()) {}

    void Encapsulate(const Vector3f& point)
    {
        min = Min(min, point);
        max = Max(max, point);
    }
    AABB ToAABB() const { return AABB((min + max) * 0.5f, (max - min) * 0.5f); }
};
