/*
 * Builds a dynamic font as three content objects tied together by instance ID. The shader is
 * looked up before anything is produced, so a missing shader leaves no objects behind. The texture
 * comes next, then the material that samples it, and last the font that refers to both and takes
 * in the file's bytes. A failed step returns the struct with its null defaults.
 */
#include "Tools/ContentBuilder/Assets/DynamicFontContent.h"

#include <cstdio>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/FontContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace dynamicfontcontent
{
bool ReadFontFile(const char* path, dynamic_array<char>& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char chunk[65536];
    // Appends in pieces of up to 64 KiB, so a 70000-byte file arrives as 65536 and then 4464
    // bytes.
    for (size_t read; (read = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + read);
    std::fclose(file);
    // An empty file counts as unreadable, just like one that does not open.
    return !bytes.empty();
}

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

DynamicFontObjects MakeDynamicFont(const char* name, const char* fontFile, const char* family, int32_t size)
{
    Shader* shader = dynamicfontcontent::FindFontShader();
    if (shader == nullptr)
    {
        ErrorString(FormatString("The font shader is missing: the font '%s' cannot be made.", name).c_str());
        return {};
    }
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(name);
    if (!texture.Allocate(256, 256, kTexFormatAlpha8, 0, 1, -1, nullptr))
        return {};

    Material& material = ProduceContentObject<Material>();
    material.SetName(name);
    material.SetShader(shader);
    // The key has to match the sampler name the font shader declares, or the glyph texture is not
    // bound to it.
    material.GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture.GetInstanceID());

    Font& font = ProduceContentObject<Font>();
    font.SetName(name);
    if (!dynamicfontcontent::ReadFontFile(fontFile, font.m_FontData))
    {
        ErrorString(FormatString("The font file '%s' cannot be read.", fontFile).c_str());
        return {};
    }
    font.m_ConvertCase = Font::kDynamicConvertCase;
    font.m_FontSize = size;
    // The family is separate from the object's name: the default font is named "Arial.ttf" but has
    // the family "DejaVu Sans".
    font.m_FontNames = {family};
    font.m_Texture = PPtr<Texture>(texture.GetInstanceID());
    font.m_DefaultMaterial = PPtr<Material>(material.GetInstanceID());
    return {&font, &texture, &material};
}

