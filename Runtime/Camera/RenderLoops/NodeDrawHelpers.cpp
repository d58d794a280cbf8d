/*
 * Puts per-node and per-pass values into the device and the pass context ahead of drawing, and
 * picks the sub-shader for replacement rendering. ApplyLightmapState works from the lightmap
 * indices and the settings: it sets the keywords first, then binds the textures those keywords
 * call for. It leaves exactly one keyword of each on/off pair enabled and clears both directional
 * ones at the start, so the keywords never depend on the node drawn before.
 */
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/TextureDecodeValues.h"

namespace nodedrawhelpers
{
// Built-in texture slots and their property ids (high bits 0xC0000000).
enum : int32_t
{
    kSlotLightmap = 10,
    kSlotLightmapInd = 11,
    kSlotDynamicLightmap = 12,
    kSlotDynamicDirectionality = 13,
    kSlotDynamicNormal = 14,
};

void BindBuiltinTexture(GfxDevice& device, int32_t slot, TextureID texture)
{
    // The property id is the slot with the two top bits set: slot 10 becomes 0xC000000A.
    device.GetBuiltinParamValues().textures[slot].AssignChecked(texture, kTexDim2D, int32_t(0xC0000000u | uint32_t(slot)));
}

void SetExclusive(ShaderPassContext& context, int32_t on, int32_t off)
{
    // Disabling first means the two keywords are never enabled together.
    context.keywords.Disable(off);
    context.keywords.Enable(on);
}
} // namespace nodedrawhelpers

void SetWorldMatrixForNode(GfxDevice& device, const RenderNode& node)
{
    device.SetWorldMatrixWithTransformType(node.localToWorld, node.transformType);
}

void ApplyLightmapState(const SharedLightmapSettingsData* settings, uint16_t bakedIndex, uint16_t realtimeIndex,
                        ShaderPassContext& context, GfxDevice& device)
{
    using namespace nodedrawhelpers;
    // Missing settings count as mode 0, which selects no directional keyword and no extra realtime
    // textures.
    const int32_t mode = settings != nullptr ? settings->m_LightmapsMode : 0;
    const int32_t bindingWord = settings != nullptr ? settings->m_BindingWord : 0;
    context.keywords.Disable(kKeywordDirLightmapCombined);
    context.keywords.Disable(kKeywordDirLightmapSeparate);
    // For baked maps every index from kNoLightmapTemporary upwards means none; for realtime maps
    // only kNoLightmap does.
    const bool noLightmaps = bakedIndex >= kNoLightmapTemporary && realtimeIndex == kNoLightmap;
    if (!noLightmaps && bindingWord != 2)
    {
        // One directional keyword serves both kinds of map, so either a baked or a realtime index
        // is enough to get here.
        if (mode == 1)
            context.keywords.Enable(kKeywordDirLightmapCombined);
        else if (mode == 2)
            context.keywords.Enable(kKeywordDirLightmapSeparate);
    }
    if (bakedIndex >= kNoLightmapTemporary)
        SetExclusive(context, kKeywordLightmapOff, kKeywordLightmapOn);
    else
    {
        SetExclusive(context, kKeywordLightmapOn, kKeywordLightmapOff);
        // An index beyond the settings' list still binds, with ids of 0, so the node does not keep
        // the previous node's maps.
        LightmapTexturePair pair = {0, 0};
        if (settings != nullptr && bakedIndex < settings->m_LightmapTextureIDs.size())
            pair = settings->m_LightmapTextureIDs[bakedIndex];
        BindBuiltinTexture(device, kSlotLightmap, pair.lightmap);
        BindBuiltinTexture(device, kSlotLightmapInd, pair.indirectLightmap);
    }
    if (realtimeIndex == kNoLightmap)
        SetExclusive(context, kKeywordDynamicLightmapOff, kKeywordDynamicLightmapOn);
    else
    {
        SetExclusive(context, kKeywordDynamicLightmapOn, kKeywordDynamicLightmapOff);
        TextureID triple[3] = {0, 0, 0};
        // Each realtime index owns three consecutive ids: index 2 uses 6, 7 and 8, so the list
        // must hold at least 9.
        if (settings != nullptr && (size_t(realtimeIndex) + 1) * 3 <= settings->m_RealtimeAtlasTextureIDs.size())
            for (int32_t i = 0; i < 3; ++i)
                triple[i] = settings->m_RealtimeAtlasTextureIDs[size_t(realtimeIndex) * 3 + size_t(i)];
        BindBuiltinTexture(device, kSlotDynamicLightmap, triple[0]);
        // Mode 1 binds the first two textures and mode 2 all three; a slot not bound here keeps
        // what it held.
        if (mode != 0)
            BindBuiltinTexture(device, kSlotDynamicDirectionality, triple[1]);
        if (mode == 2)
            BindBuiltinTexture(device, kSlotDynamicNormal, triple[2]);
    }
}

void SetLightmapDecodeValues(const Vector4f& baked, const Vector4f& realtime, ShaderPassContext& context)
{
    // Static, so the names are set up on the first call and reused afterwards.
    static const ShaderPropertyName s_Baked("vorna_Lightmap_HDR");
    static const ShaderPropertyName s_Realtime("vorna_DynamicLightmap_HDR");
    context.properties.SetVector(s_Baked.id, baked);
    context.properties.SetVector(s_Realtime.id, realtime);
}

void SetColorSpaceLightmapDecodeValues(ShaderPassContext& context)
{
    // Baked maps are stored double-LDR, realtime ones RGBM.
    const bool linear = IsShaderColorSpaceLinear();
    SetLightmapDecodeValues(GetTextureDecodeValues(1, linear), GetTextureDecodeValues(2, linear), context);
}

bool GetSoftVegetation()
{
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    // Without quality settings the answer is false.
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

int32_t FindReplacementSubShader(const Shader& materialShader, const Shader* replacement, int32_t replacementTag,
                                 const SharedMaterialData& material)
{
    // Without a replacement the index refers to the material's own shader; in the cases below it
    // refers to the replacement shader.
    if (replacement == nullptr)
        return materialShader.GetActiveSubShaderIndex();
    // A negative tag means no matching is wanted, so the replacement's first sub-shader serves
    // every material.
    if (replacementTag < 0)
        return 0;
    // The material's own tag overrides first, then its shader's active sub-shader.
    int32_t value = material.GetTag(replacementTag);
    // Here -1 stands for no value, so any other override on the material wins over the shader's
    // tag.
    if (value == -1)
    {
        const Lumisyn::RuntimeShader* runtime = materialShader.GetRuntimeShader();
        value = runtime != nullptr ? runtime->GetTagValue(replacementTag, 1) : -1;
    }
    // Neither the material nor its shader has the tag, so there is nothing to match; callers must
    // handle -1 before using it as an index.
    if (value == -1)
        return -1;
    return replacement->FindSubShaderWithTagValue(replacementTag, value);
}
