/*
 * Delaunay adds the points one at a time to a triangle list that begins with a single enclosing
 * triangle. For each point, the triangles whose circumcircle holds it are removed and the hole is
 * filled with triangles that meet at the point. InCircumcircle makes that decision, and
 * BuildMeshObject turns the resulting indices into a mesh over the same points, in the same order.
 */
#include "Game/World/Geometry/DelaunayTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Mesh.h"

using VornaEngine::Vector2;

namespace
{
// Corners are indices into the working vertex list, where n, n + 1 and n + 2 are the enclosing
// triangle's.
struct DelaunayTriangle
{
    int32_t p1;
    int32_t p2;
    int32_t p3;
};

struct DelaunayEdge
{
    int32_t a;
    int32_t b;
    bool dropped;
};
}

// The centre is where the perpendicular bisectors of p1-p2 and p2-p3 cross, and p is then compared
// with the distance from there to p2.
bool DelaunayTriangulator::InCircumcircle(const Vector2& p, const Vector2& p1, const Vector2& p2, const Vector2& p3)
{
    // This is the smallest positive float, so the tests below pass only for equal y values; their
    // job is to keep the slope divisions away from zero, not to allow a tolerance.
    const float epsilon = std::numeric_limits<float>::denorm_min();
    if (std::fabs(p1.y - p2.y) < epsilon && std::fabs(p2.y - p3.y) < epsilon)
        return false;
    float xc;
    float yc;
    // A level p1-p2 edge has a vertical bisector with no slope, so xc is the edge's middle and yc
    // comes from the other bisector. For (0,0), (4,0), (0,2): m2 = 2, xc = 2, yc = 1.
    if (std::fabs(p2.y - p1.y) < epsilon)
    {
        const float m2 = -(p3.x - p2.x) / (p3.y - p2.y);
        const float mx2 = (p2.x + p3.x) * 0.5f;
        const float my2 = (p2.y + p3.y) * 0.5f;
        xc = (p2.x + p1.x) * 0.5f;
        yc = m2 * (xc - mx2) + my2;
    }
    else if (std::fabs(p3.y - p2.y) < epsilon)
    {
        const float m1 = -(p2.x - p1.x) / (p2.y - p1.y);
        const float mx1 = (p1.x + p2.x) * 0.5f;
        const float my1 = (p1.y + p2.y) * 0.5f;
        xc = (p3.x + p2.x) * 0.5f;
        yc = m1 * (xc - mx1) + my1;
    }
    else
    {
        const float m1 = -(p2.x - p1.x) / (p2.y - p1.y);
        const float m2 = -(p3.x - p2.x) / (p3.y - p2.y);
        const float mx1 = (p1.x + p2.x) * 0.5f;
        const float mx2 = (p2.x + p3.x) * 0.5f;
        const float my1 = (p1.y + p2.y) * 0.5f;
        const float my2 = (p2.y + p3.y) * 0.5f;
        // Setting the two bisector equations equal and solving for x gives this quotient.
        xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
        yc = m1 * (xc - mx1) + my1;
    }
    const float rx = p2.x - xc;
    const float ry = p2.y - yc;
    const float dx = p.x - xc;
    const float dy = p.y - yc;
    // Squared distances are enough for the comparison and spare the square roots.
    return dx * dx + dy * dy <= rx * rx + ry * ry;
}

