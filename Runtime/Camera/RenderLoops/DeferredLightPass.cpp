/*
 * Draws a camera's lights after the geometry pass, each one separately, into the lighting target.
 * A list of entries is built first, pairing each light with a cached shadow map or a scheduled
 * shadow job. The driver then records the camera's matrices and a disabled stencil state in the
 * shared lighting state, and each light reads them while it sets up shadows, marks its volume and
 * shades. The job references stay in the list until it is released, so release it only after the
 * lights are drawn. Volume meshes are shared between cameras through a static table of instance
 * IDs, which the driver refreshes before the first light.
 */
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"

#include <cstring>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"
#include "Runtime/Camera/RenderLoops/DeferredStencil.h"
#include "Runtime/Camera/RenderLoops/DrawLightQuad.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/Camera/RenderLoops/ShadowShaderState.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Lumisyn/PassState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

namespace deferredlightpass
{
enum : int32_t
{
    // Built-in vectors without a name of their own in the lighting block.
    kShaderVecLightmapFade = 44,
    // First of four consecutive slots: the shadow set-up writes 45 + i for i from 0 to 3, so slots
    // 45 to 48 are all taken.
    kShaderVecShadowOffsets0 = 45,
};

const ShaderPropertyName s_LightPos("_LightPos");
const ShaderPropertyName s_LightDir("_LightDir");
const ShaderPropertyName s_LightColor("_LightColor");
const ShaderPropertyName s_LightAsQuad("_LightAsQuad");
const ShaderPropertyName s_LightTexture0("_LightTexture0");
// Receives the attenuation texture, while _LightTexture0 receives the cookie.
const ShaderPropertyName s_LightTextureB0("_LightTextureB0");
const ShaderPropertyName s_ShadowMapTexture("_ShadowMapTexture");
const ShaderPropertyName s_SrcBlend("_SrcBlend");
const ShaderPropertyName s_DstBlend("_DstBlend");
const ShaderPropertyName s_CameraNormals("_CameraNormalsTexture");
const ShaderPropertyName s_LastCameraNormals("_LastCameraNormalsTexture");

// The light volumes and the reflection probes' box.
const char* const kVolumeMeshNames[kDeferredVolumeMeshCount] = {"icosahedron.fbx", "icosphere.fbx", "pyramid.fbx", "Cube.fbx"};
// Parallel to kVolumeMeshNames. IDs are kept instead of pointers so that a mesh destroyed in the
// meantime is found to be gone by IDToPointer and never dereferenced; 0 means nothing is loaded.
int32_t s_VolumeMeshIDs[kDeferredVolumeMeshCount] = {};

// Call it after Material::SetPass, as both users do, so that the states given here are the ones in
// force for the draw. Blending is left alone: it comes from the pass or from SetColorWrites.
void SetStates(GfxDevice& device, const DeferredLightDrawState& state)
{
    device.SetStencilState(device.CreateStencilState(state.stencil), state.reference);
    const RasterStateDesc raster{state.cull, 0, 0.0f};
    device.SetRasterState(device.CreateRasterState(raster));
    const DepthStateDesc depth{0, state.depthFunc};
    device.SetDepthState(device.CreateDepthState(depth));
}

// Gives front and back faces the same test and operations. The mark draws with culling off and
// relies on this, because each face has to invert the bit in the same way.
StencilStateDesc BothFaces(uint8_t readMask, uint8_t writeMask, uint8_t compare, uint8_t pass, uint8_t fail, uint8_t depthFail)
{
    return StencilStateDesc{1, readMask, writeMask, compare, pass, fail, depthFail, compare, pass, fail, depthFail};
}

// Source one and destination zero mean that written channels are replaced, not blended. Mask 0
// lets the mark touch the stencil alone; 15 opens all four channels again.
void SetColorWrites(GfxDevice& device, uint32_t mask)
{
    BlendStateDesc blend{};
    blend.writeMask = mask;
    blend.srcColor = blend.srcAlpha = Lumisyn::kBlendOne;
    blend.dstColor = blend.dstAlpha = Lumisyn::kBlendZero;
    device.SetBlendState(device.CreateBlendState(blend));
}

// The lighting target with T's depth: the legacy path's buffer is made by the first light.
void BindLightTarget(const DeferredLightingState& state)
{
    RenderTexture* target = state.cameraTarget;
    RenderSurfaceBase* depth = target != nullptr ? target->GetDepthSurface() : nullptr;
    RenderTexture* light = state.lightTarget;
    // Without a separate light target the lights go straight into the camera target. Otherwise the
    // light buffer is paired with the camera target's depth surface, because the depth and stencil
    // tests need what the geometry pass left there.
    if (light == nullptr || light == target)
    {
        RenderTexture::SetActive(target, 0, -1, 0, 0);
        return;
    }
    RenderSurfaceBase* color = light->GetColorSurface();
    RenderTexture::SetActiveMRT(1, &color, depth, &light, 0, -1, 0, 0);
}

// When no buffer can be acquired, lightTarget stays null: BindLightTarget then falls back to the
// camera target and the next light tries to acquire one again.
void CreateLegacyLightBuffer(DeferredLightingState& state)
{
    GfxDevice& device = *CurrentGfxDevice();
    const int32_t format = state.hdr ? int32_t(device.GetDefaultHDRRenderTextureFormat()) : kRTFormatARGB32;
    RenderTexture* buffer = AcquireDeferredTarget("Light Buffer", -1, -1, kDepthFormatNone, format);
    if (buffer == nullptr)
        return;
    state.lightTarget = buffer;
    BindLightTarget(state);
    // Each clear value is neutral for the way light accumulates: 0 where lights are added (HDR), 1
    // where they are multiplied in. RenderDeferredLight picks its blend factors for the other path
    // by the same split.
    const float clear[4] = {state.hdr ? 0.0f : 1.0f, state.hdr ? 0.0f : 1.0f, state.hdr ? 0.0f : 1.0f, state.hdr ? 0.0f : 1.0f};
    device.Clear(GfxClearFlags::Color, clear, 1.0f, 0);
}

// The light's own cookie counts only when it has an ID and hasCookie is set. Otherwise the default
// spot cookie is returned, whatever the light's type.
int32_t CookieInstanceID(const SharedLightData& light)
{
    if (const int32_t cookie = light.m_Cookie.GetInstanceID(); cookie != 0 && light.hasCookie)
        return cookie;
    // Looked up once: the render settings keep their default cookie for the program's life.
    static int32_t s_DefaultCookie = 0;
    // Zero stands for not found yet, so a call made before the settings or their cookie exist
    // returns 0 and the next call looks again.
    if (s_DefaultCookie == 0)
        if (const RenderSettings* settings = GetRenderSettings())
            if (const Texture2D* cookie = settings->GetDefaultSpotCookie())
                s_DefaultCookie = cookie->GetInstanceID();
    return s_DefaultCookie;
}

// Step 4 of a light: its shadow map from the cache or rendered now, its constants and keywords.
// Returns the texture to give back to the pool after the light, or null.
RenderTexture* SetupLightShadows(DeferredLightingState& state, const DeferredLightEntry& entry, ShaderPassContext& context)
{
    GfxDevice& device = *CurrentGfxDevice();
    const ActiveLight& active = *entry.light;
    const SharedLightData& light = *active.light;
    const bool shadowed = state.qualityShadows != 0 && (entry.shadowJob != nullptr || entry.cachedShadow != nullptr);
    if (!shadowed)
    {
        // Keywords persist between lights, so a light without shadows has to clear those of the
        // light before it. Matrices and stencil are still untouched here and need no restoring.
        ResetShadowKeywords(context);
        return nullptr;
    }
    RenderLoopContext& loop = *state.context;
    // Quality level 1 caps the type at 1: a light of type 2 becomes 1, while type 0 stays 0. At
    // higher levels the light's own type is used.
    int32_t shadowType = light.m_Shadows.m_Type;
    if (shadowType != 0 && state.qualityShadows == 1)
        shadowType = 1;
    const bool screenSpace = light.m_Type == kLightDirectional;
    SetShadowKeywords(context, light.m_Type, shadowType, state.shadowProjection, screenSpace, state.softShadows);
    device.SetViewMatrix(loop.worldToCamera);
    // The light drawn before this one leaves its stencil test active, which would cut holes into
    // the shadow map and the screen-space pass.
    device.SetStencilState(state.stencilOff, 0);
    // Declared out here because source may point to it until the end of the function.
    CachedShadowMap rendered;
    const CachedShadowMap* source = entry.cachedShadow;
    if (source == nullptr)
    {
        // Rendering the map switches away from the lighting target, whose contents already hold
        // the earlier lights and must survive until BindLightTarget returns to it.
        device.MarkCurrentTargetRestoreExpected();
        rendered = RenderShadowMapForCache(*entry.shadowJob, context);
        source = &rendered;
    }
    else if (light.m_Type == kLightPoint)
    {
        // A cached map skips RenderShadowMapForCache, so the light's position and inverse range
        // are written here. The range is not squared, unlike in _LightPos: a range of 10 gives
        // 0.1.
        const Vector3f position = light.lightToWorld.GetPosition();
        SetBuiltinVector(device, kShaderVecLightPositionRange, position.x, position.y, position.z, 1.0f / light.m_Range);
    }
    RenderTexture* texture = source->shadowMap;
    if (texture != nullptr)
    {
        // The vector's x is the light that remains in full shadow: strength 0.8 gives 0.2. The
        // shading passes write the whole vector again with the fade values added.
        SetBuiltinVector(device, kShaderVecLightShadowData, 1.0f - light.m_Shadows.m_Strength, 0.0f, 0.0f, 0.0f);
        if (light.m_Type == kLightSpot || light.m_Type == kLightDirectional)
            device.GetBuiltinParamValues().matrices[kShaderMatWorldToShadow0] = source->worldToShadow[0];
        if (light.m_Type == kLightDirectional)
        {
            SetCascadeShadowConstants(source->worldToShadow, source->cascadeCount, source->splitDistances, source->splitSpheres, context);
            // Collecting returns the map to the pool: from here on the screen-space texture stands in.
            if (entry.cachedShadow == nullptr)
                texture = CollectScreenSpaceShadows(*loop.camera, light, texture, shadowType, state.shadowProjection, context);
        }
    }
    RenderTexture* release = nullptr;
    if (entry.cachedShadow == nullptr && texture != nullptr)
    {
        // A stored map must outlive this light, so release stays null and the caller does not
        // return it to the pool. Without a cache to store into, the map is released even if it
        // would qualify.
        if (KeepsDeferredShadowMap(light.m_Type, state.cascadesForTier, state.forwardShadowReceivers) && loop.shadowMaps != nullptr)
        {
            // For a directional light, texture is by now the screen-space result, while rendered
            // still names the map that went back to the pool. Storing it without this assignment
            // would cache the wrong texture.
            rendered.shadowMap = texture;
            loop.shadowMaps->Store(rendered, light.ownerInstanceID);
        }
        else
            release = texture;
    }
    // No map came out of the render or the collect step. The shadow keywords were already set
    // above, so they are cleared again, or the shader would sample a shadow texture that was not
    // set for this light.
    if (texture == nullptr)
        ResetShadowKeywords(context);
    else
    {
        // Half a texel in each direction, giving the four diagonal neighbours of a sample point. A
        // map 1024 wide gives u = 0.5 / 1024, about 0.00049.
        const float u = 0.5f / float(texture->GetWidth());
        const float v = 0.5f / float(texture->GetHeight());
        const Vector4f offsets[4] = {Vector4f(-u, -v, 0, 0), Vector4f(u, -v, 0, 0), Vector4f(-u, v, 0, 0), Vector4f(u, v, 0, 0)};
        for (int32_t i = 0; i < 4; ++i)
            SetBuiltinVector(device, kShaderVecShadowOffsets0 + i, offsets[i]);
        state.material->SetTexture(s_ShadowMapTexture.id, texture->GetInstanceID());
    }
    // Shadow rendering replaces view, projection and winding. The camera's values, recorded by
    // RenderDeferredLights, must be back before the light's volume is drawn.
    device.SetProjectionMatrix(state.savedProjection);
    device.SetViewMatrix(state.savedView);
    device.SetWindingFlip(false);
    return release;
}
} // namespace deferredlightpass

