#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"

#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolume.h"
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"

namespace lightinginputs
{
// The probes of the sample's cell (three for an outer cell), or 0 when it names no cell.
int32_t CellProbes(const LightingInputs& inputs, const LightProbeSample& sample, const int32_t*& indices)
{
    if (inputs.tetrahedra == nullptr || sample.tetrahedronIndex < 0 ||
        sample.tetrahedronIndex >= int32_t(inputs.tetrahedra->m_Tetrahedra.size()))
        return 0;
    const Tetrahedron& cell = inputs.tetrahedra->m_Tetrahedra[sample.tetrahedronIndex];
    indices = cell.indices;
    return cell.indices[3] < 0 ? 3 : 4;
}

float Weight(const LightProbeSample& sample, int32_t k)
{
    return (&sample.weights.x)[k];
}
} // namespace lightinginputs

void LightingInputs::Init(const LightmapSettings* lightmapSettings, const RenderSettings* renderSettings)
{
    if (renderSettings != nullptr)
        ambientSH = renderSettings->GetAmbientProbeForRendering();
    else
        ambientSH.Clear();
    realtimeProbeScale = lightmapSettings != nullptr ? const_cast<LightmapSettings*>(lightmapSettings)->GetGISettings().m_IndirectOutputScale : 1.0f;
    const LightProbes* probes = lightmapSettings != nullptr ? lightmapSettings->GetLightProbes() : nullptr;
    tetrahedra = probes != nullptr ? &probes->m_Data : nullptr;
    bakedProbeSH = probes != nullptr ? probes->m_BakedCoefficients.data() : nullptr;
    bakedProbeCount = probes != nullptr ? int32_t(probes->m_BakedCoefficients.size()) : 0;
    probeOcclusion = probes != nullptr ? probes->m_BakedLightOcclusion.data() : nullptr;
    probeOcclusionCount = probes != nullptr ? int32_t(probes->m_BakedLightOcclusion.size()) : 0;
    realtimeProbeSH = probes != nullptr ? probes->GetRealtimeCoefficients() : nullptr;
    realtimeProbeCount = realtimeProbeSH != nullptr ? probes->m_Data.GetProbeCount() : 0;
    flags = 0;
    if (probes != nullptr && probes->m_Data.GetProbeCount() > 0)
        flags = probes->m_Data.m_Tetrahedra.empty() ? 1 : 3;
}

bool InterpolateLightProbes(const LightingInputs& inputs, const Vector3f& position, int32_t hint, LightProbeSample& out)
{
    out.weights = Vector4f();
    out.t = 0.0f;
    out.tetrahedronIndex = -1;
    if (inputs.tetrahedra == nullptr || inputs.tetrahedra->m_Tetrahedra.empty())
        return false;
    inputs.tetrahedra->FindTetrahedron(position, hint, out.weights, out.t);
    out.tetrahedronIndex = hint;
    return true;
}

void SetSingleProbeSample(int32_t probeIndex, LightProbeSample& out)
{
    out.weights = Vector4f();
    out.t = 0.0f;
    out.tetrahedronIndex = probeIndex;
}

void ComputeProbeSH(const LightingInputs& inputs, const LightProbeSample& sample, SphericalHarmonicsL2& out)
{
    using namespace lightinginputs;
    out.Clear();
    const int32_t* indices = nullptr;
    const int32_t count = CellProbes(inputs, sample, indices);
    SphericalHarmonicsL2 probe;
    for (int32_t k = 0; k < count; ++k)
    {
        GetProbeSH(inputs, indices[k], probe);
        out.AddWeighted(probe, Weight(sample, k));
    }
}

void GetProbeSH(const LightingInputs& inputs, int32_t probeIndex, SphericalHarmonicsL2& out)
{
    if (probeIndex >= 0 && probeIndex < inputs.bakedProbeCount)
        out = inputs.bakedProbeSH[probeIndex];
    else
        out.Clear();
    if (inputs.realtimeProbeSH != nullptr && probeIndex >= 0 && probeIndex < inputs.realtimeProbeCount)
        out.AddWeighted(inputs.realtimeProbeSH[probeIndex], inputs.realtimeProbeScale);
}

float ComputeProbeOcclusion(const LightingInputs& inputs, const LightProbeSample& sample, const SharedLightData* light)
{
    using namespace lightinginputs;
    const int32_t* indices = nullptr;
    const int32_t count = inputs.probeOcclusion != nullptr ? CellProbes(inputs, sample, indices) : 0;
    if (count == 0)
        return 1.0f;
    float occlusion = 0.0f;
    for (int32_t k = 0; k < count; ++k)
        occlusion += Weight(sample, k) * GetProbeOcclusion(inputs, indices[k], light);
    return occlusion;
}

float GetProbeOcclusion(const LightingInputs& inputs, int32_t probeIndex, const SharedLightData* light)
{
    if (light == nullptr || inputs.probeOcclusion == nullptr || probeIndex < 0 || probeIndex >= inputs.probeOcclusionCount)
        return 1.0f;
    const ProbeOcclusion& entry = inputs.probeOcclusion[probeIndex];
    return light->m_BakedIndex == entry.occludingLight ? entry.occlusion : 1.0f;
}

int32_t GetLightProbeProxyVolumeIndex(const BaseRenderer* renderer)
{
    const LightProbeProxyVolumeManager* manager = GetLightProbeProxyVolumeManager();
    return manager != nullptr && renderer != nullptr ? manager->GetVolumeIndexForRenderer(*renderer) : -1;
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
