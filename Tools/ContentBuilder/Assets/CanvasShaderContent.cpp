/*
 * Builds the two UI shader templates, which share one pass recipe and differ in where alpha comes
 * from. MakeUIShader puts the property block from StencilProperties together with one pass of
 * render state, inputs and shader bodies. Each public getter runs it once, on its first call, and
 * then hands out the same stored template. Property, uniform and keyword names appear both in the
 * declarations and in the shader text, so the two have to agree.
 */
#include "Tools/ContentBuilder/Assets/CanvasShaderContent.h"

#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace canvasshadercontent
{
using namespace VornaEngine::UI;

// The UI framework's stencil settings (masks set them on their materials' variants; the defaults
// always pass, write nothing and keep every colour) and its alpha-clip toggle.
core::string StencilProperties()
{
    // Each %s takes the next name in turn, so a property added to the text needs its argument at
    // the same position.
    return FormatString("%s (\"Stencil Reference\", Float) = 0\n%s (\"Stencil Comparison\", Float) = 8\n"
                        "%s (\"Stencil Operation\", Float) = 0\n%s (\"Stencil Read Mask\", Float) = 255\n"
                        "%s (\"Stencil Write Mask\", Float) = 255\n%s (\"Colour Mask\", Float) = 15\n%s (\"Alpha Clip\", Float) = 0",
                        Texts::kStencilRefProperty, Texts::kStencilCompProperty, Texts::kStencilOpProperty, Texts::kStencilReadMaskProperty,
                        Texts::kStencilWriteMaskProperty, Texts::kColorMaskProperty, Texts::kAlphaClipProperty);
}

ShaderTemplate MakeUIShader(const char* name, bool separateAlpha)
{
    // Both texts are function statics, so the character pointers taken from them stay valid after
    // this call returns.
    static const core::string s_Plain = "_MainTex (\"Sprite Texture\", 2D) = \"white\" { }\n_Color (\"Tint\", Color) = (1, 1, 1, 1)\n" +
                                        StencilProperties();
    static const core::string s_SeparateAlpha = "_MainTex (\"Sprite Texture\", 2D) = \"white\" { }\n"
                                                "_AlphaTex (\"Alpha Texture\", 2D) = \"white\" { }\n"
                                                "_Color (\"Tint\", Color) = (1, 1, 1, 1)\n" +
                                                StencilProperties();
    ShaderTemplate shader{name, separateAlpha ? s_SeparateAlpha.c_str() : s_Plain.c_str(), {}};
    ShaderTemplatePass pass;
    shader.tags = "\"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\"";
    // The bracketed names make the state read the material's own values, so a mask can change the
    // stencil without another shader. They are the constants StencilProperties declares.
    pass.state = FormatString("Stencil { Ref [%s] Comp [%s] Pass [%s] ReadMask [%s] WriteMask [%s] } "
                              "Cull Off ZWrite Off ZTest [vorna_GUIZTestMode] Blend SrcAlpha OneMinusSrcAlpha ColorMask [%s]",
                              Texts::kStencilRefProperty, Texts::kStencilCompProperty, Texts::kStencilOpProperty,
                              Texts::kStencilReadMaskProperty, Texts::kStencilWriteMaskProperty, Texts::kColorMaskProperty);
    // The alpha-clip variant discards what is all but transparent, so a mask's shape is its
    // graphic's visible pixels.
    pass.variants = {{}, {Texts::kAlphaClipKeyword}};
    // These are the three inputs the vertex body reads as in_POSITION0, in_COLOR0 and
    // in_TEXCOORD0.
    pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
    pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_Color"}};
    pass.fragmentUniforms = {{"vec4", "_TextureSampleAdd"}, {"vec4", "_ClipRect"}, {"float", "_UseClipRect"}};
    pass.textures = {"_MainTex"};
    if (separateAlpha)
        pass.textures.push_back("_AlphaTex");
    // vs_CANVAS carries the vertex position before the matrix is applied, so _ClipRect must be
    // given in the space of the mesh's vertices.
    pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}, {"vec2", "vs_CANVAS"}};
    pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                      "    vs_COLOR0 = in_COLOR0 * _Color;\n"
                      "    vs_TEXCOORD0 = in_TEXCOORD0.xy;\n"
                      "    vs_CANVAS = in_POSITION0.xy;";
    // The tint is already in vs_COLOR0. Each step gives 1 on the inner side of an edge: with
    // _ClipRect (0, 0, 100, 50), a pixel at (120, 20) gets inside = (0, 1), product 0, and so
    // alpha 0 when _UseClipRect is 1. The rectangle is applied before the discard, so in the
    // alpha-clip variant the pixels it cuts off write no stencil either.
    pass.fragmentBody = separateAlpha ? "    vec4 color = vec4(texture(_MainTex, vs_TEXCOORD0).rgb, texture(_AlphaTex, vs_TEXCOORD0).r);\n"
                                        "    color = (color + _TextureSampleAdd) * vs_COLOR0;\n"
                                        "    vec2 inside = step(_ClipRect.xy, vs_CANVAS) * step(vs_CANVAS, _ClipRect.zw);\n"
                                        "    color.a *= mix(1.0, inside.x * inside.y, _UseClipRect);\n"
                                        "#ifdef VORNA_UI_ALPHACLIP\n    if (color.a < 0.001) discard;\n#endif\n"
                                        "    SV_Target0 = color;"
                                      : "    vec4 color = (texture(_MainTex, vs_TEXCOORD0) + _TextureSampleAdd) * vs_COLOR0;\n"
                                        "    vec2 inside = step(_ClipRect.xy, vs_CANVAS) * step(vs_CANVAS, _ClipRect.zw);\n"
                                        "    color.a *= mix(1.0, inside.x * inside.y, _UseClipRect);\n"
                                        "#ifdef VORNA_UI_ALPHACLIP\n    if (color.a < 0.001) discard;\n#endif\n"
                                        "    SV_Target0 = color;";
    // The pass is copied into the template, so it has to be filled in completely before this.
    shader.passes.push_back(pass);
    return shader;
}
}

const ShaderTemplate& UIDefaultShaderTemplate()
{
    static const ShaderTemplate s_Shader = canvasshadercontent::MakeUIShader("UI/Default", false);
    return s_Shader;
}

// Same pass as UIDefaultShaderTemplate, with alpha read from the red channel of _AlphaTex.
const ShaderTemplate& UIDefaultETC1ShaderTemplate()
{
    static const ShaderTemplate s_Shader = canvasshadercontent::MakeUIShader("UI/DefaultETC1", true);
    return s_Shader;
}
