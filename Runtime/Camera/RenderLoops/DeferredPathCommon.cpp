/*
 * Holds the steps the deferred paths share, from sorting out a single object to drawing its
 * passes. Per object, the shadow-distance and lighting tests feed the stencil value, and the
 * receiver box grows by one node at a time before a single widening at the end. Per frame, the
 * setup functions upload constants and read quality settings, with fallbacks where a settings
 * object is absent. Drawing goes from a sub-shader index to a draw state and then to
 * DrawDeferredRecordPasses, which compares that state with the last applied one. The path
 * materials are cached in a static array that a cleanup callback empties.
 */
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/Camera/RenderLoops/DeferredStencil.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/Camera/RenderLoops/RenderPathMaterial.h"
#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/Camera/RenderLoops/ShadowShaderState.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace deferredpathcommon
{
enum : int32_t
{
    kShaderVecAmbient = 43,
    kShaderVecLightmapFade = 44,
};
} // namespace deferredpathcommon

bool IsWithinShadowDistance(const RenderSortRecord& record, const RenderNode& node, const Vector3f& v, float shadowDistance)
{
    const Vector3f& e = node.worldAABB.m_Extent;
    // Half the box's length along v, which should be a unit vector for the result to be a
    // distance. With v (0,0,1), extent z 2 and shadow distance 50, a view depth of 51 gives 49 and
    // stays within, while 53 gives 51 and is beyond. As the test is negated, a NaN depth counts as
    // within.
    const float projected = std::fabs(v.x) * e.x + std::fabs(v.y) * e.y + std::fabs(v.z) * e.z;
    return !(shadowDistance < record.viewDepth && shadowDistance < record.viewDepth - projected);
}

bool IsLightmappedOrProbeLit(const RenderNode& node, const LightingInputs& inputs)
{
    // An index below kNoLightmapTemporary names a real lightmap and settles the answer; otherwise
    // bits 0 and 1 of the flags go to the probe test. ApplyDeferredObjectLighting decodes the
    // flags the same way, and the two must agree or the stencil would contradict the lighting
    // used.
    return node.lightmapIndex < kNoLightmapTemporary ||
           RenderNodeUsesLightProbes(node, (inputs.flags & 1u) != 0, (inputs.flags >> 1) & 1u);
}

uint32_t GetDeferredObjectStencil(const RenderNode& node, bool within, const LightingInputs& inputs, const LayerStencilTable& layers)
{
    // The drawn bit is set for every object, and the reflection pass later tests it to tell scene
    // pixels from background. An object with neither lightmap nor probes, beyond the shadow
    // distance, gets 0x80 | 0x40 | 0x20 = 0xE0 before its layer's bit is added.
    uint32_t value = kDeferredStencilDrawn;
    if (!IsLightmappedOrProbeLit(node, inputs))
        value |= kDeferredStencilNotLightmapped;
    if (!within)
        value |= kDeferredStencilBeyondShadows;
    return value | GetLayerStencilBit(layers, int32_t(node.layer));
}

void ApplyDeferredObjectLighting(PerObjectLightingTrackers& trackers, const RenderNode& node, const LightingInputs& inputs)
{
    trackers.ApplyNode(node);
    // A local copy, because ComputeProbeSH writes its result into it and the frame's ambient must
    // stay intact for the next object.
    SphericalHarmonicsL2 sh = inputs.ambientSH;
    if (RenderNodeUsesLightProbes(node, (inputs.flags & 1u) != 0, (inputs.flags >> 1) & 1u))
    {
        LightProbeSample sample;
        sample.weights = node.lightProbeWeights;
        sample.t = node.lightProbeParameter;
        sample.tetrahedronIndex = node.lightProbeTetrahedron;
        ComputeProbeSH(inputs, sample, sh);
    }
    trackers.sh.Apply(sh);
}

const DeviceStencilState* CreateDeferredGeometryStencil(GfxDevice& device)
{
    // Both face groups are the same, so the winding of a mirrored object does not change what is
    // written. The write mask 0xEF spares bit 0x10, which the reflection pass uses to mark the
    // inside of a probe's box.
    const StencilStateDesc desc{1,
                                0xFF,
                                kDeferredStencilGeometryWriteMask,
                                kDeferredCompareAlways,
                                kDeferredStencilReplace,
                                kDeferredStencilKeep,
                                kDeferredStencilKeep,
                                kDeferredCompareAlways,
                                kDeferredStencilReplace,
                                kDeferredStencilKeep,
                                kDeferredStencilKeep};
    return device.CreateStencilState(desc);
}

void GrowReceiverBounds(MinMaxAABB& bounds, const RenderNode& node)
{
    // The box is axis-aligned, so its two extreme corners are enough to take in the other six.
    bounds.Encapsulate(node.worldAABB.GetMin());
    bounds.Encapsulate(node.worldAABB.GetMax());
}

