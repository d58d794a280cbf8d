// The kit's light records and its light falloff table. Directions are the lights' forward axes
// (the way the light travels); colours are linear. A point or spot light reaches as far as its
// radius, fading by the falloff table over the normalised distance; a spot light's cone fades from
// its inner to its outer angle (full cone angles, radians).
#pragma once

#include <cstdint>

#include "Platform/GIKit/GeoTypes.h"

namespace Enlighten
{
enum LightType : int32_t
{
    kSpotLightType = 0,
    kPointLightType = 1,
    kDirectionalLightType = 2,
};

// Eight reserved bytes, then the attenuation at fourteen normalised distances: the thirteen of
// kFalloffDistances, then at distance 0.
struct LightFalloffTable
{
    uint32_t reserved[2];
    float values[14];
};
static_assert(sizeof(LightFalloffTable) == 64, "the falloff table is 64 bytes");

extern const float kFalloffDistances[13];
// The kit's default table: 1 / (1 + 25 d^2), scaled to reach 0 at d = 1.
void GetDefaultFalloffTable(LightFalloffTable& table);
// The table's attenuation at normalised distance d (0 from 1 on).
float EvaluateFalloff(const LightFalloffTable* table, float d);

struct LightHeader
{
    int32_t type;
    uint8_t flagA;
    uint8_t flagB;
    uint8_t padding[2];
    int32_t trailing0;
    int32_t trailing1;
};

struct alignas(16) DirectionalLight
{
    LightHeader header;
    float direction[4];
    float colour[4];
    int32_t beforeRadius;
    uint32_t reserved0[3];
    uint32_t reserved1[4];
    Geo::GeoGuid id;
};

struct alignas(16) PointLight
{
    LightHeader header;
    float position[4];
    float colour[4];
    int32_t beforeRadius;
    float radius;
    uint32_t reserved0[2];
    const LightFalloffTable* falloff;
    uint64_t reserved1;
    Geo::GeoGuid id;
};

struct alignas(16) Spotlight
{
    LightHeader header;
    float position[4];
    float direction[4];
    float colour[4];
    int32_t beforeRadius;
    float radius;
    float outerAngle;
    float innerAngle;
    const LightFalloffTable* falloff;
    uint64_t reserved0;
    uint32_t reserved1[4];
    Geo::GeoGuid id;
};
static_assert(sizeof(DirectionalLight) == 96 && sizeof(PointLight) == 96 && sizeof(Spotlight) == 128, "light record sizes");

// Any of the three, as the kit keeps it.
struct LightRecord
{
    int32_t type;
    float position[3];
    float direction[3];
    float colour[3];
    float radius;
    float cosOuter;
    float cosInner;
    // Copied: the sender's table may go.
    LightFalloffTable falloff;
    bool hasFalloff;
};
void MakeLightRecord(const DirectionalLight& light, LightRecord& out);
void MakeLightRecord(const PointLight& light, LightRecord& out);
void MakeLightRecord(const Spotlight& light, LightRecord& out);

// The light reaching a surface point with the normal (N.L), added into rgb.
void AddLightAtPoint(const LightRecord& light, const float position[3], const float normal[3], float rgb[3]);
// The light arriving at a point from its direction: the colour and the unit direction towards the
// light; false when none arrives.
bool LightArrivingAt(const LightRecord& light, const float position[3], float rgb[3], float towards[3]);
} // namespace Enlighten
