// The property-sheet setters that take a texture object: the sheet module sits below the
// textures, so they live here and write through the sheet's binding form.
#pragma once

#include <cstdint>

class ShaderPropertySheet;
class Texture;

// The texture's main id and GPU size; null assigns no texture.
void SetSheetTexture(ShaderPropertySheet& sheet, int32_t propertyId, const Texture* texture);
void SetSheetTextureWithScaleOffset(ShaderPropertySheet& sheet, int32_t propertyId, const Texture* texture, float scaleX,
                                    float scaleY, float offsetX, float offsetY);
// The id the texture binds (its unscaled one when it has one) and its data size.
void SetSheetTextureAndScaleOffsetNoSize(ShaderPropertySheet& sheet, int32_t propertyId, const Texture* texture,
                                         float scaleX, float scaleY, float offsetX, float offsetY);
