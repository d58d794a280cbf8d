// The camera's scene culling: the parameters a camera fills, the per-node tests (layer mask,
// level of detail, planes, per-layer distances, shadow casters) and the jobs that run them over
// ranges of the renderer scene's node lists and join each list's survivors in ascending order.
// The tests are pure functions; the range jobs run on job-system workers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Sphere.h"
#include "Runtime/Math/Vector3.h"

class JobFenceList;
struct LODSelection;
struct RendererSceneNode;

enum : int32_t
{
    kSceneCullingMaxPlanes = 10,
    kSceneCullingLayerCount = 32,
    kSceneCullingMinNodesPerJob = 256,
    kSceneCullingMaxRanges = 16,
};

// Scene parts in their fixed order; the first stays empty (no scene carries occlusion data).
enum ScenePart : int32_t
{
    kScenePartStaticOcclusion = 0,
    kScenePartDynamic = 1,
    kScenePartSecondary = 2,
    kScenePartCameraIntermediate = 3,
    kScenePartCustom = 4,
    kScenePartCount = 5,
};

enum LayerCullMode : int32_t
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

struct ScenePartList
{
    const AABB* bounds = nullptr;
    const RendererSceneNode* nodes = nullptr;
    uint32_t count = 0;
};

// May shrink `count` by compacting `indices` (node indices of the list) in place.
using SceneCullingCustomCallback = void (*)(const RendererSceneNode* nodes, const AABB* bounds, int32_t* indices,
                                            int32_t& count, void* userData);

struct SceneCullingParameters
{
    Matrix4x4f cullingMatrix;
    Vector3f position;
    Plane cullingPlanes[kSceneCullingMaxPlanes];
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Planar mode: the distance term of each layer's far plane; spherical mode: the distances.
    float layerCullDistances[kSceneCullingLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    // The normal of the layers' far planes (the negated camera forward).
    Vector3f layerFarPlaneNormal;
    float lodFieldOfView = 60.0f;
    float lodOrthoSize = 5.0f;
    int32_t lodCameraPixelHeight = 0;
    bool lodOrthographic = false;
    // Per LOD group manager, this camera's selection over its groups.
    const LODSelection* lodSelections = nullptr;
    uint32_t lodManagerCount = 0;
    const void* occlusionData = nullptr;
    int32_t renderingPath = 0;
    bool cullShadowCasters = false;
    // Lets the caster culling of mixed baked lights skip lightmapped casters.
    bool excludeLightmappedShadowCasters = false;
    bool cullingEnabled = true;
    SceneCullingCustomCallback customCull = nullptr;
    void* customCullUserData = nullptr;
    ScenePartList parts[kScenePartCount];
};

struct VisibleNodeList
{
    int32_t* indices = nullptr;
    uint32_t count = 0;
};

struct SceneCullingOutput
{
    VisibleNodeList parts[kScenePartCount];
};

// What the caster test reads of the camera's shadow culling and of one light.
struct ShadowCasterCullingRecord
{
    float layerShadowCullDistances[kSceneCullingLayerCount] = {};
    bool layerCullSpherical = false;
    Vector3f cameraPosition;
    Vector3f layerPlaneNormal;
    float layerPlaneOffset = 0.0f;
    bool excludeLightmappedCasters = false;
    uint32_t lightCullingMask = 0xFFFFFFFFu;
    Sphere lightSphere;
    Matrix4x4f lightClipMatrix;
    Plane lightFrustumPlanes[6];
};

// The shadow-range part of the camera's shadow culling.
struct ShadowRangeData
{
    Vector3f sphereCenter;
    float sphereRadius = 0.0f;
    float sphereRadiusSquared = 0.0f;
    bool useSphere = false;
    Plane rangePlane;
};

// Moves each range's kept indices (counted in range.count) down behind those of the ranges before
// it; returns the total.
uint32_t CompactCulledRanges(int32_t* indices, const JobRange* ranges, uint32_t rangeCount);

// --- Node tests and list filters; every filter keeps order and returns the new count. ---
bool IsNodeCullingCandidate(const RendererSceneNode& node, const SceneCullingParameters& parameters);
bool IsWithinLayerCullDistance(const RendererSceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);
// Writes the indices of [start, start + count) that pass into `out`.
int32_t CullNodesByLayerAndLOD(const ScenePartList& list, uint32_t start, uint32_t count, const SceneCullingParameters& parameters,
                               int32_t* out);
int32_t CullNodesByPlanes(const AABB* bounds, int32_t* indices, int32_t count, const Plane* planes, int32_t planeCount);
int32_t CullNodesByLayerDistance(const ScenePartList& list, int32_t* indices, int32_t count, const SceneCullingParameters& parameters);
int32_t CullNodesByLayerAndDistance(const ScenePartList& list, int32_t* indices, int32_t count, const SceneCullingParameters& parameters);
bool IsShadowCasterCandidate(const RendererSceneNode& node, const AABB& bounds, const ShadowCasterCullingRecord& record);
int32_t CullShadowCasters(const ScenePartList& list, int32_t* indices, int32_t count, const ShadowCasterCullingRecord& record);
int32_t CullPointLightShadowCasters(const ScenePartList& list, int32_t* indices, int32_t count, const ShadowCasterCullingRecord& record);
int32_t CullSpotLightShadowCasters(const ScenePartList& list, int32_t* indices, int32_t count, const ShadowCasterCullingRecord& record);
// Sets `bit` in the state byte of each sphere not wholly outside a plane, else clears it when asked.
void CullSpheresByPlanes(const Sphere* spheres, uint32_t count, const Plane* planes, int32_t planeCount, uint8_t* states, uint8_t bit,
                         bool clearOutside);
bool IsWithinShadowRange(const ShadowRangeData& data, const AABB& box);
bool IsBoxOutsidePlane(const AABB& box, const Plane& plane);
bool DoesSphereIntersectBox(const Sphere& sphere, const AABB& box);

// --- The jobs. ---
// One job per range of every non-empty part; the caller waits on the fence before it reads the
// lists; whatever the group still held completes first. A part with no nodes keeps the count the
// caller gave it. The parameters and output must outlive the jobs.
void ScheduleSceneCullingJobs(JobFenceList& group, SceneCullingOutput& output, const SceneCullingParameters& parameters);

// This system registers no scene settings manager: culling never has occlusion data.
class Object;
Object* GetSceneSettings();