void WidenReceiverBounds(MinMaxAABB& bounds)
{
    const float inf = std::numeric_limits<float>::infinity();
    // An empty box starts with min at +infinity and max at -infinity, so one component that
    // differs shows that a receiver was added.
    const bool grown = bounds.min.x != inf || bounds.min.y != inf || bounds.min.z != inf;
    const bool grownMax = bounds.max.x != -inf || bounds.max.y != -inf || bounds.max.z != -inf;
    if (!grown || !grownMax)
        return;
    // The margin gives flat receivers some thickness: a floor at y = 0 ends up spanning -0.01 to
    // 0.01. Each call adds it again, so call this once, after the last GrowReceiverBounds.
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    bounds.min -= margin;
    bounds.max += margin;
}

Vector4f SetupDeferredFrameConstants(const Camera& camera, GfxDevice& device)
{
    using namespace deferredpathcommon;
    Vector4f centre;
    float shadowDistance = 0.0f;
    float cullDistance = 0.0f;
    // Fills the centre and both distances, so it has to run before CalculateLightShadowData, which
    // takes those distances. The fade vector is returned and not uploaded here;
    // SetDeferredLightmapFade does that.
    CalculateShadowFadeCenterAndType(camera, centre, shadowDistance, cullDistance);
    SetBuiltinVector(device, kShaderVecShadowFadeCenterAndType, centre);
    const Vector4f fade = CalculateLightShadowData(camera.GetFarClipPlane(), 1.0f, shadowDistance, cullDistance);
    // Without render settings the ambient constant is still uploaded, as zeros, so no value from
    // earlier rendering lingers.
    ColorRGBAf ambient(0.0f, 0.0f, 0.0f, 0.0f);
    if (const RenderSettings* settings = GetRenderSettings())
        ambient = settings->GetAmbientSkyColor();
    // Only the colour channels are converted; alpha goes through as it is.
    if (IsShaderColorSpaceLinear())
    {
        ambient.r = ShaderGammaToLinear(ambient.r);
        ambient.g = ShaderGammaToLinear(ambient.g);
        ambient.b = ShaderGammaToLinear(ambient.b);
    }
    SetBuiltinVector(device, kShaderVecAmbient, ambient.r, ambient.g, ambient.b, ambient.a);
    return fade;
}

void SetDeferredLightmapFade(GfxDevice& device, const Vector4f& fade)
{
    SetBuiltinVector(device, deferredpathcommon::kShaderVecLightmapFade, fade);
}

void InitDeferredLightingSettings(DeferredLightingState& state)
{
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    // Without quality settings both values fall back to 0. The graphics device, by contrast, is
    // dereferenced below and has to exist.
    state.qualityShadows = quality != nullptr ? quality->GetCurrent().shadows : 0;
    state.shadowProjection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
    const BuildSettings* build = TryGetBuildSettings();
    const GfxDevice& device = *CurrentGfxDevice();
    const DeviceCapabilities& caps = device.GetCapabilities();
    // The null tests come first because the last operand dereferences both settings objects; if
    // either is absent, or the device reports noSoftShadows, the result is false.
    state.softShadows = build != nullptr && quality != nullptr && !caps.noSoftShadows &&
                        AreSoftShadowsEnabled(build->m_HasShadows, build->m_HasSoftShadows, quality->GetCurrent().shadows,
                                              quality->GetCurrent().shadowDistance);
    const GraphicsSettings* graphics = TryGetGraphicsSettings();
    state.cascadesForTier = graphics != nullptr && graphics->GetTierSettings(caps.hardwareTier).useCascadedShadowMaps;
}

namespace deferredpathcommon
{
// Indexed by DeferredPathKind, so a new kind needs a slot here as well as a case in PathSetting.
Material* s_Materials[3] = {};

// The materials are engine objects destroyed with the others; only the pointers go.
void ForgetMaterials()
{
    for (Material*& material : s_Materials)
        material = nullptr;
}

const BuiltinShaderSettings* PathSetting(const GraphicsSettings& graphics, DeferredPathKind kind)
{
    switch (kind)
    {
        case kDeferredPathLegacy: return &graphics.m_LegacyDeferred;
        case kDeferredPathShading: return &graphics.m_Deferred;
        case kDeferredPathReflections: return &graphics.m_DeferredReflections;
    }
    return nullptr;
}
} // namespace deferredpathcommon

Material* GetDeferredPathMaterial(DeferredPathKind kind)
{
    using namespace deferredpathcommon;
    const GraphicsSettings* graphics = TryGetGraphicsSettings();
    const BuiltinShaderSettings* setting = graphics != nullptr ? PathSetting(*graphics, kind) : nullptr;
    // Null when there are no settings, the mode is 0, or the referenced object is not a Shader.
    // The null is still passed on to ValidateMaterialPass with the cached slot, so switching the
    // shader off takes effect on the next call.
    Shader* shader = setting != nullptr && setting->m_Mode != 0 ? dynamic_cast<Shader*>(setting->m_Shader.Get()) : nullptr;
    CallbackArray<>& cleanup = GetEngineCallbackRegistry().willCleanupObjects;
    // Checked on each call so the callback is registered once. It must be in place by the time a
    // slot is filled, or a cached pointer could outlive its material after a cleanup.
    if (!cleanup.IsRegistered(&ForgetMaterials))
        cleanup.Register(&ForgetMaterials);
    // The reflections draw with one pass; the composite's second is checked where it is drawn.
    const int32_t passes = kind == kDeferredPathReflections ? 1 : 2;
    return ValidateMaterialPass(shader, s_Materials[kind], passes, kDeferredMaterialHideFlags);
}

