/*
 * Finds which pixels of a receiver a directional light's casters can darken, so that the rest can
 * be drawn without shadow lookups. SplitReceiverByShadowReach projects the receiver to a pixel
 * rectangle, sweeps each caster along the light with SweptCasterOverlap, and projects what the
 * sweep shares with the receiver. Those rectangles grow into one, and the receiver's remaining
 * area is cut into up to four rectangles around it. Each step errs on the large side, so a pixel
 * may be called shadowed needlessly.
 */
#include "Runtime/Camera/RenderLoops/ShadowReach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/PolygonClipping.h"

namespace shadowreach
{
// Corner k of GetAABBCorners takes the maximum on x, y, z by bits 0, 1, 2: the six faces as quads.
constexpr uint8_t kBoxFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};

// A rectangle with right and top exclusive. The defaults are inverted, so a new one is empty and
// the first Grow simply takes over the other's edges.
struct PixelBounds
{
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t bottom = std::numeric_limits<int32_t>::max();
    int32_t right = std::numeric_limits<int32_t>::min();
    int32_t top = std::numeric_limits<int32_t>::min();

    bool IsEmpty() const { return left >= right || bottom >= top; }
    void Grow(const PixelBounds& other)
    {
        left = std::min(left, other.left);
        bottom = std::min(bottom, other.bottom);
        right = std::max(right, other.right);
        top = std::max(top, other.top);
    }
    // Clipping against a rectangle that lies apart leaves the edges crossed, which IsEmpty
    // reports; no separate test is needed.
    void Clip(const PixelBounds& other)
    {
        left = std::max(left, other.left);
        bottom = std::max(bottom, other.bottom);
        right = std::min(right, other.right);
        top = std::min(top, other.top);
    }
    bool Holds(const PixelBounds& other) const
    {
        return left <= other.left && bottom <= other.bottom && right >= other.right && top >= other.top;
    }
    // Call this on non-empty bounds: with the default edges the subtraction would overflow.
    GfxRectInt Rect() const { return GfxRectInt{left, bottom, right - left, top - bottom}; }
};

// The pixels the box's part in front of the near plane can cover, a pixel wider on every side
// than its projection so that no pixel centre on its edge is missed; empty when all of it is behind.
PixelBounds ProjectBox(const AABB& box, const Matrix4x4f& worldToClip, const Plane& nearPlane, const GfxRectInt& viewport)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    Vector3f vertices[24];
    uint8_t counts[6];
    for (int32_t face = 0; face < 6; ++face)
    {
        for (int32_t v = 0; v < 4; ++v)
            vertices[face * 4 + v] = corners[kBoxFaces[face][v]];
        counts[face] = 4;
    }
    MinMaxAABB bounds;
    ProjectClippedPolygonsBounds(counts, 6, vertices, nearPlane, worldToClip, bounds);
    PixelBounds pixels;
    // The negated form also catches NaN, for which both comparisons are false, besides the
    // inverted bounds of a box with nothing in front of the near plane.
    if (!(bounds.min.x <= bounds.max.x && bounds.min.y <= bounds.max.y))
        return pixels;
    // Clip coordinates from -1 to 1 map onto the viewport. With x 0 and width 800, bounds from
    // -0.5 to 0.5 give pixels 200 to 600, widened to 199 and 601.
    pixels.left = viewport.x + int32_t(std::floor((bounds.min.x + 1.0f) * 0.5f * float(viewport.width))) - 1;
    pixels.bottom = viewport.y + int32_t(std::floor((bounds.min.y + 1.0f) * 0.5f * float(viewport.height))) - 1;
    pixels.right = viewport.x + int32_t(std::ceil((bounds.max.x + 1.0f) * 0.5f * float(viewport.width))) + 1;
    pixels.top = viewport.y + int32_t(std::ceil((bounds.max.y + 1.0f) * 0.5f * float(viewport.height))) + 1;
    PixelBounds whole;
    whole.left = viewport.x;
    whole.bottom = viewport.y;
    whole.right = viewport.x + viewport.width;
    whole.top = viewport.y + viewport.height;
    pixels.Clip(whole);
    return pixels;
}
} // namespace shadowreach

