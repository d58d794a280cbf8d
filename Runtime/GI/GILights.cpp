/*
 * Turns scene lights and ambient settings into hashes, and lights into the records that the GI
 * update manager takes. CollectGILights picks the lights, MakeGILightRecord converts one into a
 * record whose id is the hash it is given, and UpdateGILight sends that record on.
 * CalculateEnvironmentHash covers the ambient settings and goes through CalculateMaterialHash when
 * a skybox material supplies the light. The hashes are built by chaining, so the order and byte
 * width of the inputs are part of the result.
 */
#include "Runtime/GI/GILights.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/GIKit/EnlightenUpdateManager.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace gilights
{
constexpr uint32_t kEnvironmentConstant = 0x0C02C18A;
constexpr float kSpotInnerRatio = 0.71875f;
constexpr float kPi = 3.14159265358979f;

// The current hash is both seed and output, so each call folds new bytes into everything before
// it. Chaining A then B differs from B then A, so reordering calls changes the resulting hashes.
void Chain(Hash128& hash, const void* data, size_t size)
{
    SpookyHash::Hash128(data, size, &hash.u64[0], &hash.u64[1]);
}

// Hashes the object's raw bytes, so T must have no padding. Callers cast enums to int32_t, which
// fixes their width at four bytes.
template<class T>
void ChainValue(Hash128& hash, const T& value)
{
    Chain(hash, &value, sizeof(T));
}

int32_t Quantize(float value)
{
    return int32_t(value * 1000.0f + 0.5f);
}

// Alpha passes through unconverted, although Scaled does multiply it.
ColorRGBAf LinearRGB(const ColorRGBAf& color)
{
    return ColorRGBAf(ShaderGammaToLinear(color.r), ShaderGammaToLinear(color.g), ShaderGammaToLinear(color.b), color.a);
}

ColorRGBAf Scaled(const ColorRGBAf& color, float intensity)
{
    return ColorRGBAf(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity);
}

int32_t LinearFlag()
{
    return IsShaderColorSpaceLinear() ? 1 : 0;
}

void ChainColor(Hash128& hash, const ColorRGBAf& color)
{
    const float values[4] = {color.r, color.g, color.b, color.a};
    Chain(hash, values, sizeof(values));
}

Hash128 SkyboxHash(const RenderSettings& settings, const Material& skybox)
{
    // Stays as it is when there is no sun or the sun has no transform, so an unrotated sun gives
    // the same hash as none.
    Vector3f direction(0.0f, 0.0f, -1.0f);
    if (const Light* sun = settings.GetSun())
        if (const Transform* transform = sun->GetGameObject().QueryComponent<Transform>())
            direction = RotateVectorByQuat(transform->GetRotation(), direction);
    const float values[3] = {direction.x, direction.y, direction.z};
    const Hash128 quantized = HashQuantizedVector(values);
    Hash128 hash = CalculateMaterialHash(&skybox);
    Chain(hash, &quantized, sizeof(quantized));
    return hash;
}
} // namespace gilights

// Appends to out without clearing it; the result counts only the lights this call added.
int32_t CollectGILights(dynamic_array<Light*>& out, int32_t mask)
{
    const LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return 0;
    int32_t added = 0;
    manager->ForEachLight([&](const Light& light) {
        if (light.IsPersistent() || !light.GetEnabled() || !light.GetGameObject().IsActive())
            return;
        const SharedLightData& data = light.GetLightData();
        const int32_t bake = data.m_Type == kLightArea ? 2 : data.m_Lightmapping;
        // Every bit of bake has to be present in mask. An area light counts as 2: mask 6 gives 6 &
        // 2 = 2 and takes it, mask 4 gives 0 and skips it. A bake value of 0 passes with any mask.
        if ((bake & mask) != bake)
            return;
        out.push_back(const_cast<Light*>(&light));
        ++added;
    });
    return added;
}

Hash128 HashQuantizedMatrix(const float values[16])
{
    int32_t quantized[16];
    for (int32_t i = 0; i < 16; ++i)
        quantized[i] = gilights::Quantize(values[i]);
    Hash128 hash;
    gilights::Chain(hash, quantized, sizeof(quantized));
    return hash;
}

