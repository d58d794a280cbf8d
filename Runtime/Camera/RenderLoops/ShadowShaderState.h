// What the light passes need to turn a rendered shadow map into shading: the shadow keywords of
// the pass context, the shadow, cascade and fade constants in the device's built-in block, and
// the collection of a directional light's cascades into a screen-sized texture that the lighting
// passes sample in place of the cascades.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class RenderTexture;
class SharedLightData;
struct ShaderPassContext;

// Built-in keyword bits of the shadow keywords.
enum ShadowKeywordBits : int32_t
{
    kKeywordShadowsDepth = 5,
    kKeywordShadowsScreen = 6,
    kKeywordShadowsCube = 7,
    kKeywordShadowsSoft = 8,
    kKeywordShadowsSplitSpheres = 9,
    kKeywordShadowsSingleCascade = 10,
};

bool AreSoftShadowsEnabled(bool buildHasShadows, bool buildHasSoftShadows, int32_t qualityShadows, float qualityShadowDistance);
void SetShadowKeywords(ShaderPassContext& context, int32_t lightType, int32_t shadowType, int32_t projectionMode, bool screenSpace,
                       bool softAllowed);
void ResetShadowKeywords(ShaderPassContext& context);
// "_LightShadowData": (1 - strength, far / distance, fade scale, fade offset); shadows fade out
// over the last fifth of the distance before the fade distance.
Vector4f CalculateLightShadowData(float cameraFarClip, float shadowStrength, float shadowDistance, float fadeDistance);
// "vorna_ShadowFadeCenterAndType": the fade centre and 1 when it is the cull sphere's; true then.
bool CalculateShadowFadeCenterAndType(const Camera& camera, Vector4f& out, float& shadowDistance, float& fadeDistance);
// The constants of cascades 1 to 3, the splits, spheres and scales, and the single-cascade keyword.
void SetCascadeShadowConstants(const Matrix4x4f worldToShadow[4], int32_t cascadeCount, const float splitDistances[5],
                               const Vector4f splitSpheres[4], ShaderPassContext& context);
// The screen-space texture (the caller returns it to the pool), or null without the graphics
// settings' shader. The shadow map goes back to the pool either way.
RenderTexture* CollectScreenSpaceShadows(const Camera& camera, const SharedLightData& light, RenderTexture* shadowMap,
                                         int32_t shadowType, int32_t projectionMode, ShaderPassContext& context);
