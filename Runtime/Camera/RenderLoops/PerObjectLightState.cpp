/*
 * Feeds per-object lighting values to the shaders while skipping writes that would change nothing.
 * Each tracker compares what a node needs with what it last wrote; on a difference it flushes the
 * holder's pending draws first, because those were collected under the old values, then writes and
 * remembers the new ones. Init must come before Apply, since it supplies the holder and the
 * starting state to compare with. SetLODFade takes a separate route, straight to the device.
 */
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Cameras/Probes/ReflectionProbeSelection.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Shaders/DefaultTextureTables.h"
#include "Runtime/Shaders/DynamicPropertyHolder.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace perobjectlightstate
{
enum : int32_t
{
    kKeywordLODFadePercentage = 24,
    kKeywordLODFadeCrossfade = 25,
};

const Vector4f kIdentityScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);

// Both zeros, and NaN, fall into class 0.
int32_t SignClass(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

Vector4f ToVector4(const Vector3f& v, float w)
{
    return Vector4f(v.x, v.y, v.z, w);
}
}

void LightmapSTState::Init(DynamicPropertyHolder& holder)
{
    using namespace perobjectlightstate;
    m_Holder = &holder;
    holder.AddBuiltinVector(kShaderVecLightmapST, kIdentityScaleOffset);
    holder.AddBuiltinVector(kShaderVecDynamicLightmapST, kIdentityScaleOffset);
    m_IdentitySet = true;
}

void LightmapSTState::Apply(const RenderNode& node)
{
    using namespace perobjectlightstate;
    // Either index below the limit is enough to take the node's own offsets, and then both vectors
    // are written, not just the one in use.
    const bool noLightmaps = node.lightmapIndex >= kNoLightmapTemporary && node.realtimeLightmapIndex >= kNoLightmapTemporary;
    // A statically combined mesh carries its lightmap coordinates baked into its vertices.
    if (noLightmaps || node.staticBatchMesh != 0)
    {
        // A run of nodes without lightmaps stops here after the first, which keeps their batch
        // unbroken.
        if (m_IdentitySet)
            return;
        m_Holder->FlushPendingDraws();
        m_Holder->AddBuiltinVector(kShaderVecLightmapST, kIdentityScaleOffset);
        m_Holder->AddBuiltinVector(kShaderVecDynamicLightmapST, kIdentityScaleOffset);
        m_IdentitySet = true;
        return;
    }
    m_Holder->FlushPendingDraws();
    m_Holder->AddBuiltinVector(kShaderVecLightmapST, node.lightmapScaleOffset);
    m_Holder->AddBuiltinVector(kShaderVecDynamicLightmapST, node.realtimeLightmapScaleOffset);
    // Makes the next node that needs the identity write it again.
    m_IdentitySet = false;
}

Vector4f MakeLODFadeVector(float fade)
{
    const float magnitude = std::fabs(fade);
    // Quantises the fade to sixteenths: 0.3 gives 4.8, floored to 4, so y is 0.25. A full fade of
    // 1 gives 16, which is held at 15/16 so that y stays below 1.
    const float step = std::floor(magnitude * 16.0f);
    return Vector4f(magnitude, step > 15.0f ? 0.9375f : step / 16.0f, 0.0f, 0.0f);
}

void LODFadeState::Init(DynamicPropertyHolder& holder)
{
    m_Holder = &holder;
    m_HasLast = false;
}

void LODFadeState::Apply(float fade)
{
    using namespace perobjectlightstate;
    if (m_HasLast && SignClass(m_Last) == SignClass(fade))
    {
        // The comparison is with the last value written, not the last one seen, so small negative
        // changes add up until they pass the tolerance. For positive fades, 0.5 and 0.55 share
        // step 8 and the second is skipped, leaving x at 0.5; 0.57 reaches step 9 and is written.
        const int32_t sign = SignClass(fade);
        if (sign == 0 || (sign < 0 && std::fabs(m_Last - fade) <= 1e-6f) ||
            (sign > 0 && std::floor(m_Last * 16.0f) == std::floor(fade * 16.0f)))
            return;
    }
    m_Holder->FlushPendingDraws();
    m_Holder->AddBuiltinVector(kShaderVecLODFade, MakeLODFadeVector(fade));
    m_Last = fade;
    m_HasLast = true;
}

