// Mesh particles of a 24-vertex mesh (positions and normals) × 3000 particles written by the
// job's writer, against memcpy of the same vertex bytes: the cost of the per-particle transform
// and the vertex loop over a plain copy.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleRenderData.h"
#include "Runtime/ParticleSystem/Renderer/MeshParticleSetup.h"
#include "Runtime/ParticleSystem/Renderer/ParticleRenderParams.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
constexpr uint32_t kMeshVertices = 24;
constexpr uint32_t kMeshIndices = 36;
constexpr size_t kMeshParticles = 3000;

void BM_WriteMeshParticles(benchmark::State& state)
{
    constexpr uint32_t kMask = (1u << kVertexChannelPosition) | (1u << kVertexChannelNormal);
    SharedMeshData* shared = VORNA_NEW(SharedMeshData, kMemVertexData)(kMemVertexData);
    shared->m_VertexData.Resize(kMeshVertices, kMask, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    XorShift128 random(3);
    for (int32_t channel : {kVertexChannelPosition, kVertexChannelNormal})
    {
        uint8_t* data = shared->m_VertexData.GetChannelPointer(channel);
        for (uint32_t v = 0; v < kMeshVertices; ++v)
        {
            const float value[3] = {random.NextFraction(), random.NextFraction(), random.NextFraction()};
            std::memcpy(data + size_t(v) * shared->m_VertexData.GetChannelStride(channel), value, sizeof(value));
        }
    }
    std::vector<uint16_t> meshIndices(kMeshIndices);
    for (uint32_t k = 0; k < kMeshIndices; ++k)
        meshIndices[k] = uint16_t(k % kMeshVertices);

    // The set-up Build makes for these counts: chunks end at particles 2730 and 3000.
    MeshParticleSetup setup;
    setup.meshCount = 1;
    setup.normalTangentMask = kMeshParticleNormals;
    setup.channelMask = kMeshParticleNormals | 5u;
    setup.vertexStride = uint16_t(VertexData::BuildChannelsFromMask(setup.channelMask, kDefaultVertexChannelFormats, setup.layout));
    setup.meshes[0].indexCount = kMeshIndices;
    setup.meshes[0].vertexCount = kMeshVertices;
    setup.meshes[0].indices = meshIndices.data();
    setup.meshes[0].shared = shared;
    setup.chunks[0] = MeshParticleChunk{2730, 2730 * kMeshVertices, 2730 * kMeshIndices};
    setup.chunks[1] = MeshParticleChunk{uint32_t(kMeshParticles), uint32_t(kMeshParticles) * kMeshVertices, uint32_t(kMeshParticles) * kMeshIndices};
    setup.chunkCount = 2;

    ParticleArrays particles;
    particles.Resize(kMeshParticles);
    particles.EnableRotationAxis();
    ParticleRenderData data;
    data.Allocate(kMeshParticles, false, false);
    for (size_t i = 0; i < kMeshParticles; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
            particles.position[axis][i] = random.NextFraction() * 10.0f;
        particles.rotation[2][i] = random.NextFraction();
        data.color[i] = ColorRGBA32(255, 200, 100, 255);
        data.sizeX[i] = 0.5f;
    }
    ParticleRenderParams params;
    ParticleRendererSettings settings;
    const size_t bytes = size_t(setup.GetTotalVertices()) * setup.vertexStride;
    std::vector<uint8_t> vertices(bytes), source(bytes, 7);
    std::vector<uint16_t> indices(setup.GetTotalIndices());
    auto measured = [&] {
        WriteMeshParticles(setup, params, settings, particles, data, vertices.data(), indices.data());
        benchmark::DoNotOptimize(vertices.data());
    };
    auto baseline = [&] {
        std::memcpy(vertices.data(), source.data(), bytes);
        benchmark::DoNotOptimize(vertices.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    data.Free();
    shared->Release(kMemVertexData);
}
BENCHMARK(BM_WriteMeshParticles);
} // namespace
