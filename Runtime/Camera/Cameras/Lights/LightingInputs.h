// The scene's per-object lighting inputs (ambient SH from the render settings, the realtime probe
// scale from the lightmap settings, the light-probe data) and the light-probe queries of render
// nodes. Without light probes every query answers "no probes": samples -1, probe SH zero,
// occlusion 1.
#pragma once

#include <cstdint>

#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class BaseRenderer;
class LightmapSettings;
class RenderSettings;
struct LightProbeData;
struct ProbeOcclusion;
struct RendererRenderData;
class SharedLightData;

struct LightingInputs
{
    SphericalHarmonicsL2 ambientSH;
    float realtimeProbeScale = 1.0f;
    // The light-probe data (tetrahedra, baked and realtime SH, occlusion), null without probes.
    const LightProbeData* tetrahedra = nullptr;
    const SphericalHarmonicsL2* bakedProbeSH = nullptr;
    int32_t bakedProbeCount = 0;
    const ProbeOcclusion* probeOcclusion = nullptr;
    int32_t probeOcclusionCount = 0;
    const SphericalHarmonicsL2* realtimeProbeSH = nullptr;
    int32_t realtimeProbeCount = 0;
    // Bit 0 the probes have positions, bit 1 also tetrahedra.
    uint8_t flags = 0;

    // Either manager may be null.
    void Init(const LightmapSettings* lightmapSettings, const RenderSettings* renderSettings);
};

struct LightProbeSample
{
    Vector4f weights;
    float t = 0.0f;
    int32_t tetrahedronIndex = -1;
};

// False (index -1) without tetrahedra.
bool InterpolateLightProbes(const LightingInputs& inputs, const Vector3f& position, int32_t hint, LightProbeSample& out);
void SetSingleProbeSample(int32_t probeIndex, LightProbeSample& out);
// Zero SH without probe data.
void ComputeProbeSH(const LightingInputs& inputs, const LightProbeSample& sample, SphericalHarmonicsL2& out);
void GetProbeSH(const LightingInputs& inputs, int32_t probeIndex, SphericalHarmonicsL2& out);
// 1 without occlusion data.
float ComputeProbeOcclusion(const LightingInputs& inputs, const LightProbeSample& sample, const SharedLightData* light);
float GetProbeOcclusion(const LightingInputs& inputs, int32_t probeIndex, const SharedLightData* light);
// The light-probe proxy volume of a renderer this frame, or -1.
int32_t GetLightProbeProxyVolumeIndex(const BaseRenderer* renderer);

// Lit by light probes: not lightmapped (both indices at least 0xFFFE), and either a light-probe
// usage with probes allowed or the explicit-probe flag with the second source allowed.
bool RenderNodeUsesLightProbes(const RendererRenderData& node, bool probesAllowed, uint32_t secondSource);
