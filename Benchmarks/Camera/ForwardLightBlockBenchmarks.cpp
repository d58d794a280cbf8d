// Forward light blocks for 10,000 nodes with eight point lights each (two pixel lights, four
// vertex lights, the rest and a fading boundary light in the SH) against a plain loop that only
// copies the ambient SH and the eight light pointers of each node into the same array; the
// "speedup" counter is baseline time / block time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cstring>
#include <vector>

#include "Runtime/Camera/Cameras/LightCulling.h"
#include "Runtime/Camera/Cameras/LightLists.h"
#include "Runtime/Camera/Cameras/LightingInputs.h"
#include "Runtime/Camera/Cameras/RenderNode.h"
#include "Runtime/Camera/RenderLoops/ForwardLightBlock.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
void BM_ForwardLightBlocks(benchmark::State& state)
{
    const uint32_t nodeCount = 10000;
    const uint32_t lightsPerNode = 8;
    ActiveLights active;
    for (uint32_t i = 0; i < 16; ++i)
    {
        auto* light = VORNA_NEW(SharedLightData, kMemLightData)();
        light->Reset();
        light->lightToWorld.SetTranslate(Vector3f(float(i) * 3.0f, 2.0f, 0.0f));
        light->Precalc();
        ActiveLight& entry = active.lights.emplace_back();
        entry.light = light;
        entry.lightType = kLightPoint;
        entry.cullingMask = 0xFFFFFFFFu;
        entry.lightIndex = int32_t(i);
    }
    std::vector<RenderNode> nodes(nodeCount);
    std::vector<LightImportanceEntry> entries(size_t(nodeCount) * lightsPerNode);
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        nodes[n].worldAABB = AABB(Vector3f(float(n % 100), 0.0f, float(n / 100)), Vector3f(0.5f, 0.5f, 0.5f));
        for (uint32_t k = 0; k < lightsPerNode; ++k)
            entries[n * lightsPerNode + k] = LightImportanceEntry{int32_t((n + k) % 16), float(lightsPerNode - k)};
    }
    LightingInputs inputs;
    for (float& value : inputs.ambientSH.sh)
        value = 0.1f;
    ForwardLightsSettings settings;
    settings.pixelLightCount = 2;
    settings.lightingInputs = &inputs;
    dynamic_array<uint8_t> blocks(kMemTempAlloc);

    auto computeBlocks = [&] {
        blocks.clear();
        for (uint32_t n = 0; n < nodeCount; ++n)
            ComputeForwardLightsBlock(blocks, &entries[n * lightsPerNode], lightsPerNode, active, nodes[n], false, settings);
        benchmark::DoNotOptimize(blocks.data());
    };
    auto plainCopy = [&] {
        blocks.clear();
        for (uint32_t n = 0; n < nodeCount; ++n)
        {
            ForwardLightsBlock header{};
            header.sh = inputs.ambientSH;
            header.vertexLightCount = int32_t(lightsPerNode);
            const size_t offset = blocks.size();
            blocks.resize_uninitialized(offset + header.GetSize());
            std::memcpy(blocks.data() + offset, &header, sizeof(header));
            auto* lights = reinterpret_cast<const ActiveLight**>(blocks.data() + offset + sizeof(header));
            for (uint32_t k = 0; k < lightsPerNode; ++k)
                lights[k] = &active.lights[size_t(entries[n * lightsPerNode + k].lightIndex)];
        }
        benchmark::DoNotOptimize(blocks.data());
    };
    for (auto _ : state)
        computeBlocks();
    ReportSpeedup(state, computeBlocks, plainCopy, 50);
}
}

BENCHMARK(BM_ForwardLightBlocks)->Unit(benchmark::kMillisecond);
