// The light values forward shaders read: built-in device parameters (main light, four vertex
// lights, one additional pixel light, eight view-space vertex-lit lights, the world-to-light
// matrix) and the pass context's light keywords and "_LightTexture0". A light with a limited
// screen rectangle draws its additional pass under a scissor rectangle, restored afterwards.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class SharedLightData;
class Texture;
struct ActiveLight;
struct ForwardLightsBlock;
struct LightCookieTexture;
struct Rectf;
struct ShaderPassContext;
struct Vector4f;
struct VertexLightData;

// The textures bound to lights without a cookie: the render settings' default spot cookie and
// the built-in attenuation texture. Either may be null (nothing is bound then).
struct ForwardLightDefaultTextures
{
    const Texture* spot = nullptr;
    const Texture* point = nullptr;
};

// One of the device's built-in vector values.
void SetBuiltinVector(GfxDevice& device, int32_t index, float x, float y, float z, float w);
void SetBuiltinVector(GfxDevice& device, int32_t index, const Vector4f& value);

// The base pass: four vertex lights (or VERTEXLIGHT_ON cleared), the main light's direction,
// matrix, keywords, colour and texture; without a main light its direction and colour are zero.
void SetupForwardBaseLights(GfxDevice& device, const ForwardLightsBlock& block, ShaderPassContext& context,
                            const ForwardLightDefaultTextures& defaults);
// One additional pixel light, its colour scaled by fade.
void SetupForwardAddLight(GfxDevice& device, const SharedLightData& light, ShaderPassContext& context,
                          const LightCookieTexture& cookie, const ForwardLightDefaultTextures& defaults, float fade);
// "_LightColor0" = the vertex-light colour × factor, then "_LightTexture0" by type.
void SetupLightColorAndTexture(GfxDevice& device, const SharedLightData& light, ShaderPassContext& context,
                               const LightCookieTexture& cookie, const ForwardLightDefaultTextures& defaults, float factor);
// Clears the five light-type keywords, then sets the light's one (none for area lights).
void SetLightTypeKeywords(const SharedLightData& light, ShaderPassContext& context);
// Writes "vorna_WorldToLight" for point, spot and cookie directional lights; others leave it.
void CalculateWorldToLightMatrix(GfxDevice& device, const SharedLightData& light);
// Up to eight records in view space (the device's current view matrix); count is clamped to 0..8.
void SetupVertexLights(GfxDevice& device, int32_t count, const VertexLightData* records, ShaderPassContext& context);
// The vertex-lit pass: the first min(count, 8) lights' records, colours scaled by their fade.
void SetupVertexLitPassLights(GfxDevice& device, int32_t count, const ActiveLight* const* lights, ShaderPassContext& context);

// The light's viewport-relative screen rectangle (ActiveLight::screenRects[0]: cameras are mono)
// in pixels of the viewport, offset by its origin unless the target is viewport-relative, set
// as the device's scissor rectangle.
void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool viewportRelative, GfxDevice& device);
// The scissor rectangle saved before the light's pass again, or scissoring off.
void RestoreScissorRect(bool wasEnabled, const GfxRectInt& saved, GfxDevice& device);
// Each corner rounded to floor(v + 0.5).
GfxRectInt LightScissorPixels(const Rectf& rect, const Rectf& viewport, bool viewportRelative);
