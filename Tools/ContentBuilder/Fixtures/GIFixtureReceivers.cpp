/*
 * Defines the floor and wall quads of each GI system and derives both their meshes and their GI
 * sample points. GetReceiverQuad is the single source of positions, normals and lightmap
 * coordinates. BuildReceiverMesh turns a quad into a drawable mesh, while FindReceiverPoints goes
 * the other way, from a lightmap texel to the place on the quad it shows. Both use the same
 * triangle list, so a sample lies on the surface that is drawn.
 */
#include "Tools/ContentBuilder/Fixtures/GIFixtureReceivers.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace gifixture
{
// The floor's corners run from z = 0 to d at height 0, and the wall rises from its far edge,
// facing back over it. The last vector holds scale x, scale y, offset x and offset y in the
// system's square: the floor takes the lower half and the wall the upper. Any receiver other than
// the floor yields the wall.
ReceiverQuad GetReceiverQuad(int32_t system, int32_t receiver)
{
    const float x0 = float(system) * kSystemSpacing, x1 = x0 + kReceiverWidth, d = kReceiverDepth;
    ReceiverQuad quad;
    if (receiver == kFloorReceiver)
    {
        quad = ReceiverQuad{{Vector3f(x0, 0.0f, 0.0f), Vector3f(x1, 0.0f, 0.0f), Vector3f(x1, 0.0f, d), Vector3f(x0, 0.0f, d)},
                            Vector3f(0.0f, 1.0f, 0.0f),
                            {},
                            Vector4f(1.0f, 0.5f, 0.0f, 0.0f)};
    }
    else
    {
        quad = ReceiverQuad{{Vector3f(x0, 0.0f, d), Vector3f(x1, 0.0f, d), Vector3f(x1, d, d), Vector3f(x0, d, d)},
                            Vector3f(0.0f, 0.0f, -1.0f),
                            {},
                            Vector4f(1.0f, 0.5f, 0.0f, 0.5f)};
    }
    // In the same order as the positions above; reordering one list alone would twist the lightmap
    // across the quad.
    const Vector2f corners[4] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 1.0f)};
    for (int32_t i = 0; i < 4; ++i)
        quad.lightmapUVs[i] = corners[i];
    return quad;
}

void BuildReceiverMesh(const ReceiverQuad& quad, Mesh& mesh)
{
    const Vector3f normals[4] = {quad.normal, quad.normal, quad.normal, quad.normal};
    float uv[8];
    for (int32_t i = 0; i < 4; ++i)
    {
        uv[i * 2] = quad.lightmapUVs[i].x;
        uv[i * 2 + 1] = quad.lightmapUVs[i].y;
    }
    mesh.SetVertices(quad.positions, 4);
    mesh.SetNormals(normals, 4);
    // The same coordinates go into three channels, so lookups through any of them match the ones
    // FindReceiverPoints samples with.
    mesh.SetUVs(0, uv, 2, 4);
    mesh.SetUVs(1, uv, 2, 4);
    mesh.SetUVs(2, uv, 2, 4);
    mesh.SetTrianglesChecked(kReceiverTriangles, 6, 0, kPrimitiveTriangles, true);
    mesh.RecalculateBounds();
}

namespace
{
// Twice the signed area of the triangle: positive when a, b, c run anticlockwise, 0 when they lie
// on a line.
float Cross2(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The point of the quad at lightmap coordinate at, when a triangle holds it.
bool PointAt(const ReceiverQuad& quad, const Vector2f& at, Enlighten::InputPoint& out)
{
    for (int32_t t = 0; t < 6; t += 3)
    {
        const int32_t a = kReceiverTriangles[t], b = kReceiverTriangles[t + 1], c = kReceiverTriangles[t + 2];
        const float area = Cross2(quad.lightmapUVs[a], quad.lightmapUVs[b], quad.lightmapUVs[c]);
        // A triangle without area in lightmap space would mean a division by zero below.
        if (area == 0.0f)
            continue;
        // Barycentric weights: each is the area opposite a corner over the whole. Dividing by the
        // signed area makes them positive inside for either winding. A weight of 0 still counts as
        // inside, so a point on the shared diagonal goes to the first triangle.
        const float wa = Cross2(at, quad.lightmapUVs[b], quad.lightmapUVs[c]) / area;
        const float wb = Cross2(quad.lightmapUVs[a], at, quad.lightmapUVs[c]) / area;
        const float wc = 1.0f - wa - wb;
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f)
            continue;
        const Vector3f position = quad.positions[a] * wa + quad.positions[b] * wb + quad.positions[c] * wc;
        out = Enlighten::InputPoint{{position.x, position.y, position.z}, {quad.normal.x, quad.normal.y, quad.normal.z}, 0};
        return true;
    }
    return false;
}
} // namespace

void FindReceiverPoints(int32_t system, int32_t size, std::vector<Enlighten::InputPoint>& points, std::vector<uint32_t>& texelPoints,
                        std::vector<uint32_t>& receivers)
{
    // Only this list is reset. Points and receivers are appended to, so they must have equal
    // lengths on entry for one index to fit both.
    texelPoints.assign(size_t(size) * size_t(size), Enlighten::kNoPoint);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            for (int32_t receiver = 0; receiver < kReceiverCount; ++receiver)
            {
                const ReceiverQuad quad = GetReceiverQuad(system, receiver);
                const Vector4f& st = quad.stInSystem;
                // Undoes the scale and offset for the texel's centre. At size 8, row 5 has its
                // centre at 5.5 / 8 = 0.6875: the floor gives 0.6875 / 0.5 = 1.375 and is
                // rejected, the wall gives (0.6875 - 0.5) / 0.5 = 0.375 and is taken.
                const Vector2f at(((float(x) + 0.5f) / float(size) - st.z) / st.x, ((float(y) + 0.5f) / float(size) - st.w) / st.y);
                Enlighten::InputPoint point;
                if (at.x < 0.0f || at.x > 1.0f || at.y < 0.0f || at.y > 1.0f || !PointAt(quad, at, point))
                    continue;
                // Stored before the push, so the size is the index the new point is about to get.
                texelPoints[size_t(y) * size_t(size) + size_t(x)] = uint32_t(points.size());
                points.push_back(point);
                receivers.push_back(uint32_t(receiver));
                // A texel has room for one point, so the first receiver that covers it wins.
                break;
            }
}
} // namespace gifixture
