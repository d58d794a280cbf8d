// Convex polygon clipping against planes, and the two light and shadow constructions built on
// it. Polygon lists keep their vertices back to back with one count byte per polygon, so a
// polygon has at most 255 vertices.
#pragma once

#include <cstdint>

#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;

// Clips n vertices against the plane (a vertex on the plane is inside) into out; each crossing
// point is also appended to cap (capCount grows). out must hold 2n vertices and the cap 255;
// emission stops at 255 vertices. False, with outCount 0, when nothing is left or n <= 2.
bool ClipPolygonAgainstPlane(uint8_t n, const Vector3f* vertices, const Plane& plane, Vector3f* out, uint8_t& outCount,
                             Vector3f* cap, uint8_t& capCount);

// Clips each polygon against the plane, projects what is left through the world-to-clip matrix
// (with divide) and grows the bounds, whose x and y end clamped to -1..1.
void ProjectClippedPolygonsBounds(const uint8_t* vertexCounts, uint8_t polygonCount, const Vector3f* vertices,
                                  const Plane& plane, const Matrix4x4f& worldToClip, MinMaxAABB& bounds);

// The slice's faces clipped to the scene bounds, then each surviving vertex and the point where
// a ray from it away from the light (direction -lightDirection) leaves the bounds.
void ClipFrustumAndExtrudeTowardLight(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& sceneBounds,
                                      dynamic_array<Vector3f>& out);
