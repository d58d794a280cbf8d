// A light's parameters as the render jobs read them: a reference-counted record the light
// copies before writing whenever anyone else still holds it, with its defaults, its repairs
// after loading or editing and the values derived from the parameters (spot terms, cookie
// flag, final colour, area range, the vertex-light record).
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class CameraEventCommandBuffers;
class Texture;
class Transform;

// How light data copies and frees its event lists: their type belongs to the cameras module above
// this one, which installs the hooks when it makes a light's first lists.
struct LightEventListHooks
{
    // The copy takes the source's buffers and leaves the source private copies.
    CameraEventCommandBuffers* (*copy)(CameraEventCommandBuffers& source);
    void (*destroy)(CameraEventCommandBuffers* lists);
};
void SetLightEventListHooks(const LightEventListHooks& hooks);

// Every SharedLightData is allocated and released under this label.
constexpr MemoryLabel kMemLightData = kMemVertexData;

enum LightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

enum LightRenderMode : int32_t
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2,
};

// Single bits: what the light takes part in.
enum LightmappingMode : int32_t
{
    kLightmappingMixed = 1,
    kLightmappingBaked = 2,
    kLightmappingRealtime = 4,
};

struct ShadowSettings
{
    int32_t m_Type = 0;
    // -1: the quality level's resolution.
    int32_t m_Resolution = -1;
    int32_t m_CustomResolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
    float m_NearPlane = 0.2f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_CustomResolution, "m_CustomResolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_NormalBias, "m_NormalBias");
        transfer.Transfer(m_NearPlane, "m_NearPlane");
    }
};

// The per-light record of the vertex-lit and forward vertex lights.
struct VertexLightData
{
    Vector4f position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4f spotDirection{0.0f, 0.0f, 1.0f, 1.0f};
    Vector4f color{0.0f, 0.0f, 0.0f, 1.0f};
    float range = 0.0f;
    float quadAtten = 0.0f;
    // Degrees; -1 for lights other than spots.
    float spotAngle = 0.0f;
    int32_t type = kLightDirectional;
};

class SharedLightData : public ThreadSharedObject
{
public:
    SharedLightData() = default;
    // A private copy of every parameter, derived value and matrix, with a count of 1. The copy
    // takes over the event lists' buffers (the light that copies before writing keeps what others
    // refer to); the source keeps private copies of them for its remaining readers.
    SharedLightData(const SharedLightData& other);
    ~SharedLightData() override;
    // Releases the buffers of all four light events (the light's clean-up before destruction).
    void RemoveAllCommandBuffers();

    // The light's reset values (the shadow settings included).
    void Reset();
    // The repairs, in order: cookie kind, type, lightmapping bit, ranges, spot angle, cookie
    // size, shadow bias, near plane, strength.
    void CheckConsistency();
    // Every derived value from the parameters.
    void Precalc();
    // lightToWorld and worldToLight from the transform, without scale.
    void UpdateTransformMatrices(const Transform& transform);

    Vector3f GetWorldPosition() const { return lightToWorld.GetPosition(); }
    Vector3f GetForward() const { return lightToWorld.GetAxisZ(); }
    // m_Range, or the derived range of an area light.
    float GetEffectiveRange() const { return m_Type == kLightArea ? areaRange : m_Range; }
    bool CastsShadows() const { return m_Shadows.m_Type != 0; }

    int32_t ownerInstanceID = 0;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    BitField m_CullingMask{0xFFFFFFFFu};
    int32_t m_Type = kLightPoint;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    Vector2f m_AreaSize{1.0f, 1.0f};
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float spotCotangent = 3.7320507f;
    float spotInverseCosine = 1.0352762f;
    int32_t m_RenderMode = kLightRenderModeAuto;
    int32_t m_Lightmapping = kLightmappingRealtime;
    bool hasCookie = false;
    bool m_DrawHalo = false;
    int32_t m_BakedIndex = -1;
    PPtr<Texture> m_Cookie;
    ShadowSettings m_Shadows;
    VertexLightData vertexLight;
    ColorRGBAf finalColor{1.0f, 1.0f, 1.0f, 1.0f};
    float areaRange = 7.0533681f;
    Matrix4x4f lightToWorld;
    Matrix4x4f worldToLight;
    // The four light events' command buffers; null until a buffer is first attached.
    CameraEventCommandBuffers* lightEventCommandBuffers = nullptr;
};

// Fills the record from the light's parameters and matrices; a type outside 0..3 is reported.
void BuildVertexLightData(const SharedLightData& light, VertexLightData& out);
// False for lights that cannot reach anything: a point light without range, a spot light
// without range or angle.
bool LightHasExtent(const SharedLightData& light);
// The light's own resolution, else the quality level's.
int32_t GetLightShadowResolution(const SharedLightData& light);
// max(size) × 0.5 × √(intensity ÷ 0.005 − 1), the root taken of at least 0 so that dim lights
// get range 0 rather than NaN.
float CalculateAreaLightRange(const Vector2f& size, float intensity);
// intensity × (0.3 r + 0.59 g + 0.11 b).
float CalculateLightImportance(const SharedLightData& light);
