// The stock scripts' mesh work against plain baselines in the same run: normals smoothed by angle
// over a 20,000-corner grid against the same smoothing done plainly, and a 10,000-vertex
// piece repeated five times and bent along a two-node spline against copying the same vertex
// arrays into a mesh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/World/WorldBenchmarkRuntime.h"
#include "Game/StockScripts/SplineMeshBuilder.h"
#include "Game/StockScripts/SplineMeshNode.h"
#include "Game/StockScripts/SubMeshTriangleWalker.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace
{
using Managed::Ref;
using VornaEngine::Vector3;

// A gently waved grid of shared vertices: 60 × 60 vertices, 59 × 59 × 2 triangles.
constexpr int32_t kGridSide = 60;

struct Grid
{
    std::vector<Vector3> positions;
    std::vector<int32_t> triangles;
};

Grid MakeGrid()
{
    Grid grid;
    for (int32_t z = 0; z < kGridSide; ++z)
        for (int32_t x = 0; x < kGridSide; ++x)
            grid.positions.push_back(Vector3{float(x), 0.3f * std::sin(float(x) * 0.4f) * std::cos(float(z) * 0.3f), float(z)});
    for (int32_t z = 0; z + 1 < kGridSide; ++z)
        for (int32_t x = 0; x + 1 < kGridSide; ++x)
        {
            const int32_t a = z * kGridSide + x;
            for (int32_t corner : {a, a + kGridSide, a + 1, a + 1, a + kGridSide, a + kGridSide + 1})
                grid.triangles.push_back(corner);
        }
    return grid;
}

// A node of a straight segment along x, its tables filled as the builder would.
Ref<SplineMeshNode> StraightNode(float x, float normalizedDistance)
{
    Ref<SplineMeshNode> node = Managed::New<SplineMeshNode>();
    node->Construct();
    node->localPosition = Vector3{x, 0.0f, 0.0f};
    node->up = Vector3::GetUp();
    node->outTangent = Vector3{1.0f, 0.0f, 0.0f};
    node->inTangent = Vector3{-1.0f, 0.0f, 0.0f};
    node->normalizedDistance = normalizedDistance;
    for (int32_t k = 0; k < SplineMeshNode::kSampleCount; ++k)
    {
        const float t = float(k) / float(SplineMeshNode::kSampleCount - 1);
        node->samplePoints->At<Vector3>(k) = Vector3{x + 3.0f * t, 0.0f, 0.0f};
        node->sampleArcLengths->At<float>(k) = t;
        node->sampleParams->At<float>(k) = t;
        node->sampleSlopes->At<float>(k) = 1.0f;
    }
    return node;
}
}

