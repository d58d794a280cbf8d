// One light's shadow map before it is drawn: whether it gets one this frame, its size and format,
// its casters as render nodes, and (on a worker) every matrix the map needs: up to four cascades
// in tiles of one texture for a directional light, six cube faces for a point light, one view
// for a spot light. The header is the shared data of the shadow-map render pass.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/Culling/ShadowCulling.h"
#include "Runtime/Camera/RenderLoops/RenderPassShape.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class SharedLightData;
class SharedMaterialData;
class Shader;
struct ActiveLight;
struct CameraCullingResult;

enum : int32_t
{
    kShadowMaxCascades = 4,
    kShadowNoFormat = 23,
};

struct ShadowCaster
{
    const AABB* bounds;
    float lodFade;
    uint32_t nodeIndex;
    // Bit c: drawn into cascade or cube face c.
    uint32_t cascadeMask;
    uint64_t firstPart;
    uint64_t endPart;
};

struct ShadowCasterPart
{
    uint32_t subMeshIndex;
    int32_t subShaderIndex;
    const Shader* shader;
    const SharedMaterialData* material;
};

struct ShadowCascade
{
    bool valid = false;
    // Columns: light right, up, direction, eye position.
    Matrix4x4f lightBasis;
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f worldToShadow;
    Vector4f sphere;
    float texelSize[2] = {};
    float splitNear = 0.0f;
    float splitFar = 0.0f;
    float zNear = 0.0f;
    float zFar = 0.0f;
};

class ShadowMapJobHeader : public RenderPassSharedData
{
public:
    // Takes a reference on the light.
    ShadowMapJobHeader(const ShadowCullData& cullData, SharedLightData& light, const MinMaxAABB& receiverBounds);
    ~ShadowMapJobHeader() override;
    ShadowMapJobHeader(const ShadowMapJobHeader&) = delete;
    ShadowMapJobHeader& operator=(const ShadowMapJobHeader&) = delete;

    SharedLightData* lightData;
    MinMaxAABB receiverBounds;
    int32_t projectionMode = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool isCube = false;
    int32_t resolutionShift = 0;
    int32_t customResolution = -1;
    float nearPlaneOffset = 0.0f;
    int32_t format = 3;
    Matrix4x4f stableProjection;
    Matrix4x4f stableCameraToWorld;
    MinMaxAABB casterBounds;
    ShadowCullData cullData;
    dynamic_array<ShadowCaster> casters{kMemTempJobAlloc};
    dynamic_array<ShadowCasterPart> casterParts{kMemTempJobAlloc};
    int32_t lightType = 0;
    float lightRange = 0.0f;
    int32_t shadowType = 0;
    float shadowBias = 0.0f;
    float shadowNormalBias = 0.0f;
    float shadowNearPlane = 0.0f;
    Vector3f lightPosition;
    Vector3f lightDirection{0.0f, 0.0f, 1.0f};
    RenderNodeQueue casterNodes{kMemTempJobAlloc};
    JobFence jobFence;
    Matrix4x4f worldToShadow[kShadowMaxCascades];
    ShadowCascade cascades[kShadowMaxCascades];
    // Centre and squared radius.
    Vector4f splitSpheres[kShadowMaxCascades];
    float splitDistances[kShadowMaxCascades + 1] = {};
    float splitFractions[kShadowMaxCascades + 1] = {};
    int32_t cascadeColumns = 1;
    int32_t cascadeRows = 1;
    int32_t cascadeWidth = 0;
    int32_t cascadeHeight = 0;
    int32_t cascadeCursor = 0;
    int32_t cascadeCount = 1;
    Matrix4x4f faceViews[6];
    Matrix4x4f faceProjections[6];
    Vector3f faceDirections[6];
    Matrix4x4f spotView;
    Matrix4x4f spotProjection;
    bool cascadesEnabledForTier = false;
    bool buildHasShadows = false;
    bool buildHasSoftShadows = false;
    int32_t qualityShadows = 0;
    float qualityShadowDistance = 0.0f;
};

// The light's header with one reference for the caller, its matrix job scheduled on jobFence;
// null when the light gets no shadow map this frame (everything made so far released).
ShadowMapJobHeader* PrepareShadowMap(const CameraCullingResult& result, const ActiveLight& light, const MinMaxAABB& receiverBounds);

// The pieces, for the set-up and its tests.
// The side of a square map before the memory budget (custom resolution, type table, shift, limits).
int32_t CalculateShadowMapSize(const ShadowMapJobHeader& header, const ActiveLight& light, const DeviceCapabilities& caps);
// The format of the map (kShadowNoFormat when none fits); height halves for two cascades.
int32_t ChooseShadowMapFormat(int32_t lightType, const DeviceCapabilities& caps);
// Halves the size while the map would take 30 % of the free video memory or more.
void FitShadowMapToMemoryBudget(ShadowMapJobHeader& header, const DeviceCapabilities& caps, int64_t allocatedTextureBytes);
// The cascade count and split distances and fractions, with the continuation beyond the count.
void CalculateShadowSplits(ShadowMapJobHeader& header, int32_t cascadeCount, const Vector3f& fourSplit, float twoSplit);

// The job: casters and their parts from the nodes, then the cascades, faces or spot view.
void ComputeShadowMapJob(void* header);
// After the casters: the cascades, cube faces or spot view of the header's light.
void ComputeShadowMapMatrices(ShadowMapJobHeader& header);
// Directional lights: which cascades each caster is drawn into.
void CalculateCascadeCasterMasks(ShadowMapJobHeader& header);
