/*
 * Builds the vertex data of the two sky shapes on the CPU. The box is expanded once from a compact
 * table of corners into a static array. The sphere begins as an octahedron, passes through three
 * uniform subdivisions and two refinements near the horizon, and is then flattened into unindexed
 * vertices. Each step returns a new triangle list and keeps the winding of the one before, and new
 * corners are pushed onto the unit sphere by Midpoint. Layout describes both vertex structs, so
 * its offsets must change together with them.
 */
#include "Runtime/Camera/RenderLoops/SkyboxGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Mesh/VertexData.h"

namespace skyboxgeometry
{
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Every face shares one uv order; its corners are given in the two free axes of the face.
struct FaceCorners
{
    // Axes are 0 for x, 1 for y and 2 for z. The three axis numbers of a face must differ, or one
    // component of the position would never be written.
    int32_t fixedAxis;
    float fixedValue;
    int32_t firstAxis;
    int32_t secondAxis;
    float corners[kSkyboxFaceVertices][2];
};

// Two triangles that share the diagonal from (0, 1) to (1, 0). The corners in kFaces are listed in
// this same order, so neither table can be reordered alone.
constexpr float kFaceUVs[kSkyboxFaceVertices][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};

// Rows run +z, -z, +x, -x, +y, -y, and the row number is the number of the pass that draws the
// face. In each row the cross product of the first two edges points into the box, towards the
// viewer.
constexpr FaceCorners kFaces[kSkyboxFaceCount] = {
    {2, 1.0f, 0, 1, {{-1, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, -1}}},
    {2, -1.0f, 0, 1, {{1, 1}, {-1, 1}, {-1, -1}, {1, 1}, {-1, -1}, {1, -1}}},
    {0, 1.0f, 1, 2, {{1, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, -1}, {-1, 1}}},
    {0, -1.0f, 1, 2, {{1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, 1}, {-1, -1}}},
    {1, 1.0f, 0, 2, {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}},
    {1, -1.0f, 0, 2, {{-1, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, -1}}},
};

struct CubeTable
{
    SkyboxCubeVertex vertices[kSkyboxCubeVertexCount];

    CubeTable()
    {
        for (int32_t face = 0; face < kSkyboxFaceCount; ++face)
            for (int32_t corner = 0; corner < kSkyboxFaceVertices; ++corner)
            {
                // Face 3, corner 0 as an example: x is fixed at -1 and the pair (1, -1) goes to y
                // and z, giving (-1, 1, -1) with uv (0, 1) at index 18.
                const FaceCorners& source = kFaces[face];
                float position[3];
                position[source.fixedAxis] = source.fixedValue;
                position[source.firstAxis] = source.corners[corner][0];
                position[source.secondAxis] = source.corners[corner][1];
                vertices[face * kSkyboxFaceVertices + corner] =
                    SkyboxCubeVertex{Vector3f(position[0], position[1], position[2]), kWhite,
                                     Vector2f(kFaceUVs[corner][0], kFaceUVs[corner][1])};
            }
    }
};

// Normalising lifts the midpoint from the chord to the unit sphere: (1, 0, 0) and (0, 1, 0) give
// about (0.707, 0.707, 0). The ends must not be opposite points, whose mean is zero and has no
// direction.
Vector3f Midpoint(const Vector3f& a, const Vector3f& b)
{
    return Normalize((a + b) * 0.5f);
}

// Position 0, colour 12 (four bytes), uv0 16 with the given dimension.
VertexChannelLayout Layout(uint8_t uvDimension)
{
    VertexChannelLayout layout;
    // Channels not set below have to read as zero, dimension included, and not as whatever the
    // stack held.
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, kFormatFloat32, 3};
    layout.channels[kVertexChannelColor] = ChannelInfo{0, 12, kFormatUNorm8, 4};
    layout.channels[kVertexChannelTexCoord0] = ChannelInfo{0, 16, kFormatFloat32, uvDimension};
    return layout;
}
} // namespace skyboxgeometry

const SkyboxCubeVertex* GetSkyboxCubeVertices()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const skyboxgeometry::CubeTable s_Table;
    return s_Table.vertices;
}

// All eight triangles are wound to face the centre, like the box faces, and the later steps rely
// on that order being right from the start.
dynamic_array<SkyboxTriangle> MakeSkyboxOctahedron()
{
    const Vector3f px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
    dynamic_array<SkyboxTriangle> triangles(kMemGeometry);
    for (const SkyboxTriangle& t : {SkyboxTriangle{{py, nz, px}}, SkyboxTriangle{{py, px, pz}}, SkyboxTriangle{{py, pz, nx}},
                                    SkyboxTriangle{{py, nx, nz}}, SkyboxTriangle{{ny, px, nz}}, SkyboxTriangle{{ny, pz, px}},
                                    SkyboxTriangle{{ny, nx, pz}}, SkyboxTriangle{{ny, nz, nx}}})
        triangles.push_back(t);
    return triangles;
}

