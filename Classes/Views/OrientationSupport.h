// Interface orientation codes and their rotation transforms: 1 portrait, 2 portrait upside
// down, 3 and 4 the two landscapes, 0 unknown. A code from outside above 4 counts as portrait.
#pragma once

#include <cstdint>

// A 2D affine transform (x' = a x + c y + tx, y' = b x + d y + ty).
struct ShellAffineTransform
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;
};

int32_t ClampOrientation(int32_t code);
// Bit c of a controller's supported mask.
int32_t OrientationMask(int32_t code);
// A half turn for 2, a quarter turn each way for 3 and 4, the identity otherwise.
ShellAffineTransform RotationTransformOfOrientation(int32_t code);
ShellAffineTransform ConcatTransforms(const ShellAffineTransform& first, const ShellAffineTransform& second);
ShellAffineTransform InvertTransform(const ShellAffineTransform& transform);
// The inverse of from's rotation followed by to's.
ShellAffineTransform TransformFromOrientation(int32_t from, int32_t to);
// The code turned by the transform's angle, which must be a multiple of 90 degrees.
int32_t OrientationAfterTransform(int32_t code, const ShellAffineTransform& transform);
