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
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
};

// A grid of (rows + 1) x (columns + 1) vertices through point(u, v), u across, v up; normals
// from normal(u, v). Faces wind so that the normal faces the viewer.
template<class Point, class Normal>
void AddGrid(MeshData& data, int32_t columns, int32_t rows, Point point, Normal normal)
{
    const int32_t first = int32_t(data.positions.size());
    for (int32_t row = 0; row <= rows; ++row)
        for (int32_t column = 0; column <= columns; ++column)
        {
            const float u = float(column) / float(columns);
            const float v = float(row) / float(rows);
            data.Vertex(point(u, v), normal(u, v), u, v);
        }
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
        {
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
    for (const auto& face : faces)
        AddGrid(
            data, 1, 1, [&](float u, float v) { return face[0] * 0.5f + face[1] * (u - 0.5f) + face[2] * (v - 0.5f); },
            [&](float, float) { return face[0]; });
}

// A surface of revolution about y: radius(v) and height(v) along the profile, v from the bottom.
template<class Radius, class Height, class Slope>
void AddRevolution(MeshData& data, int32_t segments, int32_t rings, Radius radius, Height height, Slope slope)
{
    AddGrid(
        data, segments, rings,
        [&](float u, float v) {
            const float angle = 2.0f * kPi * u;
            return Vector3f(std::cos(angle) * radius(v), height(v), std::sin(angle) * radius(v));
        },
        [&](float u, float v) {
            const float angle = 2.0f * kPi * u;
            const float s = slope(v); // the normal's upward part
            const float across = std::sqrt(std::max(0.0f, 1.0f - s * s));
            return Vector3f(std::cos(angle) * across, s, std::sin(angle) * across);
        });
}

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
        if (up)
            data.triangles.insert(data.triangles.end(), {centre, centre + 2 + i, centre + 1 + i});
        else
            data.triangles.insert(data.triangles.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
}

void AddSphere(MeshData& data)
{
    AddRevolution(
        data, 24, 16, [](float v) { return 0.5f * std::sin(kPi * v); }, [](float v) { return -0.5f * std::cos(kPi * v); },
        [](float v) { return -std::cos(kPi * v); });
}

void AddCapsule(MeshData& data)
{
    // The profile: the lower half-sphere (v 0 to 1/4), the side (1/4 to 3/4), the upper half-sphere.
    auto part = [](float v, float& t) {
        if (v < 0.25f)
            return t = v * 4.0f, 0;
        if (v <= 0.75f)
            return t = (v - 0.25f) * 2.0f, 1;
        return t = (v - 0.75f) * 4.0f, 2;
    };
    AddRevolution(
        data, 24, 24,
        [&](float v) {
            float t;
            const int p = part(v, t);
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
            if (p == 1)
                return 0.0f;
            return p == 0 ? -std::cos(kPi * 0.5f * t) : std::sin(kPi * 0.5f * t);
        });
}

void AddCylinder(MeshData& data)
{
    AddRevolution(
        data, 24, 1, [](float) { return 0.5f; }, [](float v) { return -1.0f + 2.0f * v; }, [](float) { return 0.0f; });
    AddDisc(data, 24, 1.0f, 0.5f, true);
    AddDisc(data, 24, -1.0f, 0.5f, false);
}

void AddPlane(MeshData& data)
{
    AddGrid(
        data, 10, 10, [](float u, float v) { return Vector3f(5.0f - 10.0f * u, 0.0f, 5.0f - 10.0f * v); },
        [](float, float) { return Vector3f(0.0f, 1.0f, 0.0f); });
}

void AddQuad(MeshData& data)
{
    AddGrid(
        data, 1, 1, [](float u, float v) { return Vector3f(u - 0.5f, v - 0.5f, 0.0f); }, [](float, float) { return Vector3f(0.0f, 0.0f, -1.0f); });
}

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
};

bool Fill(const Primitive& primitive, Mesh& mesh)
{
    MeshData data;
    primitive.add(data);
    mesh.SetName(primitive.meshName);
    mesh.SetVertices(data.positions.data(), uint32_t(data.positions.size()));
    mesh.SetNormals(data.normals.data(), uint32_t(data.normals.size()));
    mesh.SetUVs(0, data.uvs.data(), 2, uint32_t(data.positions.size()));
    return mesh.SetTrianglesChecked(data.triangles.data(), uint32_t(data.triangles.size()), 0, kPrimitiveTriangles, true);
}
}

bool AddPrimitiveMeshes(ContentBuild& build)
{
    for (const primitivemeshcontent::Primitive& primitive : primitivemeshcontent::kPrimitives)
    {
        Mesh& mesh = ProduceContentObject<Mesh>();
        if (!primitivemeshcontent::Fill(primitive, mesh) || !build.Place(kBuiltinResourcesFile, mesh, primitive.pathID))
        {
            ErrorStringMsg("The built-in mesh '%s' could not be made.", primitive.fileName);
            return false;
        }
    }
    return true;
}
