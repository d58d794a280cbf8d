// The camera's shadow culling: what the shadow code keeps of the camera for one cull
// (ShadowCullData), the cull sphere of stable-fit cascades, the planes that bound the casters of
// one light (the camera frustum extended towards the light), and the per-light jobs that find
// each shadowed light's casters in every scene part. The jobs run on workers under one fence per
// light; the shadow-map set-up waits on that fence before it reads the light's lists.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Jobs/JobFenceList.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Shader;
struct ActiveLight;
struct CameraCullingResult;

enum : int32_t
{
    kShadowCasterMaxPlanes = 10,
    kShadowCasterMinNodesPerJob = 4096,
};

struct ShadowCullData
{
    Matrix4x4f cameraToWorld;
    Matrix4x4f shadowClipToWorld;
    // The camera's world-to-clip, or a plain perspective rebuilt from its clip planes.
    Matrix4x4f shadowWorldToClip;
    Matrix4x4f worldToClip;
    Matrix4x4f stereoWorldToClip[2];
    Matrix4x4f projection;
    Matrix4x4f cullingMatrix;
    uint32_t cullingMask = 0;
    Vector3f cameraPosition;
    Vector3f cameraForward;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    bool stereo = false;
    bool orthographic = false;
    float orthographicSize = 0.0f;
    int32_t targetHeight = 0;
    // The distance term of the camera-backward plane through the camera position.
    float shadowFarPlaneD = 0.0f;
    Plane shadowCullPlanesCopy[6];
    // The frustum with its near plane at the near clip and its far plane at the shadow distance.
    Plane shadowCullPlanes[6];
    float cameraFarPlaneD = 0.0f;
    Vector3f cullSphereCenter;
    float cullSphereRadius = 0.0f;
    float cullSphereRadiusSquared = 0.0f;
    bool useCullSphere = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float fieldOfView = 0.0f;
    float aspect = 0.0f;
    float shadowDistanceFraction = 0.0f;
    float layerCullDistances[kSceneCullingLayerCount] = {};
    bool layerCullSpherical = false;
    const Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
    const SceneCullingParameters* sceneParameters = nullptr;
};

// One per visible light that casts shadows, in the order the camera's culling made them.
struct ShadowedLight
{
    // Index of the light's entry in the culling result's active lights.
    int32_t lightIndex = 0;
    VisibleNodeList casters[kScenePartCount];
    dynamic_array<int32_t> casterIndices[kScenePartCount] = {
        dynamic_array<int32_t>(kMemTempJobAlloc), dynamic_array<int32_t>(kMemTempJobAlloc), dynamic_array<int32_t>(kMemTempJobAlloc),
        dynamic_array<int32_t>(kMemTempJobAlloc), dynamic_array<int32_t>(kMemTempJobAlloc)};
    JobFenceList fence;
    // The camera's parameters with the light's caster planes in place of the view's.
    SceneCullingParameters cullingParameters;
    // Directional lights: the negated light direction, for the caster tests.
    Vector3f lightDirection;
};

void PrepareShadowCullData(const Camera& camera, const Shader* replacementShader, int32_t replacementTag,
                           const SceneCullingParameters& sceneParameters, ShadowCullData& out);
// False under close fit (the quality level's projection 0).
bool CalculateShadowCullSphere(const Camera& camera, Vector3f& center, float& radius);
// The fraction 0 .. 0.4 of the shadow distance the cull sphere's centre sits ahead of the camera.
float CalculateShadowCullSphereOffset(bool orthographic, float fieldOfView);

struct ShadowCasterPlaneInputs
{
    bool orthographic = false;
    const Plane* frustumPlanes = nullptr;
    Matrix4x4f clipToWorld;
    Vector3f cameraPosition;
    int32_t lightType = 0;
    // The light's forward axis for directional lights, else its position.
    Vector3f lightVector;
    bool skip[6] = {};
    float nearFraction = 1.0f;
    float farFraction = 1.0f;
};
// At most kShadowCasterMaxPlanes; returns the count.
int32_t CalculateShadowCasterCullPlanes(const ShadowCasterPlaneInputs& inputs, Plane out[kShadowCasterMaxPlanes]);

// Sizes the light's lists and gives its parameters the caster planes.
void SetupLightShadowCulling(const ActiveLight& light, const ShadowCullData& cullData, ShadowedLight& shadowed);
// The shadow indices of the result's lights and their ShadowedLight records, then the caster jobs
// of the directional lights and, when local lights may cast shadows, of the on-screen spot and
// point lights.
void CullShadowCastersForCamera(CameraCullingResult& result);
// The jobs of the first `count` records (directional lights: caster planes only).
void CullShadowCastersForLights(uint32_t count, CameraCullingResult& result);
// The jobs of records [first, end) (spot and point lights: also their own volume).
void CullShadowCastersForAddedLights(uint32_t first, uint32_t end, CameraCullingResult& result);
