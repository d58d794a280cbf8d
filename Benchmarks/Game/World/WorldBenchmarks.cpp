// The procedural mesh builder against a plain baseline in the same run: building the render mesh
// of a 64-point ramp outline (front ring, two side rings, UVs, corner normals, ear clipping of the
// front face) through the managed mesh, against writing a mesh of the same vertex and index
// counts with the engine's own calls from precomputed arrays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Game/World/ProceduralMeshBuilder.h"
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
}

static void BuildRampRenderMesh(benchmark::State& state)
{
    StartWorldBenchmarkRuntime();
    Managed::Ref<ProceduralMeshBuilder> builder = MakeRampBuilder();
    auto build = [&] {
        return builder->BuildMesh(false, true, false, true, true, true, 0.0f, builder->FrontUvScale, builder->BackUvScale,
                                  builder->SideUvScale);
    };
    // The baseline writes what one build produces, from arrays made once.
    Managed::Ref<VornaEngine::Mesh> reference = build();
    Mesh& source = *static_cast<Mesh*>(static_cast<Object*>(reference->GetCachedPtr()));
    const uint32_t count = source.GetVertexCount();
    std::vector<Vector3f> positions(count);
    std::vector<Vector3f> normals(count);
    std::vector<float> uvs(size_t(count) * 2);
    source.GetVertices(positions.data());
    source.GetNormals(normals.data());
    source.GetUVs(0, uvs.data(), 2);
    dynamic_array<int32_t> front(kMemTempAlloc);
    dynamic_array<int32_t> sides(kMemTempAlloc);
    source.GetTriangles(front, 1);
    source.GetTriangles(sides, 0);
    auto measured = [&] { VornaEngine::Object::DestroyImmediateDefault(build().Get()); };
    auto baseline = [&] {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        mesh->SetSubMeshCount(2);
        mesh->SetVertices(positions.data(), count);
        mesh->SetUVs(0, uvs.data(), 2, count);
        mesh->SetTrianglesChecked(front.data(), uint32_t(front.size()), 1, kPrimitiveTriangles, false);
        mesh->SetTrianglesChecked(sides.data(), uint32_t(sides.size()), 0, kPrimitiveTriangles, false);
        mesh->SetNormals(normals.data(), count);
        mesh->RecalculateBounds();
        DestroySingleObject(mesh);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
    VornaEngine::Object::DestroyImmediateDefault(reference.Get());
    Managed::CollectGarbage();
}
BENCHMARK(BuildRampRenderMesh);
