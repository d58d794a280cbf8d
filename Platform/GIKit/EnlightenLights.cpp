/*
 * Turns three kinds of light into one common record and works out how much of its light reaches a
 * point. MakeLightRecord fills the record; LightArrivingAt then gives colour and direction at a
 * position, fading by EvaluateFalloff and, for a spot, by the stored cone cosines, and
 * AddLightAtPoint weighs that by the surface normal. The functions keep no state between calls, so
 * one record serves any number of points.
 */
#include "Platform/GIKit/EnlightenLights.h"

#include <cmath>
#include <cstring>

namespace Enlighten
{
// Must stay in strictly falling order: EvaluateFalloff stops at the first entry not above d and
// divides by the gap to the entry before it.
const float kFalloffDistances[13] = {0.681385f, 0.534522f, 0.443203f, 0.377964f, 0.327327f, 0.285714f, 0.25f,
                                     0.218218f, 0.188982f, 0.161165f, 0.133631f, 0.104828f, 0.071429f};

namespace
{
float DefaultFalloff(float d)
{
    // Quadratic fall with the distance, brought down to 0 at the range.
    const float atOne = 1.0f / 26.0f;
    // Subtracting the value at 1 and rescaling pins the curve to 1 at d = 0 and to 0 at d = 1; d =
    // 0.25 gives (0.3902 - 0.0385) / 0.9615 = 0.366.
    return (1.0f / (1.0f + 25.0f * d * d) - atOne) / (1.0f - atOne);
}

float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Copy3(const float* from, float to[3])
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

// The smaller angle has the larger cosine, so cosInner is at least cosOuter while the inner cone
// lies within the outer.
void SetCone(LightRecord& out, float outer, float inner)
{
    out.cosOuter = std::cos(outer * 0.5f);
    out.cosInner = std::cos(inner * 0.5f);
}
} // namespace

void GetDefaultFalloffTable(LightFalloffTable& table)
{
    table.reserved[0] = table.reserved[1] = 0;
    for (int32_t i = 0; i < 13; ++i)
        table.values[i] = DefaultFalloff(kFalloffDistances[i]);
    table.values[13] = 1.0f;
}

float EvaluateFalloff(const LightFalloffTable* table, float d)
{
    // The negated test also sends a NaN distance to 0.
    if (!(d < 1.0f))
        return 0.0f;
    if (d < 0.0f)
        d = 0.0f;
    if (table == nullptr)
        return DefaultFalloff(d);
    // Distances fall from the first entry to 0 at the last.
    if (d >= kFalloffDistances[0])
        return table->values[0] * (1.0f - d) / (1.0f - kFalloffDistances[0]);
    for (int32_t i = 1; i < 14; ++i)
    {
        const float near = i < 13 ? kFalloffDistances[i] : 0.0f;
        const float far = kFalloffDistances[i - 1];
        if (d >= near)
        {
            // For d = 0.3 the loop stops at i = 5 with near 0.285714 and far 0.327327, so t is
            // 0.343, about a third of the way from values[5] to values[4].
            const float t = (d - near) / (far - near);
            return table->values[i] + (table->values[i - 1] - table->values[i]) * t;
        }
    }
    return table->values[13];
}

void MakeLightRecord(const DirectionalLight& light, LightRecord& out)
{
    std::memset(&out, 0, sizeof(out));
    out.type = kDirectionalLightType;
    Copy3(light.direction, out.direction);
    Copy3(light.colour, out.colour);
}

void MakeLightRecord(const PointLight& light, LightRecord& out)
{
    std::memset(&out, 0, sizeof(out));
    out.type = kPointLightType;
    Copy3(light.position, out.position);
    Copy3(light.colour, out.colour);
    out.radius = light.radius;
    // A null table is valid input: LightArrivingAt then uses the default curve.
    out.hasFalloff = light.falloff != nullptr;
    if (out.hasFalloff)
        out.falloff = *light.falloff;
}

void MakeLightRecord(const Spotlight& light, LightRecord& out)
{
    std::memset(&out, 0, sizeof(out));
    out.type = kSpotLightType;
    Copy3(light.position, out.position);
    Copy3(light.direction, out.direction);
    Copy3(light.colour, out.colour);
    out.radius = light.radius;
    SetCone(out, light.outerAngle, light.innerAngle);
    out.hasFalloff = light.falloff != nullptr;
    if (out.hasFalloff)
        out.falloff = *light.falloff;
}

// On false, rgb and towards are left unwritten and must not be read.
bool LightArrivingAt(const LightRecord& light, const float position[3], float rgb[3], float towards[3])
{
    if (light.type == kDirectionalLightType)
    {
        const float length = std::sqrt(Dot(light.direction, light.direction));
        if (!(length > 0.0f))
            return false;
        for (int32_t i = 0; i < 3; ++i)
        {
            towards[i] = -light.direction[i] / length;
            rgb[i] = light.colour[i];
        }
        return true;
    }
    if (!(light.radius > 0.0f))
        return false;
    float offset[3] = {light.position[0] - position[0], light.position[1] - position[1], light.position[2] - position[2]};
    const float distance = std::sqrt(Dot(offset, offset));
    if (!(distance > 1e-6f) || distance >= light.radius)
        return false;
    for (float& component : offset)
        component /= distance;
    float attenuation = EvaluateFalloff(light.hasFalloff ? &light.falloff : nullptr, distance / light.radius);
    if (light.type == kSpotLightType)
    {
        const float length = std::sqrt(Dot(light.direction, light.direction));
        // The offset points at the light and the axis away from it, hence the minus. A zero-length
        // axis gives -1, which fails the cone test.
        const float cosine = length > 0.0f ? -Dot(offset, light.direction) / length : -1.0f;
        if (cosine <= light.cosOuter)
            return false;
        const float span = light.cosInner - light.cosOuter;
        // Without a gap between the cosines the cone gets a hard edge instead of a division by
        // zero.
        const float t = span > 0.0f ? std::fmin((cosine - light.cosOuter) / span, 1.0f) : 1.0f;
        attenuation *= t * t * (3.0f - 2.0f * t);
    }
    if (!(attenuation > 0.0f))
        return false;
    for (int32_t i = 0; i < 3; ++i)
    {
        towards[i] = offset[i];
        rgb[i] = light.colour[i] * attenuation;
    }
    return true;
}

// Adds to rgb, so the caller sets its starting value. The normal must have unit length, since its
// length scales the result.
void AddLightAtPoint(const LightRecord& light, const float position[3], const float normal[3], float rgb[3])
{
    float arriving[3];
    float towards[3];
    if (!LightArrivingAt(light, position, arriving, towards))
        return;
    const float cosine = Dot(normal, towards);
    if (cosine <= 0.0f)
        return;
    for (int32_t i = 0; i < 3; ++i)
        rgb[i] += arriving[i] * cosine;
}
} // namespace Enlighten
