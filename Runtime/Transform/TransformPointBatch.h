// Several points carried from world space into one slot's space with a single walk from the
// root: each result is exactly TransformHierarchy::WorldToLocalPoint's for its point.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

struct TransformHierarchy;

// out may be points.
void WorldToLocalPoints(const TransformHierarchy& hierarchy, uint32_t slot, const Vector3f* points, Vector3f* out, uint32_t count);