bool KeepsDeferredShadowMap(int32_t lightType, bool cascadesForTier, bool forwardShadowReceivers)
{
    return forwardShadowReceivers && (lightType != kLightDirectional || cascadesForTier);
}

DeferredLightFades GetDeferredLightPassFades(const Vector4f& fade, float shadowStrength, int32_t bakeClass, int32_t pass)
{
    // The z and w of the fade go to exactly one of the two vectors. With fade (a, b, c, d),
    // strength 0.75 and class 2, pass 0 gives (a, b, 0, 0) and (0.25, b, c, d); pass 1 gives (a,
    // b, c, d) and (0.25, b, 0, 0). Classes 0 and 1 have only the first form, since they draw one
    // pass.
    const bool whole = bakeClass == 0 || pass == 0;
    return DeferredLightFades{Vector4f(fade.x, fade.y, whole ? 0.0f : fade.z, whole ? 0.0f : fade.w),
                              Vector4f(1.0f - shadowStrength, fade.y, whole ? fade.z : 0.0f, whole ? fade.w : 0.0f)};
}

DeferredLightDrawState MakeStencilMarkState(uint32_t notEqualMode, uint32_t referenceBits)
{
    using namespace deferredlightpass;
    // All eight bits are read, so not-equal rejects a pixel only when its entire stencil value
    // matches the reference. The shading pass tests the excluded bits again on its own.
    const uint8_t compare = notEqualMode != 0 ? kDeferredCompareNotEqual : kDeferredCompareAlways;
    // Inverting on depth failure counts the faces behind the scene surface. A surface inside the
    // volume has only the back face behind it: one inversion, bit set. A surface in front of the
    // volume fails both faces and the bit flips back; one behind the volume fails neither. Culling
    // must therefore be off, and the bit must be 0 beforehand.
    return DeferredLightDrawState{
        BothFaces(0xFF, kDeferredStencilVolumeMark, compare, kDeferredStencilKeep, kDeferredStencilKeep, kDeferredStencilInvert),
        int32_t(notEqualMode | referenceBits), GfxCullMode::Off, kDeferredCompareLessEqual};
}

