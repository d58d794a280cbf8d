/*
 * Builds the four GUI shader templates from one shared generator and places the default skin
 * object. MakeGUIShader assembles the render state, uniforms, varyings and shader bodies, and its
 * two flags choose between plain, clipped and clipped alpha-only drawing. Each accessor calls it
 * once, on first use, and afterwards hands out a reference to the same static template, so callers
 * may keep the reference but cannot alter it. AddDefaultGUISkin does not depend on the shaders.
 */
#include "Tools/ContentBuilder/IMGUIContent.h"

#include "Runtime/GameScripts/GameBehaviour.h"
#include "Tools/ContentBuilder/ContentBuild.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/ShaderTemplate.h"

namespace imguicontent
{
const char* const kProperties = "_MainTex (\"Texture\", 2D) = \"white\" { }";

// Alpha blended over everything, both faces; texture times vertex colour. With clip, the
// position in GUI space (before the projection) goes through the clip-texture matrix and the
// clip texture's alpha fades the fragment out beyond the clip rect.
ShaderTemplate MakeGUIShader(const char* name, bool clip, bool alphaOnly)
{
    ShaderTemplate shader{name, kProperties, {}};
    ShaderTemplatePass pass;
    pass.state = "Tags { \"Queue\"=\"Transparent\" \"RenderType\"=\"Transparent\" } "
                 "Cull Off ZWrite Off ZTest Always Blend SrcAlpha OneMinusSrcAlpha";
    pass.variants = {{}};
    // The vertex bodies read these three attributes, so the mask and the in_ names must change
    // together.
    pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
    // The uniforms, textures and varyings that the bodies mention have to be listed in these
    // vectors. The bodies are plain strings, so a mismatch does not show when this C++ is
    // compiled.
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_MainTex_ST"}};
    pass.textures = {"_MainTex"};
    pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}};
    if (clip)
    {
        pass.vertexUniforms.push_back({"mat4", "glstate_matrix_modelview0"});
        pass.vertexUniforms.push_back({"mat4", "vorna_GUIClipTextureMatrix"});
        pass.textures.push_back("_GUIClipTexture");
        // A second coordinate set, kept apart from the first so that the tiling and offset of
        // _MainTex do not move the clip mask.
        pass.varyings.push_back({"vec2", "vs_TEXCOORD1"});
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;\n"
                          "    vs_TEXCOORD1 = (vorna_GUIClipTextureMatrix * (glstate_matrix_modelview0 * in_POSITION0)).xy;";
    }
    else
    {
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;";
    }
    // Needs clip as well: this body samples _GUIClipTexture at vs_TEXCOORD1, and both are declared
    // in the clip branch above. The colour comes from the vertex alone and the texture gives
    // coverage: vertex alpha 0.8, texture alpha 0.5 and clip alpha 1 give 0.4.
    if (alphaOnly)
        pass.fragmentBody = "    vec4 color = vs_COLOR0;\n"
                            "    color.a *= texture(_MainTex, vs_TEXCOORD0).a;\n"
                            "    color.a *= texture(_GUIClipTexture, vs_TEXCOORD1).a;\n"
                            "    SV_Target0 = color;";
    else if (clip)
        pass.fragmentBody = "    vec4 color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0;\n"
                            "    color.a *= texture(_GUIClipTexture, vs_TEXCOORD1).a;\n"
                            "    SV_Target0 = color;";
    else
        pass.fragmentBody = "    SV_Target0 = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0;";
    shader.passes.push_back(pass);
    return shader;
}
}

const ShaderTemplate& GUITextureShaderTemplate()
{
    static const ShaderTemplate s_Shader = imguicontent::MakeGUIShader("Hidden/Internal-GUITexture", false, false);
    return s_Shader;
}

const ShaderTemplate& GUITextureClipShaderTemplate()
{
    static const ShaderTemplate s_Shader = imguicontent::MakeGUIShader("Hidden/Internal-GUITextureClip", true, false);
    return s_Shader;
}

const ShaderTemplate& GUITextureBlitShaderTemplate()
{
    // Same flags as GUITextureShaderTemplate, so the two templates differ in name alone.
    static const ShaderTemplate s_Shader = imguicontent::MakeGUIShader("Hidden/Internal-GUITextureBlit", false, false);
    return s_Shader;
}

const ShaderTemplate& GUITextureClipTextShaderTemplate()
{
    static const ShaderTemplate s_Shader = imguicontent::MakeGUIShader("Hidden/Internal-GUITextureClipText", true, true);
    return s_Shader;
}

bool AddDefaultGUISkin(ContentBuild& build)
{
    GameBehaviour& skin = ProduceContentObject<GameBehaviour>();
    return build.Place(kBuiltinResourcesFile, skin, kDefaultGUISkinPathID);
}