// Works like a ray and slab test on moving boxes. For a caster at x 0 to 1, a receiver at x 5 to 8
// and light along +x, the boxes touch from t = 4 to t = 8. The caster covers x 4 to 9 in that
// time, which is cut to the receiver's 5 to 8.
bool SweptCasterOverlap(const AABB& caster, const Vector3f& direction, const AABB& receiver, AABB& overlap)
{
    const Vector3f casterMin = caster.GetMin(), casterMax = caster.GetMax();
    const Vector3f receiverMin = receiver.GetMin(), receiverMax = receiver.GetMax();
    // The sweep distances t >= 0 at which the moved caster overlaps the receiver on every axis.
    float first = 0.0f, last = std::numeric_limits<float>::infinity();
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        const float d = direction[axis];
        // Along an axis with almost no movement the division would blow up. The boxes must already
        // overlap there, or they never will.
        if (std::fabs(d) < 1e-6f)
        {
            if (casterMax[axis] < receiverMin[axis] || casterMin[axis] > receiverMax[axis])
                return false;
            continue;
        }
        float enter = (receiverMin[axis] - casterMax[axis]) / d;
        float leave = (receiverMax[axis] - casterMin[axis]) / d;
        // A negative direction component swaps the order in which the two faces are reached.
        if (enter > leave)
            std::swap(enter, leave);
        first = std::max(first, enter);
        last = std::min(last, leave);
        // Since first starts at 0, this also rejects a receiver behind the caster, whose leave
        // distance is negative.
        if (first > last)
            return false;
    }
    // The movement is a straight line, so a box around its two ends holds everything between. A
    // unit direction has at least one axis past the 1e-6 test, which makes last finite; a zero
    // direction would leave it infinite.
    MinMaxAABB swept(casterMin + direction * first, casterMax + direction * first);
    swept.Encapsulate(casterMin + direction * last);
    swept.Encapsulate(casterMax + direction * last);
    const Vector3f low(std::max(swept.min.x, receiverMin.x), std::max(swept.min.y, receiverMin.y), std::max(swept.min.z, receiverMin.z));
    const Vector3f high(std::min(swept.max.x, receiverMax.x), std::min(swept.max.y, receiverMax.y), std::min(swept.max.z, receiverMax.z));
    // Where the boxes just touch, rounding can put high slightly below low; the inner max turns
    // that into a flat box, not an inverted one.
    overlap = AABB::FromMinMax(low, Vector3f(std::max(low.x, high.x), std::max(low.y, high.y), std::max(low.z, high.z)));
    return true;
}

bool SplitReceiverByShadowReach(const ShadowReach& reach, const AABB& receiver, const Matrix4x4f& worldToClip,
                                const Plane& nearPlane, const GfxRectInt& viewport, ShadowReachSplit& split)
{
    using namespace shadowreach;
    // The result is cleared first and filled only on the paths that return true, so after false it
    // holds no rectangles.
    split = ShadowReachSplit();
    if (!reach.known)
        return false;
    const PixelBounds own = ProjectBox(receiver, worldToClip, nearPlane, viewport);
    if (own.IsEmpty())
        return false;
    PixelBounds shadowed;
    for (const AABB& caster : reach.casters)
    {
        AABB overlap;
        if (!SweptCasterOverlap(caster, reach.direction, receiver, overlap))
            continue;
        PixelBounds pixels = ProjectBox(overlap, worldToClip, nearPlane, viewport);
        // The extra pixel on each side can reach past the receiver's own rectangle, and pixels
        // outside it must not count as covered.
        pixels.Clip(own);
        if (pixels.IsEmpty())
            continue;
        shadowed.Grow(pixels);
        // The union has reached the receiver's full rectangle, so more casters cannot change the
        // answer and a split would gain nothing.
        if (shadowed.Holds(own))
            return false;
    }
    // No shadow reaches the receiver. The unshadowed list stays empty here too, so this case is
    // told by anyShadowed being false, not by the rectangle count.
    if (shadowed.IsEmpty())
        return true;
    split.anyShadowed = true;
    split.shadowed = shadowed.Rect();
    // Bands above and below across the receiver's width, then the sides between them.
    PixelBounds parts[4] = {own, own, own, own};
    // With the receiver at 0 to 100 both ways and the shadow at x 20 to 60, y 30 to 50, the parts
    // are y 50 to 100, y 0 to 30, and between them x 0 to 20 and x 60 to 100. They do not overlap,
    // so no pixel is drawn twice.
    parts[0].bottom = shadowed.top;
    parts[1].top = shadowed.bottom;
    parts[2].bottom = parts[3].bottom = shadowed.bottom;
    parts[2].top = parts[3].top = shadowed.top;
    parts[2].right = shadowed.left;
    parts[3].left = shadowed.right;
    for (const PixelBounds& part : parts)
        if (!part.IsEmpty())
            split.unshadowed[split.unshadowedCount++] = part.Rect();
    return true;
}