// Callers must check for -1 before drawing: DrawDeferredRecordPasses uses the index and the
// record's shader without testing either.
int32_t GetDeferredPathSubShader(const RenderSortRecord& record, int32_t pathGroup)
{
    if (record.subShaderIndex >= 0)
        return record.subShaderIndex;
    const Lumisyn::RuntimeShader* runtime = record.shader != nullptr ? record.shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->GetPerPathSubShader(pathGroup) : -1;
}

RenderTexture* AcquireDeferredTarget(const char* name, int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
                                     uint32_t flags, int32_t readWrite, int32_t samples)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    RenderTexture* texture = pool.Acquire(width, height, depthFormat, colorFormat, flags, readWrite, 0, samples);
    if (texture == nullptr)
        return nullptr;
    // Set on each acquire, since a pooled texture may carry the name and filter of an earlier use.
    texture->SetName(name);
    texture->SetFilterMode(kTexFilterNearest);
    // A reused texture can already be created. If creation fails, the texture goes back to the
    // pool before null is returned, as the caller would have no pointer to release it with.
    if (!texture->IsCreated() && !texture->Create())
    {
        pool.Release(texture);
        return nullptr;
    }
    return texture;
}

bool MainLightCastsDirectionalShadows(const CameraCullingResult& result)
{
    const ActiveLights& lights = result.activeLights;
    // The main light sits at index 0, and just when hasMainLight is set. The list and the pointer
    // are tested before the dereference below.
    if (!lights.hasMainLight || lights.lights.empty() || lights.lights[0].light == nullptr)
        return false;
    const SharedLightData& light = *lights.lights[0].light;
    return light.m_Type == kLightDirectional && light.m_Shadows.m_Type != 0;
}

bool MainLightIsMixed(const CameraCullingResult& result)
{
    const ActiveLights& lights = result.activeLights;
    // The bake type is read from the list entry itself, so no light pointer needs testing here.
    return lights.hasMainLight && !lights.lights.empty() && lights.lights[0].lightmapBakeType == kLightBakeMixed;
}

DeferredDrawState MakeDeferredDrawState(const RenderSortRecord& record, const RenderNode& node, int32_t subShaderIndex)
{
    DeferredDrawState state;
    state.key.Init(record, node);
    // Assigned after Init so that these bits, which include the chosen sub-shader and the LOD
    // fade, are the ones that stay. The pass fields are filled in later by
    // DrawDeferredRecordPasses.
    state.key.stateBits = ObjectDrawKey::MakeStateBits(subShaderIndex, node, node.lodFade);
    state.mesh = node.meshHandle;
    return state;
}

// The caller keeps last alive from record to record. A default-constructed one has passIndex -1,
// which no real pass matches, so the first draw applies its state in full.
void DrawDeferredRecordPasses(BatchRenderer& batch, GfxDevice& device, ShaderPassContext& context, const RenderSortRecord& record,
                              const RenderNode& node, int32_t subShaderIndex, const DeferredPassDraw& draw,
                              DeferredDrawState& current, DeferredDrawState& last)
{
    const Lumisyn::SubShader& subShader = record.shader->GetRuntimeShader()->GetSubShader(subShaderIndex);
    for (int32_t i = 0; i < subShader.GetPassCount(); ++i)
    {
        Lumisyn::Pass& pass = *subShader.GetPass(i);
        if (pass.state.lightMode != draw.lightMode)
            continue;
        current.key.pass = &pass;
        current.passIndex = i;
        // Pass, sub-shader, material, mesh and stencil reference all have to match for the batch
        // to go on. A shader with two matching passes breaks it on each pass: records A and B draw
        // as A0, A1, B0, B1, with a flush at every change.
        if (!(current == last))
        {
            // The waiting objects were added under the old state, so they must be drawn before any
            // of the calls below change the device.
            batch.Flush();
            last = current;
            SetLODFadeKeyword(context, current.key.GetFadeMode());
            device.SetProjectionFlipSign(current.key.FlipsWinding());
            if (draw.applyLightmaps)
                ApplyLightmapState(draw.lightmaps, node.lightmapIndex, node.realtimeLightmapIndex, context, device);
            batch.ApplyShaderPass(context, *current.key.materialData, record.shader, pass, i, false);
            // The object's value is combined with the device's own reference bits, so those
            // survive the replace.
            if (draw.stencil != nullptr)
                device.SetStencilState(draw.stencil, int32_t(current.reference | uint32_t(device.GetStencilReferenceBits())));
        }
        else if (FadesPerObject(record.shader, node.lodFade))
            batch.Flush();
        // An object that fades on its own has had the earlier ones flushed even with equal state,
        // so it does not share their fade. What is added here stays pending: the caller flushes
        // after the last record.
        batch.Add(record.nodeIndex, record.subMeshIndex);
    }
}
