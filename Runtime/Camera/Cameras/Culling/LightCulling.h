// A camera's active lights: the light manager's list turned, once per camera and frame, into
// ActiveLight records in a fixed group order (directional lights with the main light first,
// on-screen spot, on-screen point, off-screen spot, off-screen point lights), each with its
// bounds, screen rectangles, near/far flags, shadow eligibility, cookie and importance. Spot and
// point lights are tested against the view on jobs, 16 lights per job at least.
//
// The camera's culling calls BeginLightCulling after the renderers are culled, schedules the
// shadow-caster culling of the directional lights that have a shadow index, then calls
// FinishLightCulling; CullLights does both for callers without shadows.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Sphere.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Texture;
struct SceneCullingParameters;

// A cookie as the light loops bind it; textureID 0 without one.
struct LightCookieTexture
{
    TextureID textureID = 0;
    int32_t dimension = 0;
    int32_t texelWidth = 0;
    int32_t texelHeight = 0;
    float width = 0.0f;
    float height = 0.0f;
    Vector4f decodeValues;
};

// Light bake kinds of an active light.
enum LightmapBakeType : int32_t
{
    kLightBakeRealtime = 0,
    kLightBakeMixed = 1,
    kLightBakeBaked = 2,
};

struct ActiveLight
{
    // One reference held while the entry lives.
    SharedLightData* light = nullptr;
    int32_t shadowIndex = -1;
    bool insideShadowRange = false;
    bool isVisible = false;
    int32_t lightmapBakeType = kLightBakeRealtime;
    uint32_t cullingMask = 0;
    bool intersectsNearPlane = false;
    bool intersectsFarPlane = false;
    AABB boundingBox;
    // Viewport-relative (0..1), one per eye.
    Rectf screenRects[2];
    bool stereoRects = false;
    bool hasCookie = false;
    LightCookieTexture cookieTexture;
    int32_t renderMode = 0;
    int32_t lightType = 0;
    int32_t lightIndex = 0;
    Sphere boundingSphere;
    float importance = 0.0f;
    bool isOffscreen = false;
    float fadeFactor = 1.0f;
};

struct ActiveLights
{
    ActiveLights() = default;
    ~ActiveLights() { Clear(); }
    ActiveLights(const ActiveLights&) = delete;
    ActiveLights& operator=(const ActiveLights&) = delete;

    // Releases the entries' references and zeroes the counts.
    void Clear();

    dynamic_array<ActiveLight> lights{kMemTempJobAlloc};
    bool hasMainLight = false;
    uint32_t numDirLights = 0;
    uint32_t numSpotLights = 0;
    uint32_t numPointLights = 0;
    uint32_t numOffScreenSpotLights = 0;
    uint32_t numOffScreenPointLights = 0;
    bool hasDirectionalShadows = false;
    // This frame's local lights' spheres, in local-light order.
    dynamic_array<Sphere> localLightSpheres{kMemTempJobAlloc};
};

// What light culling reads of the camera (its shadow culling inputs and frustum planes).
struct LightCullingInputs
{
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vector3f cameraPosition;
    Vector3f cameraForward{0.0f, 0.0f, 1.0f};
    bool stereo = false;
    Matrix4x4f worldToClip;
    Matrix4x4f stereoWorldToClip[2];
    float projectionNear = 0.3f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 0.0f;
    Vector3f cullSphereCenter;
    float cullSphereRadius = 0.0f;
    bool useCullSphere = false;
    // The shadow-range sphere or plane of IsWithinShadowRange.
    Vector3f shadowRangeSphereCenter;
    float shadowRangeSphereRadius = 0.0f;
    bool shadowRangeUsesSphere = false;
    Plane shadowRangePlane;
    Plane frustumPlanes[6];
    int32_t frustumPlaneCount = 6;
};

// The inputs of a mono camera from its culling parameters; without shadow culling data the cull
// sphere is unused and the shadow range is the plane at the shadow distance.
void MakeLightCullingInputs(const Camera& camera, const SceneCullingParameters& parameters, LightCullingInputs& out);

struct LightCullingJobData;

// Sorts the relevant lights, adds the directional ones and schedules the tests of the local
// ones. Null when there is nothing to wait for (no lights, or no local ones).
LightCullingJobData* BeginLightCulling(const LightCullingInputs& inputs, ActiveLights& out);
// The tests of spot and point lights already sorted out (BeginLightCulling's second half): their
// spheres join out's local-light spheres and the lights join out when finished. Null for none.
LightCullingJobData* ScheduleLocalLightTests(const LightCullingInputs& inputs, const SharedLightData* const* lights, size_t count,
                                             ActiveLights& out);
// Waits for the tests and adds the local lights; frees the job data. Nothing for null.
void FinishLightCulling(LightCullingJobData* jobs, ActiveLights& out);
void CullLights(const LightCullingInputs& inputs, ActiveLights& out);

// The pieces, for tests and the shadow code.
int32_t GetLightmapBakeType(const SharedLightData& light);
// With no texture, only textureID 0 is written.
void FillCookieTexture(LightCookieTexture& out, const Texture* texture);
// The rectangle records of a spot or point light for one or two eyes; false (zero rectangles)
// when nothing of the light projects into the view.
bool ComputeLightScreenRects(const LightCullingInputs& inputs, const SharedLightData& light, Rectf rects[2], bool valid[2]);
