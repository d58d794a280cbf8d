#include "Runtime/Camera/Cameras/LightingInputs.h"

#include "Runtime/Camera/Cameras/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RenderNode.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"

void LightingInputs::Init(const LightmapSettings* lightmapSettings, const RenderSettings* renderSettings)
{
    if (renderSettings != nullptr)
        ambientSH = renderSettings->GetAmbientProbeForRendering();
    else
        ambientSH.Clear();
    realtimeProbeScale = lightmapSettings != nullptr ? const_cast<LightmapSettings*>(lightmapSettings)->GetGISettings().m_IndirectOutputScale : 1.0f;
    // The lightmap settings' light-probe reference never resolves here.
    tetrahedra = nullptr;
    bakedProbeSH = nullptr;
    probeOcclusion = nullptr;
    realtimeProbeSH = nullptr;
    flags = 0;
}

bool InterpolateLightProbes(const LightingInputs& inputs, const Vector3f&, int32_t, LightProbeSample& out)
{
    out.weights = Vector4f();
    out.t = 0.0f;
    out.tetrahedronIndex = -1;
    return inputs.tetrahedra != nullptr;
}

void SetSingleProbeSample(int32_t probeIndex, LightProbeSample& out)
{
    out.weights = Vector4f();
    out.t = 0.0f;
    out.tetrahedronIndex = probeIndex;
}

void ComputeProbeSH(const LightingInputs&, const LightProbeSample&, SphericalHarmonicsL2& out)
{
    out.Clear();
}

void GetProbeSH(const LightingInputs&, int32_t, SphericalHarmonicsL2& out)
{
    out.Clear();
}

float ComputeProbeOcclusion(const LightingInputs&, const LightProbeSample&, const SharedLightData*)
{
    return 1.0f;
}

float GetProbeOcclusion(const LightingInputs&, int32_t, const SharedLightData*)
{
    return 1.0f;
}

int32_t GetLightProbeProxyVolumeIndex(const void*)
{
    return -1;
}

bool RenderNodeUsesLightProbes(const RendererRenderData& node, bool probesAllowed, uint32_t secondSource)
{
    if (node.lightmapIndex < kNoLightmapTemporary || node.realtimeLightmapIndex < kNoLightmapTemporary)
        return false;
    const uint32_t flags = node.GetFlags();
    const bool usesProbes = (flags & kRendererLightProbeUsageMask) != 0 && probesAllowed;
    const bool explicitProbe = (flags & kRendererProbeDataFromHint) != 0 && (secondSource & 1u) != 0;
    return usesProbes || explicitProbe;
}