dynamic_array<SkyboxTriangle> SubdivideSkyboxTriangles(const dynamic_array<SkyboxTriangle>& triangles)
{
    using skyboxgeometry::Midpoint;
    dynamic_array<SkyboxTriangle> out(kMemGeometry);
    out.reserve(triangles.size() * 4);
    for (const SkyboxTriangle& t : triangles)
    {
        const Vector3f& a = t.corners[0];
        const Vector3f& b = t.corners[1];
        const Vector3f& c = t.corners[2];
        const Vector3f ab = Midpoint(a, b), ac = Midpoint(a, c), bc = Midpoint(b, c);
        out.push_back(SkyboxTriangle{{a, ab, ac}});
        out.push_back(SkyboxTriangle{{ab, b, bc}});
        out.push_back(SkyboxTriangle{{bc, ac, ab}});
        out.push_back(SkyboxTriangle{{c, ac, bc}});
    }
    return out;
}

dynamic_array<SkyboxTriangle> RefineSkyboxHorizon(const dynamic_array<SkyboxTriangle>& triangles, float threshold)
{
    using skyboxgeometry::Midpoint;
    dynamic_array<SkyboxTriangle> out(kMemGeometry);
    out.reserve(triangles.size() * 3);
    for (const SkyboxTriangle& t : triangles)
    {
        const Vector3f* v = t.corners;
        // The corner farthest from the horizon decides, above or below it; a triangle exactly at
        // the threshold is still split.
        const float highest = std::max(std::fabs(v[0].y), std::max(std::fabs(v[1].y), std::fabs(v[2].y)));
        if (highest > threshold)
        {
            out.push_back(t);
            continue;
        }
        // The apex faces the edge whose ends differ least in height.
        const float d01 = std::fabs(v[0].y - v[1].y), d12 = std::fabs(v[1].y - v[2].y), d20 = std::fabs(v[2].y - v[0].y);
        // Corner 1 is the answer when the edge from 2 to 0 is the flattest, and also the fallback
        // for ties. Heights 0, 0.38, 0 keep 1, while 0, 0, 0.38 choose 2.
        int32_t apexIndex = 1;
        if (d01 < d12 && d01 < d20)
            apexIndex = 2;
        else if (d12 < d01 && d12 < d20)
            apexIndex = 0;
        const Vector3f& apex = v[apexIndex];
        const Vector3f& b = v[(apexIndex + 1) % 3];
        const Vector3f& p = v[(apexIndex + 2) % 3];
        // Only the two edges that meet at the apex are halved; the flat edge from b to p stays
        // whole. That leaves the quad u, b, p, w below the small apex triangle.
        const Vector3f u = Midpoint(apex, b), w = Midpoint(apex, p);
        out.push_back(SkyboxTriangle{{apex, u, w}});
        if (SqrMagnitude(w - b) > SqrMagnitude(u - p))
        {
            out.push_back(SkyboxTriangle{{u, b, p}});
            out.push_back(SkyboxTriangle{{w, u, p}});
        }
        else
        {
            out.push_back(SkyboxTriangle{{w, u, b}});
            out.push_back(SkyboxTriangle{{w, b, p}});
        }
    }
    return out;
}

dynamic_array<SkyboxSphereVertex> MakeSkyboxSphereVertices()
{
    dynamic_array<SkyboxTriangle> triangles = MakeSkyboxOctahedron();
    for (int32_t pass = 0; pass < 3; ++pass)
        triangles = SubdivideSkyboxTriangles(triangles);
    // Eight triangles have become 8 * 4 * 4 * 4 = 512 by now. The second, lower threshold splits
    // only a narrower band again, so density rises in steps towards the horizon.
    triangles = RefineSkyboxHorizon(triangles, 0.5f);
    triangles = RefineSkyboxHorizon(triangles, 0.25f);
    dynamic_array<SkyboxSphereVertex> vertices(kMemGeometry);
    vertices.reserve(triangles.size() * 3);
    for (const SkyboxTriangle& t : triangles)
        for (const Vector3f& corner : t.corners)
            vertices.push_back(SkyboxSphereVertex{corner, skyboxgeometry::kWhite, corner});
    return vertices;
}

VertexChannelLayout GetSkyboxCubeLayout()
{
    return skyboxgeometry::Layout(2);
}

VertexChannelLayout GetSkyboxSphereLayout()
{
    return skyboxgeometry::Layout(3);
}