// RenderDeferredLight reaches the same state by passing these two reference bits to
// PrepareStencilMarking itself, so a change to the bits belongs in both places.
DeferredLightDrawState MakeDeferredLightMarkState(uint32_t excludedBits)
{
    return MakeStencilMarkState(excludedBits, kDeferredStencilDrawn | kDeferredStencilNotLightmapped);
}

const VertexInputBindings* PrepareStencilMarking(GfxDevice& device, ShaderPassContext& context, uint32_t notEqualMode,
                                                 uint32_t referenceBits)
{
    using namespace deferredlightpass;
    Material* stencilWrite = Material::GetStencilWriteMaterial();
    const Shader* shader = stencilWrite != nullptr ? stencilWrite->GetShader() : nullptr;
    const VertexInputBindings* pass = shader != nullptr ? stencilWrite->SetPass(0, context, shader->GetActiveSubShaderIndex()) : nullptr;
    // Leaving before colour writes are switched off lets the caller simply skip the mark, with
    // nothing to undo.
    if (pass == nullptr)
        return nullptr;
    SetColorWrites(device, 0);
    SetStates(device, MakeStencilMarkState(notEqualMode, referenceBits));
    return pass;
}

void SetAllColorWrites(GfxDevice& device)
{
    deferredlightpass::SetColorWrites(device, 15);
}

