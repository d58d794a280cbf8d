/*
 * Extends a lit shader's base pass with realtime lightmap variants and builds the matching Meta
 * pass. AddRealtimeLightmapVariants edits the given pass in place, adding keyword sets, inputs and
 * shader text; RealtimeLightmapMetaPass returns a complete pass. Both place the third UV set with
 * the same scale and offset, so what the Meta pass draws lands where the base pass later reads.
 */
#include "Tools/ContentBuilder/Assets/RealtimeLightmapShaderContent.h"

#include <deque>

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

// Call it once per pass: a second call would double the variants again and declare the same names
// twice.
void AddRealtimeLightmapVariants(ShaderTemplatePass& base)
{
    // The passes keep pointers to their bodies: the joined texts live as long as the builder.
    static std::deque<core::string> s_Bodies;
    // Fixed before the loop, which appends to the list it reads. Two variants {} and {A} become
    // {}, {A}, {DYNAMICLIGHTMAP_ON} and {A, DYNAMICLIGHTMAP_ON}.
    const size_t count = base.variants.size();
    for (size_t i = 0; i < count; ++i)
    {
        std::vector<const char*> keywords = base.variants[i];
        keywords.push_back("DYNAMICLIGHTMAP_ON");
        base.variants.push_back(keywords);
    }
    base.attributes |= kShaderAttributeTexCoord2;
    base.vertexUniforms.push_back({"vec4", "vorna_DynamicLightmapST"});
    base.fragmentUniforms.push_back({"vec4", "vorna_DynamicLightmap_HDR"});
    base.textures.push_back("vorna_DynamicLightmap");
    base.varyings.push_back({"vec2", "vs_DYNAMICLIGHTMAP"});
    // The varying is declared for the whole pass, so variants without the keyword still write it,
    // as zero. The text is joined without a line break, so the incoming vertex body must end with
    // one: a preprocessor directive has to start its own line.
    s_Bodies.push_back(core::string(base.vertexBody) +
                       "#ifdef DYNAMICLIGHTMAP_ON\n"
                       "    vs_DYNAMICLIGHTMAP = in_TEXCOORD2.xy * vorna_DynamicLightmapST.xy + vorna_DynamicLightmapST.zw;\n"
                       "#else\n"
                       "    vs_DYNAMICLIGHTMAP = vec2(0.0);\n"
                       "#endif\n");
    // A deque leaves its elements in place when it grows, so pointers handed out by earlier calls
    // stay valid.
    base.vertexBody = s_Bodies.back().c_str();
    // Added after the fog's mix, times the fog factor: the same as adding it before the mix.
    s_Bodies.push_back(core::string(base.fragmentBody) +
                       "\n#ifdef DYNAMICLIGHTMAP_ON\n"
                       "    vec4 realtime = texture(vorna_DynamicLightmap, vs_DYNAMICLIGHTMAP);\n"
                       "    vec3 indirect = realtime.rgb * (vorna_DynamicLightmap_HDR.x * pow(realtime.a, vorna_DynamicLightmap_HDR.y));\n"
                       "    SV_Target0.rgb += albedo.rgb * indirect * vs_FOG;\n"
                       "#endif\n");
    // The decode multiplies rgb by x * pow(alpha, y): with x = 8, y = 1 and alpha 0.5 the factor
    // is 4.
    base.fragmentBody = s_Bodies.back().c_str();
}

ShaderTemplatePass RealtimeLightmapMetaPass()
{
    ShaderTemplatePass pass;
    // Culling is off because triangles laid out by their lightmap coordinates can be wound either
    // way.
    pass.state = "Tags { \"LightMode\"=\"Meta\" } Cull Off";
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord0 | kShaderAttributeTexCoord2;
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "vorna_DynamicLightmapST"}, {"vec4", "_MainTex_ST"}};
    pass.fragmentUniforms = {{"vec4", "_Color"}, {"vec4", "vorna_MetaFragmentControl"}};
    pass.textures = {"_MainTex"};
    pass.varyings = {{"vec2", "vs_TEXCOORD0"}};
    // The lightmap coordinate takes the place of the vertex position. With a scale of 0.5 and an
    // offset of (0.25, 0), the corner (1, 1) is drawn at (0.75, 0.5).
    pass.vertexBody = "    vec2 uv = in_TEXCOORD2.xy * vorna_DynamicLightmapST.xy + vorna_DynamicLightmapST.zw;\n"
                      "    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;";
    pass.fragmentBody = "    vec4 albedo = texture(_MainTex, vs_TEXCOORD0) * _Color;\n"
                        "    SV_Target0 = vorna_MetaFragmentControl.x > 0.0 ? vec4(albedo.rgb, 1.0) : vec4(0.0);";
    return pass;
}
