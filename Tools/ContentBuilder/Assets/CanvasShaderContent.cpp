#include "Tools/ContentBuilder/Assets/CanvasShaderContent.h"

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace canvasshadercontent
{
ShaderTemplate MakeUIShader(const char* name, bool separateAlpha)
{
    ShaderTemplate shader{name,
                          separateAlpha ? "_MainTex (\"Sprite Texture\", 2D) = \"white\" { }\n"
                                          "_AlphaTex (\"Alpha Texture\", 2D) = \"white\" { }\n"
                                          "_Color (\"Tint\", Color) = (1, 1, 1, 1)"
                                        : "_MainTex (\"Sprite Texture\", 2D) = \"white\" { }\n"
                                          "_Color (\"Tint\", Color) = (1, 1, 1, 1)",
                          {}};
    ShaderTemplatePass pass;
    shader.tags = "\"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\"";
    pass.state = "Cull Off ZWrite Off ZTest [vorna_GUIZTestMode] Blend SrcAlpha OneMinusSrcAlpha";
    pass.variants = {{}};
    pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_Color"}};
    pass.fragmentUniforms = {{"vec4", "_TextureSampleAdd"}, {"vec4", "_ClipRect"}, {"float", "_UseClipRect"}};
    pass.textures = {"_MainTex"};
    if (separateAlpha)
        pass.textures.push_back("_AlphaTex");
    pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}, {"vec2", "vs_CANVAS"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_COLOR0 = in_COLOR0 * _Color;\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                      "    vs_CANVAS = in_POSITION0.xy;";
    pass.fragmentBody = separateAlpha ? "    vec4 color = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, texture(_AlphaTex, vs_TEXCOORD0).r);\n"
                                        "    color = (color + _TextureSampleAdd) * vs_COLOR0;\n"
                                        "    vec2 inside = step(_ClipRect.xy, vs_CANVAS) * step(vs_CANVAS, _ClipRect.zw);\n"
                                        "    color.a *= mix(1.0, inside.x * inside.y, _UseClipRect);\n"
                                        "    SV_Target0 = color;"
                                      : "    vec4 color = (texture(_MainTex, vs_TEXCOORD0) + _TextureSampleAdd) * vs_COLOR0;\n"
                                        "    vec2 inside = step(_ClipRect.xy, vs_CANVAS) * step(vs_CANVAS, _ClipRect.zw);\n"
                                        "    color.a *= mix(1.0, inside.x * inside.y, _UseClipRect);\n"
                                        "    SV_Target0 = color;";
    shader.passes.push_back(pass);
    return shader;
}
}

const ShaderTemplate& UIDefaultShaderTemplate()
{
    static const ShaderTemplate s_Shader = canvasshadercontent::MakeUIShader("UI/Default", false);
    return s_Shader;
}

const ShaderTemplate& UIDefaultETC1ShaderTemplate()
{
    static const ShaderTemplate s_Shader = canvasshadercontent::MakeUIShader("UI/DefaultETC1", true);
    return s_Shader;
}
