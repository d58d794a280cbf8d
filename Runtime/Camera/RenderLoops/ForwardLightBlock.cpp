#include "Runtime/Camera/RenderLoops/ForwardLightBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightLists.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Math/ColorRGBA.h"

namespace forwardlightblock
{
constexpr int32_t kMaxForwardVertexLights = 4;
constexpr int32_t kMaxVertexLitLights = 8;
// Neighbours this far apart in importance lie on two sides of a render-mode bias.
constexpr float kRenderModeGap = 1000.0f;

// The fade at list position k, or false when k has none.
bool FadeAt(const LightImportanceEntry* entries, uint32_t count, int32_t k, float& fade)
{
    if (k <= 0 || k >= int32_t(count) - 1)
        return false;
    const float gap = entries[k - 1].importance - entries[k + 1].importance;
    if (gap >= kRenderModeGap)
        return false;
    fade = std::clamp((entries[k].importance - entries[k + 1].importance) / (gap + 0.001f), 0.0f, 1.0f);
    return true;
}

// Builds the block in place at the end of the output: pixel lights go straight after the header,
// the vertex lights wait in a small array until the pixel lights are all known.
struct BlockBuilder
{
    // At most maxLights pointers follow the header. The output grows by doubling, so blocks
    // appended one by one cost linear time.
    BlockBuilder(dynamic_array<uint8_t>& output, uint32_t maxLights) : out(output), offset(output.size())
    {
        const size_t needed = offset + sizeof(ForwardLightsBlock) + size_t(maxLights) * sizeof(void*);
        if (needed > out.capacity())
            out.reserve(std::max(needed, out.capacity() * 2));
        out.resize_uninitialized(needed);
        addLights = reinterpret_cast<const ActiveLight**>(out.data() + offset + sizeof(ForwardLightsBlock));
    }

    void AddPixelLight(const ActiveLight* light) { addLights[header.addLightCount++] = light; }
    void AddVertexLight(const ActiveLight* light) { vertexLights[header.vertexLightCount++] = light; }
    // Places the light first; with four vertex lights already the last one falls off.
    void InsertFirstVertexLight(const ActiveLight* light)
    {
        const int32_t kept = std::min(header.vertexLightCount, kMaxForwardVertexLights - 1);
        std::memmove(vertexLights + 1, vertexLights, size_t(kept) * sizeof(void*));
        vertexLights[0] = light;
        header.vertexLightCount = kept + 1;
    }

    size_t Finish()
    {
        std::memcpy(out.data() + offset, &header, sizeof(header));
        if (header.vertexLightCount > 0)
            std::memcpy(addLights + header.addLightCount, vertexLights, size_t(header.vertexLightCount) * sizeof(void*));
        out.resize_uninitialized(offset + header.GetSize());
        return offset;
    }

    dynamic_array<uint8_t>& out;
    size_t offset;
    ForwardLightsBlock header{};
    const ActiveLight** addLights;
    const ActiveLight* vertexLights[kMaxVertexLitLights];
};

void AddProbeLighting(const RenderNode& node, const LightingInputs& inputs, ForwardLightsBlock& header)
{
    const SharedLightData* mainLight = header.mainLight != nullptr ? header.mainLight->light : nullptr;
    SphericalHarmonicsL2 probeSH;
    if ((node.GetFlags() & kRendererProbeDataFromHint) != 0)
    {
        // A node naming one probe keeps the probe's index as its tetrahedron index.
        GetProbeSH(inputs, node.lightProbeTetrahedron, probeSH);
        header.mainLightOcclusion = GetProbeOcclusion(inputs, node.lightProbeTetrahedron, mainLight);
    }
    else
    {
        LightProbeSample sample;
        sample.weights = node.lightProbeWeights;
        sample.t = node.lightProbeParameter;
        sample.tetrahedronIndex = node.lightProbeTetrahedron;
        ComputeProbeSH(inputs, sample, probeSH);
        header.mainLightOcclusion = ComputeProbeOcclusion(inputs, sample, mainLight);
    }
    header.sh.Add(probeSH);
}
}

