/*
 * Describes the text shader as a template and puts the default font into the built-in resources.
 * The template is also how the font code finds its shader, by comparing stored names, so the
 * shader object must exist before AddDefaultFont runs. AddDefaultFont then makes the font, texture
 * and material together and places each under its fixed identifier.
 */
#include "Tools/ContentBuilder/Assets/FontContent.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Tools/ContentBuilder/Assets/DynamicFontContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

const ShaderTemplate& FontShaderTemplate()
{
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{kFontShaderName,
                              "_MainTex (\"Font Texture\", 2D) = \"white\" { }\n_Color (\"Text Color\", Color) = (1, 1, 1, 1)",
                              {}};
        ShaderTemplatePass pass;
        shader.tags = "\"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\"";
        pass.state = "Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha";
        pass.variants = {{}};
        pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
        pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_MainTex_ST"}};
        pass.fragmentUniforms = {{"vec4", "_Color"}};
        pass.textures = {"_MainTex"};
        pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}};
        // The texture's scale is in xy and its offset in zw; (1, 1, 0, 0) passes the coordinates
        // through unchanged.
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;";
        // Only the texture's alpha is read, as glyph coverage: vertex alpha 0.5, colour alpha 1
        // and coverage 0.5 give 0.25.
        pass.fragmentBody = "    vec4 color = vs_COLOR0 * _Color;\n"
                            "    color.a *= texture(_MainTex, vs_TEXCOORD0).a;\n"
                            "    SV_Target0 = color;";
        shader.passes.push_back(pass);
        return shader;
    }();
    return s_Shader;
}

TextRenderingPrivate::Font* AddDefaultFont(ContentBuild& build)
{
    const DynamicFontObjects made = MakeDynamicFont(kDefaultFontName, kDefaultFontFile, kDefaultFontFamily, kDefaultFontSize);
    if (made.font == nullptr)
        return nullptr;
    // Placing stops at the first failure, and the caller then gets null even if the material was
    // already placed.
    const bool placed = build.Place(kBuiltinResourcesFile, *made.material, kDefaultFontMaterialPathID) &&
                        build.Place(kBuiltinResourcesFile, *made.font, kDefaultFontPathID) &&
                        build.Place(kBuiltinResourcesFile, *made.texture, kDefaultFontTexturePathID);
    return placed ? made.font : nullptr;
}