Hash128 HashQuantizedVector(const float values[3])
{
    int32_t quantized[3];
    for (int32_t i = 0; i < 3; ++i)
        quantized[i] = gilights::Quantize(values[i]);
    Hash128 hash;
    gilights::Chain(hash, quantized, sizeof(quantized));
    return hash;
}

Hash128 CalculateLightHash(const Light& light)
{
    using namespace gilights;
    const SharedLightData& data = light.GetLightData();
    Hash128 hash;
    ChainValue(hash, int32_t(data.m_Type));
    float matrix[16];
    std::memcpy(matrix, data.worldToLight.GetPtr(), sizeof(matrix));
    if (data.m_Type == kLightDirectional)
    {
        // A directional light has no meaningful position. Clearing the translation keeps its hash
        // the same when the object is only moved.
        matrix[12] = matrix[13] = matrix[14] = 0.0f;
        matrix[15] = 1.0f;
    }
    const Hash128 quantized = HashQuantizedMatrix(matrix);
    Chain(hash, &quantized, sizeof(quantized));
    // From here on the values go in unrounded, unlike the matrix, so even a tiny change of range,
    // angle, colour or intensity gives another hash.
    ChainValue(hash, data.m_Type == kLightArea ? data.areaRange : data.m_Range);
    ChainValue(hash, data.m_SpotAngle);
    ChainColor(hash, data.m_Color);
    ChainValue(hash, data.m_Intensity);
    ChainValue(hash, light.GetBounceIntensity());
    ChainValue(hash, int32_t(data.m_Shadows.m_Type));
    const uint8_t zeros[16] = {};
    // Zeros still alter the hash, and the split counts as well: three calls of 4, 4 and 8 bytes do
    // not give the same result as one call of 16.
    Chain(hash, zeros, 4);
    Chain(hash, zeros, 4);
    Chain(hash, zeros, 8);
    return hash;
}

ColorRGBAf GetGILightColor(const Light& light)
{
    const SharedLightData& data = light.GetLightData();
    const float scale = data.m_Intensity * light.GetBounceIntensity();
    // The scale is applied before the gamma conversion. That curve is not linear, so converting
    // first and multiplying afterwards would give a different colour.
    return gilights::LinearRGB(gilights::Scaled(data.m_Color, scale));
}

Vector4f GetGILightDirection(const Light& light)
{
    if (light.GetLightData().m_Type == kLightPoint)
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    const Transform* transform = light.GetGameObject().QueryComponent<Transform>();
    const Quaternionf q = transform != nullptr ? transform->GetRotation() : Quaternionf::identity;
    // The forward axis (0, 0, 1) after rotation, written out as the third column of the rotation
    // matrix, which needs a unit quaternion. A quarter turn about y, q = (0, 0.7071, 0, 0.7071),
    // gives x = 2 * 0.5 = 1, y = 0 and z = 1 - 2 * 0.5 = 0.
    return Vector4f(2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y), 0.0f);
}

void GetGISpotAngles(float spotAngleDegrees, float& outer, float& inner)
{
    using namespace gilights;
    // Both results are full cone angles in radians. The inner one scales the tangent of the half
    // angle, not the angle itself: 90 degrees gives outer 1.571 and inner 2 * atan(0.71875), about
    // 1.246 or 71.4 degrees.
    outer = spotAngleDegrees / 360.0f * 2.0f * kPi;
    inner = 2.0f * std::atan(kSpotInnerRatio * std::tan(spotAngleDegrees * 0.5f * kPi / 180.0f));
}

namespace gilights
{
template<class Record>
void SetHeader(Record& record, int32_t type, uint8_t flagA, uint8_t flagB)
{
    record.header.type = type;
    record.header.flagA = flagA;
    record.header.flagB = flagB;
    record.header.trailing0 = 0;
    record.header.trailing1 = 1;
}

void CopyTo(float (&out)[4], const Vector4f& value)
{
    out[0] = value.x;
    out[1] = value.y;
    out[2] = value.z;
    out[3] = value.w;
}

void CopyTo(float (&out)[4], const ColorRGBAf& value)
{
    out[0] = value.r;
    out[1] = value.g;
    out[2] = value.b;
    out[3] = value.a;
}

// Queued as one command for the kit's thread, else handed over at once.
template<class Record>
void Send(Enlighten::BaseUpdateManager& manager, const Record& record)
{
    if (manager.IsThreaded())
    {
        manager.EnqueueCommand(Enlighten::UpdateLightCommandGeneric<Record>(record));
        return;
    }
    // The cast relies on an unthreaded manager being a CpuUpdateManager; another unthreaded kind
    // would need its own path here.
    static_cast<Enlighten::CpuUpdateManager&>(manager).UpdateLight(record.id, record, 0, 1, record.header.flagA, record.header.flagB);
}
} // namespace gilights

