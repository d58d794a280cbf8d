/*
 * Keeps a light's parameters within range and computes the values rendering reads from them.
 * CheckConsistency limits the stored fields, UpdateTransformMatrices takes the placement from a
 * transform, and Precalc derives colour, cone terms, area range and the vertex-light block from
 * both. Precalc therefore has to run again after either kind of change. Event command buffer lists
 * are copied and destroyed through installed hooks, so this code never handles their contents.
 */
#include "Runtime/Camera/Lighting/LightData.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace lightdata
{
constexpr float kPi = 3.14159265358979323846f;

// The cookie the light keeps: point lights only cube maps, the others anything else; a spot
// cookie must be square.
void ResolveCookie(SharedLightData& light)
{
    Texture* cookie = light.m_Cookie.Get();
    if (cookie == nullptr)
        return;
    const bool isCube = cookie->IsDerivedFromClassID(Cubemap::kClassID);
    // Drops a flat texture on a point light and a cube map on any other type. Setting the ID to 0
    // clears the stored reference itself, so the cookie doesn't return when the type is changed
    // back.
    if ((light.m_Type == kLightPoint) != isCube)
    {
        light.m_Cookie.SetInstanceID(0);
        return;
    }
    if (light.m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
    {
        ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", light.ownerInstanceID);
        light.m_Cookie.SetInstanceID(0);
    }
}

// With w = 1 the vector is a position, with w = 0 a direction that translation leaves alone.
Vector4f PointOf(const Vector3f& v, float w)
{
    return Vector4f(v.x, v.y, v.z, w);
}
LightEventListHooks s_EventListHooks = {nullptr, nullptr};
} // namespace lightdata

// Install the hooks before any record gets a list: copying and destroying call them without a null
// test.
void SetLightEventListHooks(const LightEventListHooks& hooks)
{
    lightdata::s_EventListHooks = hooks;
}

// The base is default-constructed so that the copy doesn't take over the source's reference count.
// Fields are listed by hand, and one left out would lose its value whenever GetWritableLightData
// clones a shared record.
SharedLightData::SharedLightData(const SharedLightData& other)
    : ThreadSharedObject(), ownerInstanceID(other.ownerInstanceID), m_Color(other.m_Color), m_CullingMask(other.m_CullingMask),
      m_Type(other.m_Type), m_Intensity(other.m_Intensity), m_Range(other.m_Range), m_AreaSize(other.m_AreaSize),
      m_SpotAngle(other.m_SpotAngle), m_CookieSize(other.m_CookieSize), spotCotangent(other.spotCotangent),
      spotInverseCosine(other.spotInverseCosine), m_RenderMode(other.m_RenderMode), m_Lightmapping(other.m_Lightmapping),
      hasCookie(other.hasCookie), m_DrawHalo(other.m_DrawHalo), m_BakedIndex(other.m_BakedIndex), m_Cookie(other.m_Cookie),
      m_Shadows(other.m_Shadows), vertexLight(other.vertexLight), finalColor(other.finalColor), areaRange(other.areaRange),
      lightToWorld(other.lightToWorld), worldToLight(other.worldToLight)
{
    // The lists exist only once the hooks are installed.
    if (other.lightEventCommandBuffers != nullptr)
        lightEventCommandBuffers = lightdata::s_EventListHooks.copy(*other.lightEventCommandBuffers);
}

SharedLightData::~SharedLightData()
{
    RemoveAllCommandBuffers();
}

void SharedLightData::RemoveAllCommandBuffers()
{
    if (lightEventCommandBuffers != nullptr)
        lightdata::s_EventListHooks.destroy(lightEventCommandBuffers);
    // Null marks the list as gone, so the destructor can call this again after an explicit
    // removal.
    lightEventCommandBuffers = nullptr;
}

void SharedLightData::Reset()
{
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Type = kLightPoint;
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_AreaSize = Vector2f(1.0f, 1.0f);
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    // These are the cotangent and inverse cosine of 15 degrees, half the default spot angle;
    // change them together with it.
    spotCotangent = 3.7320507f;
    spotInverseCosine = 1.0352762f;
    m_RenderMode = kLightRenderModeAuto;
    m_Lightmapping = kLightmappingRealtime;
    hasCookie = false;
    m_DrawHalo = false;
    finalColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // CalculateAreaLightRange for a 1 by 1 area at intensity 1: 0.5 * sqrt(199).
    areaRange = 7.0533681f;
}

void SharedLightData::CheckConsistency()
{
    lightdata::ResolveCookie(*this);
    m_Type = std::clamp(m_Type, int32_t(kLightSpot), int32_t(kLightArea));
    if (m_Lightmapping != kLightmappingMixed && m_Lightmapping != kLightmappingBaked && m_Lightmapping != kLightmappingRealtime)
        m_Lightmapping = kLightmappingRealtime;
    m_Range = std::max(m_Range, 0.0f);
    m_AreaSize.x = std::max(m_AreaSize.x, 0.0f);
    m_AreaSize.y = std::max(m_AreaSize.y, 0.0f);
    // Keeps the half angle between 0.5 and 89.5 degrees, where the sine and cosine that Precalc
    // divides by are not zero.
    m_SpotAngle = std::max(std::min(m_SpotAngle, 179.0f), 1.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_NormalBias = std::clamp(m_Shadows.m_NormalBias, 0.0f, 3.0f);
    // The lower limit follows the range: at range 5 it is 0.05, so a near plane of 0.02 rises to
    // 0.05 and one of 15 drops to 10.
    const float nearest = std::min(m_Range * 0.01f, 0.1f);
    if (m_Shadows.m_NearPlane < nearest)
        m_Shadows.m_NearPlane = nearest;
    else
        m_Shadows.m_NearPlane = std::min(m_Shadows.m_NearPlane, 10.0f);
    m_Shadows.m_Strength = std::clamp(m_Shadows.m_Strength, 0.0f, 1.0f);
}

void SharedLightData::Precalc()
{
    // Tests the resolved texture, as a nonzero reference may lead to no object.
    hasCookie = m_Cookie.Get() != nullptr;
    const float i = m_Intensity;
    // Intensity multiplies the colour before the conversion, so doubling it does not simply double
    // the result; alpha is scaled but not converted.
    finalColor = ColorRGBAf(ShaderGammaToLinear(i * m_Color.r), ShaderGammaToLinear(i * m_Color.g), ShaderGammaToLinear(i * m_Color.b),
                            i * m_Color.a);
    // Half the cone angle in radians: 90 degrees gives pi / 4, hence a cotangent of 1 and an
    // inverse cosine of about 1.414.
    const float half = m_SpotAngle / 360.0f * 2.0f * lightdata::kPi / 2.0f;
    spotCotangent = std::cos(half) / std::sin(half);
    spotInverseCosine = 1.0f / std::cos(half);
    areaRange = CalculateAreaLightRange(m_AreaSize, m_Intensity);
    BuildVertexLightData(*this, vertexLight);
}

void SharedLightData::UpdateTransformMatrices(const Transform& transform)
{
    lightToWorld = transform.GetLocalToWorldMatrixNoScale();
    worldToLight = transform.GetWorldToLocalMatrixNoScale();
}

float CalculateAreaLightRange(const Vector2f& size, float intensity)
{
    // A 2 by 1 area at intensity 1 reaches sqrt(199), about 14.1. Below intensity 0.005 the inner
    // max returns 0 where the root would otherwise be of a negative number.
    return std::max(size.x, size.y) * 0.5f * std::sqrt(std::max(0.0f, intensity / 0.005f - 1.0f));
}

float CalculateLightImportance(const SharedLightData& light)
{
    // Weights the channels by perceived brightness: pure green at intensity 2 scores 1.18, pure
    // blue 0.22. Range and distance play no part.
    return light.m_Intensity * (0.3f * light.m_Color.r + 0.59f * light.m_Color.g + 0.11f * light.m_Color.b);
}

void BuildVertexLightData(const SharedLightData& light, VertexLightData& out)
{
    out.type = light.m_Type;
    const Vector3f position = light.GetWorldPosition();
    const Vector3f forward = light.GetForward();
    switch (light.m_Type)
    {
        case kLightSpot:
            out.position = lightdata::PointOf(position, 1.0f);
            out.spotDirection = lightdata::PointOf(forward, 0.0f);
            // Scales with the inverse square of the range, so quadAtten * range * range is 25 for
            // any positive range: range 10 gives 0.25.
            out.quadAtten = 25.0f / (light.m_Range * light.m_Range);
            out.spotAngle = light.m_SpotAngle;
            break;
        case kLightDirectional:
            // The position slot carries the light's forward vector, marked as a direction by w =
            // 0.
            out.position = lightdata::PointOf(forward, 0.0f);
            out.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
            out.quadAtten = 0.0f;
            out.spotAngle = -1.0f;
            break;
        case kLightPoint:
            out.position = lightdata::PointOf(position, 1.0f);
            out.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
            out.quadAtten = 25.0f / (light.m_Range * light.m_Range);
            out.spotAngle = -1.0f;
            break;
        // Position, direction, attenuation and angle keep whatever out held before; only type,
        // colour and range are written for an area light.
        case kLightArea: break;
        default: ErrorStringObject("Unsupported light type", light.ownerInstanceID); break;
    }
    const float i = light.m_Intensity;
    ColorRGBAf color(i * light.m_Color.r, i * light.m_Color.g, i * light.m_Color.b, i * light.m_Color.a);
    if (IsShaderColorSpaceLinear())
    {
        color.r = ShaderGammaToLinear(color.r);
        color.g = ShaderGammaToLinear(color.g);
        color.b = ShaderGammaToLinear(color.b);
    }
    out.color = Vector4f(color.r, color.g, color.b, color.a);
    out.range = light.GetEffectiveRange();
}

// Tells whether a light can reach anything. The limits differ by type: range 0.0005 passes for a
// point light but fails for a spot. Directional and area lights pass untested.
bool LightHasExtent(const SharedLightData& light)
{
    if (light.m_Type == kLightPoint)
        return light.m_Range >= 1e-8f;
    if (light.m_Type == kLightSpot)
        return light.m_Range >= 0.001f && light.m_SpotAngle >= 0.001f;
    return true;
}

int32_t GetLightShadowResolution(const SharedLightData& light)
{
    // A resolution of -1 defers to the current quality level, and 0 is returned when no quality
    // settings exist.
    if (light.m_Shadows.m_Resolution != -1)
        return light.m_Shadows.m_Resolution;
    const QualitySettings* settings = GetQualitySettingsUnchecked();
    return settings != nullptr ? settings->GetCurrent().shadowResolution : 0;
}
