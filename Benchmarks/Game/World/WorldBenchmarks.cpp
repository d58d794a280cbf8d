// The procedural mesh builder against a plain baseline in the same run: building the render mesh
// of a 64-point ramp outline (front ring, two side rings, UVs, corner normals, ear clipping of the
// front face) through the managed mesh, against the same mesh built plainly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Game/World/Geometry/EarClipTriangulator.h"
#include "Game/World/Geometry/ProceduralMeshBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Benchmarks/Game/World/WorldBenchmarkRuntime.h"

namespace
{
constexpr int kOutlinePoints = 64;


// A ramp: 32 points along a rising curve, then 32 back along the flat base.
Managed::Ref<ProceduralMeshBuilder> MakeRampBuilder()
{
    Managed::Ref<ProceduralMeshBuilder> builder = Managed::New<ProceduralMeshBuilder>();
    builder->Construct();
    const int half = kOutlinePoints / 2;
    for (int i = 0; i < half; ++i)
    {
        const float x = 12.0f * float(i) / float(half - 1);
        builder->OutlinePoints->Add(VornaEngine::Vector2{x, 0.5f + 3.0f * (1.0f - std::cos(x / 12.0f * 1.5f))});
    }
    for (int i = half - 1; i >= 0; --i)
        builder->OutlinePoints->Add(VornaEngine::Vector2{12.0f * float(i) / float(half - 1), 0.0f});
    builder->UpdateXRange();
    builder->UpdateMaxY();
    return builder;
}

// A mesh's positions, normals, first UVs and both sub-meshes' triangles as bytes.
std::vector<uint8_t> MeshBytesOf(Mesh& mesh)
{
    const uint32_t count = mesh.GetVertexCount();
    std::vector<Vector3f> positions(count), normals(count);
    std::vector<float> uvs(size_t(count) * 2);
    mesh.GetVertices(positions.data());
    mesh.GetNormals(normals.data());
    mesh.GetUVs(0, uvs.data(), 2);
    dynamic_array<int32_t> front(kMemTempAlloc), sides(kMemTempAlloc);
    mesh.GetTriangles(front, 1);
    mesh.GetTriangles(sides, 0);
    std::vector<uint8_t> bytes;
    auto append = [&](const void* data, size_t size) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    };
    append(positions.data(), positions.size() * sizeof(Vector3f));
    append(normals.data(), normals.size() * sizeof(Vector3f));
    append(uvs.data(), uvs.size() * sizeof(float));
    append(front.data(), front.size() * sizeof(int32_t));
    append(sides.data(), sides.size() * sizeof(int32_t));
    return bytes;
}

// The front face's triangles by ear clipping over plain arrays: the outline walked clockwise
// (reversed when it runs counter-clockwise), an ear cut where its corner turns left and no other
// remaining point lies inside it; stops when no ear is found in a full round.
std::vector<int32_t> PlainEarClip(const std::vector<VornaEngine::Vector2>& points, bool& reversed)
{
    const int32_t n = int32_t(points.size());
    float area = 0.0f;
    for (int32_t p = 0, q = n - 1; p < n; q = p++)
        area += points[size_t(q)].x * points[size_t(p)].y - points[size_t(p)].x * points[size_t(q)].y;
    reversed = area * 0.5f > 0.0f;
    std::vector<int32_t> order(static_cast<size_t>(n)), triangles;
    for (int32_t i = 0; i < n; ++i)
        order[size_t(i)] = reversed ? i : n - 1 - i;
    auto inside = [](const VornaEngine::Vector2& a, const VornaEngine::Vector2& b, const VornaEngine::Vector2& c, const VornaEngine::Vector2& p) {
        return (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x) >= 0.0f && (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x) >= 0.0f &&
            (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0.0f;
    };
    int32_t m = n, budget = 2 * m + 1;
    for (int32_t v = m - 1; m >= 3 && --budget != 0;)
    {
        const int32_t u = v < m ? v : 0;
        v = u + 1 < m ? u + 1 : 0;
        const int32_t w = v + 1 < m ? v + 1 : 0;
        const VornaEngine::Vector2 &a = points[size_t(order[size_t(u)])], &b = points[size_t(order[size_t(v)])], &c = points[size_t(order[size_t(w)])];
        bool ear = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) >= EarClipTriangulator::kEpsilon;
        for (int32_t p = 0; ear && p < m; ++p)
            ear = p == u || p == v || p == w || !inside(a, b, c, points[size_t(order[size_t(p)])]);
        if (!ear)
            continue;
        triangles.insert(triangles.end(), {order[size_t(w)], order[size_t(v)], order[size_t(u)]});
        order.erase(order.begin() + v);
        --m;
        budget = 2 * m + 1;
    }
    return triangles;
}

