// The per-object built-in matrices a program may declare, by their index in the instance-matrix
// table: 0 projection × world-view, 1 world-view, 2 world, 3 inverse world, 4 transposed
// world-view, 5 transposed inverse world-view.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

Matrix4x4f ComputeBuiltinInstanceMatrix(int32_t index, const Matrix4x4f& projection, const Matrix4x4f& world, const Matrix4x4f& worldView);
