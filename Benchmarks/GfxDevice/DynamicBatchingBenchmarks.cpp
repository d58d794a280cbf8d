// Dynamic batching of 1,000 small meshes (24 vertices of position, normal, colour and uv; 36
// indices) through the device batch against a plain loop transforming the same vertices by
// their matrices and rebasing the same indices. Items are vertices; the "speedup" counter is
// baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
constexpr uint32_t kMeshes = 1000;
constexpr uint32_t kVertices = 24;
constexpr uint32_t kIndices = 36;
constexpr uint32_t kStride = 36;
constexpr uint32_t kChannels = 1u << kVertexChannelPosition | 1u << kVertexChannelNormal | 1u << kVertexChannelColor |
                               1u << kVertexChannelTexCoord0;

RecordingGfxDeviceOptions PagedOptions()
{
    RecordingGfxDeviceOptions options;
    options.dynamicVBOMode = 2;
    options.vertexPageSize = 1u << 20;
    options.indexPageSize = 1u << 17;
    return options;
}

struct BatchFixture
{
    std::vector<uint8_t> vertices = std::vector<uint8_t>(kVertices * kStride);
    std::vector<uint16_t> indices = std::vector<uint16_t>(kIndices);
    std::vector<Matrix4x4f> matrices = std::vector<Matrix4x4f>(kMeshes);
    BatchVertexSource source;
    VertexInputBindings bindings;
    // Paged: the batch reuses its pages from frame to frame, as a real device's buffers.
    RecordingGfxDevice device{PagedOptions()};
    std::vector<uint8_t> plainVertices = std::vector<uint8_t>(kMeshes * kVertices * kStride);
    std::vector<uint16_t> plainIndices = std::vector<uint16_t>(kMeshes * kIndices);

    BatchFixture()
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (uint32_t v = 0; v < kVertices; ++v)
        {
            float floats[6];
            for (float& f : floats)
                f = value(random);
            std::memcpy(vertices.data() + v * kStride, floats, 24);
            const uint32_t color = 0xFF00FF00u + v;
            std::memcpy(vertices.data() + v * kStride + 24, &color, 4);
            std::memcpy(vertices.data() + v * kStride + 28, floats, 8);
        }
        for (uint32_t i = 0; i < kIndices; ++i)
            indices[i] = uint16_t(i % kVertices);
        for (Matrix4x4f& m : matrices)
            for (int32_t i = 0; i < 12; ++i)
                m.GetPtr()[i] = value(random);
        source.data = vertices.data();
        source.stride = kStride;
        source.layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
        source.layout.channels[kVertexChannelNormal] = ChannelInfo{0, 12, 0, 3};
        source.layout.channels[kVertexChannelColor] = ChannelInfo{0, 24, 2, 4};
        source.layout.channels[kVertexChannelTexCoord0] = ChannelInfo{0, 28, 0, 2};
        bindings.Init();
        bindings.Bind(kVertexChannelPosition, kVertexInputPosition);
    }

    void Batch()
    {
        device.ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
        device.ClearCalls();
        device.BeginBatch(bindings, kChannels, kStride, nullptr, kMeshes * kVertices, kMeshes * kIndices, GfxPrimitiveType::Triangles);
        for (const Matrix4x4f& matrix : matrices)
            device.AppendMeshToBatch(matrix, source, 0, kVertices, indices.data(), kIndices, 0);
        device.SubmitBatch(0);
    }

    // The same vertices transformed by their matrices, the rest copied, the indices rebased.
    void Plain()
    {
        uint8_t* out = plainVertices.data();
        uint16_t* index = plainIndices.data();
        for (uint32_t m = 0; m < kMeshes; ++m)
        {
            const Matrix4x4f& matrix = matrices[m];
            for (uint32_t v = 0; v < kVertices; ++v, out += kStride)
            {
                const uint8_t* in = vertices.data() + v * kStride;
                Vector3f p, n;
                std::memcpy(&p, in, 12);
                std::memcpy(&n, in + 12, 12);
                const Vector3f tp = matrix.MultiplyPoint3(p);
                const Vector3f tn = matrix.MultiplyVector3(n);
                std::memcpy(out, &tp, 12);
                std::memcpy(out + 12, &tn, 12);
                std::memcpy(out + 24, in + 24, 12);
            }
            for (uint32_t i = 0; i < kIndices; ++i)
                *index++ = uint16_t(indices[i] + m * kVertices);
        }
        benchmark::DoNotOptimize(plainVertices.data());
        benchmark::DoNotOptimize(plainIndices.data());
    }
};

static void BM_DynamicBatchOf1000Meshes(benchmark::State& state)
{
    BatchFixture fixture;
    for (auto _ : state)
        fixture.Batch();
    state.SetItemsProcessed(state.iterations() * kMeshes * kVertices);
    ReportSpeedup(state, [&] { fixture.Batch(); }, [&] { fixture.Plain(); }, 200);
}
BENCHMARK(BM_DynamicBatchOf1000Meshes);

static void BM_PlainTransformOf1000Meshes(benchmark::State& state)
{
    BatchFixture fixture;
    for (auto _ : state)
        fixture.Plain();
    state.SetItemsProcessed(state.iterations() * kMeshes * kVertices);
}
BENCHMARK(BM_PlainTransformOf1000Meshes);
} // namespace
