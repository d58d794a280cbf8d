// Where rays, moving circles and points meet the 2D colliders of the world. Every query sees a
// collider through its fixtures and filters them the same way: triggers (unless queries hit
// them), the ignored collider, the layer mask and the depth range on the collider's world z.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Collider2D;

// The engine form of the managed 2D hit record (40 bytes).
struct RaycastHit2D
{
    // Ray hits: the hit point; circle casts: the circle's centre at the time of impact.
    Vector2f centroid;
    Vector2f point;
    // From the collider towards the caster; (0, 0) for a zero-length ray that starts inside.
    Vector2f normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};
static_assert(sizeof(RaycastHit2D) == 40, "the managed 2D hit record is 40 bytes");

// A length of the infinite distance; fractions of such queries are scaled back by it.
constexpr float kQuery2DInfiniteLength = 100000.0f;

namespace PhysicsQuery2D
{
// Flags bit 0: colliders containing the origin are reported even when the settings say not to.
// Hits are sorted by fraction; at most maxResults are written.
int32_t Raycast(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask, const Collider2D* ignored,
                uint32_t flags, RaycastHit2D* results, int32_t maxResults, float distance, float minDepth, float maxDepth);
// A 3D ray through the stacked 2D layers, nearest layer first; each hit's point is where the
// ray meets its collider's z, its distance and fraction the ray parameter there over the length.
int32_t GetRayIntersection(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, const Collider2D* ignored,
                           dynamic_array<RaycastHit2D>& results, float distance);
// Flags bit 0: with an ignored collider, every fixture of its body is ignored too.
int32_t CircleCast(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask, const Collider2D* ignored,
                   uint32_t flags, RaycastHit2D* results, int32_t maxResults, float radius, float distance,
                   float minDepth, float maxDepth);
// The colliders containing the point, lowest z first.
Collider2D* OverlapPoint(const Vector2f& point, uint32_t layerMask, const Collider2D* ignored, float minDepth, float maxDepth);
int32_t OverlapPointAll(const Vector2f& point, uint32_t layerMask, const Collider2D* ignored,
                        dynamic_array<Collider2D*>& results, float minDepth, float maxDepth);
// The world z of the collider's transform, the depth the queries compare.
float ColliderDepth(const Collider2D& collider);
}
