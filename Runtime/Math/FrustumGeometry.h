// Frustum planes and corners, frustum slices and their bounding spheres, spot-light pyramids.
// Pure functions; safe on any thread.
#pragma once

#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Sphere.h"

class Matrix4x4f;

enum FrustumPlaneIndex
{
    kFrustumPlaneLeft = 0,
    kFrustumPlaneRight = 1,
    kFrustumPlaneBottom = 2,
    kFrustumPlaneTop = 3,
    kFrustumPlaneNear = 4,
    kFrustumPlaneFar = 5,
    kFrustumPlaneCount = 6,
};

// The six planes of a (world-to-clip) matrix with rows r0..r3: left r3 + r0, right r3 - r0,
// bottom r3 + r1, top r3 - r1, near r3 + r2, far r3 - r2, each divided by its normal's length.
void ExtractFrustumPlanes(const Matrix4x4f& matrix, Plane planes[kFrustumPlaneCount]);

// The clip-space cube's corners (min/max order, near face first) through the clip-to-world
// matrix with perspective divide; a corner whose |w| <= 1e-7 is (0, 0, 0).
void CalculateFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8]);
// Corners of the part of the frustum between the fractions near and far along its edges.
void CalculateFrustumSliceCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8]);
// The apex (the matrix's translation), then the four base corners at distance s with half-size s / ratio.
void CalculateSpotPyramidCorners(const Matrix4x4f& matrix, float distance, float ratio, Vector3f out[5]);
// A sphere around a slice, from its corners 0, 3, 5 and 7.
Sphere CalculateFrustumSliceBoundingSphere(const Vector3f corners[8]);
// Four coplanar points give non-finite values.
Sphere CalculateSphereThroughFourPoints(const Vector3f points[4]);
