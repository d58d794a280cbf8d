// How a material's sheet learns the device texture behind a texture reference: the texture
// module installs the lookup with its class. Without it (or for an object that is no texture)
// the property keeps no texture and its default applies.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct MaterialTextureInfo
{
    TextureID textureID = 0;
    int32_t dimension = 0;
    int32_t width = 0;
    int32_t height = 0;
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
};

using MaterialTextureResolver = bool (*)(int32_t instanceID, MaterialTextureInfo& out);

void SetMaterialTextureResolver(MaterialTextureResolver resolver);
// False for instance ID 0, without a resolver, or when the ID names no texture.
bool ResolveMaterialTexture(int32_t instanceID, MaterialTextureInfo& out);
// Writes the reference's texture, its size and texel size into the sheet's property; a reference
// that resolves to none leaves the property without a texture.
void AssignMaterialTexture(class ShaderPropertySheet& sheet, int32_t propertyId, int32_t textureInstanceID);