DeferredLightDrawState MakeDeferredLightShadingState(const ActiveLight& active, uint32_t excludedBits, bool marked, int32_t pass)
{
    using namespace deferredlightpass;
    const int32_t bakeClass = GetDeferredLightBakeClass(active);
    // Mixed lights shade only unlightmapped pixels; a baked-only light's first pass does too.
    const uint32_t passValue = bakeClass != 0 && pass == 0 ? uint32_t(kDeferredStencilNotLightmapped) : 0u;
    // Only masked bits are compared. Excluded layer bits enter the mask but not the reference, so
    // a pixel carrying one of them fails the test. For a mixed light the not-lightmapped bit is in
    // both, so lightmapped pixels fail as well.
    uint32_t readMask = (bakeClass == 1 ? kDeferredStencilDrawn | kDeferredStencilNotLightmapped : kDeferredStencilDrawn) | excludedBits;
    uint32_t reference = kDeferredStencilDrawn + passValue;
    StencilStateDesc stencil = BothFaces(uint8_t(readMask), 0xFF, kDeferredCompareEqual, kDeferredStencilKeep, kDeferredStencilKeep,
                                         kDeferredStencilKeep);
    if (marked)
    {
        // With the bit in both mask and reference, only marked pixels pass. It is zeroed on
        // failure too, because the next light's mark inverts it: a leftover 1 would turn into 0
        // inside that volume. The narrow write mask spares the other stencil bits.
        readMask |= kDeferredStencilVolumeMark;
        reference |= kDeferredStencilVolumeMark;
        // The mark is cleared as the light draws.
        stencil = BothFaces(uint8_t(readMask), kDeferredStencilVolumeMark, kDeferredCompareEqual, kDeferredStencilZero,
                            kDeferredStencilZero, kDeferredStencilZero);
    }
    const int32_t type = active.light->m_Type;
    // With the camera inside the volume the near plane clips front faces away, so back faces are
    // drawn instead and pass where they lie behind the scene surface. If the far plane cuts the
    // volume as well, the light is a quad and keeps the ordinary state.
    const bool inside = active.intersectsNearPlane && !active.intersectsFarPlane && (type == kLightSpot || type == kLightPoint);
    return DeferredLightDrawState{stencil, int32_t(reference), inside ? GfxCullMode::Front : GfxCullMode::Back,
                                  inside ? uint8_t(kDeferredCompareGreater) : uint8_t(kDeferredCompareLessEqual)};
}

