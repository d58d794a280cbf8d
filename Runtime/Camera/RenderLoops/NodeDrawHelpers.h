// What the render loops and the node draw callbacks do for each node they draw: put its world
// matrix on the device, choose its lightmap keywords and bind its lightmaps, publish the
// lightmaps' decode values, and pick a replacement shader's sub-shader for a material.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector4.h"

class GfxDevice;
class Shader;
class SharedLightmapSettingsData;
class SharedMaterialData;
struct RenderNode;
struct ShaderPassContext;

// Built-in keyword bits of the lightmap state: one of each OFF/ON pair, at most one directional.
enum LightmapKeywordBits : int32_t
{
    kKeywordLightmapOff = 11,
    kKeywordLightmapOn = 12,
    kKeywordDirLightmapCombined = 13,
    kKeywordDirLightmapSeparate = 14,
    kKeywordDynamicLightmapOff = 15,
    kKeywordDynamicLightmapOn = 16,
};

void SetWorldMatrixForNode(GfxDevice& device, const RenderNode& node);

// Keywords for the baked index and the realtime index, and the node's lightmaps bound to the
// device's built-in lightmap textures; an index past the table binds texture 0. Without
// settings data there are no lightmaps to bind.
void ApplyLightmapState(const SharedLightmapSettingsData* settings, uint16_t bakedIndex, uint16_t realtimeIndex,
                        ShaderPassContext& context, GfxDevice& device);

// "vorna_Lightmap_HDR" and "vorna_DynamicLightmap_HDR" on the context's sheet.
void SetLightmapDecodeValues(const Vector4f& baked, const Vector4f& realtime, ShaderPassContext& context);
// Those of the colour space for double-LDR baked and RGBM realtime lightmaps.
void SetColorSpaceLightmapDecodeValues(ShaderPassContext& context);

// The current quality level's soft-vegetation switch (off without quality settings).
bool GetSoftVegetation();

// The sub-shader of the replacement shader a material draws with, or -1 when it is not drawn.
// Without a replacement: the material's shader's active sub-shader. With one and no tag: 0.
int32_t FindReplacementSubShader(const Shader& materialShader, const Shader* replacement, int32_t replacementTag,
                                 const SharedMaterialData& material);
