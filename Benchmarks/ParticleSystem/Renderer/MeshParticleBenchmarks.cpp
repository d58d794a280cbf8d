// Mesh particles of a 24-vertex mesh (positions and normals) × 3000 particles written by the
// job's writer, against a plain loop doing the same per particle: the rotation about its axis,
// the scaled and unscaled matrices, every vertex's position, normal and colour, and the indices
// moved by the chunk's base. (The baseline was once a memcpy of the vertex bytes, which
// transforms nothing.) Both must write the same bytes.
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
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

// The plain buffers are filled when ReportSpeedup runs the baseline, so the check that both sides
// wrote the same bytes comes at the end, unlike a check made before timing.
void BM_WriteMeshParticles(benchmark::State& state)
{
    constexpr uint32_t kMask = (1u << kVertexChannelPosition) | (1u << kVertexChannelNormal);
    // This function holds the mesh data until the Release at the end. The setup and the channel
    // pointers taken below refer into it, so it must not be released earlier.
    SharedMeshData* shared = VORNA_NEW(SharedMeshData, kMemVertexData)(kMemVertexData);
    shared->m_VertexData.Resize(kMeshVertices, kMask, 0, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    XorShift128 random(3);
    for (int32_t channel : {kVertexChannelPosition, kVertexChannelNormal})
    {
        uint8_t* data = shared->m_VertexData.GetChannelPointer(channel);
        for (uint32_t v = 0; v < kMeshVertices; ++v)
        {
            const float value[3] = {random.NextFraction(), random.NextFraction(), random.NextFraction()};
            // Elements are reached through the channel's stride because a vertex's channels may
            // share one stream, where consecutive positions are not adjacent.
            std::memcpy(data + size_t(v) * shared->m_VertexData.GetChannelStride(channel), value, sizeof(value));
        }
    }
    std::vector<uint16_t> meshIndices(kMeshIndices);
    // The indices run 0 to 23 and then 0 to 11. They form no meaningful triangles, but each one
    // names a vertex that exists, which is all the writer's index work needs.
    for (uint32_t k = 0; k < kMeshIndices; ++k)
        meshIndices[k] = uint16_t(k % kMeshVertices);

    // The set-up Build makes for these counts: chunks end at particles 2730 and 3000.
    MeshParticleSetup setup;
    setup.meshCount = 1;
    setup.normalTangentMask = kMeshParticleNormals;
    setup.channelMask = kMeshParticleNormals | 5u;
    // The plain loop below writes position at byte 0, normal at 12 and colour at 24, so a change
    // to the channel mask that alters this layout must be repeated there.
    setup.vertexStride = uint16_t(VertexData::BuildChannelsFromMask(setup.channelMask, kDefaultVertexChannelFormats, setup.layout));
    setup.meshes[0].indexCount = kMeshIndices;
    setup.meshes[0].vertexCount = kMeshVertices;
    // The setup holds bare pointers to the index array and the mesh, so neither may be resized or
    // destroyed while the writer can still run.
    setup.meshes[0].indices = meshIndices.data();
    setup.meshes[0].shared = shared;
    // Chunk entries are running ends, not sizes. The first ends at 2730 * 24 = 65520 vertices,
    // close to the most a 16-bit index can reach; the second ends at 72000 and so covers 270
    // particles, or 6480 vertices.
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
    std::vector<uint8_t> vertices(bytes);
    std::vector<uint16_t> indices(setup.GetTotalIndices());
    auto measured = [&] {
        WriteMeshParticles(setup, params, settings, particles, data, vertices.data(), indices.data());
        benchmark::DoNotOptimize(vertices.data());
    };
    const VertexData& mesh = shared->m_VertexData;
    const uint8_t* meshPositions = mesh.GetChannelPointer(kVertexChannelPosition);
    const uint8_t* meshNormals = mesh.GetChannelPointer(kVertexChannelNormal);
    const uint32_t positionStride = mesh.GetChannelStride(kVertexChannelPosition);
    const uint32_t normalStride = mesh.GetChannelStride(kVertexChannelNormal);
    std::vector<uint8_t> plainVertices(bytes);
    std::vector<uint16_t> plainIndices(indices.size());
    auto baseline = [&] {
        uint8_t* out = plainVertices.data();
        uint16_t* outIndices = plainIndices.data();
        uint32_t base = 0;
        for (size_t i = 0; i < kMeshParticles; ++i)
        {
            // Indices are relative to their chunk, so the base restarts when the next particle
            // would reach the limit. This happens once here, at particle 2730, when the base
            // stands at 65520; the output pointers carry on without a gap.
            if (base + kMeshVertices >= kMeshParticleChunkVertices)
                base = 0;
            Vector3f axis(0.0f, 1.0f, 0.0f);
            const Vector3f stored(particles.rotationAxis[0][i], particles.rotationAxis[1][i], particles.rotationAxis[2][i]);
            const float length = Magnitude(stored);
            // A stored axis too short to normalise falls back to the Y axis, which avoids dividing
            // by zero.
            if (length >= 1e-5f)
                axis = stored / length;
            // A quaternion takes half the angle: the axis times its sine, then its cosine.
            const float half = 0.5f * particles.rotation[2][i];
            const float s = std::sin(half);
            Matrix4x4f unscaled;
            unscaled.SetTR(Vector3f(particles.position[0][i], particles.position[1][i], particles.position[2][i]),
                           Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half)));
            // Two matrices are kept because positions need the particle's size while normals need
            // the rotation alone; scaling a normal would change its length.
            Matrix4x4f scaled = unscaled;
            const float scale[3] = {data.sizeX[i] * params.emitterScale.x, data.sizeY[i] * params.emitterScale.y,
                                    data.sizeZ[i] * params.emitterScale.z};
            // Scaling the first three columns applies the size in mesh space before the rotation.
            // The fourth column holds the particle's position and must stay unscaled.
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    scaled.Get(row, column) *= scale[column];
            // The pivot changes axes on its way into mesh space: its z goes to minus y and its y
            // to z. With a size of 0.5, a pivot of (0, 1, 0) becomes (0, 0, 0.5). It is added to
            // the vertex before the scaled matrix is applied.
            const Vector3f pivot(settings.pivot.x * data.sizeX[i], -settings.pivot.z * data.sizeY[i], settings.pivot.y * data.sizeZ[i]);
            // The mesh has no colours: white times the particle's colour is the particle's.
            const ColorRGBA32 colour = data.color[i];
            for (uint32_t v = 0; v < kMeshVertices; ++v, out += setup.vertexStride)
            {
                Vector3f meshPosition, meshNormal;
                std::memcpy(&meshPosition, meshPositions + size_t(v) * positionStride, sizeof(meshPosition));
                std::memcpy(&meshNormal, meshNormals + size_t(v) * normalStride, sizeof(meshNormal));
                // The position is transformed as a point and picks up the translation; the normal
                // is transformed as a direction and does not.
                const Vector3f position = scaled.MultiplyPoint3(meshPosition + pivot);
                const Vector3f normal = unscaled.MultiplyVector3(meshNormal);
                std::memcpy(out, &position, sizeof(position));
                std::memcpy(out + 12, &normal, sizeof(normal));
                std::memcpy(out + 24, &colour, sizeof(colour));
            }
            // The third particle has base 48, so mesh index 5 becomes 53. The restart of the base
            // keeps the largest result at 65519, inside 16 bits.
            for (uint32_t k = 0; k < kMeshIndices; ++k)
                outIndices[k] = uint16_t(meshIndices[k] + base);
            outIndices += kMeshIndices;
            base += kMeshVertices;
        }
        benchmark::DoNotOptimize(plainVertices.data());
        benchmark::DoNotOptimize(plainIndices.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    // This has to follow ReportSpeedup, because the baseline is called nowhere else in this
    // function and the plain buffers would still be zero.
    if (plainVertices != vertices || plainIndices != indices)
        state.SkipWithError("the plain loop's vertices or indices differ");
    data.Free();
    shared->Release(kMemVertexData);
}
BENCHMARK(BM_WriteMeshParticles);
} // namespace
