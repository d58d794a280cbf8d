/*
 * Generates the engine's built-in meshes from formulas and places each one in the built-in
 * resources file under a fixed path ID. AddPrimitiveMeshes walks the kPrimitives table; for each
 * row, Fill runs the shape's add function on an empty MeshData and copies the collected arrays
 * into a Mesh. The flat and round shapes are built on AddGrid, directly or through AddRevolution,
 * while the light volumes emit their own triangles. Throughout, a triangle a, b, c is ordered so
 * that Cross(b - a, c - a) points out of the shape. The first mesh that fails ends the run.
 */
#include "Tools/ContentBuilder/Assets/PrimitiveMeshContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

namespace primitivemeshcontent
{
constexpr float kPi = 3.14159265358979f;

// Geometry under construction. Vertex keeps the arrays in step: one position, one normal and two
// floats in uvs per vertex. Triangle entries are absolute vertex indices, so a shape made of
// several parts must offset each part by the vertex count at its start.
struct MeshData
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<float> uvs;
    std::vector<int32_t> triangles;

    void Vertex(const Vector3f& position, const Vector3f& normal, float u, float v)
    {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(u);
        uvs.push_back(v);
    }
    // Two triangles over four vertices in the order a b c d, wound outwards.
    void Quad(int32_t a, int32_t b, int32_t c, int32_t d)
    {
        // Both triangles share the diagonal a to c, so the corners have to follow the outline. A
        // crossed order such as a b d c would fold the quad over itself.
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
};

// A grid of (rows + 1) x (columns + 1) vertices through point(u, v), u across, v up; normals
// from normal(u, v). Faces wind so that the normal faces the viewer.
template<class Point, class Normal>
void AddGrid(MeshData& data, int32_t columns, int32_t rows, Point point, Normal normal)
{
    // Taken before any vertex is added, so that a grid can follow other geometry in the same mesh,
    // as the six faces of the cube do.
    const int32_t first = int32_t(data.positions.size());
    for (int32_t row = 0; row <= rows; ++row)
        for (int32_t column = 0; column <= columns; ++column)
        {
            // Dividing by the cell counts puts the last column and row exactly at 1, so both
            // counts must be at least 1.
            const float u = float(column) / float(columns);
            const float v = float(row) / float(rows);
            data.Vertex(point(u, v), normal(u, v), u, v);
        }
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
        {
            // A row holds columns + 1 vertices, so adding that many steps one row up. With 10
            // columns, row 2 and column 3 give a = first + 25, and the quad runs 25, 36, 37, 26:
            // up, right, down.
            const int32_t a = first + row * (columns + 1) + column;
            data.Quad(a, a + columns + 1, a + columns + 2, a + 1);
        }
}

void AddCube(MeshData& data)
{
    // Each face: its normal and the two axes that span it (right x up = normal).
    const Vector3f faces[6][3] = {
        {Vector3f(0, 0, -1), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},  {Vector3f(0, 0, 1), Vector3f(-1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},   {Vector3f(-1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
        {Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)},   {Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
    };
    // Each face gets its own four vertices, 24 in all, because a corner shared by three faces
    // could not hold three different normals. The spanning axes run from -0.5 to 0.5, which
    // centres the cube on the origin.
    for (const auto& face : faces)
        AddGrid(
            data, 1, 1, [&](float u, float v) { return face[0] * 0.5f + face[1] * (u - 0.5f) + face[2] * (v - 0.5f); },
            [&](float, float) { return face[0]; });
}

// A surface of revolution about y: radius(v) and height(v) along the profile, v from the bottom.
template<class Radius, class Height, class Slope>
void AddRevolution(MeshData& data, int32_t segments, int32_t rings, Radius radius, Height height, Slope slope)
{
    // The first and last columns (u = 0 and u = 1) lie at the same place but stay separate
    // vertices, since the texture coordinate must reach 1 there instead of jumping back to 0.
    AddGrid(
        data, segments, rings,
        [&](float u, float v) {
            const float angle = 2.0f * kPi * u;
            return Vector3f(std::cos(angle) * radius(v), height(v), std::sin(angle) * radius(v));
        },
        [&](float u, float v) {
            const float angle = 2.0f * kPi * u;
            const float s = slope(v); // the normal's upward part
            // What remains of a unit normal once its upward part is s: for s = 0.6 the sideways
            // part is 0.8. The max keeps rounding from handing sqrt a negative number when s is
            // close to 1 or -1.
            const float across = std::sqrt(std::max(0.0f, 1.0f - s * s));
            return Vector3f(std::cos(angle) * across, s, std::sin(angle) * across);
        });
}

// A fan around a centre vertex. The rim has segments + 1 vertices, the last repeating the first,
// so that the loop below needs no wrap-around for its final triangle.
void AddDisc(MeshData& data, int32_t segments, float y, float radius, bool up)
{
    const int32_t centre = int32_t(data.positions.size());
    const Vector3f normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    data.Vertex(Vector3f(0.0f, y, 0.0f), normal, 0.5f, 0.5f);
    for (int32_t i = 0; i <= segments; ++i)
    {
        const float angle = 2.0f * kPi * float(i) / float(segments);
        data.Vertex(Vector3f(std::cos(angle) * radius, y, std::sin(angle) * radius), normal, 0.5f + 0.5f * std::cos(angle),
                    0.5f + 0.5f * std::sin(angle));
    }
    for (int32_t i = 0; i < segments; ++i)
    {
        // Rim vertex i is centre + 1 + i. The angle grows from x towards z, and taking the rim
        // backwards makes the cross product point up; the downward disc takes it forwards.
        if (up)
            data.triangles.insert(data.triangles.end(), {centre, centre + 2 + i, centre + 1 + i});
        else
            data.triangles.insert(data.triangles.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
}

void AddSphere(MeshData& data)
{
    // Here v runs over half a turn from pole to pole: v = 0 gives radius 0, height -0.5 and slope
    // -1, and v = 0.5 gives radius 0.5, height 0 and slope 0. At the poles a whole row of vertices
    // meets in one point, so one triangle of each quad there has practically no area.
    AddRevolution(
        data, 24, 16, [](float v) { return 0.5f * std::sin(kPi * v); }, [](float v) { return -0.5f * std::cos(kPi * v); },
        [](float v) { return -std::cos(kPi * v); });
}

void AddCapsule(MeshData& data)
{
    // The profile: the lower half-sphere (v 0 to 1/4), the side (1/4 to 3/4), the upper half-sphere.
    auto part = [](float v, float& t) {
        // The comma expression stores the position within the part in t, from 0 to 1, and then
        // returns the part's number: 0, 1 or 2.
        if (v < 0.25f)
            return t = v * 4.0f, 0;
        if (v <= 0.75f)
            return t = (v - 0.25f) * 2.0f, 1;
        return t = (v - 0.75f) * 4.0f, 2;
    };
    // With 24 rings the joins at v = 1/4 and 3/4 fall exactly on rows 6 and 18, so the side stays
    // straight; a ring count that is not a multiple of 4 would cut across them. Row 3 has v =
    // 0.125 and t = 0.5, giving radius 0.354, height -0.854 and slope -0.707.
    AddRevolution(
        data, 24, 24,
        [&](float v) {
            float t;
            const int p = part(v, t);
            // The upper half-sphere uses 1 - t because its radius shrinks as v rises: 0.5 at the
            // join, 0 at the top.
            return p == 1 ? 0.5f : 0.5f * std::sin(kPi * 0.5f * (p == 0 ? t : 1.0f - t));
        },
        [&](float v) {
            float t;
            const int p = part(v, t);
            if (p == 1)
                return -0.5f + t;
            return p == 0 ? -0.5f - 0.5f * std::cos(kPi * 0.5f * t) : 0.5f + 0.5f * std::sin(kPi * 0.5f * t);
        },
        [&](float v) {
            float t;
            const int p = part(v, t);
            // The slope is 0 on the side and reaches 0 at the end of both half-spheres, so the
            // shading shows no edge at the joins.
            if (p == 1)
                return 0.0f;
            return p == 0 ? -std::cos(kPi * 0.5f * t) : std::sin(kPi * 0.5f * t);
        });
}

void AddCylinder(MeshData& data)
{
    // The side alone is open. The discs close it with vertices of their own, because the rim needs
    // a sideways normal for the side and a vertical one for the cap.
    AddRevolution(
        data, 24, 1, [](float) { return 0.5f; }, [](float v) { return -1.0f + 2.0f * v; }, [](float) { return 0.0f; });
    AddDisc(data, 24, 1.0f, 0.5f, true);
    AddDisc(data, 24, -1.0f, 0.5f, false);
}

void AddPlane(MeshData& data)
{
    // Both x and z fall as u and v rise. Reversing only one of them would turn the winding over
    // and leave the triangles facing down while the normals point up.
    AddGrid(
        data, 10, 10, [](float u, float v) { return Vector3f(5.0f - 10.0f * u, 0.0f, 5.0f - 10.0f * v); },
        [](float, float) { return Vector3f(0.0f, 1.0f, 0.0f); });
}

void AddQuad(MeshData& data)
{
    AddGrid(
        data, 1, 1, [](float u, float v) { return Vector3f(u - 0.5f, v - 0.5f, 0.0f); }, [](float, float) { return Vector3f(0.0f, 0.0f, -1.0f); });
}

// Triangles of the sphere meshes face outwards (their cross product along the centroid).
void AddOutwardTriangle(MeshData& data, int32_t a, int32_t b, int32_t c)
{
    const Vector3f& pa = data.positions[size_t(a)];
    const Vector3f normal = Cross(data.positions[size_t(b)] - pa, data.positions[size_t(c)] - pa);
    // The sum of the corners is three times the centroid, and its sign is all that matters. The
    // test holds because the origin lies inside the sphere meshes, so the direction to a centroid
    // is also the outward one.
    if (Dot(normal, pa + data.positions[size_t(b)] + data.positions[size_t(c)]) < 0.0f)
        std::swap(b, c);
    data.triangles.insert(data.triangles.end(), {a, b, c});
}

// The icosahedron, each face split into four `subdivisions` times, its vertices on a sphere
// large enough that every face lies outside the unit sphere: a light's volume then covers its
// whole range.
void AddLightSphere(MeshData& data, int32_t subdivisions)
{
    // The golden ratio, about 1.618: with it the twelve points below are the corners of a regular
    // icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3f> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                    {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<int32_t> faces = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6, 7, 1, 8,
                                  3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    for (Vector3f& point : points)
        point = Normalize(point);
    for (int32_t level = 0; level < subdivisions; ++level)
    {
        std::vector<int32_t> finer;
        // Adds the midpoint of an edge, pushed out to the unit sphere, and returns its index. Two
        // faces sharing an edge each add their own copy at the same place, so no gap opens: the
        // count goes from 12 to 72 points after one level and 312 after two.
        auto middle = [&points](int32_t a, int32_t b) {
            points.push_back(Normalize(points[size_t(a)] + points[size_t(b)]));
            return int32_t(points.size() - 1);
        };
        for (size_t i = 0; i < faces.size(); i += 3)
        {
            const int32_t a = faces[i], b = faces[i + 1], c = faces[i + 2];
            const int32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner triangles and the middle one, each keeping the parent's winding. The
            // face count goes from 20 to 80 to 320.
            finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces = std::move(finer);
    }
    // The corners lie on the unit sphere but the faces cut inside it. This finds the smallest
    // distance from the origin to a face's plane, about 0.795 for the plain icosahedron.
    float nearest = 1.0f;
    for (size_t i = 0; i < faces.size(); i += 3)
    {
        const Vector3f& a = points[size_t(faces[i])];
        const Vector3f normal = Normalize(Cross(points[size_t(faces[i + 1])] - a, points[size_t(faces[i + 2])] - a));
        nearest = std::min(nearest, std::fabs(Dot(normal, a)));
    }
    // Dividing by the smallest distance moves the closest face out to 1; the icosahedron's corners
    // then sit at about 1.26. The face indices count from 0, so data must be empty when this
    // begins, and the vertices must be in place before AddOutwardTriangle reads them.
    for (const Vector3f& point : points)
        data.Vertex(point / nearest, point, 0.0f, 0.0f);
    for (size_t i = 0; i < faces.size(); i += 3)
        AddOutwardTriangle(data, faces[i], faces[i + 1], faces[i + 2]);
}

void AddIcosahedron(MeshData& data)
{
    AddLightSphere(data, 0);
}

void AddIcosphere(MeshData& data)
{
    AddLightSphere(data, 2);
}

// A unit pyramid, its apex at the origin and its square base (-1..1 in x and y) at z = 1: a spot
// light's cone fits inside once it is scaled by the range.
void AddPyramid(MeshData& data)
{
    const Vector3f apex(0, 0, 0);
    const Vector3f base[4] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    // A point inside the pyramid. The origin cannot serve for the outward test here, because the
    // apex lies on it.
    const Vector3f centre(0.0f, 0.0f, 0.5f);
    auto face = [&](const Vector3f& a, const Vector3f& b, const Vector3f& c) {
        Vector3f normal = Normalize(Cross(b - a, c - a));
        // Compares the normal with the direction from the inner point to the face's centre. For
        // the first side the cross product is (0, 2, 2), which points inwards, so the normal is
        // negated and b and c change places to match.
        const bool inwards = Dot(normal, (a + b + c) / 3.0f - centre) < 0.0f;
        if (inwards)
            normal = -normal;
        const int32_t first = int32_t(data.positions.size());
        data.Vertex(a, normal, 0.0f, 0.0f);
        data.Vertex(inwards ? c : b, normal, 0.0f, 0.0f);
        data.Vertex(inwards ? b : c, normal, 0.0f, 0.0f);
        data.triangles.insert(data.triangles.end(), {first, first + 1, first + 2});
    };
    for (int32_t i = 0; i < 4; ++i)
        face(apex, base[i], base[(i + 1) % 4]);
    face(base[0], base[1], base[2]);
    face(base[0], base[2], base[3]);
}

// One row of the table: the names, the ID the mesh is placed under and the function that builds
// its geometry.
struct Primitive
{
    const char* fileName;
    const char* meshName;
    int64_t pathID;
    void (*add)(MeshData&);
};

// The path IDs are the built-in resource table's.
const Primitive kPrimitives[] = {
    {"Cube.fbx", "Cube", 10202, &AddCube},           {"New-Cylinder.fbx", "Cylinder", 10206, &AddCylinder},
    {"New-Sphere.fbx", "Sphere", 10207, &AddSphere}, {"New-Capsule.fbx", "Capsule", 10208, &AddCapsule},
    {"New-Plane.fbx", "Plane", 10209, &AddPlane},    {"Quad.fbx", "Quad", 10210, &AddQuad},
    // The deferred light passes' volumes.
    {"icosphere.fbx", "icosphere", 10211, &AddIcosphere}, {"icosahedron.fbx", "icosahedron", 10212, &AddIcosahedron},
    {"pyramid.fbx", "pyramid", 10213, &AddPyramid},
};

bool Fill(const Primitive& primitive, Mesh& mesh)
{
    MeshData data;
    primitive.add(data);
    mesh.SetName(primitive.meshName);
    mesh.SetVertices(data.positions.data(), uint32_t(data.positions.size()));
    mesh.SetNormals(data.normals.data(), uint32_t(data.normals.size()));
    // The count is in vertices, not floats: the cube passes 24 for its 48 floats, two per vertex.
    mesh.SetUVs(0, data.uvs.data(), 2, uint32_t(data.positions.size()));
    return mesh.SetTrianglesChecked(data.triangles.data(), uint32_t(data.triangles.size()), 0, kPrimitiveTriangles, true);
}
}

bool AddPrimitiveMeshes(ContentBuild& build)
{
    for (const primitivemeshcontent::Primitive& primitive : primitivemeshcontent::kPrimitives)
    {
        Mesh& mesh = ProduceContentObject<Mesh>();
        // A mesh that could not be filled is never placed. Meshes placed before a failure stay in
        // the build.
        if (!primitivemeshcontent::Fill(primitive, mesh) || !build.Place(kBuiltinResourcesFile, mesh, primitive.pathID))
        {
            ErrorStringMsg("The built-in mesh '%s' could not be made.", primitive.fileName);
            return false;
        }
    }
    return true;
}
