/*
 * Builds three single-pass overlay shaders as templates, each made on first use and kept for the
 * run. All three share one render state, so they draw on top of the scene whatever its depth. The
 * two flat-colour shaders start from a common pass and differ in how the vertex stage finds its
 * position, while the texture shader fills in its own pass.
 */
#include "Tools/ContentBuilder/Assets/GIDebugShaderContent.h"

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace gidebugshadercontent
{
// Drawn over whatever is there: no depth test or write, both faces.
const char kOverlayState[] = "ZTest Always ZWrite Off Cull Off";

// Makes a pass that outputs _Color and leaves the position to the given vertex body. It declares
// only the matrix for the vertex stage, so a body that reads other uniforms or extra vertex
// attributes needs them added by the caller.
ShaderTemplatePass ColorPass(const char* vertexBody)
{
    ShaderTemplatePass pass;
    pass.state = kOverlayState;
    pass.variants = {{}};
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
    pass.fragmentUniforms = {{"vec4", "_Color"}};
    pass.vertexBody = vertexBody;
    pass.fragmentBody = "    SV_Target0 = _Color;";
    return pass;
}
} // namespace gidebugshadercontent

const ShaderTemplate& GIDebugTextureUVShaderTemplate()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/GIDebug/TextureUV",
                              "_MainTex (\"\", 2D) = \"white\" { }\n"
                              "_Decode_HDR (\"\", Vector) = (-1, 1, 0, 0)\n"
                              "_ConvertToLinearSpace (\"\", Float) = 0\n"
                              "_StaticUV1 (\"\", Float) = 0",
                              {}};
        ShaderTemplatePass pass;
        pass.state = gidebugshadercontent::kOverlayState;
        pass.variants = {{}};
        pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord0;
        pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}};
        pass.fragmentUniforms = {{"vec4", "_Decode_HDR"}, {"float", "_ConvertToLinearSpace"}};
        pass.textures = {"_MainTex"};
        pass.varyings = {{"vec2", "vs_TEXCOORD0"}};
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy;";
        // A positive _Decode_HDR.x scales the colour by x * alpha^y: with (5, 1) and alpha 0.5 the
        // colour is multiplied by 2.5. The default x of -1 shows the texel as stored. The max
        // before the second pow matters because GLSL leaves pow undefined for a negative base.
        // Raising to 1/2.2 brightens mid tones, so 0.5 becomes about 0.73.
        pass.fragmentBody = "    vec4 texel = texture(_MainTex, vs_TEXCOORD0);\n"
                            "    vec3 color = _Decode_HDR.x > 0.0 ? texel.rgb * (_Decode_HDR.x * pow(texel.a, _Decode_HDR.y)) : texel.rgb;\n"
                            "    if (_ConvertToLinearSpace > 0.0)\n"
                            "        color = pow(max(color, vec3(0.0)), vec3(1.0 / 2.2));\n"
                            "    SV_Target0 = vec4(color, 1.0);";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

const ShaderTemplate& UnlitColorShaderTemplate()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Unlit/Color", "_Color (\"Main Color\", Color) = (1, 1, 1, 1)", {}};
        shader.passes.push_back(gidebugshadercontent::ColorPass("    gl_Position = glstate_matrix_mvp * in_POSITION0;"));
        return shader;
    }();
    return s_Shader;
}

const ShaderTemplate& GIDebugUVsAsPositionsShaderTemplate()
{
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"Hidden/GIDebug/UV1sAsPositions",
                              "_Color (\"\", Color) = (1, 1, 1, 1)\n"
                              "_StaticUV1 (\"\", Float) = 0",
                              {}};
        // The chosen UV set becomes the vertex position on the z = 0 plane, so the mesh is drawn
        // unfolded. With scale (0.25, 0.25) and offset (0.5, 0), the coordinate (0.5, 0.5) lands
        // at (0.625, 0.125) before the matrix is applied.
        ShaderTemplatePass pass = gidebugshadercontent::ColorPass(
            "    vec2 uv = _StaticUV1 > 0.0 ? in_TEXCOORD1.xy * vorna_LightmapST.xy + vorna_LightmapST.zw\n"
            "                               : in_TEXCOORD2.xy * vorna_DynamicLightmapST.xy + vorna_DynamicLightmapST.zw;\n"
            "    gl_Position = glstate_matrix_mvp * vec4(uv, 0.0, 1.0);");
        // Both UV sets are requested, since _StaticUV1 picks between them only when the shader
        // runs.
        pass.attributes = kShaderAttributePosition | kShaderAttributeTexCoord1 | kShaderAttributeTexCoord2;
        // Appended rather than assigned, so the matrix that ColorPass declared stays in the list.
        pass.vertexUniforms.push_back({"vec4", "vorna_LightmapST"});
        pass.vertexUniforms.push_back({"vec4", "vorna_DynamicLightmapST"});
        pass.vertexUniforms.push_back({"float", "_StaticUV1"});
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}