// Appends to the list and takes job references, so each build needs a matching
// ReleaseDeferredLightList before the list is filled again.
void BuildDeferredLightList(DeferredLightList& list, const CameraCullingResult& result, const ShadowMapCache* cache,
                            const MinMaxAABB& receiverBounds, int32_t qualityShadows)
{
    const dynamic_array<ActiveLight>& lights = result.activeLights.lights;
    auto makeEntry = [&](const ActiveLight& light) {
        DeferredLightEntry entry;
        // Points into the culling result's array, which must stay alive and unchanged while the
        // list is in use.
        entry.light = &light;
        // A cached map wins: no job is scheduled for that light. With neither, because shadowIndex
        // is -1 or shadows are off, both pointers stay null and the light draws unshadowed.
        entry.cachedShadow = cache != nullptr ? cache->Find(light.light->ownerInstanceID) : nullptr;
        if (entry.cachedShadow == nullptr && light.shadowIndex != -1 && qualityShadows != 0)
            entry.shadowJob = PrepareShadowMap(result, light, receiverBounds);
        return entry;
    };
    size_t first = 0;
    // The main light, if there is one, is element 0. It is kept apart so that the driver can draw
    // it last: with three lights, entries receives 1 and 2. If element 0 has no light data, the
    // loop starts at 0 and skips it.
    if (result.activeLights.hasMainLight && !lights.empty() && lights[0].light != nullptr)
    {
        list.main = makeEntry(lights[0]);
        list.hasMain = true;
        first = 1;
    }
    for (size_t i = first; i < lights.size(); ++i)
        if (lights[i].light != nullptr)
            list.entries.push_back(makeEntry(lights[i]));
}

void ReleaseDeferredLightList(DeferredLightList& list)
{
    for (DeferredLightEntry& entry : list.entries)
        if (entry.shadowJob != nullptr)
            entry.shadowJob->Release(kMemTempJobAlloc);
    if (list.hasMain && list.main.shadowJob != nullptr)
        list.main.shadowJob->Release(kMemTempJobAlloc);
    // Emptying the list after the references are given back means that a second call releases
    // nothing twice.
    list.entries.clear();
    list.main = DeferredLightEntry();
    list.hasMain = false;
}

int32_t GetDeferredLightBakeClass(const ActiveLight& active)
{
    const SharedLightData& light = *active.light;
    // Tested before the baked index, so an area light is class 2 even when its index is negative.
    // The class decides the number of shading passes, the fade split, the stencil bits and whether
    // the volume may be marked.
    if (light.m_Type == kLightArea)
        return 2;
    if (light.m_BakedIndex < 0)
        return 0;
    return light.m_Lightmapping == kLightmappingMixed ? 1 : 2;
}

Matrix4x4f CalculateDeferredWorldToLight(const ActiveLight& active)
{
    // The products apply from right to left: world to light space first, the shift by one half
    // last, which moves a range centred on 0 to 0..1.
    const SharedLightData& light = *active.light;
    Matrix4x4f centre;
    centre.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
    switch (light.m_Type)
    {
        case kLightPoint: return light.worldToLight;
        case kLightDirectional:
        {
            // One cookie covers m_CookieSize units around the light's axis. With size 10, a
            // light-space x of 5 becomes 0.5 and then 1.0, while -5 becomes 0. Depth is flattened
            // to 0, as the cookie does not vary along the light.
            const float inverse = 1.0f / light.m_CookieSize;
            Matrix4x4f scale;
            scale.SetScale(Vector3f(inverse, inverse, 0.0f));
            return centre.Multiply(scale).Multiply(light.worldToLight);
        }
        case kLightSpot:
        {
            // The shift comes before the divide by w and so adds half of w, which the divide turns
            // into 0.5. A point at the cone's edge projects to 1 or -1, is halved by the flip
            // matrix, and ends at 0 or 1.
            Matrix4x4f projection;
            projection.SetPerspectiveCotan(light.spotCotangent, 0.0f, light.m_Range);
            Matrix4x4f flip;
            flip.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
            return centre.Multiply(projection).Multiply(flip).Multiply(light.worldToLight);
        }
        default: return light.worldToLight;
    }
}

