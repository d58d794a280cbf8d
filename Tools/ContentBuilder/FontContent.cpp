/*
 * Makes the default font out of three linked objects: a glyph texture, a material that draws it
 * with the text shader, and the font that holds the font file's bytes and refers to the other two.
 * The shader is described here as a template but only looked up when the font is made, so it must
 * already exist as an object by then. All three objects go into the built-in resources file under
 * fixed path IDs.
 */
#include "Tools/ContentBuilder/FontContent.h"

#include <cstdio>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/ContentBuild.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/ShaderTemplate.h"

namespace fontcontent
{
// Appends the file to the buffer in chunks of up to 64 KB, so the buffer should come in empty. A
// file that cannot be opened, or one without any bytes, gives false.
bool ReadFontFile(dynamic_array<char>& bytes)
{
    FILE* file = std::fopen(kDefaultFontFile, "rb");
    if (file == nullptr)
        return false;
    char chunk[65536];
    for (size_t read; (read = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + read);
    std::fclose(file);
    return !bytes.empty();
}

// Goes through the loaded shaders and takes the first whose name equals the template's; null if
// there is none.
Shader* FindFontShader()
{
    dynamic_array<Object*> shaders(kMemTempAlloc);
    Object::FindObjectsOfType(Shader::kClassID, shaders, true);
    // The stored name: an unparsed shader answers no parsed one.
    for (Object* shader : shaders)
        if (core::string(static_cast<Shader*>(shader)->NamedObject::GetName()) == FontShaderTemplate().name)
            return static_cast<Shader*>(shader);
    return nullptr;
}
}

const ShaderTemplate& FontShaderTemplate()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const ShaderTemplate s_Shader = [] {
        ShaderTemplate shader{"GUI/Text Shader",
                              "_MainTex (\"Font Texture\", 2D) = \"white\" { }\n_Color (\"Text Color\", Color) = (1, 1, 1, 1)",
                              {}};
        ShaderTemplatePass pass;
        // Text is blended over what is already drawn and writes no depth; with culling off it
        // shows from both sides.
        pass.state = "Tags { \"Queue\"=\"Transparent\" \"IgnoreProjector\"=\"True\" \"RenderType\"=\"Transparent\" } "
                     "Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha";
        pass.variants = {{}};
        pass.attributes = kShaderAttributePosition | kShaderAttributeColor | kShaderAttributeTexCoord0;
        pass.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_MainTex_ST"}};
        pass.fragmentUniforms = {{"vec4", "_Color"}};
        pass.textures = {"_MainTex"};
        pass.varyings = {{"vec4", "vs_COLOR0"}, {"vec2", "vs_TEXCOORD0"}};
        // The bodies use the uniforms, textures and varyings by the names listed above, so a
        // rename has to be made in both places.
        pass.vertexBody = "    gl_Position = glstate_matrix_mvp * in_POSITION0;\n"
                          "    vs_COLOR0 = in_COLOR0;\n"
                          "    vs_TEXCOORD0 = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;";
        // The texture gives only coverage, through its alpha; the colour comes from the vertex and
        // _Color. Vertex alpha 1, _Color alpha 0.5 and coverage 0.5 give 0.25.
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
    Shader* shader = fontcontent::FindFontShader();
    if (shader == nullptr)
    {
        ErrorString("The font shader is missing: the default font cannot be made.");
        return nullptr;
    }
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kDefaultFontName);
    // The single alpha channel is what the shader's fragment body samples.
    if (!texture.Allocate(256, 256, kTexFormatAlpha8, 0, 1, -1, nullptr))
        return nullptr;

    Material& material = ProduceContentObject<Material>();
    material.SetName(kDefaultFontName);
    material.SetShader(shader);
    material.GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture.GetInstanceID());

    Font& font = ProduceContentObject<Font>();
    font.SetName(kDefaultFontName);
    if (!fontcontent::ReadFontFile(font.m_FontData))
    {
        ErrorString(FormatString("The default font's file '%s' cannot be read.", kDefaultFontFile).c_str());
        return nullptr;
    }
    font.m_ConvertCase = Font::kDynamicConvertCase;
    font.m_FontSize = kDefaultFontSize;
    font.m_FontNames = {kDefaultFontFamily};
    // The font points to its texture and material by instance ID, so both are made before it.
    font.m_Texture = PPtr<Texture>(texture.GetInstanceID());
    font.m_DefaultMaterial = PPtr<Material>(material.GetInstanceID());

    // Placing stops at the first failure, and the font is returned only when all three are in.
    const bool placed = build.Place(kBuiltinResourcesFile, material, kDefaultFontMaterialPathID) &&
                        build.Place(kBuiltinResourcesFile, font, kDefaultFontPathID) &&
                        build.Place(kBuiltinResourcesFile, texture, kDefaultFontTexturePathID);
    return placed ? &font : nullptr;
}
