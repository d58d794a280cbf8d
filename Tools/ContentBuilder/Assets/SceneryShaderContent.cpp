/*
 * Describes the scenery's sky and veil shaders as templates with one pass each. Each function
 * builds its template on the first call and returns the same object from then on, so callers may
 * keep the reference. The vertex stage hands a single value to the fragment stage, the view height
 * for the sky and the texture coordinate for the veil, and the fragment stage reads _MainTex with
 * it.
 */
#include "Tools/ContentBuilder/Assets/SceneryShaderContent.h"

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

const ShaderTemplate& GradientSkyShaderTemplate()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{GameNames::Scenery::kSkyShader, "_MainTex (\"Gradient\", 2D) = \"white\" { }", {}};
        ShaderTemplatePass pass;
        shader.tags = "\"Queue\"=\"Background\" \"RenderType\"=\"Background\"";
        // The sphere is seen from inside, so culling is off. Without depth writes, everything
        // drawn after the sky can cover it.
        pass.state = "Cull Off ZWrite Off";
        pass.variants = {{}};
        // The sphere's texture coordinate is its unit position: the view direction.
        pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord0;
        pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
        pass.textures = {"_MainTex"};
        pass.varyings = {{"float", "vs_HEIGHT"}};
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_HEIGHT = normalize(in_TEXCOORD0.xyz).y;";
        // Maps the height from -1..1 to 0..1: straight down reads v = 0, the horizon 0.5 and
        // straight up 1. The gradient does not vary across, so u stays at 0.5.
        pass.fragmentBody = "    SV_Target0 = texture(_MainTex, vec2(0.5, clamp(vs_HEIGHT * 0.5 + 0.5, 0.0, 1.0)));";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

const ShaderTemplate& FadingVeilShaderTemplate()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{GameNames::Scenery::kVeilShader,
                              "_MainTex (\"Base (RGB)\", 2D) = \"white\" { }\n"
                              "_TintColor (\"Tint Color\", Color) = (1, 1, 1, 1)\n"
                              "_Fade (\"Fade\", Float) = 1",
                              {}};
        ShaderTemplatePass pass;
        shader.tags = kTransparentShaderTags;
        // The veil is mixed over what is already drawn, in proportion to its alpha. It writes no
        // depth, so it does not hide transparent objects drawn after it.
        pass.state = "Blend SrcAlpha OneMinusSrcAlpha ZWrite Off";
        pass.variants = {{}};
        pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord0;
        pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_MainTex_ST"}};
        pass.fragmentUniforms = {{"vec4", "_TintColor"}, {"float", "_Fade"}};
        pass.textures = {"_MainTex"};
        pass.varyings = {{"vec2", "vs_TEXCOORD0"}};
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;";
        // Three factors multiply into the alpha: texture 0.8, tint 0.5 and fade 0.5 give 0.2, one
        // fifth veil and four fifths background. Only the alpha is faded, since the blend already
        // scales the colour by it.
        pass.fragmentBody = "    vec4 color = texture(_MainTex, vs_TEXCOORD0) * _TintColor;\n"
                            "    SV_Target0 = vec4(color.rgb, color.a * _Fade);";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}
