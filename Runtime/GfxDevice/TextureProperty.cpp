/*
 * Stores a texture assignment and logs a dimension mismatch without rejecting it.
 */
#include <cstdio>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/Utilities/Logging.h"

void TextureProperty::AssignChecked(TextureID id, int32_t textureDimension, int32_t propertyId)
{
    textureID = id;
    dimension = textureDimension;
    // Id 0 with dimension 0 clears the property and passes whatever it requires. A 3D texture
    // given to a 2D property logs the error but stays assigned, since the fields are already
    // written.
    if ((id != 0 || textureDimension != 0) && requiredDimension != kTexDimAny && requiredDimension != textureDimension)
    {
        char text[512];
        // A long property name is cut to fit the buffer, still terminated.
        std::snprintf(text, sizeof(text), "Error assigning %s texture to %s texture property '%s': Dimensions must match",
                      GetTextureDimensionName(textureDimension), GetTextureDimensionName(requiredDimension),
                      GetShaderPropertyNameText(propertyId));
        ErrorString(text);
    }
}

const char* GetTextureDimensionName(int32_t dimension)
{
    switch (dimension)
    {
        case 0: return "None";
        case kTexDim2D: return "2D";
        case kTexDim3D: return "3D";
        case kTexDimCUBE: return "Cube";
        case kTexDim2DArray: return "2DArray";
        case kTexDimAny: return "Any";
        default: return "Unknown";
    }
}