size_t ComputeForwardLightsBlock(dynamic_array<uint8_t>& out, const LightImportanceEntry* entries, uint32_t count,
                                 const ActiveLights& lights, const RenderNode& node, bool nodeHasOffscreenLights,
                                 const ForwardLightsSettings& settings)
{
    using namespace forwardlightblock;
    const uint8_t flags = settings.flags;
    const bool lightmapped = (flags & kForwardLightsLightmapped) != 0;
    const bool vertexLitPass = (flags & kForwardLightsVertexLitPass) != 0;
    const bool usesProbes = RenderNodeUsesLightProbes(node, settings.probesAllowed, settings.probeSecondSource);

    // Only the vertex-lit pass lights with off-screen lights.
    dynamic_array<LightImportanceEntry> onScreen(kMemTempAlloc);
    if (!vertexLitPass && nodeHasOffscreenLights)
    {
        onScreen.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            if (!lights.lights[size_t(entries[i].lightIndex)].isOffscreen)
                onScreen.push_back(entries[i]);
        entries = onScreen.data();
        count = uint32_t(onScreen.size());
    }

    // The pixel and vertex lights hold each light once, and the faded boundary light twice.
    BlockBuilder block(out, count + 1);
    ForwardLightsBlock& header = block.header;
    header.mainLight = nullptr;
    header.lastAddLightFade = 1.0f;
    header.lastVertexLightFade = 1.0f;
    header.mainLightOcclusion = 1.0f;

    if (vertexLitPass)
    {
        const uint32_t taken = std::min<uint32_t>(count, kMaxVertexLitLights);
        for (uint32_t i = 0; i < taken; ++i)
            block.AddVertexLight(&lights.lights[size_t(entries[i].lightIndex)]);
        return block.Finish();
    }

    const ActiveLight* firstLight = lights.lights.empty() ? nullptr : &lights.lights[0];
    if (lights.hasMainLight && firstLight != nullptr && (firstLight->cullingMask & (1u << (node.layer & 31u))) != 0 &&
        !firstLight->hasCookie)
        header.mainLight = firstLight;

    // Without probe data in the scene a probe-lit node is lit by the ambient probe like any other:
    // the probes would otherwise answer zero and take its ambient light away.
    const bool hasProbeData = settings.lightingInputs != nullptr && settings.lightingInputs->tetrahedra != nullptr;
    if ((!usesProbes || !hasProbeData) && settings.lightingInputs != nullptr)
        header.sh = settings.lightingInputs->ambientSH;

    if ((flags & kForwardLightsMainLightOnly) == 0)
    {
        const int32_t pixelLightCount = settings.pixelLightCount;
        int32_t pixelBoundary = -1;
        for (uint32_t i = 0; i < count; ++i)
        {
            const ActiveLight* light = &lights.lights[size_t(entries[i].lightIndex)];
            const bool realtimeOnLightmapped = lightmapped && light->lightmapBakeType == kLightBakeRealtime;
            // The main light chosen above is drawn by the base pass, not again from the list.
            if (light == header.mainLight && !realtimeOnLightmapped)
                continue;
            if (header.mainLight == nullptr && light->renderMode != kLightRenderModeNotImportant &&
                light->lightType == kLightDirectional && !realtimeOnLightmapped && !light->hasCookie)
            {
                header.mainLight = light;
            }
            else if ((flags & kForwardLightsNoAddPass) == 0 &&
                     (light->renderMode == kLightRenderModeImportant ||
                      (light->renderMode != kLightRenderModeNotImportant && header.addLightCount < pixelLightCount)))
            {
                block.AddPixelLight(light);
                if (header.addLightCount == pixelLightCount && light->renderMode != kLightRenderModeImportant)
                    pixelBoundary = int32_t(i);
            }
            else if (!lightmapped)
            {
                if (light->lightType == kLightDirectional || header.vertexLightCount >= kMaxForwardVertexLights)
                    AddLightToSH(1.0f, node.worldAABB, *light->light, header.sh);
                else
                    block.AddVertexLight(light);
            }
        }

        int32_t vertexBoundary = header.addLightCount + header.vertexLightCount - 1;
        float fade = 1.0f;
        if (pixelBoundary >= 0 && FadeAt(entries, count, pixelBoundary, fade))
        {
            header.lastAddLightFade = fade;
            if (!lightmapped)
            {
                const ActiveLight* boundaryLight = &lights.lights[size_t(entries[pixelBoundary].lightIndex)];
                if (boundaryLight->lightType == kLightDirectional)
                    AddLightToSH(1.0f - fade, node.worldAABB, *boundaryLight->light, header.sh);
                else
                {
                    // The last pixel light also fades in as the first vertex light.
                    if (header.vertexLightCount == kMaxForwardVertexLights)
                        --vertexBoundary;
                    block.InsertFirstVertexLight(block.addLights[header.addLightCount - 1]);
                }
            }
        }
        if (header.vertexLightCount > 0)
        {
            header.lastVertexLightFade = 1.0f;
            if (FadeAt(entries, count, vertexBoundary, fade))
                header.lastVertexLightFade = fade;
        }
    }

    if (usesProbes && hasProbeData && node.GetLightProbeUsage() == 1)
        AddProbeLighting(node, *settings.lightingInputs, header);
    return block.Finish();
}

size_t ComputeForwardLightsBlock(dynamic_array<uint8_t>& out, const NodeLightLists& lists, uint32_t nodeIndex,
                                 const ActiveLights& lights, const RenderNode& node, const ForwardLightsSettings& settings)
{
    uint32_t count = 0;
    const LightImportanceEntry* entries = lists.GetNodeLights(nodeIndex, count);
    return ComputeForwardLightsBlock(out, entries, count, lights, node, lists.HasOffscreenLights(nodeIndex), settings);
}

void AddLightToSH(float weight, const AABB& box, const SharedLightData& light, SphericalHarmonicsL2& sh)
{
    const ColorRGBAf& color = light.finalColor;
    if (light.m_Type == kLightDirectional)
    {
        const Vector3f forward = light.GetForward();
        sh.AddDirectionalLight(Vector3f(-forward.x, -forward.y, -forward.z),
                               ColorRGBAf(color.r * weight, color.g * weight, color.b * weight, color.a * weight));
        return;
    }
    const Vector3f toLight = light.GetWorldPosition() - box.m_Center;
    const float sqrDistance = SqrMagnitude(toLight);
    const Vector3f direction = sqrDistance > 0.00001f ? toLight / std::sqrt(sqrDistance) : Vector3f(0.0f, 0.0f, 0.0f);
    const float range = light.GetEffectiveRange();
    const float sqrRange = range * range;
    const float sqrExtent = SqrMagnitude(box.m_Extent);
    // A light without range reaches nothing (and would divide by zero).
    float attenuation = 0.0f;
    if (sqrRange > 0.0f)
    {
        attenuation = 1.0f / (std::max(sqrDistance, sqrExtent) * 25.0f / sqrRange + 1.0f);
        if (sqrRange < sqrExtent)
            attenuation *= sqrRange / sqrExtent;
    }
    const float scale = attenuation * weight;
    sh.AddDirectionalLight(direction, ColorRGBAf(color.r * scale, color.g * scale, color.b * scale, color.a * scale));
}