bool IsDeferredLightQuad(const ActiveLight& light)
{
    const int32_t type = light.light->m_Type;
    // When both planes cut the volume, front faces may be clipped by the near plane and back faces
    // by the far plane, so neither set is sure to cover the lit pixels. Directional and area
    // lights have no volume mesh here.
    return (light.intersectsNearPlane && light.intersectsFarPlane) || type == kLightDirectional || type == kLightArea;
}

bool UsesDeferredLightMark(const ActiveLight& light)
{
    const int32_t type = light.light->m_Type;
    // Counting inversions needs both faces whole, so no plane may cut the volume. Baked classes
    // are left out; a class 2 light could not use the mark for both of its passes anyway, as the
    // first one clears it.
    return !light.intersectsNearPlane && !light.intersectsFarPlane && GetDeferredLightBakeClass(light) == 0 &&
           (type == kLightSpot || type == kLightPoint);
}

const char* ChooseDeferredPointVolume(const ActiveLight& light)
{
    // Only the first rectangle is consulted, so both eyes get the same mesh in stereo. A height of
    // exactly 0.25 still takes the icosahedron.
    return light.screenRects[0].height > 0.25f ? "icosphere.fbx" : "icosahedron.fbx";
}

void LoadDeferredLightVolumeMeshes()
{
    using namespace deferredlightpass;
    for (int32_t i = 0; i < kDeferredVolumeMeshCount; ++i)
    {
        // Checked at every light pass, so a mesh destroyed since the last one is loaded again,
        // while a living one, including one supplied by the host, is kept.
        if (s_VolumeMeshIDs[i] != 0 && Object::IDToPointer(s_VolumeMeshIDs[i]) != nullptr)
            continue;
        // A missing mesh is reported by the resource manager; that light then draws nothing.
        Object* mesh = GetBuiltinResourceManager().GetResource(Mesh::kClassID, kVolumeMeshNames[i]);
        s_VolumeMeshIDs[i] = mesh != nullptr ? mesh->GetInstanceID() : 0;
    }
}

// Never loads anything: the result is null for an unknown name, for a slot not loaded yet and for
// a mesh that has been destroyed. Names are compared by content.
Mesh* GetDeferredLightVolumeMesh(const char* name)
{
    using namespace deferredlightpass;
    for (int32_t i = 0; i < kDeferredVolumeMeshCount; ++i)
        if (std::strcmp(name, kVolumeMeshNames[i]) == 0 && s_VolumeMeshIDs[i] != 0)
            return dynamic_cast<Mesh*>(Object::IDToPointer(s_VolumeMeshIDs[i]));
    return nullptr;
}

bool SetDeferredLightVolumeMesh(const char* name, const Mesh* mesh)
{
    using namespace deferredlightpass;
    for (int32_t i = 0; i < kDeferredVolumeMeshCount; ++i)
        if (std::strcmp(name, kVolumeMeshNames[i]) == 0)
        {
            // Only the ID is stored, so the caller keeps ownership of the mesh. Passing null
            // empties the slot, and the next load fills it from the built-in resources.
            s_VolumeMeshIDs[i] = mesh != nullptr ? mesh->GetInstanceID() : 0;
            return true;
        }
    return false;
}

VertexInputBindings GetDeferredLightVolumeInputs(const DeviceCapabilities& caps)
{
    const bool generic = caps.usesGenericVertexAttributes;
    VertexInputBindings inputs;
    inputs.Init();
    inputs.Bind(kVertexChannelPosition, generic ? kVertexInputGeneric0 : kVertexInputPosition);
    inputs.Bind(kVertexChannelNormal, generic ? kVertexInputGeneric0 + 1 : kVertexInputNormal);
    return inputs;
}

