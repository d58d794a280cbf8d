// What realtime GI takes from the scene's lights and ambient environment: which lights take part,
// 128-bit fingerprints of a light, the environment and a material (so that only changes are sent),
// the colours and directions the kit's light records carry, and the record sent for a light.
#pragma once

#include <cstdint>

#include "Platform/GIKit/EnlightenLights.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;
class Material;
class RenderSettings;
namespace Enlighten
{
class BaseUpdateManager;
}

// The light manager's lights outside asset files, enabled and active, whose bake mode (2 for an
// area light) lies inside the mask (4: realtime); the number appended.
int32_t CollectGILights(dynamic_array<Light*>& out, int32_t mask);
Hash128 CalculateLightHash(const Light& light);
// Per channel colour x intensity x bounce intensity, r, g, b in linear space.
ColorRGBAf GetGILightColor(const Light& light);
// The forward axis (w 0); zero for point lights.
Vector4f GetGILightDirection(const Light& light);
// The full cone and the inner one (2 atan(0.71875 tan(half angle))), in radians.
void GetGISpotAngles(float spotAngleDegrees, float& outer, float& inner);
// The kit's record of a light: type is the kit's light type code of the member filled, -1 for a
// light the kit does not take (area lights, a bounce intensity of 0).
struct GILightRecord
{
    int32_t type = -1;
    Enlighten::DirectionalLight directional{};
    Enlighten::PointLight point{};
    Enlighten::Spotlight spot{};
};
bool MakeGILightRecord(const Hash128& lightHash, const Light& light, const Enlighten::LightFalloffTable* falloff, GILightRecord& out);
// The light's record handed to the kit (queued for its thread when it has one); false for a light
// the kit does not take (area lights, a bounce intensity of 0) or without an update manager.
bool UpdateGILight(const Hash128& lightHash, const Light& light, Enlighten::BaseUpdateManager* manager,
                   const Enlighten::LightFalloffTable* falloff);

// Floats as integers (x * 1000 + 0.5 truncated), hashed: changes below a thousandth do not show.
Hash128 HashQuantizedMatrix(const float values[16]);
Hash128 HashQuantizedVector(const float values[3]);
Hash128 CalculateEnvironmentHash();
Hash128 CalculateMaterialHash(const Material* material);

// The ambient colours x intensity (alpha too); linear ones with r, g, b in linear space.
ColorRGBAf GetLinearAmbientSkyColor(const RenderSettings& settings);
ColorRGBAf GetLinearAmbientEquatorColor(const RenderSettings& settings);
ColorRGBAf GetLinearAmbientGroundColor(const RenderSettings& settings);
ColorRGBAf GetAmbientSkyColorScaled(const RenderSettings& settings);
ColorRGBAf GetAmbientEquatorColorScaled(const RenderSettings& settings);
ColorRGBAf GetAmbientGroundColorScaled(const RenderSettings& settings);