// The baseline builds the same render mesh plainly (front face and two side rings, no back,
// depth 0): positions from the builder's thickness and flare profile, front UVs by scale and
// side UVs by running length, the front face ear-clipped, side quads between the rings, flat
// front normals and each side corner's two normals (their sum where the edges meet within the
// smoothing angle), written into a native mesh with its bounds. (It once wrote the arrays of one
// build, made beforehand.)
Mesh* PlainRampMesh(ProceduralMeshBuilder& builder)
{
    using VornaEngine::Vector2;
    using VornaEngine::Vector3;
    const std::vector<Vector2> points(builder.OutlinePoints->begin(), builder.OutlinePoints->end());
    const int32_t n = int32_t(points.size());
    std::vector<float> running(static_cast<size_t>(n), 0.0f);
    for (int32_t k = 1; k < n; ++k)
        running[size_t(k)] = running[size_t(k - 1)] + (points[size_t(k)] - points[size_t(k - 1)]).GetMagnitude();
    const float perimeter = running[size_t(n - 1)] + (points[0] - points[size_t(n - 1)]).GetMagnitude();
    std::vector<float> side(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        side[size_t(k)] = builder.ThicknessAt(points[size_t(k)].x) + builder.BaseFlareAt(points[size_t(k)].y);

    // The build's extra thickness (0) and depth (0) are added and taken as it does: a zero can
    // change the sign of a zero coordinate.
    std::vector<Vector3f> positions, normals;
    std::vector<float> uvs;
    for (int32_t k = 0; k < n; ++k)
    {
        const Vector2& p = points[size_t(k)];
        positions.emplace_back(p.x, p.y, -(builder.ThicknessAt(p.x) + 0.0f + builder.FrontOffset + builder.BaseFlareAt(p.y)) - 0.0f);
        uvs.insert(uvs.end(), {builder.FrontUvScale.x * p.x, builder.FrontUvScale.y * p.y});
    }
    for (int32_t ring = 0; ring < 2; ++ring)
        for (int32_t k = 0; k < n; ++k)
        {
            const Vector2& p = points[size_t(k)];
            const float z = ring == 0 ? -(builder.ThicknessAt(p.x) + 0.0f + builder.FrontOffset + builder.BaseFlareAt(p.y)) - 0.0f
                                      : builder.ThicknessAt(p.x) + 0.0f + builder.BaseFlareAt(p.y) - 0.0f;
            positions.insert(positions.end(), 2, Vector3f(p.x, p.y, z));
        }
    for (float sign : {1.0f, -1.0f})
        for (int32_t k = 0; k < n; ++k)
        {
            const float u = 0.5f + sign * builder.SideUvScale.x * side[size_t(k)] / 10.0f;
            uvs.insert(uvs.end(), {u, builder.SideUvScale.y * (k == 0 ? perimeter : running[size_t(k)]) / 10.0f, u,
                                   builder.SideUvScale.y * running[size_t(k)] / 10.0f});
        }

    bool reversed = false;
    const std::vector<int32_t> front = PlainEarClip(points, reversed);
    std::vector<int32_t> sides;
    for (int32_t j = 0; j < n; ++j)
    {
        const int32_t previous = j == 0 ? n - 1 : j - 1;
        const int32_t a = n + 2 * previous + 1, b = 3 * n + 2 * previous + 1, c = n + 2 * j, e = 3 * n + 2 * j;
        if (reversed)
            sides.insert(sides.end(), {a, c, b, c, e, b});
        else
            sides.insert(sides.end(), {a, b, c, c, b, e});
    }

    normals.insert(normals.end(), size_t(n), Vector3f(0.0f, 0.0f, -1.0f));
    const float smoothing = std::cos(builder.SmoothingAngle * 0.017453292f);
    auto edgeNormal = [](const Vector2& edge) { return Vector3::NormalizeVector(Vector3{edge.y, -edge.x, 0.0f}); };
    for (int32_t ring = 0; ring < 2; ++ring)
        for (int32_t k = 0; k < n; ++k)
        {
            const Vector2& p = points[size_t(k)];
            Vector3 before = edgeNormal(Vector2::NormalizeVector(points[size_t(k == 0 ? n - 1 : k - 1)] - p));
            Vector3 after = edgeNormal(Vector2::NormalizeVector(p - points[size_t(k == n - 1 ? 0 : k + 1)]));
            Vector3 sum = Vector3::NormalizeVector(before + after);
            if (reversed)
                before = -before, after = -after, sum = -sum;
            const bool smooth = Vector3::Dot(before, after) > smoothing;
            for (const Vector3& normal : {smooth ? sum : before, smooth ? sum : after})
                normals.emplace_back(normal.x, normal.y, normal.z);
        }

    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    mesh->SetSubMeshCount(2);
    const uint32_t count = uint32_t(positions.size());
    mesh->SetVertices(positions.data(), count);
    mesh->SetUVs(0, uvs.data(), 2, count);
    mesh->SetTrianglesChecked(front.data(), uint32_t(front.size()), 1, kPrimitiveTriangles, false);
    mesh->SetTrianglesChecked(sides.data(), uint32_t(sides.size()), 0, kPrimitiveTriangles, false);
    mesh->SetNormals(normals.data(), count);
    mesh->RecalculateBounds();
    return mesh;
}
}

static void BuildRampRenderMesh(benchmark::State& state)
{
    StartWorldBenchmarkRuntime();
    Managed::Ref<ProceduralMeshBuilder> builder = MakeRampBuilder();
    auto build = [&] {
        return builder->BuildMesh(false, true, false, true, true, true, 0.0f, builder->FrontUvScale, builder->BackUvScale,
                                  builder->SideUvScale);
    };
    auto measured = [&] { VornaEngine::Object::DestroyImmediateDefault(build().Get()); };
    Managed::Ref<VornaEngine::Mesh> reference = build();
    Mesh* plain = PlainRampMesh(*builder);
    const bool same = MeshBytesOf(*static_cast<Mesh*>(static_cast<Object*>(reference->GetCachedPtr()))) == MeshBytesOf(*plain);
    DestroySingleObject(plain);
    VornaEngine::Object::DestroyImmediateDefault(reference.Get());
    if (!same)
    {
        state.SkipWithError("the plain ramp mesh differs");
        return;
    }
    auto baseline = [&] { DestroySingleObject(PlainRampMesh(*builder)); };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
    Managed::CollectGarbage();
}
BENCHMARK(BuildRampRenderMesh);