bool MakeGILightRecord(const Hash128& lightHash, const Light& light, const Enlighten::LightFalloffTable* falloff, GILightRecord& out)
{
    using namespace gilights;
    // Reset first, so that a false return does not leave an earlier light's values in out.
    out = GILightRecord();
    const SharedLightData& data = light.GetLightData();
    // Area lights and other types end here, which is why the default case below can take the light
    // for a spot.
    if (data.m_Type != kLightSpot && data.m_Type != kLightDirectional && data.m_Type != kLightPoint)
        return false;
    // Zero bounce gives no record, whereas zero intensity still makes one with a black colour.
    if (light.GetBounceIntensity() == 0.0f)
        return false;
    const ColorRGBAf color = GetGILightColor(light);
    const Vector3f position = data.GetWorldPosition();
    const Vector4f position4(position.x, position.y, position.z, 1.0f);
    const Geo::GeoGuid id{lightHash.u64[0], lightHash.u64[1]};
    switch (data.m_Type)
    {
        case kLightDirectional:
        {
            Enlighten::DirectionalLight& record = out.directional;
            SetHeader(record, Enlighten::kDirectionalLightType, 1, 1);
            CopyTo(record.direction, GetGILightDirection(light));
            CopyTo(record.colour, color);
            record.beforeRadius = -1;
            record.id = id;
            out.type = Enlighten::kDirectionalLightType;
            return true;
        }
        case kLightPoint:
        {
            Enlighten::PointLight& record = out.point;
            SetHeader(record, Enlighten::kPointLightType, 0, 1);
            CopyTo(record.position, position4);
            CopyTo(record.colour, color);
            record.radius = data.m_Range;
            // Only the pointer is stored, so the table has to outlive the record and whatever
            // still reads it.
            record.falloff = falloff;
            record.id = id;
            out.type = Enlighten::kPointLightType;
            return true;
        }
        default:
        {
            Enlighten::Spotlight& record = out.spot;
            SetHeader(record, Enlighten::kSpotLightType, 0, 1);
            CopyTo(record.position, position4);
            CopyTo(record.direction, GetGILightDirection(light));
            CopyTo(record.colour, color);
            record.radius = data.m_Range;
            GetGISpotAngles(data.m_SpotAngle, record.outerAngle, record.innerAngle);
            record.falloff = falloff;
            record.id = id;
            out.type = Enlighten::kSpotLightType;
            return true;
        }
    }
}

bool UpdateGILight(const Hash128& lightHash, const Light& light, Enlighten::BaseUpdateManager* manager, const Enlighten::LightFalloffTable* falloff)
{
    using namespace gilights;
    GILightRecord record;
    // A false return means nothing was sent, either for want of a manager or because the light
    // yields no record.
    if (manager == nullptr || !MakeGILightRecord(lightHash, light, falloff, record))
        return false;
    switch (record.type)
    {
        case Enlighten::kDirectionalLightType:
            Send(*manager, record.directional);
            break;
        case Enlighten::kPointLightType:
            Send(*manager, record.point);
            break;
        default:
            Send(*manager, record.spot);
            break;
    }
    return true;
}