void SetLODFadeKeyword(ShaderPassContext& context, int32_t mode)
{
    using namespace perobjectlightstate;
    // Both are cleared first, so a mode left by an earlier draw cannot stay on beside the new one.
    context.keywords.Disable(kKeywordLODFadePercentage);
    context.keywords.Disable(kKeywordLODFadeCrossfade);
    if (mode == -1)
        context.keywords.Enable(kKeywordLODFadePercentage);
    else if (mode == 1)
        context.keywords.Enable(kKeywordLODFadeCrossfade);
}

// Goes around the holder: no pending batch is flushed and no LODFadeState learns of the value.
void SetLODFade(GfxDevice& device, ShaderPassContext& context, float fade)
{
    const Vector4f v = MakeLODFadeVector(fade);
    device.GetBuiltinParamValues().vectors[kShaderVecLODFade] = BuiltinVector4{v.x, v.y, v.z, v.w};
    SetLODFadeKeyword(context, perobjectlightstate::SignClass(fade));
}

void PackSHVectors(const SphericalHarmonicsL2& sh, Vector4f out[7])
{
    for (int32_t channel = 0; channel < 3; ++channel)
    {
        // Coefficients are stored channel after channel, so c points at the current channel's own
        // run.
        const float* c = sh.sh + channel * SphericalHarmonicsL2::kCoefficientCount;
        // The c6 term has the form c6 * (3z² - 1). Its constant part, -c6, is folded into w here,
        // and the 3 * c6 factor of z² goes into the second vector.
        out[channel] = Vector4f(c[3], c[1], c[2], c[0] - c[6]);
        out[3 + channel] = Vector4f(c[4], c[5], 3.0f * c[6], c[7]);
    }
    // Indices 8, 17 and 26 are the last coefficient of each channel, nine apart.
    out[6] = Vector4f(sh.sh[8], sh.sh[17], sh.sh[26], 1.0f);
}

namespace perobjectlightstate
{
// Relies on the seven SH slots being consecutive from kShaderVecSHAr, in the order PackSHVectors
// fills them.
void WriteSH(DynamicPropertyHolder& holder, const SphericalHarmonicsL2& sh)
{
    Vector4f vectors[7];
    PackSHVectors(sh, vectors);
    for (int32_t i = 0; i < 7; ++i)
        holder.AddBuiltinVector(kShaderVecSHAr + i, vectors[i]);
}
}

const SphericalHarmonicsL2& SHState::GetZero()
{
    static const SphericalHarmonicsL2 zero;
    return zero;
}

void SHState::Init(DynamicPropertyHolder& holder)
{
    m_Holder = &holder;
    m_Last.Clear();
    perobjectlightstate::WriteSH(holder, m_Last);
}

void SHState::Apply(const SphericalHarmonicsL2& sh)
{
    // A bitwise comparison: 0 and -0 count as different, which costs an extra write but cannot
    // miss a change.
    if (std::memcmp(sh.sh, m_Last.sh, sizeof(sh.sh)) == 0)
        return;
    m_Holder->FlushPendingDraws();
    m_Last = sh;
    perobjectlightstate::WriteSH(*m_Holder, sh);
}

void ProbeVolumeState::Init(DynamicPropertyHolder& holder, const ProbeVolumeRecord* records, uint32_t recordCount)
{
    m_Holder = &holder;
    m_Records = records;
    // With no table the count is forced to 0, so the bounds test in ApplyForNode also guards the
    // null pointer.
    m_RecordCount = records != nullptr ? recordCount : 0;
    m_Record.SetDefaults();
    m_LastIndex = kNoLightProbeVolume;
    // Puts the "no volume" state in place to match m_LastIndex, so a first node without a volume
    // can be skipped.
    Apply(m_Record, false);
}

void ProbeVolumeState::Apply(const ProbeVolumeRecord& record, bool usesVolume)
{
    using namespace perobjectlightstate;
    m_Holder->FlushPendingDraws();
    m_Holder->AddBuiltinVector(kShaderVecProbeVolumeMin, ToVector4(record.centre - record.extents, 0.0f));
    const Vector3f& e = record.extents;
    const bool sized = usesVolume && SqrMagnitude(e) > 9.9999994e-11f;
    // Extents are half sizes, so 0.5 / e is one over the full size: extents (2, 1, 4) give (0.25,
    // 0.5, 0.125). Without a volume, or with extents close to zero, the scale is 1.
    m_Holder->AddBuiltinVector(kShaderVecProbeVolumeSizeInv,
                               sized ? Vector4f(0.5f / e.x, 0.5f / e.y, 0.5f / e.z, 0.0f) : Vector4f(1.0f, 1.0f, 1.0f, 0.0f));
    m_Holder->AddBuiltinMatrix(kShaderMatProbeVolumeWorldToObject, record.worldToObject);
    m_Holder->AddBuiltinVector(kShaderVecProbeVolumeParams,
                               Vector4f(usesVolume ? 1.0f : 0.0f, record.flag ? 1.0f : 0.0f, record.value, 0.0f));
    m_Holder->AddBuiltinTexture(kShaderTexProbeVolumeSH, record.texture, kTexDim3D);
}

