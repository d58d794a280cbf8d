/*
 * Turns a texture object into the binding record a shader property sheet stores under a property
 * id. The public setters choose which texture id and which size to expose, and Assign fills in the
 * rest the same way for each of them. The scale and offset variants then write that pair under the
 * same property id.
 */
#include "Runtime/Graphics/TexturePropertySetters.h"

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/TextureDecodeValues.h"

namespace texturepropertysetters
{
void Assign(ShaderPropertySheet& sheet, int32_t propertyId, const Texture* texture, TextureID id, int32_t width,
            int32_t height)
{
    // Null must leave here, because everything below reads from the texture.
    if (texture == nullptr)
    {
        sheet.SetTextureFromRenderTexture(propertyId, nullptr);
        return;
    }
    RenderTextureBinding binding;
    binding.textureID = id;
    binding.dimension = texture->GetDimension();
    // The first two components come from the texture, the last two from the caller, so both setter
    // families share texel sizes but may differ in width and height.
    binding.texelSize = Vector4f(texture->GetTexelSize().x, texture->GetTexelSize().y, float(width), float(height));
    const bool linear = IsShaderColorSpaceLinear();
    // The second argument is true only when shaders work in linear space and the texture's stored
    // colour space is nonzero.
    binding.decodeValues = GetTextureDecodeValues(texture->GetLightmapFormat(), linear && texture->GetStoredColorSpace() != 0);
    sheet.SetTextureFromRenderTexture(propertyId, &binding);
}
} // namespace texturepropertysetters

void SetSheetTexture(ShaderPropertySheet& sheet, int32_t propertyId, const Texture* texture)
{
    // The arguments are evaluated before Assign can test for null, so each getter needs its own
    // check.
    texturepropertysetters::Assign(sheet, propertyId, texture, texture != nullptr ? texture->GetMainTextureID() : 0,
                                   texture != nullptr ? texture->GetGPUWidth() : 0,
                                   texture != nullptr ? texture->GetGPUHeight() : 0);
}

void SetSheetTextureWithScaleOffset(ShaderPropertySheet& sheet, int32_t propertyId, const Texture* texture, float scaleX,
                                    float scaleY, float offsetX, float offsetY)
{
    SetSheetTexture(sheet, propertyId, texture);
    // Written for a null texture as well.
    sheet.SetTextureScaleOffset(propertyId, scaleX, scaleY, offsetX, offsetY);
}

void SetSheetTextureAndScaleOffsetNoSize(ShaderPropertySheet& sheet, int32_t propertyId, const Texture* texture,
                                         float scaleX, float scaleY, float offsetX, float offsetY)
{
    texturepropertysetters::Assign(sheet, propertyId, texture, texture != nullptr ? texture->GetTextureID() : 0,
                                   texture != nullptr ? texture->GetDataWidth() : 0,
                                   texture != nullptr ? texture->GetDataHeight() : 0);
    sheet.SetTextureScaleOffset(propertyId, scaleX, scaleY, offsetX, offsetY);
}
