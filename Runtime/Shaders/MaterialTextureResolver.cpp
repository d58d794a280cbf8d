/*
 * Keeps one process-wide lookup from instance id to device texture and writes its result into a
 * property sheet; until a lookup is installed, every id resolves to no texture.
 */
#include "Runtime/Shaders/MaterialTextureResolver.h"

#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace materialtextureresolver
{
MaterialTextureResolver s_Resolver = nullptr;
}

void SetMaterialTextureResolver(MaterialTextureResolver resolver)
{
    materialtextureresolver::s_Resolver = resolver;
}

bool ResolveMaterialTexture(int32_t instanceID, MaterialTextureInfo& out)
{
    // Cleared before the checks, so id 0 or an absent resolver leaves zeros and not the caller's
    // old values.
    out = MaterialTextureInfo();
    return instanceID != 0 && materialtextureresolver::s_Resolver != nullptr && materialtextureresolver::s_Resolver(instanceID, out);
}

void AssignMaterialTexture(ShaderPropertySheet& sheet, int32_t propertyId, int32_t textureInstanceID)
{
    MaterialTextureInfo info;
    if (!ResolveMaterialTexture(textureInstanceID, info))
    {
        sheet.SetTextureId(propertyId, 0, 0);
        return;
    }
    // Only a 2D texture passes its size and texel size on to the sheet.
    if (info.dimension == kTexDim2D)
        sheet.SetTextureIdWithSize(propertyId, info.textureID, info.width, info.height, info.texelWidth, info.texelHeight);
    else
        sheet.SetTextureId(propertyId, info.textureID, info.dimension);
}