Hash128 CalculateMaterialHash(const Material* material)
{
    using namespace gilights;
    if (material == nullptr)
        return Hash128();
    const MaterialSavedProperties& saved = material->GetSavedProperties();
    std::vector<Hash128> entries;
    // Each entry starts from the property's name, not its numeric id, so the hash does not depend
    // on how ids were handed out.
    auto named = [](int32_t id) {
        Hash128 entry;
        const char* name = ShaderPropertyName::GetName(id);
        if (name != nullptr)
            Chain(entry, name, std::strlen(name));
        return entry;
    };
    for (const auto& [id, texEnv] : saved.texEnvs)
    {
        Hash128 entry = named(id);
        // Only the placement goes in, not which texture is assigned.
        ChainValue(entry, texEnv.scale);
        ChainValue(entry, texEnv.offset);
        entries.push_back(entry);
    }
    for (const auto& [id, value] : saved.floats)
    {
        Hash128 entry = named(id);
        ChainValue(entry, value);
        entries.push_back(entry);
    }
    for (const auto& [id, color] : saved.colors)
    {
        Hash128 entry = named(id);
        ChainValue(entry, color);
        entries.push_back(entry);
    }
    // Sorting removes the order in which the properties were stored, so the same names and values
    // give the same hash.
    std::sort(entries.begin(), entries.end());
    Hash128 hash;
    if (!entries.empty())
        Chain(hash, entries.data(), entries.size() * sizeof(Hash128));
    ChainValue(hash, material->GetLightmapFlags());
    const core::string& keywords = material->GetShaderKeywordsText();
    Chain(hash, keywords.c_str(), keywords.size());
    return hash;
}

Hash128 CalculateEnvironmentHash()
{
    using namespace gilights;
    const RenderSettings* settings = GetRenderSettings();
    // The negated test also catches a NaN intensity. No settings and no ambient light share the
    // default hash.
    if (settings == nullptr || !(settings->GetAmbientIntensity() > 0.0f))
        return Hash128();
    Hash128 hash;
    // Mode 0 without a skybox material leaves this null and falls to the last branch, which hashes
    // the sky colour alone.
    const Material* skybox = settings->GetAmbientMode() == 0 ? settings->GetSkyboxMaterial() : nullptr;
    if (skybox != nullptr)
    {
        hash = SkyboxHash(*settings, *skybox);
        ChainValue(hash, LinearFlag());
    }
    else if (settings->GetAmbientMode() == 1)
    {
        ChainColor(hash, GetLinearAmbientSkyColor(*settings));
        ChainColor(hash, GetLinearAmbientEquatorColor(*settings));
        ChainColor(hash, GetLinearAmbientGroundColor(*settings));
        ChainValue(hash, LinearFlag());
    }
    else
    {
        const ColorRGBAf sky = GetLinearAmbientSkyColor(*settings);
        // A black sky adds neither its colour nor the flag, so its hash is the same in both colour
        // spaces. Alpha is not looked at.
        if (sky.r != 0.0f || sky.g != 0.0f || sky.b != 0.0f)
        {
            ChainColor(hash, sky);
            ChainValue(hash, LinearFlag());
        }
    }
    // The scaled colours already carry the intensity, but a skybox hash gets it only through this
    // line.
    ChainValue(hash, settings->GetAmbientIntensity());
    ChainValue(hash, kEnvironmentConstant);
    return hash;
}

// This and the two getters after it convert colours that already hold the ambient intensity, in
// the same order as GetGILightColor.
ColorRGBAf GetLinearAmbientSkyColor(const RenderSettings& settings)
{
    return gilights::LinearRGB(GetAmbientSkyColorScaled(settings));
}

ColorRGBAf GetLinearAmbientEquatorColor(const RenderSettings& settings)
{
    return gilights::LinearRGB(GetAmbientEquatorColorScaled(settings));
}

ColorRGBAf GetLinearAmbientGroundColor(const RenderSettings& settings)
{
    return gilights::LinearRGB(GetAmbientGroundColorScaled(settings));
}

// In the three scaled getters alpha is multiplied too, and nothing is clamped: a channel of 0.8 at
// intensity 2 gives 1.6.
ColorRGBAf GetAmbientSkyColorScaled(const RenderSettings& settings)
{
    return gilights::Scaled(settings.GetAmbientSkyColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientEquatorColorScaled(const RenderSettings& settings)
{
    return gilights::Scaled(settings.GetAmbientEquatorColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientGroundColorScaled(const RenderSettings& settings)
{
    return gilights::Scaled(settings.GetAmbientGroundColor(), settings.GetAmbientIntensity());
}