Managed::Ref<System::Array> DelaunayTriangulator::Delaunay(System::Array* points)
{
    const int32_t n = points->GetLength();
    // The first point is read before anything else, so an empty set raises the array's index error.
    Vector2 low = points->At<Vector2>(0);
    Vector2 high = low;
    std::vector<Vector2> vertices;
    vertices.reserve(size_t(n) + 3);
    for (int32_t i = 0; i < n; ++i)
    {
        const Vector2 point = points->At<Vector2>(i);
        low = Vector2{std::min(low.x, point.x), std::min(low.y, point.y)};
        high = Vector2{std::max(high.x, point.x), std::max(high.y, point.y)};
        vertices.push_back(point);
    }
    const float dmax = std::max(high.x - low.x, high.y - low.y);
    const Vector2 mid{(high.x + low.x) * 0.5f, (high.y + low.y) * 0.5f};
    // The enclosing corners go after the input points, so input indices stay valid. For points
    // spanning 0 to 1 on both axes, dmax is 1 and the corners are (-1.5, -0.5), (0.5, 2.5) and
    // (2.5, -0.5).
    vertices.push_back(Vector2{mid.x - 2.0f * dmax, mid.y - dmax});
    vertices.push_back(Vector2{mid.x, mid.y + 2.0f * dmax});
    vertices.push_back(Vector2{mid.x + 2.0f * dmax, mid.y - dmax});

    std::vector<DelaunayTriangle> triangles = {{n, n + 1, n + 2}};
    std::vector<DelaunayEdge> edges;
    for (int32_t k = 0; k < n; ++k)
    {
        edges.clear();
        // Walking backwards means an erase shifts only entries already visited.
        for (size_t t = triangles.size(); t-- > 0;)
        {
            const DelaunayTriangle triangle = triangles[t];
            if (!InCircumcircle(vertices[size_t(k)], vertices[size_t(triangle.p1)], vertices[size_t(triangle.p2)], vertices[size_t(triangle.p3)]))
                continue;
            edges.push_back({triangle.p1, triangle.p2, false});
            edges.push_back({triangle.p2, triangle.p3, false});
            edges.push_back({triangle.p3, triangle.p1, false});
            triangles.erase(triangles.begin() + std::ptrdiff_t(t));
        }
        // An edge two removed triangles share is inside the hole: both copies go.
        for (size_t i = 0; i < edges.size(); ++i)
            for (size_t j = i + 1; j < edges.size() && !edges[i].dropped; ++j)
            {
                // Both directions are compared because neighbours with the same winding run along
                // their shared edge in opposite directions.
                const bool same = (edges[i].a == edges[j].a && edges[i].b == edges[j].b) || (edges[i].a == edges[j].b && edges[i].b == edges[j].a);
                if (same && !edges[j].dropped)
                    edges[i].dropped = edges[j].dropped = true;
            }
        // The edges left are the hole's outline, and keeping their direction carries the winding
        // over to the new triangles. When only the enclosing triangle was removed, its three edges
        // give three triangles around the point.
        for (const DelaunayEdge& edge : edges)
            if (!edge.dropped)
                triangles.push_back({edge.a, edge.b, k});
    }
    // Triangles touching an enclosing corner can go only after the last point, since until then
    // they cover the area that later points may fall in.
    std::erase_if(triangles, [n](const DelaunayTriangle& t) { return t.p1 >= n || t.p2 >= n || t.p3 >= n; });

    Managed::Ref<System::Array> result = System::Array::NewOf<int32_t>(int64_t(triangles.size()) * 3);
    for (size_t t = 0; t < triangles.size(); ++t)
    {
        result->At<int32_t>(int32_t(3 * t)) = triangles[t].p1;
        result->At<int32_t>(int32_t(3 * t + 1)) = triangles[t].p2;
        result->At<int32_t>(int32_t(3 * t + 2)) = triangles[t].p3;
    }
    return result;
}

Managed::Ref<VornaEngine::GameObject> DelaunayTriangulator::BuildMeshObject(System::Array* points)
{
    using namespace VornaEngine;
    const int32_t n = points->GetLength();
    Managed::Ref<System::Array> positions = System::Array::NewOf<Vector3>(n);
    for (int32_t i = 0; i < n; ++i)
    {
        const Vector2 point = points->At<Vector2>(i);
        // The point's y becomes the mesh's z, laying the triangulation flat at height 0.
        positions->At<Vector3>(i) = Vector3{point.x, 0.0f, point.y};
    }
    Managed::Ref<Mesh> mesh = Mesh::Create();
    mesh->SetVertices(positions.Get());
    mesh->SetUV(points);
    // The indices refer to the vertices set above, and the normals are computed from both, so this
    // order matters. An empty set raises here, before a game object is created.
    mesh->SetTriangles(Delaunay(points).Get());
    mesh->RecalculateNormals();
    Managed::Ref<GameObject> object = Managed::New<GameObject>();
    object->ConstructNamed(System::String::New(GameNames::World::kDelaunayMeshObject).Get());
    object->AddComponentOfType<MeshFilter>()->SetSharedMesh(mesh.Get());
    object->AddComponentOfType<MeshRenderer>();
    return object;
}

VORNA_CLASS_BEGIN(DelaunayTriangulator, "", "DelaunayTriangulator", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(InCircumcircle);
    VORNA_METHOD(Delaunay);
    VORNA_METHOD(BuildMeshObject);
VORNA_CLASS_END