void DrawDeferredLightVolume(GfxDevice& device, const Camera& camera, const ActiveLight& active, bool asQuad,
                             const VertexInputBindings& pass)
{
    const SharedLightData& light = *active.light;
    const float range = light.GetEffectiveRange();
    const VertexInputBindings volumeInputs = GetDeferredLightVolumeInputs(device.GetCapabilities());
    if (!asQuad && light.m_Type == kLightPoint)
    {
        // A missing mesh means nothing is drawn; there is no fallback to a quad, since the cull
        // and depth states were chosen for a volume.
        if (Mesh* sphere = GetDeferredLightVolumeMesh(ChooseDeferredPointVolume(active)))
        {
            Matrix4x4f matrix;
            matrix.SetTranslate(light.lightToWorld.GetPosition());
            matrix.Scale(Vector3f(range, range, range));
            DrawMeshNow(volumeInputs, *sphere, matrix, -1);
        }
        return;
    }
    if (!asQuad && light.m_Type == kLightSpot)
    {
        if (Mesh* pyramid = GetDeferredLightVolumeMesh("pyramid.fbx"))
        {
            // Half-width of the cone at full range: the cotangent is depth over half-width, so
            // range 10 with cotangent 2 gives 5. The pyramid is scaled by this sideways and by the
            // range along the light's axis.
            const float side = range / light.spotCotangent;
            Matrix4x4f matrix = light.lightToWorld;
            matrix.Scale(Vector3f(side, side, range));
            DrawMeshNow(volumeInputs, *pyramid, matrix, -1);
        }
        return;
    }
    // Slightly beyond the near plane so that the quad is not clipped by it: a near distance of 0.3
    // gives 0.3003.
    const float distance = camera.GetProjectionNear() * 1.001f;
    DrawLightQuad(device, camera, &pass, active.screenRects[0], distance);
    if (device.GetStereoMode() != 0)
        DrawLightQuad(device, camera, &pass, active.screenRects[1], distance);
}

void RenderDeferredLight(DeferredLightingState& state, const DeferredLightEntry& entry, ShaderPassContext& context)
{
    using namespace deferredlightpass;
    GfxDevice& device = *CurrentGfxDevice();
    const ActiveLight& active = *entry.light;
    const SharedLightData& light = *active.light;
    const Camera& camera = *state.context->camera;
    Material& material = *state.material;
    // Done before the shadow set-up, so that the buffer is already bound and cleared when a shadow
    // map interrupts it.
    if (state.legacy && state.lightTarget == nullptr)
        CreateLegacyLightBuffer(state);

    // 1-3: bake class, type keywords and the light's constants.
    const int32_t bakeClass = GetDeferredLightBakeClass(active);
    const int32_t passCount = bakeClass == 2 ? 2 : 1;
    SetLightTypeKeywords(light, context);
    device.GetBuiltinParamValues().matrices[kShaderMatWorldToLight] = CalculateDeferredWorldToLight(active);
    material.SetTexture(s_LightTexture0.id, CookieInstanceID(light));
    const bool asQuad = IsDeferredLightQuad(active);
    const Vector3f position = light.lightToWorld.GetPosition();
    const Vector3f forward = light.GetForward();
    const float range = light.GetEffectiveRange();
    context.properties.SetFloat(s_LightAsQuad.id, asQuad ? 1.0f : 0.0f);
    // The inverse of the squared range lets the shader scale a squared distance without a root:
    // range 10 gives 0.01, and a point at distance 10 yields 100 * 0.01 = 1.
    context.properties.SetVector(s_LightPos.id, Vector4f(position.x, position.y, position.z, 1.0f / (range * range)));
    context.properties.SetVector(s_LightDir.id, Vector4f(forward.x, forward.y, forward.z, 0.0f));
    context.properties.SetVector(s_LightColor.id, light.vertexLight.color);
    if (const Texture2D* attenuation = GetAttenuationTexture())
        material.SetTexture(s_LightTextureB0.id, attenuation->GetInstanceID());

    // 4-5: shadows (a shadow map leaves its own target bound), then the lighting target.
    RenderTexture* release = SetupLightShadows(state, entry, context);
    BindLightTarget(state);

    // 6-7: the mark decision, the excluded layers and the quad's projection.
    const DeviceMatricesState savedMatrices(device);
    const uint32_t excluded = GetLightExcludedStencilBits(active.cullingMask, *state.layers);
    // Has to follow SetupLightShadows, which resets view and projection to the camera's when it
    // has set up a shadow. The matrices saved just above bring the camera's back for the next
    // light.
    if (asQuad)
        DeviceMatricesState::LoadUnitOrthographic(device);

    // 8: the mark pass sets bit 4 where the scene surface lies inside the volume.
    bool marked = false;
    if (UsesDeferredLightMark(active))
    {
        // If the mark material has no usable pass, marked stays false and the light is still
        // shaded, over all the pixels its volume's depth and stencil tests let through.
        if (const VertexInputBindings* pass =
                PrepareStencilMarking(device, context, excluded, kDeferredStencilDrawn | kDeferredStencilNotLightmapped))
        {
            DrawDeferredLightVolume(device, camera, active, asQuad, *pass);
            SetColorWrites(device, 15);
            marked = true;
        }
    }

    // 9: the shading passes, a baked-only light once per fade split.
    const Shader* shader = material.GetShader();
    const Vector4f& fade = state.fade;
    for (int32_t p = 0; p < passCount && shader != nullptr; ++p)
    {
        const DeferredLightFades fades = GetDeferredLightPassFades(fade, light.m_Shadows.m_Strength, bakeClass, p);
        SetBuiltinVector(device, kShaderVecLightmapFade, fades.lightmapFade);
        // Written for unshadowed lights as well, for which SetupLightShadows sets no constants.
        SetBuiltinVector(device, kShaderVecLightShadowData, fades.shadowData);
        int32_t passIndex = 0;
        if (state.legacy)
            passIndex = state.hdr ? 1 : 0;
        else
        {
            // HDR adds the light to the target, LDR multiplies the two: 0.5 drawn over 0.8 gives
            // 1.3 or 0.4. The factors are material properties, so they must be set before SetPass
            // applies the pass.
            material.SetFloat(s_SrcBlend.id, float(state.hdr ? Lumisyn::kBlendOne : Lumisyn::kBlendDstColor));
            material.SetFloat(s_DstBlend.id, float(state.hdr ? Lumisyn::kBlendOne : Lumisyn::kBlendZero));
        }
        const VertexInputBindings* pass = material.SetPass(passIndex, context, shader->GetActiveSubShaderIndex());
        if (pass == nullptr)
            continue;
        // Built per pass, since the stencil reference depends on p, and applied after SetPass so
        // that it holds for the draw.
        SetStates(device, MakeDeferredLightShadingState(active, excluded, marked, p));
        DrawDeferredLightVolume(device, camera, active, asQuad, *pass);
    }
    // 10: a map that is neither cached nor needed again.
    if (release != nullptr)
        GetTemporaryRenderTexturePool().Release(release);
}

