// Forward light blocks for 10,000 nodes with eight point lights each (two pixel lights, four
// vertex lights, the rest in the SH, the last pixel light fading in as the first vertex light)
// against a plain loop making the same blocks (checked field by field, since neither writes the
// header's padding): the ambient SH, each light placed by its type and render mode (main light,
// pixel light, vertex light or the SH with the same light-to-SH step), the boundary fades from
// the importances and the boundary light moved in front of the vertex lights. (It once only
// copied the ambient SH and eight pointers, and later placed the lights by their position in the
// list without reading their type or render mode.) The "speedup" counter is baseline time / block
// time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightLists.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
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
    dynamic_array<uint8_t> plainBlocks(kMemTempAlloc);
    // The fade at list position k, or none at either end of the list or across a render-mode bias.
    const auto fadeAt = [](const LightImportanceEntry* e, uint32_t count, int32_t k, float& fade) {
        if (k <= 0 || k >= int32_t(count) - 1)
            return false;
        const float gap = e[k - 1].importance - e[k + 1].importance;
        if (gap >= 1000.0f)
            return false;
        fade = std::clamp((e[k].importance - e[k + 1].importance) / (gap + 0.001f), 0.0f, 1.0f);
        return true;
    };
    auto plainCopy = [&] {
        plainBlocks.clear();
        const int32_t pixelLimit = settings.pixelLightCount;
        const bool lightmapped = (settings.flags & kForwardLightsLightmapped) != 0;
        for (uint32_t n = 0; n < nodeCount; ++n)
        {
            const LightImportanceEntry* e = &entries[n * lightsPerNode];
            ForwardLightsBlock header{};
            header.lastAddLightFade = 1.0f;
            header.lastVertexLightFade = 1.0f;
            header.mainLightOcclusion = 1.0f;
            header.sh = inputs.ambientSH;
            const ActiveLight* pixel[lightsPerNode];
            const ActiveLight* vertex[4];
            int32_t pixelBoundary = -1;
            // Each light by its type and render mode: the first directional light is the main
            // light, important ones and the first auto ones are pixel lights, then up to four point
            // lights are vertex lights and the rest go to the SH.
            for (uint32_t k = 0; k < lightsPerNode; ++k)
            {
                const ActiveLight* light = &active.lights[size_t(e[k].lightIndex)];
                const bool important = light->renderMode == kLightRenderModeImportant;
                const bool mayBePixel = light->renderMode != kLightRenderModeNotImportant;
                if (header.mainLight == nullptr && mayBePixel && light->lightType == kLightDirectional && !light->hasCookie)
                    header.mainLight = light;
                else if (important || (mayBePixel && header.addLightCount < pixelLimit))
                {
                    pixel[header.addLightCount++] = light;
                    if (header.addLightCount == pixelLimit && !important)
                        pixelBoundary = int32_t(k);
                }
                else if (lightmapped)
                    continue;
                else if (light->lightType == kLightDirectional || header.vertexLightCount >= 4)
                    AddLightToSH(1.0f, nodes[n].worldAABB, *light->light, header.sh);
                else
                    vertex[header.vertexLightCount++] = light;
            }
            // The last pixel light fades out and in again as the first vertex light.
            int32_t vertexBoundary = header.addLightCount + header.vertexLightCount - 1;
            float fade = 1.0f;
            if (pixelBoundary >= 0 && fadeAt(e, lightsPerNode, pixelBoundary, fade))
            {
                header.lastAddLightFade = fade;
                const ActiveLight* boundary = &active.lights[size_t(e[pixelBoundary].lightIndex)];
                if (!lightmapped && boundary->lightType == kLightDirectional)
                    AddLightToSH(1.0f - fade, nodes[n].worldAABB, *boundary->light, header.sh);
                else if (!lightmapped)
                {
                    if (header.vertexLightCount == 4)
                        --vertexBoundary;
                    const int32_t kept = std::min(header.vertexLightCount, 3);
                    std::memmove(vertex + 1, vertex, size_t(kept) * sizeof(void*));
                    vertex[0] = pixel[header.addLightCount - 1];
                    header.vertexLightCount = kept + 1;
                }
            }
            if (header.vertexLightCount > 0 && fadeAt(e, lightsPerNode, vertexBoundary, fade))
                header.lastVertexLightFade = fade;
            const size_t offset = plainBlocks.size();
            if (offset + header.GetSize() > plainBlocks.capacity())
                plainBlocks.reserve(std::max(offset + header.GetSize(), plainBlocks.capacity() * 2));
            plainBlocks.resize_uninitialized(offset + header.GetSize());
            std::memcpy(plainBlocks.data() + offset, &header, sizeof(header));
            auto* lights = reinterpret_cast<const ActiveLight**>(plainBlocks.data() + offset + sizeof(header));
            std::memcpy(lights, pixel, size_t(header.addLightCount) * sizeof(void*));
            std::memcpy(lights + header.addLightCount, vertex, size_t(header.vertexLightCount) * sizeof(void*));
        }
        benchmark::DoNotOptimize(plainBlocks.data());
    };
    // Block by block, field by field: the header's padding bytes hold whatever was there.
    const auto sameBlocks = [&] {
        if (plainBlocks.size() != blocks.size())
            return false;
        for (size_t offset = 0; offset < blocks.size();)
        {
            const ForwardLightsBlock& a = GetForwardLightsBlock(blocks, offset);
            const ForwardLightsBlock& b = GetForwardLightsBlock(plainBlocks, offset);
            if (std::memcmp(&a.sh, &b.sh, sizeof(a.sh)) != 0 || a.mainLight != b.mainLight ||
                a.addLightCount != b.addLightCount || a.vertexLightCount != b.vertexLightCount ||
                std::memcmp(&a.lastAddLightFade, &b.lastAddLightFade, 3 * sizeof(float)) != 0 ||
                offset + a.GetSize() > blocks.size() ||
                !std::equal(a.GetLights(), a.GetLights() + a.addLightCount + a.vertexLightCount, b.GetLights()))
                return false;
            offset += a.GetSize();
        }
        return true;
    };
    computeBlocks();
    plainCopy();
    if (!sameBlocks())
        state.SkipWithError("the plain blocks differ");
    for (auto _ : state)
        computeBlocks();
    ReportSpeedup(state, computeBlocks, plainCopy, 50);
}
}

BENCHMARK(BM_ForwardLightBlocks)->Unit(benchmark::kMillisecond);
