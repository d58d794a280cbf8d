// The stock scripts' mesh work against plain baselines in the same run: normals smoothed by angle
// over a 20,000-corner grid against face normals averaged per vertex index, and a 10,000-vertex
// piece repeated five times and bent along a two-node spline against copying the same vertex
// arrays into a mesh.
#include <benchmark/benchmark.h>

#include <cmath>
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

static void SmoothNormalsOfAGrid(benchmark::State& state)
{
    StartWorldBenchmarkRuntime();
    const Grid grid = MakeGrid();
    std::vector<Vector3> result;
    auto measured = [&] { result = SubMeshTriangleWalker::SmoothNormals(grid.positions, {grid.triangles}, 35.0f); };
    auto baseline = [&] {
        std::vector<Vector3> sums(grid.positions.size(), Vector3::GetZero());
        for (size_t k = 0; k + 2 < grid.triangles.size(); k += 3)
        {
            const Vector3& a = grid.positions[size_t(grid.triangles[k])];
            const Vector3 face = Vector3::NormalizeVector(Vector3::Cross(Vector3::Subtract(grid.positions[size_t(grid.triangles[k + 1])], a),
                                                                         Vector3::Subtract(grid.positions[size_t(grid.triangles[k + 2])], a)));
            for (size_t c = 0; c < 3; ++c)
                sums[size_t(grid.triangles[k + c])] = Vector3::Add(sums[size_t(grid.triangles[k + c])], face);
        }
        for (Vector3& n : sums)
            n = Vector3::NormalizeVector(n);
        result = std::move(sums);
    };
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
