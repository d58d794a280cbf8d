/*
 * Keeps one default texture property per dimension in a shared table. SetBuiltinDefaultTexture
 * writes it, and the id getter reads it through the property getter, so both share one range
 * check.
 */
#include "Runtime/Shaders/DefaultTextureTables.h"

#include "Runtime/Shaders/ShaderPropertyName.h"

namespace defaulttexturetables
{
TextureProperty s_Properties[kTexDimCount];
}

TextureID GetBuiltinTextureIdByIndex(int32_t dimension)
{
    return GetBuiltinShaderParamSlot(dimension).textureID;
}

const TextureProperty& GetBuiltinShaderParamSlot(int32_t dimension)
{
    // Static, so the reference stays valid after the return.
    static const TextureProperty s_None;
    if (dimension < 0 || dimension >= kTexDimCount)
        return s_None;
    return defaulttexturetables::s_Properties[dimension];
}

void SetBuiltinDefaultTexture(int32_t dimension, TextureID id)
{
    if (dimension < 0 || dimension >= kTexDimCount)
        return;
    const int32_t nameId = ShaderPropertyName::Find("default TexEnvs");
    defaulttexturetables::s_Properties[dimension].AssignChecked(id, dimension, nameId);
    if (dimension == kTexDim2D)
        defaulttexturetables::s_Properties[kTexDimAny].AssignChecked(id, kTexDimAny, nameId);
}
