#include "Runtime/Graphics/Procedural/ProceduralTypes.h"

int32_t GetSubstanceComponentCount(int32_t internalType)
{
    switch (internalType)
    {
        case kSubstanceFloat:
        case kSubstanceInteger:
            return 1;
        case kSubstanceFloat2:
        case kSubstanceInteger2:
            return 2;
        case kSubstanceFloat3:
        case kSubstanceInteger3:
            return 3;
        case kSubstanceFloat4:
        case kSubstanceInteger4:
            return 4;
        default:
            return 0;
    }
}

bool IsSubstanceIntegerType(int32_t internalType)
{
    return internalType == kSubstanceInteger || internalType == kSubstanceInteger2 || internalType == kSubstanceInteger3 ||
           internalType == kSubstanceInteger4;
}

TextureFormat GetOutputTextureFormat(int32_t outputFormat)
{
    if (outputFormat == 0)
        return kTexFormatPVRTC_RGBA4;
    if (outputFormat == 2)
        return kTexFormatPVRTC_RGB4;
    return kTexFormatRGBA32;
}
