/*
 * Cuts convex polygons with planes, edge by edge, and builds two results on that: the projected
 * bounds of a polygon set, and a point list of frustum faces clipped to a box together with their
 * extruded points. A single-polygon clipper does the cutting and also gathers the crossing points.
 * The box clip runs one plane per pass between two stack buffers, swapping source and target, and
 * turns the crossing points of a pass into a new face. Counts are bytes, so the limits here keep
 * every write inside fixed arrays.
 */
#include "Runtime/Math/PolygonClipping.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/RayGeometry.h"

namespace
{
constexpr int kClipMaxVertices = 256;
constexpr int kClipMaxPolygons = 128;
constexpr uint8_t kClipMaxCount = 255;

// A list of polygons in the stack buffers of one clipping pass.
struct ClipPolygonList
{
    // Polygons lie back to back with no stored offsets: polygon i starts at the sum of the counts
    // before it, so counts and vertices must be walked together.
    Vector3f vertices[kClipMaxVertices * 2];
    uint8_t counts[kClipMaxPolygons];
    int polygonCount = 0;
    int vertexCount = 0;

    void Clear()
    {
        polygonCount = 0;
        vertexCount = 0;
    }
    // Room for one more polygon of n vertices clipped once (at most 2n).
    bool HasRoomFor(int n) const { return polygonCount < kClipMaxPolygons && vertexCount + 2 * n <= kClipMaxVertices * 2; }
    // Does no bounds check; call HasRoomFor first unless the size is known to fit, as with the six
    // starting quads (24 vertices).
    void Add(const Vector3f* points, uint8_t n)
    {
        std::copy(points, points + n, vertices + vertexCount);
        counts[polygonCount++] = n;
        vertexCount += n;
    }
};

// Clips every polygon of the source into the target and collects the cap points of the pass.
void ClipPolygonListAgainstPlane(const ClipPolygonList& source, const Plane& plane, ClipPolygonList& target, Vector3f* cap,
                                 uint8_t& capCount)
{
    target.Clear();
    int first = 0;
    for (int i = 0; i < source.polygonCount; ++i)
    {
        const uint8_t n = source.counts[i];
        // A polygon that might not fit ends the pass, so it and the ones after it are left out
        // rather than overrunning the buffer.
        if (!target.HasRoomFor(n))
            break;
        uint8_t outCount = 0;
        // The clipper writes straight into the free tail of the target. The polygon only becomes
        // part of the list when its count is added below, so one that is cut away entirely leaves
        // no entry.
        if (ClipPolygonAgainstPlane(n, source.vertices + first, plane, target.vertices + target.vertexCount, outCount, cap,
                                    capCount))
        {
            target.counts[target.polygonCount++] = outCount;
            target.vertexCount += outCount;
        }
        // Advances by the source count, not the clipped one, and also when the polygon vanished;
        // otherwise later polygons would read the wrong vertices.
        first += n;
    }
}

// Slab test of P + t·(-L), t in [0, 1e30], axes z, y, x; the exit parameter on a hit.
bool ClipRayExitsBox(const Vector3f& p, const Vector3f& l, const MinMaxAABB& box, float& exit)
{
    float tMin = 0.0f;
    float tMax = 1e30f;
    for (int axis = 2; axis >= 0; --axis)
    {
        // The ray runs parallel to this slab: dividing would blow up, and it can only hit if the
        // start already lies between the two faces.
        if (std::fabs(l[axis]) <= 1e-10f)
        {
            if (p[axis] < box.min[axis] || p[axis] > box.max[axis])
                return false;
            continue;
        }
        const float direction = -l[axis];
        float t1 = (box.min[axis] - p[axis]) / direction;
        float t2 = (box.max[axis] - p[axis]) / direction;
        // A negative direction reaches the max face first, so the pair is ordered into entry and
        // exit. With p = 2, l = -1 and a slab 0..10, direction is 1, t1 = -2 and t2 = 8; tMin
        // stays 0 and the exit is 8.
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    exit = tMax;
    return true;
}
}

// Sutherland-Hodgman step for one plane. outCount is reset but capCount is not, so the caller must
// zero it before the first polygon whose crossings it wants. out must not overlap vertices, which
// are still read while out is written.
bool ClipPolygonAgainstPlane(uint8_t n, const Vector3f* vertices, const Plane& plane, Vector3f* out, uint8_t& outCount,
                             Vector3f* cap, uint8_t& capCount)
{
    outCount = 0;
    if (n <= 2)
        return false;
    auto emit = [&out, &outCount](const Vector3f& point) {
        if (outCount < kClipMaxCount)
            out[outCount++] = point;
    };
    auto crossing = [&](const Vector3f& a, const Vector3f& b) {
        Vector3f point;
        if (!IntersectSegmentPlane(a, b, plane, point))
            return;
        emit(point);
        if (capCount < kClipMaxCount)
            cap[capCount++] = point;
    };
    for (uint8_t j = 0; j < n; ++j)
    {
        const Vector3f& a = vertices[j];
        const Vector3f& b = vertices[(j + 1) % n];
        const bool aOutside = plane.GetDistanceToPoint(a) < 0.0f;
        const bool bOutside = plane.GetDistanceToPoint(b) < 0.0f;
        // Each edge emits its end point, never its start, so a kept vertex appears once. A square
        // with two neighbouring corners outside gives 1 (in-in) + 1 (in-out) + 0 (out-out) + 2
        // (out-in) = 4 vertices.
        if (!aOutside && !bOutside)
            emit(b);
        else if (!aOutside)
            crossing(a, b);
        else if (!bOutside)
        {
            crossing(a, b);
            emit(b);
        }
    }
    return outCount != 0;
}

void ProjectClippedPolygonsBounds(const uint8_t* vertexCounts, uint8_t polygonCount, const Vector3f* vertices,
                                  const Plane& plane, const Matrix4x4f& worldToClip, MinMaxAABB& bounds)
{
    Vector3f clipped[kClipMaxCount * 2];
    Vector3f cap[kClipMaxCount];
    int first = 0;
    for (uint8_t i = 0; i < polygonCount; ++i)
    {
        uint8_t count = 0;
        uint8_t capCount = 0;
        // The return value can be ignored because a polygon with nothing left has count 0 and
        // skips the loop. The cap is only scratch space here.
        ClipPolygonAgainstPlane(vertexCounts[i], vertices + first, plane, clipped, count, cap, capCount);
        first += vertexCounts[i];
        for (uint8_t v = 0; v < count; ++v)
        {
            const Vector3f& p = clipped[v];
            const float w = worldToClip.Get(3, 0) * p.x + worldToClip.Get(3, 1) * p.y + worldToClip.Get(3, 2) * p.z +
                            worldToClip.Get(3, 3);
            // A point with w almost 0 cannot be divided, so it contributes the zero vector
            // instead.
            bounds.Encapsulate(std::fabs(w) > 1e-7f ? worldToClip.MultiplyPoint3(p) / w : Vector3f::zero);
        }
    }
    // Only x and y are limited to the clip range; z keeps its full extent.
    bounds.min.x = std::max(bounds.min.x, -1.0f);
    bounds.min.y = std::max(bounds.min.y, -1.0f);
    bounds.max.x = std::min(bounds.max.x, 1.0f);
    bounds.max.y = std::min(bounds.max.y, 1.0f);
}

void ClipFrustumAndExtrudeTowardLight(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                                      dynamic_array<Vector3f>& out)
{
    // Corners 0-3 form one end and 4-7 the other, with corner i joined to i + 4; callers must pass
    // them in that order.
    static const uint8_t kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    // The normals point into the box. With box.min.y = -2 the first plane is y + 2 >= 0, so y = -2
    // counts as inside.
    const Plane planes[6] = {
        Plane(0, 1, 0, -box.min.y), Plane(0, -1, 0, box.max.y), Plane(1, 0, 0, -box.min.x),
        Plane(-1, 0, 0, box.max.x), Plane(0, 0, 1, -box.min.z), Plane(0, 0, -1, box.max.z),
    };
    ClipPolygonList lists[2];
    for (const uint8_t(&face)[4] : kFaces)
    {
        const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        lists[0].Add(quad, 4);
    }
    int current = 0;
    for (int pass = 0; pass < 6; ++pass)
    {
        Vector3f cap[kClipMaxCount];
        uint8_t capCount = 0;
        ClipPolygonList& target = lists[1 - current];
        ClipPolygonListAgainstPlane(lists[current], planes[pass], target, cap, capCount);
        // Swapped before the empty check so that current names the list just written, also when
        // the loop breaks.
        current = 1 - current;
        if (target.polygonCount == 0)
            break;
        // The cap becomes a face so that the remaining planes cut it too. After the last plane it
        // would add nothing, since its points are already vertices of the clipped faces.
        if (pass < 5 && capCount > 0 && target.HasRoomFor(capCount))
            target.Add(cap, capCount);
    }
    const ClipPolygonList& survivors = lists[current];
    if (survivors.polygonCount == 0)
        return;
    // Upper bound of one vertex plus one exit point each; a frustum wholly inside the box has 6
    // quads, 24 vertices and room for 48. Results are appended to what out already holds.
    out.reserve(out.size() + 2 * size_t(survivors.vertexCount));
    for (int v = 0; v < survivors.vertexCount; ++v)
    {
        const Vector3f& p = survivors.vertices[v];
        out.push_back(p);
        float exit = 0.0f;
        if (ClipRayExitsBox(p, lightDirection, box, exit))
            out.push_back(p - lightDirection * exit);
    }
}