void ProbeVolumeState::ApplyForNode(const RenderNode& node)
{
    const uint32_t index = node.lightProbeVolumeIndex;
    if (index == m_LastIndex)
        return;
    m_LastIndex = index;
    if (index < m_RecordCount)
        m_Record = m_Records[index];
    // A node without a volume still writes the record last held, but with the first parameter at
    // 0.
    Apply(m_Record, index != kNoLightProbeVolume);
}

void ReflectionProbeState::Init(DynamicPropertyHolder& holder)
{
    m_Holder = &holder;
    m_Last = ReflectionProbeBlend::MakeEmpty();
    Write();
}

void ReflectionProbeState::Apply(const ReflectionProbeBlend& blend)
{
    if (blend == m_Last)
        return;
    m_Holder->FlushPendingDraws();
    m_Last = blend;
    Write();
}

// Does not flush; Apply does that before calling it. Each probe takes four consecutive vector
// slots from its base: decode values, box maximum, box minimum and position.
void ReflectionProbeState::Write()
{
    using namespace perobjectlightstate;
    for (int32_t i = 0; i < 2; ++i)
    {
        const ReflectionProbeSlot& probe = m_Last.probes[i];
        const int32_t base = i == 0 ? kShaderVecSpecCube0HDR : kShaderVecSpecCube1HDR;
        m_Holder->AddBuiltinVector(base, probe.hdrDecode);
        m_Holder->AddBuiltinVector(base + 1, ToVector4(probe.boxCentre + probe.boxExtents, 1.0f));
        // Probe 0's box minimum carries the blend in w.
        m_Holder->AddBuiltinVector(base + 2, ToVector4(probe.boxCentre - probe.boxExtents, i == 0 ? m_Last.blend : 1.0f));
        m_Holder->AddBuiltinVector(base + 3, probe.position);
        m_Holder->AddBuiltinTexture(i == 0 ? kShaderTexSpecCube0 : kShaderTexSpecCube1, probe.texture, kTexDimCUBE);
    }
}

// Several of these write their starting values without flushing, so run this before a batch is
// collected. The trackers keep pointers into the scene's probe data, which must stay alive and in
// place while they are used.
void PerObjectLightingTrackers::Init(DynamicPropertyHolder& holder, const SharedRendererScene* scene)
{
    lightmapST.Init(holder);
    lodFade.Init(holder);
    sh.Init(holder);
    if (scene != nullptr)
        probeVolume.Init(holder, scene->probeVolumes.data(), uint32_t(scene->probeVolumes.size()));
    else
        probeVolume.Init(holder);
    reflectionProbes.Init(holder);
    reflectionData = scene != nullptr ? &scene->reflectionProbes : nullptr;
}

void PerObjectLightingTrackers::ApplyNode(const RenderNode& node)
{
    lightmapST.Apply(node);
    lodFade.Apply(node.lodFade);
    probeVolume.ApplyForNode(node);
    if (reflectionData == nullptr)
    {
        // Equal to what Init wrote, so repeated nodes cause neither a flush nor a write.
        reflectionProbes.Apply(ReflectionProbeBlend::MakeEmpty());
        return;
    }
    ReflectionProbeBlend blend;
    GetReflectionProbeBlendData(*reflectionData, node, reflectionData->defaultProbes, blend);
    reflectionProbes.Apply(blend);
}

int32_t FadeSign(float fade)
{
    return fade < 0.0f ? -1 : (fade > 0.0f ? 1 : 0);
}

bool FadesPerObject(const Shader* shader, float lodFade)
{
    // A missing shader is treated as mode 0.
    const int32_t mode = shader != nullptr ? shader->GetDisableBatchingMode() : 0;
    return mode == Lumisyn::kDisableBatchingAlways || (mode == Lumisyn::kDisableBatchingWhenLODFading && lodFade != 0.0f);
}
