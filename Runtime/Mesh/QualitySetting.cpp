/*
 * Brings a quality level's numeric fields into fixed ranges, with small helpers that round down to
 * a supported count or turn negatives and NaN into zero.
 */
#include "Runtime/Mesh/QualitySetting.h"

#include <algorithm>

namespace
{
// 1, 2 or 4: below 1 -> 1, above 4 -> 4, 3 -> 2.
int32_t ClampToOneTwoOrFour(int32_t value)
{
    if (value <= 1)
        return 1;
    if (value >= 4)
        return 4;
    return 2;
}

// 0, 2, 4 or 8: the largest of them not above the value.
int32_t ClampSampleCount(int32_t value)
{
    if (value >= 8)
        return 8;
    if (value >= 4)
        return 4;
    if (value >= 2)
        return 2;
    return 0;
}

// NaN is treated as out of range too.
float ClampNonNegative(float value)
{
    return value >= 0.0f ? value : 0.0f;
}
}

void QualitySetting::Clamp()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    // A stored 3 becomes 2 and a stored 0 becomes 1, so at least one cascade remains.
    shadowCascades = ClampToOneTwoOrFour(shadowCascades);
    shadowDistance = ClampNonNegative(shadowDistance);
    shadowNearPlaneOffset = ClampNonNegative(shadowNearPlaneOffset);
    blendWeights = ClampToOneTwoOrFour(blendWeights);
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 2);
    antiAliasing = ClampSampleCount(antiAliasing);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    // Written as a negated test so that NaN, for which the comparison is false, also ends up as 0;
    // std::clamp would let it through.
    if (!(lodBias > 0.0f))
        lodBias = 0.0f;
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
}
