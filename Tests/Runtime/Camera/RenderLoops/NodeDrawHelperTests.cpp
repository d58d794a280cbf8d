// The node drawing helpers: lightmap keywords and bindings by index and mode, the decode values,
// and the replacement sub-shader a material draws with.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace forwardlooptest
{
namespace
{
using NodeDrawHelperTest = ForwardLoopGLESTest;

// The ids encode where they came from: baked pair i is 100 + 2i and 101 + 2i, and realtime texture
// i is 200 + i, so a bound id tells which entry was read. They are plain numbers, and no texture
// is created for them here.
struct LightmapSettingsData : SharedLightmapSettingsData
{
    LightmapSettingsData(int32_t mode, int32_t pairs, int32_t atlases)
    {
        m_LightmapsMode = mode;
        for (int32_t i = 0; i < pairs; ++i)
            m_LightmapTextureIDs.push_back(LightmapTexturePair{TextureID(100 + 2 * i), TextureID(101 + 2 * i)});
        // Each realtime atlas takes three consecutive ids, so atlas 3 is 209, 210 and 211, the
        // last of the four atlases that the test asks for.
        for (int32_t i = 0; i < atlases * 3; ++i)
            m_RealtimeAtlasTextureIDs.push_back(TextureID(200 + i));
    }
};

TEST_F(NodeDrawHelperTest, LightmapKeywordsAndBindingsFollowTheIndicesAndTheMode)
{
    struct Case
    {
        int32_t mode;
        // 0xFFFF and 0xFFFE both expect the lightmap-off keyword here; 5 is an ordinary index that
        // happens to lie past the two pairs and still expects the keyword on.
        uint16_t baked;
        uint16_t realtime;
        std::vector<int32_t> keywords;
        // Built-in slots 10..14 after the call (0 = nothing bound).
        std::array<TextureID, 5> bound;
    };
    const Case cases[] = {
        // Baked off, separate directional, realtime on with all three textures.
        {2, 0xFFFE, 3, {kKeywordLightmapOff, kKeywordDirLightmapSeparate, kKeywordDynamicLightmapOn}, {0, 0, 209, 210, 211}},
        // An index past the two pairs binds texture 0 to both baked properties.
        {1, 5, 0xFFFF, {kKeywordLightmapOn, kKeywordDirLightmapCombined, kKeywordDynamicLightmapOff}, {0, 0, 0, 0, 0}},
        {1, 1, 0xFFFF, {kKeywordLightmapOn, kKeywordDirLightmapCombined, kKeywordDynamicLightmapOff}, {102, 103, 0, 0, 0}},
        // Non-directional realtime maps bind only their first texture.
        {0, 0xFFFF, 0, {kKeywordLightmapOff, kKeywordDynamicLightmapOn}, {0, 0, 200, 0, 0}},
        // No lightmaps at all: no directional keyword.
        {2, 0xFFFF, 0xFFFF, {kKeywordLightmapOff, kKeywordDynamicLightmapOff}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        LightmapSettingsData settings(c.mode, 2, 4);
        ShaderPassContext context(kMemTempAlloc);
        // Every keyword of the group on: the call leaves exactly its own set.
        for (int32_t bit = kKeywordLightmapOff; bit <= kKeywordDynamicLightmapOn; ++bit)
            context.keywords.Enable(bit);
        // The device keeps its slots from one case to the next, so they are cleared first;
        // otherwise a texture left by the previous case would pass for a binding of this one.
        // Slots 10 and 11 take the baked pair, 12 to 14 the realtime textures.
        BuiltinShaderParamValues& builtins = m_Device->GetBuiltinParamValues();
        for (int32_t slot = 10; slot <= 14; ++slot)
            builtins.textures[slot].textureID = 0;
        ApplyLightmapState(&settings, c.baked, c.realtime, context, *m_Device);
        std::vector<int32_t> enabled;
        for (int32_t bit = kKeywordLightmapOff; bit <= kKeywordDynamicLightmapOn; ++bit)
            if (context.keywords.IsEnabled(bit))
                enabled.push_back(bit);
        // The enabled bits were collected in rising order, while the table lists keywords in
        // reading order, so the expected set is sorted before the vectors are compared.
        std::vector<int32_t> expected = c.keywords;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, enabled) << c.baked << " " << c.realtime;
        for (int32_t slot = 0; slot < 5; ++slot)
            EXPECT_EQ(c.bound[size_t(slot)], builtins.textures[10 + slot].textureID) << c.baked << " slot " << 10 + slot;
    }
}

TEST_F(NodeDrawHelperTest, DecodeValuesGoToTheContextSheet)
{
    ShaderPassContext context(kMemTempAlloc);
    SetLightmapDecodeValues(Vector4f(2, 0.01f, 0, 0), Vector4f(5, 1, 0, 0), context);
    const int32_t baked = context.properties.FindVectorOffset(ShaderPropertyName::Find("vorna_Lightmap_HDR"));
    const int32_t realtime = context.properties.FindVectorOffset(ShaderPropertyName::Find("vorna_DynamicLightmap_HDR"));
    // A missing property would give a negative offset. The assert stops the test before the cast
    // to uint32_t below turns that into a huge offset to read from.
    ASSERT_GE(baked, 0);
    ASSERT_GE(realtime, 0);
    Vector4f value;
    std::memcpy(&value, context.properties.GetValueBytes(uint32_t(baked)), sizeof(value));
    EXPECT_EQ(Vector4f(2, 0.01f, 0, 0), value);
    std::memcpy(&value, context.properties.GetValueBytes(uint32_t(realtime)), sizeof(value));
    EXPECT_EQ(Vector4f(5, 1, 0, 0), value);
}

TEST_F(NodeDrawHelperTest, TheReplacementSubShaderMatchesTheMaterialsTagValue)
{
    const int32_t renderType = ShaderTagMap::GetTagId("RenderType");
    Shader& opaque = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    opaque.GetRuntimeShader()->GetSubShader(0).tags[renderType] = ShaderTagMap::GetTagId("Opaque");
    Shader& untagged = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Shader& replacement = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    // A second sub-shader tagged "Opaque" after one tagged "Transparent".
    Lumisyn::RuntimeShader& runtime = *replacement.GetRuntimeShader();
    runtime.GetSubShader(0).tags[renderType] = ShaderTagMap::GetTagId("Transparent");
    // The new sub-shader is handed to the runtime shader and not freed here. It is added after the
    // existing one, so it has index 1.
    Lumisyn::SubShader* second = VORNA_NEW(Lumisyn::SubShader, kMemShader)();
    second->tags[renderType] = ShaderTagMap::GetTagId("Opaque");
    runtime.AddSubShader(second);

    SharedMaterialData material;
    // Without a replacement shader the result is the shader's own active sub-shader. With tag id
    // -1 it is sub-shader 0, although that one is tagged "Transparent" and the shader "Opaque", so
    // no values are compared. With a real tag the "Opaque" value skips index 0 and finds 1, and a
    // shader without the tag gets -1.
    EXPECT_EQ(opaque.GetActiveSubShaderIndex(), FindReplacementSubShader(opaque, nullptr, renderType, material));
    EXPECT_EQ(0, FindReplacementSubShader(opaque, &replacement, -1, material));
    EXPECT_EQ(1, FindReplacementSubShader(opaque, &replacement, renderType, material));
    EXPECT_EQ(-1, FindReplacementSubShader(untagged, &replacement, renderType, material));
    // The material's own tag wins over its shader's.
    material.SetTag(renderType, ShaderTagMap::GetTagId("Transparent"));
    EXPECT_EQ(0, FindReplacementSubShader(untagged, &replacement, renderType, material));
    // No sub-shader carries "Cutout". The result is -1 and not 1, so the shader's own "Opaque" is
    // not tried once the material's value has failed to match.
    material.SetTag(renderType, ShaderTagMap::GetTagId("Cutout"));
    EXPECT_EQ(-1, FindReplacementSubShader(opaque, &replacement, renderType, material));
}
} // namespace
} // namespace forwardlooptest