void RenderDeferredLights(DeferredLightingState& state, const DeferredLightList& list, ShaderPassContext& context)
{
    using namespace deferredlightpass;
    GfxDevice& device = *CurrentGfxDevice();
    LoadDeferredLightVolumeMeshes();
    if (state.normals != nullptr)
    {
        const TextureID normals = state.normals->GetTextureID();
        context.properties.SetTextureId(s_CameraNormals.id, normals, kTexDim2D);
        context.properties.SetTextureId(s_LastCameraNormals.id, normals, kTexDim2D);
    }
    // Volumes and quads must cover their pixels solidly to light them, so wireframe is suspended
    // and put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetWindingFlip(false);
    const StencilStateDesc off{0, 0xFF, 0xFF, kDeferredCompareAlways, kDeferredStencilKeep, kDeferredStencilKeep, kDeferredStencilKeep,
                               kDeferredCompareAlways, kDeferredStencilKeep, kDeferredStencilKeep, kDeferredStencilKeep};
    state.stencilOff = device.CreateStencilState(off);
    {
        const DeviceMatricesState saved(device);
        // Recorded before the first light, because SetupLightShadows returns to exactly these
        // matrices after rendering a shadow map.
        state.savedView = device.GetViewMatrix();
        state.savedProjection = device.GetProjectionMatrix();
        device.SetWorldMatrix(Matrix4x4f::identity);
        Camera& camera = *state.context->camera;
        camera.RunCommandBuffers(kCameraEventBeforeLighting, context);
        for (const DeferredLightEntry& entry : list.entries)
            RenderDeferredLight(state, entry, context);
        if (list.hasMain)
            RenderDeferredLight(state, list.main, context);
        // The last light's shadow keywords and stencil test would otherwise leak into the command
        // buffers that run after lighting.
        ResetShadowKeywords(context);
        device.SetStencilState(state.stencilOff, 0);
        camera.RunCommandBuffers(kCameraEventAfterLighting, context);
    }
    device.SetWireframe(wireframe);
}