// The baseline smooths plainly: face normals, corners sorted by their quantised position, and
// per corner the sum of the faces at its position that share its vertex or meet its face within
// the angle, summed in the order met (as the walker does, so the normals match bit for bit).
// (This baseline once averaged every face at a vertex index, with no welding and no angle.)
std::vector<Vector3> PlainSmoothNormals(const Grid& grid, float angleDegrees)
{
    const std::vector<int32_t>& triangles = grid.triangles;
    const size_t faceCount = triangles.size() / 3;
    auto normalise = [](const Vector3& v) {
        const float length = std::sqrt(Vector3::Dot(v, v));
        return length > 0.0f ? Vector3::DivideByScalar(v, length) : Vector3::GetZero();
    };
    std::vector<Vector3> faces(faceCount);
    std::vector<SubMeshTriangleWalker::VertexKey> keys(triangles.size());
    std::vector<int32_t> order(triangles.size());
    for (size_t k = 0; k < faceCount; ++k)
    {
        const Vector3& a = grid.positions[size_t(triangles[3 * k])];
        faces[k] = normalise(Vector3::Cross(Vector3::Subtract(grid.positions[size_t(triangles[3 * k + 1])], a),
                                            Vector3::Subtract(grid.positions[size_t(triangles[3 * k + 2])], a)));
    }
    for (size_t c = 0; c < triangles.size(); ++c)
    {
        keys[c] = SubMeshTriangleWalker::VertexKey::Of(grid.positions[size_t(triangles[c])]);
        order[c] = int32_t(c);
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t l, int32_t r) {
        const auto &a = keys[size_t(l)], &b = keys[size_t(r)];
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    const float threshold = angleDegrees * 0.0174532924f;
    std::vector<Vector3> normals(grid.positions.size(), Vector3::GetZero());
    for (size_t begin = 0, end = 0; begin < order.size(); begin = end)
    {
        while (end < order.size() && keys[size_t(order[end])] == keys[size_t(order[begin])])
            ++end;
        for (size_t p = begin; p < end; ++p)
        {
            const int32_t vertex = triangles[size_t(order[p])];
            const Vector3& own = faces[size_t(order[p]) / 3];
            Vector3 sum = Vector3::GetZero();
            for (size_t q = begin; q < end; ++q)
            {
                const Vector3& other = faces[size_t(order[q]) / 3];
                if (triangles[size_t(order[q])] == vertex ||
                    std::acos(std::clamp(Vector3::Dot(own, other), -0.99999f, 0.99999f)) <= threshold)
                    sum = Vector3::Add(sum, other);
            }
            normals[size_t(vertex)] = normalise(sum);
        }
    }
    return normals;
}

static void SmoothNormalsOfAGrid(benchmark::State& state)
{
    StartWorldBenchmarkRuntime();
    const Grid grid = MakeGrid();
    std::vector<Vector3> result;
    auto measured = [&] { result = SubMeshTriangleWalker::SmoothNormals(grid.positions, {grid.triangles}, 35.0f); };
    auto baseline = [&] { result = PlainSmoothNormals(grid, 35.0f); };
    measured();
    const std::vector<Vector3> walked = result;
    baseline();
    if (std::memcmp(walked.data(), result.data(), walked.size() * sizeof(Vector3)) != 0)
    {
        state.SkipWithError("the plain normals differ");
        return;
    }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
}
BENCHMARK(SmoothNormalsOfAGrid);

static void BendARepeatedPiece(benchmark::State& state)
{
    StartWorldBenchmarkRuntime();
    constexpr int32_t kVertices = 10000;
    constexpr int32_t kCopies = 5;
    Ref<VornaEngine::Mesh> source = VornaEngine::Mesh::Create();
    Ref<System::Array> vertices = System::Array::NewOf<Vector3>(kVertices);
    for (int32_t i = 0; i < kVertices; ++i)
        vertices->At<Vector3>(i) = Vector3{float(i % 10) * 0.1f - 0.5f, float(i % 7) * 0.05f, float(i / 10) * 0.004f};
    source->SetVertices(vertices.Get());
    source->SetUV(System::Array::NewOf<VornaEngine::Vector2>(kVertices).Get());
    source->SetTangents(System::Array::NewOf<VornaEngine::Vector4>(kVertices).Get());
    Ref<VornaEngine::Mesh> target = VornaEngine::Mesh::Create();
    Ref<SplineMeshBuilder> builder = Managed::New<SplineMeshBuilder>();
    builder->Construct();
    builder->lengthAxis = 2;
    builder->repeatAxis = Vector3{0.0f, 0.0f, 1.0f};
    builder->repeatCount = kCopies;
    builder->repeatSpacing = 4.0f;
    builder->nodes = System::Array::NewOf<Ref<SplineMeshNode>>(2);
    builder->nodes->SetRef(0, StraightNode(0.0f, 0.0f).Get());
    builder->nodes->SetRef(1, StraightNode(3.0f, 1.0f).Get());
    auto measured = [&] {
        builder->RepeatMesh(target.Get(), source.Get(), kCopies);
        builder->DeformAlongSpline(target.Get(), source.Get());
    };
    Ref<System::Array> copied = System::Array::NewOf<Vector3>(kVertices * kCopies);
    auto baseline = [&] {
        Ref<System::Array> from = source->GetVertices();
        for (int32_t i = 0; i < kCopies; ++i)
            for (int32_t j = 0; j < kVertices; ++j)
                copied->At<Vector3>(j + i * kVertices) = from->At<Vector3>(j);
        target->Clear();
        target->SetVertices(copied.Get());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 10);
    VornaEngine::Object::DestroyImmediateDefault(source.Get());
    VornaEngine::Object::DestroyImmediateDefault(target.Get());
    Managed::CollectGarbage();
}
BENCHMARK(BendARepeatedPiece);
